/*
 * Tests the Verify_Purchase function against a server that has a receipt key and a list of
 * products sold for money. Each test logs a player in, builds a receipt text with receipt() and
 * sends it through verify(), which hands back the function's own result. The server remembers an
 * accepted transaction, so within a test the transaction ids and the order of the calls matter.
 */
#include "ServerTestSupport.h"

#include "server/StoreReceipt.h"

namespace server::testing {
namespace {

constexpr const char* Key = "store-receipt-key-for-tests";

class VerifyPurchaseTest : public ServerFixture {
protected:
    VerifyPurchaseTest()
    {
        // The key and the product list reach the server through the ServiceConfig given to
        // startServer(), so it has to be started again with them.
        stopServer();
        ServiceConfig config;
        config.purchaseReceiptKey = Key;
        config.moneyProducts = "game.dia_300, game.pass_gold";
        startServer(config);
    }

    static std::string receipt(const std::string& transaction, const std::string& product, const char* key = Key)
    {
        StoreReceipt r;
        r.transactionId = transaction;
        r.productId = product;
        r.purchaseMillis = StartMillis;
        return r.sign(key, "LocalStore");
    }

    Json verify(const Player& p, const std::string& product, const std::string& receiptText)
    {
        return function(p, "Verify_Purchase", Json{{"ProductID", product}, {"Receipt", receiptText}})["FunctionResult"];
    }
};

TEST_F(VerifyPurchaseTest, AReceiptCountsOnceAndOnlyForItsSignedMoneyProduct)
{
    const Player a = login("install-secret-purchase-0001");
    const Player b = login("install-secret-purchase-0002");

    const Json first = verify(a, "game.dia_300", receipt("tx-1", "game.dia_300"));
    EXPECT_EQ(first["Verified"], true) << first.dump();
    EXPECT_EQ(first["TransactionID"], "tx-1");

    // The same receipt again, by the buyer or anybody else.
    EXPECT_EQ(verify(a, "game.dia_300", receipt("tx-1", "game.dia_300"))["Reason"], "AlreadyUsed");
    EXPECT_EQ(verify(b, "game.dia_300", receipt("tx-1", "game.dia_300"))["Reason"], "AlreadyUsed");

    struct Case {
        const char* what;
        std::string product;
        std::string receipt;
        const char* reason;
    };
    std::string tampered = receipt("tx-2", "game.dia_300");
    // The product id stands in the receipt as plain text, so the seven characters of dia_300 can
    // be swapped while the old signature stays. The row below presents the result for
    // game.pass_gold: the product then matches and only the signature gives the edit away.
    tampered.replace(tampered.find("dia_300"), 7, "pass_gold");
    // The tx-5 receipt is correctly signed and names the product asked for; it is refused only
    // because game.gold_pack is not in moneyProducts.
    const Case refused[] = {
        {"for another product", "game.pass_gold", receipt("tx-3", "game.dia_300"), "ProductMismatch"},
        {"signed with another key", "game.dia_300", receipt("tx-4", "game.dia_300", "another key"), "BadSignature"},
        {"edited after signing", "game.pass_gold", tampered, "BadSignature"},
        {"of a product not sold for money", "game.gold_pack", receipt("tx-5", "game.gold_pack"), "NotMoneyProduct"},
        {"not a receipt", "game.dia_300", "{\"TransactionID\":\"tx-6\"}", "Unreadable"},
    };
    for (const Case& c : refused) {
        const Json answer = verify(b, c.product, c.receipt);
        EXPECT_EQ(answer["Verified"], false) << c.what;
        EXPECT_EQ(answer["Reason"], c.reason) << c.what;
    }
    // Refusals record nothing: the mismatched receipt still counts for its own product.
    EXPECT_EQ(verify(b, "game.dia_300", receipt("tx-3", "game.dia_300"))["Verified"], true);
}

TEST_F(VerifyPurchaseTest, WithoutAReceiptKeyEveryReceiptIsRefused)
{
    // This configuration sets no purchaseReceiptKey. The product stays on the money list, so the
    // refusal cannot come from the product check.
    stopServer();
    ServiceConfig config;
    config.moneyProducts = "game.dia_300";
    startServer(config);
    const Player a = login("install-secret-purchase-0003");
    EXPECT_EQ(verify(a, "game.dia_300", receipt("tx-1", "game.dia_300", ""))["Reason"], "BadSignature");
}

}  // namespace
}  // namespace server::testing
