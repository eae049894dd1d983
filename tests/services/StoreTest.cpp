#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "server/StoreReceipt.h"
#include "services/StoreStandIn.h"
#include "tests/services/ServicesFixture.h"

namespace {

using services::ProductDefinition;
using services::ProductType;
using services::PurchaseResult;
using services::PurchaseStatus;

// Grants only on a completed purchase, once per transaction, as the shop must.
struct Shop {
    std::vector<PurchaseResult> answers;
    std::vector<std::string> granted;

    // The callback keeps a pointer to this shop, so the shop must outlive its open purchases. It
    // records every answer but grants only the completed ones.
    services::Store::PurchaseDone done()
    {
        return [this](const PurchaseResult& r) {
            answers.push_back(r);
            if (r.status == PurchaseStatus::Completed) {
                granted.push_back(r.productId);
            }
        };
    }
};

class StoreTest : public services::testing::ServicesFixture {
protected:
    void SetUp() override
    {
        // The literal is split because a hex escape takes in all hex digits that follow it; joined
        // up, the 1 of the price would become part of the escape.
        hub().storeStandIn().setPriceText("dia_1", "\xE2\x82\xA9" "1,200");
        bool ok = false;
        hub().store().initialize({{"dia_1", ProductType::Consumable}, {"pass_gold", ProductType::NonConsumable}},
                                 [&](bool success, const std::string&) { ok = success; });
        // The flag above is a local taken by reference, so setup waits here until the store has
        // finished initializing.
        stepUntil([&] { return hub().store().isInitialized(); });
        ASSERT_TRUE(ok);
    }

    void buy(const std::string& id)
    {
        // Waiting for the list to grow, not for a fixed size, lets the helper be called repeatedly
        // in one test.
        const size_t before = shop.answers.size();
        hub().store().purchase(id, shop.done());
        stepUntil([&] { return shop.answers.size() > before; });
    }

    Shop shop;
};

TEST_F(StoreTest, CatalogueGivesPriceTextPerStoreIdentifier)
{
    EXPECT_EQ(hub().store().priceText("dia_1"), "\xE2\x82\xA9" "1,200");
    EXPECT_EQ(hub().store().priceText("pass_gold"), "\xE2\x82\xA9" "1,000") << "default price text";
    EXPECT_EQ(hub().store().priceText("unknown"), "");
    ASSERT_TRUE(hub().store().product("pass_gold"));
    EXPECT_EQ(hub().store().product("pass_gold")->type, ProductType::NonConsumable);
}

TEST_F(StoreTest, CancelledOrFailedPurchaseGrantsNothing)
{
    // Queued outcomes are used up in order, one per purchase, so the first purchase is cancelled
    // and the second fails.
    hub().storeStandIn().queueOutcomes({PurchaseStatus::Cancelled, PurchaseStatus::Failed});
    buy("dia_1");
    buy("dia_1");
    ASSERT_EQ(shop.answers.size(), 2u);
    EXPECT_EQ(shop.answers[0].status, PurchaseStatus::Cancelled);
    EXPECT_EQ(shop.answers[1].status, PurchaseStatus::Failed);
    for (const auto& a : shop.answers) {
        EXPECT_TRUE(a.receipt.empty());
        EXPECT_TRUE(a.transactionId.empty());
    }
    EXPECT_TRUE(shop.granted.empty());
    EXPECT_TRUE(hub().storeStandIn().completedTransactions().empty());
}

TEST_F(StoreTest, CompletedPurchaseDeliversItsReceiptOnce)
{
    buy("dia_1");
    // The answer is already there; the extra five seconds would reveal a second delivery of the
    // same purchase.
    stepSeconds(5.0);
    ASSERT_EQ(shop.answers.size(), 1u);
    const PurchaseResult r = shop.answers[0];
    EXPECT_EQ(r.status, PurchaseStatus::Completed);
    EXPECT_EQ(shop.granted, (std::vector<std::string>{"dia_1"}));
    // The receipt is signed with the store's key and names the purchase.
    server::StoreReceipt::Refusal refusal{};
    const auto receipt = server::StoreReceipt::read(services::StoreStandIn::receiptKey(world()), r.receipt, refusal);
    ASSERT_TRUE(receipt);
    EXPECT_EQ(receipt->transactionId, r.transactionId);
    EXPECT_EQ(receipt->productId, "dia_1");
    // The same receipt read with a different key must be refused, which shows that the signature
    // is really checked.
    EXPECT_FALSE(server::StoreReceipt::read("another key", r.receipt, refusal));

    buy("dia_1");
    ASSERT_EQ(shop.answers.size(), 2u);
    // Buying the same product again gives a new transaction id, so two real purchases can be told
    // apart from one delivered twice.
    EXPECT_NE(shop.answers[1].transactionId, r.transactionId);
}

TEST_F(StoreTest, RefusalsGrantNothing)
{
    struct Case {
        const char* what;
        std::string product;
        std::string reason;
    };
    // Made unavailable after the catalogue was loaded with it, so a product the store knows can
    // still be refused at purchase.
    hub().storeStandIn().setUnavailable("pass_gold");
    const Case cases[] = {
        {"unknown product", "nope", "ProductUnavailable"},
        {"not sold", "pass_gold", "ProductUnavailable"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        buy(c.product);
        ASSERT_FALSE(shop.answers.empty());
        EXPECT_EQ(shop.answers.back().status, PurchaseStatus::Failed);
        EXPECT_EQ(shop.answers.back().failureReason, c.reason);
    }

    // A second purchase while one is open is refused; the first still completes once.
    hub().store().purchase("dia_1", shop.done());
    hub().store().purchase("dia_1", shop.done());
    stepSeconds(2.0);
    // Two answers come from the loop and two from the purchases just made. The refusal arrives
    // first, at index 2, as the open purchase needs longer to complete, at index 3.
    ASSERT_EQ(shop.answers.size(), 4u);
    EXPECT_EQ(shop.answers[2].failureReason, "ExistingPurchasePending");
    EXPECT_EQ(shop.answers[3].status, PurchaseStatus::Completed);
    EXPECT_EQ(shop.granted.size(), 1u);
}

TEST(StoreStandInTest, FailedInitialisationSellsNothing)
{
    // Declared before the world, so the folder is destroyed after the world that uses it.
    engine::testing::TempFolder folder;
    engine::World world(engine::testing::testWorldOptions(folder.path()));
    auto& hub = services::Services::of(world);
    hub.storeStandIn().setInitializeFailure("NoProductsAvailable");
    // Empty until the callback has run; an empty string inside it would mean success, so no
    // answer, success and failure stay distinct.
    std::optional<std::string> error;
    hub.store().initialize({{"dia_1", ProductType::Consumable}}, [&](bool ok, const std::string& e) {
        error = ok ? std::string() : e;
    });
    world.stepFrames(30);
    ASSERT_TRUE(error);
    EXPECT_EQ(*error, "NoProductsAvailable");
    EXPECT_FALSE(hub.store().product("dia_1"));
    std::optional<PurchaseResult> answer;
    // A store that failed to start still answers a purchase, so a caller waiting for the callback
    // isn't left hanging.
    hub.store().purchase("dia_1", [&](const PurchaseResult& r) { answer = r; });
    world.stepFrames(2);
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->failureReason, "PurchasingUnavailable");
}

}  // namespace
