// Product grants and the purchase path against the embedded back-end: what each product adds, when
// packages can be bought again, the saves read back, and store purchases checked by the back-end.

#include <gtest/gtest.h>

#include <filesystem>

#include "ScreenTestSupport.h"
#include "account/SC_SeasonPass.h"
#include "account/SC_Shop.h"
#include "data/Table_Shop.h"
#include "engine/core/World.h"
#include "server/StoreReceipt.h"
#include "services/Services.h"
#include "services/StoreStandIn.h"
#include "shop/ShopGrant.h"
#include "shop/ShopPurchase.h"

namespace {

using engine::DateTime;
using services::PurchaseStatus;

// These tests call ShopGrant::Buy directly, so they check what a product adds without any store or
// receipt. Row() finds a product by id, by sub type or by kind and dereferences the result at
// once, so the product must exist in the loaded table.
class ProductGrantsTest : public screentest::ScreenTest {
protected:
    void SetUp() override { LogInAndDownload("install-secret-grants-0001"); }

    SC_Shop& Shop() { return *Account().Shop; }
    static const ShopTableData& Row(int id) { return *Table_Shop::Instance()->Get_ShopData(id); }
    static const ShopTableData& Row(eItem_Sub sub) { return *Table_Shop::Instance()->Get_ShopData(sub); }
    static const ShopTableData& Row(eItem kind) { return *Table_Shop::Instance()->Get_ShopData(kind); }
};

TEST_F(ProductGrantsTest, DiamondPacksPayTheirFirstBonusOnceAndCountTowardsTheTotalExceptTheAdvertPack)
{
    const ShopTableData& seven = Row(7);
    const double before = Common().Money_Gem;
    ShopGrant::Buy(seven);
    ShopGrant::Buy(seven);
    // Two purchases must pay Quantity + Bonus twice but FirstBuyBonus only once. With 100, 10 and
    // 50, for example, that is 2 * 110 + 50 = 270, and the accumulated total must grow by the same
    // amount.
    const double once = seven.Quantity + seven.Bonus;
    EXPECT_EQ(Common().Money_Gem - before, 2 * once + seven.FirstBuyBonus);
    EXPECT_TRUE(Shop().DiamondFirstBuy2);
    EXPECT_EQ(Shop().AccumulationDiamond, 2 * once + seven.FirstBuyBonus);

    const ShopTableData& advert = Row(5);
    // The advert pack still pays its diamonds, as the last check shows, but the accumulated total
    // must stay where it was.
    const double total = Shop().AccumulationDiamond;
    ShopGrant::Buy(advert);
    EXPECT_EQ(Shop().AccumulationDiamond, total);
    EXPECT_EQ(Common().Money_Gem - before, 2 * once + seven.FirstBuyBonus + advert.Quantity + advert.Bonus);
}

TEST_F(ProductGrantsTest, UnlimitedBuffsAddThirtyDaysAndTheFirstMoneyProductOpensTheGiftPackage)
{
    // Buff times are in milliseconds. Ten minutes are already running on this buff, so the
    // purchase must add to them: 43,200 + 10 minutes gives 2,592,600,000 ms, while the buff that
    // started at zero gets 2,592,000,000 ms.
    Shop().BuffTime3 = 10 * 60'000.0;
    EXPECT_EQ(Shop().GetFirstInAppPackage, 0);
    ShopGrant::Buy(Row(eItem::UnlimitedBuffs));
    EXPECT_EQ(Shop().BuffTime3, (30.0 * 24 * 60 + 10) * 60'000.0);
    EXPECT_EQ(Shop().BuffTime1, 30.0 * 24 * 60 * 60'000.0);
    EXPECT_EQ(Shop().GetFirstInAppPackage, 1);

    const double stones = Common().Money_WeaponStone;
    // Granting the gift package moves the counter from 1 to 2. The gold pass bought next is also a
    // money product, and it must not set the counter back to 1, which would make the gift
    // claimable again.
    ShopGrant::Buy(Row(eItem_Sub::Package_Limit1));
    EXPECT_EQ(Shop().GetFirstInAppPackage, 2);
    EXPECT_EQ(Common().Money_WeaponStone - stones, 1000);
    ShopGrant::Buy(Row(eItem::GoldPass));
    EXPECT_EQ(Shop().GetFirstInAppPackage, 2) << "only moves forward";
    EXPECT_TRUE(Account().SeasonPass->BuyGold);
    EXPECT_FALSE(Account().SeasonPass->BuyStar);
}

TEST_F(ProductGrantsTest, TimedPackagesCanBeBoughtAgainFromTheirPeriodsEnd)
{
    // One purchase time for a product, and the first instant at which it can be bought again.
    struct Case {
        eItem_Sub sub;
        DateTime bought;
        DateTime again;
    };
    // The weekly packages all end at the same Sunday midnight: bought on Sunday the 5th at 23:59
    // the wait is six days and a minute, on Saturday the 11th just under a day. Monthly ones end
    // on the 1st of the next month, across the year's end too, and daily ones at the next
    // midnight. Only the 30-day package counts from the moment of purchase, to the second.
    const Case cases[] = {
        {eItem_Sub::Package_Weekly1, DateTime(2025, 1, 5, 23, 59, 0), DateTime(2025, 1, 12)},  // Sunday
        {eItem_Sub::Package_Weekly2, DateTime(2025, 1, 11, 0, 1, 0), DateTime(2025, 1, 12)},   // Saturday
        {eItem_Sub::Package_Weekly3, DateTime(2025, 1, 8, 15, 0, 0), DateTime(2025, 1, 12)},   // Wednesday
        {eItem_Sub::Package_Month1, DateTime(2025, 1, 31, 18, 30, 0), DateTime(2025, 2, 1)},
        {eItem_Sub::Package_Month2, DateTime(2025, 12, 1, 0, 0, 1), DateTime(2026, 1, 1)},
        {eItem_Sub::Package_30Days1, DateTime(2025, 3, 10, 7, 8, 9), DateTime(2025, 4, 9, 7, 8, 9)},
        {eItem_Sub::Package_Daily1, DateTime(2025, 3, 10, 23, 59, 59), DateTime(2025, 3, 11)},
    };
    for (const Case& c : cases) {
        // The clock jumps backwards as well as forwards between cases. That works because each
        // case uses a product of its own, so no earlier purchase affects it.
        ServerInfo::ServerTime() = c.bought;
        const ShopTableData& row = Row(c.sub);
        ASSERT_TRUE(Account().Shop->CanBuy(&row)) << row.ID;
        ShopGrant::Buy(row);
        EXPECT_FALSE(Account().Shop->CanBuy(&row)) << row.ID;
        // One second early must still refuse and the exact instant must allow, so the end of the
        // period is itself open for buying.
        ServerInfo::ServerTime() = c.again.AddSeconds(-1);
        EXPECT_FALSE(Account().Shop->CanBuy(&row)) << row.ID;
        ServerInfo::ServerTime() = c.again;
        EXPECT_TRUE(Account().Shop->CanBuy(&row)) << row.ID;
    }
}

TEST_F(ProductGrantsTest, ListedContentsAreWhatThePackageGrants)
{
    // The list shown to the player and the grant must agree. For these three packages the first
    // entry is diamonds, so its amount can be compared with the change in the balance.
    for (const eItem_Sub sub : {eItem_Sub::Package_Month3, eItem_Sub::Package_Month4, eItem_Sub::Package_Weekly6}) {
        const ShopTableData& row = Row(sub);
        const double gems = Common().Money_Gem;
        ShopGrant::Buy(row);
        const std::vector<ObtainItem> listed = ShopGrant::Get_Pacakeitems(row);
        ASSERT_FALSE(listed.empty());
        EXPECT_EQ(listed[0].ItemType, eItem::Diamond);
        EXPECT_EQ(Common().Money_Gem - gems, listed[0].Amount) << row.ID;
    }
    // This package is listed by its subscription first, not by an amount of diamonds, so it can't
    // go through the loop above.
    EXPECT_EQ(ShopGrant::Get_Pacakeitems(Row(eItem_Sub::Package_30Days2))[0].ItemType, eItem::DiamondSubcribe);
}

TEST_F(ProductGrantsTest, APurchaseIsSavedAtOnce)
{
    ShopGrant::Buy(Row(8));
    // The save reaches the embedded back-end over some frames. The checks then compare the stored
    // document with the account in memory, so a grant that changed only memory would fail.
    Settle(30);
    const nlohmann::ordered_json stored = StoredDocument();
    EXPECT_EQ(stored["Common"]["Money_Gem"].get<double>(), Common().Money_Gem);
    EXPECT_EQ(stored["Shop"]["AccumulationDiamond"].get<double>(), Shop().AccumulationDiamond);
    EXPECT_EQ(stored["Shop"]["DiamondFirstBuy3"], true);
}

// The store purchase path: the local store signs with this install's key, which the embedded
// back-end shares.
class PurchaseTest : public ProductGrantsTest {
protected:
    // The base set-up logs in first, then the purchase component is added and given up to 60
    // frames to get the store ready. The assertion stops the test body if it is not.
    void SetUp() override
    {
        ProductGrantsTest::SetUp();
        world().createObject("Purchases").addComponent<ShopPurchase>();
        for (int i = 0; i < 60 && !services::Services::current().store().isInitialized(); ++i) {
            Settle(1);
        }
        ASSERT_TRUE(services::Services::current().store().isInitialized());
    }

    services::StoreStandIn& Store() { return services::Services::current().storeStandIn(); }

    /// Buys and runs frames until the path ends; "granted", "refused" or "" (still running).
    std::string Buy(const ShopTableData& row)
    {
        std::string end;
        ShopPurchase::Buy(row, [&] { end = "granted"; }, [&] { end = "refused"; });
        for (int i = 0; i < 200 && end.empty(); ++i) {
            Settle(1);
        }
        // The callback fires before everything has been written. These extra frames let the grant
        // be saved and the kept receipt removed, which the callers check straight afterwards.
        Settle(30);
        return end;
    }

    static std::size_t KeptReceipts()
    {
        const auto folder = engine::World::current().dataFolder() / ShopPurchase::FolderName;
        // With an error code, a folder that does not exist gives an empty iteration instead of an
        // exception, so the count is 0 before a receipt has ever been kept.
        std::error_code ignored;
        std::size_t n = 0;
        for (const auto& entry : std::filesystem::directory_iterator(folder, ignored)) {
            n += entry.path().extension() == ".json" ? 1 : 0;
        }
        return n;
    }
};

TEST_F(PurchaseTest, ACompletedPurchaseIsGrantedOnceAndCancelledOrFailedOnesGrantNothing)
{
    const ShopTableData& pack = Row(6);
    const double gems = Common().Money_Gem;
    // Outcomes are used up in order, one per purchase: the first two calls take Cancelled and
    // Failed, and Completed is left for the purchase after them.
    Store().queueOutcomes({PurchaseStatus::Cancelled, PurchaseStatus::Failed, PurchaseStatus::Completed});
    EXPECT_EQ(Buy(pack), "refused");
    EXPECT_EQ(Buy(pack), "refused");
    EXPECT_EQ(Common().Money_Gem, gems);
    EXPECT_EQ(Shop().GetFirstInAppPackage, 0);

    // Both callbacks are empty, so the path must cope with having nobody to tell. Busy() has to be
    // true before a single frame has run, otherwise a quick second tap could start another
    // purchase.
    ShopPurchase::Buy(pack, {}, {});
    EXPECT_TRUE(ShopPurchase::Busy()) << "covered from the tap";
    std::string second;
    ShopPurchase::Buy(pack, {}, [&] { second = "refused"; });
    EXPECT_EQ(second, "refused") << "one purchase at a time";
    for (int i = 0; i < 200 && ShopPurchase::Busy(); ++i) {
        Settle(1);
    }
    Settle(30);
    // Exactly one purchase's worth, first-buy bonus included, which also shows that neither the
    // two failed attempts nor the refused second call left anything behind.
    EXPECT_EQ(Common().Money_Gem - gems, pack.Quantity + pack.Bonus + pack.FirstBuyBonus);
    EXPECT_EQ(Shop().GetFirstInAppPackage, 1);
    EXPECT_EQ(KeptReceipts(), 0u) << "the receipt goes once its grant is saved";
    EXPECT_EQ(StoredDocument()["Shop"]["GetFirstInAppPackage"], 1);
}

// A store that answers with receipts the test chooses.
class ScriptedStore final : public services::Store {
public:
    // Handed over unchanged as the purchase's receipt; the test replaces it between purchases.
    std::string receipt;
    std::string transaction = "tx-scripted";
    void initialize(const std::vector<services::ProductDefinition>&, InitializeDone done) override { done(true, ""); }
    bool isInitialized() const override { return true; }
    std::optional<services::Product> product(const std::string&) const override { return std::nullopt; }
    std::string priceText(const std::string&) const override { return ""; }
    void purchase(const std::string& id, PurchaseDone done) override
    {
        // Reports Completed at once, inside the call, whatever the receipt says. A refusal in
        // these tests therefore has to come from the receipt check, not from the store.
        services::PurchaseResult r;
        r.status = PurchaseStatus::Completed;
        r.productId = id;
        r.transactionId = transaction;
        r.receipt = receipt;
        done(r);
    }
};

TEST_F(PurchaseTest, ReusedForeignAndForgedReceiptsAreRefused)
{
    ScriptedStore store;
    services::Services::current().setStore(&store);
    const ShopTableData& pack = Row(7);
    const ShopTableData& other = Row(eItem::GoldPass);
    const std::string key = services::StoreStandIn::receiptKey(world());
    // Builds a receipt with a chosen transaction, product and key. Each refusal below after the
    // repeated one uses a fresh transaction, so only one thing is wrong at a time: tx-2 names
    // another product, and tx-3 has the right product but the wrong key.
    const auto sign = [](const std::string& tx, const std::string& product, const std::string& with) {
        server::StoreReceipt r;
        r.transactionId = tx;
        r.productId = product;
        return r.sign(with, "LocalStore");
    };

    store.receipt = sign("tx-1", pack.GoogleID, key);
    EXPECT_EQ(Buy(pack), "granted");
    // Taken after the one purchase that is granted, so that all the refusals together must leave
    // this amount alone.
    const double gems = Common().Money_Gem;
    EXPECT_EQ(Buy(pack), "refused") << "the same receipt again";
    store.receipt = sign("tx-2", pack.GoogleID, key);
    EXPECT_EQ(Buy(other), "refused") << "a receipt of another product";
    store.receipt = sign("tx-3", pack.GoogleID, "not the store's key");
    EXPECT_EQ(Buy(pack), "refused") << "a forged signature";
    EXPECT_EQ(Common().Money_Gem, gems);
    EXPECT_FALSE(Account().SeasonPass->BuyGold);
    EXPECT_EQ(KeptReceipts(), 0u) << "refused receipts are not kept";
    // The scripted store is a local object, so the services must let go of its address before it
    // goes out of scope.
    services::Services::current().setStore(nullptr);
}

TEST_F(PurchaseTest, AReceiptVerifiedBeforeTheAppEndedIsGrantedAfterTheNextLogIn)
{
    // The app ends between the back-end's check and the saved grant: the grant finds no account.
    const auto shop = Account().Shop;
    // The shop record is held in the local above so that the very same one can be put back.
    // Without it the receipt still passes the check, but the grant cannot be made, and the receipt
    // has to stay on disk.
    Account().Shop = nullptr;
    const ShopTableData& pack = Row(9);
    const double gems = Common().Money_Gem;
    Buy(pack);
    EXPECT_EQ(KeptReceipts(), 1u);
    EXPECT_EQ(Common().Money_Gem, gems);

    Account().Shop = shop;
    // Stands for the next log-in: the kept receipt is found, granted and then removed. The second
    // call further down must find nothing left to grant.
    ShopPurchase::ResumePending();
    Settle(40);
    EXPECT_EQ(Common().Money_Gem - gems, pack.Quantity + pack.Bonus + pack.FirstBuyBonus);
    EXPECT_EQ(KeptReceipts(), 0u);
    ShopPurchase::ResumePending();
    Settle(10);
    EXPECT_EQ(Common().Money_Gem - gems, pack.Quantity + pack.Bonus + pack.FirstBuyBonus) << "granted once";
}

}  // namespace
