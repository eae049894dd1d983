/*
 * Takes a cash purchase from the store through the receipt check to the grant, with a file on disk
 * so that an interrupted purchase can be finished later. Buy asks the store, writes the receipt
 * with Keep and passes it to Verify; an accepted receipt goes to Grant, which delivers the product
 * and starts SaveThenForget, whose last step deletes the file. ResumePending enters the same path
 * from the files, at Verify or straight at Grant. The steps are joined by callbacks, and a shared
 * busy flag keeps a second Buy out meanwhile.
 */
#include "shop/ShopPurchase.h"

#include <vector>

#include <nlohmann/json.hpp>

#include "account/NetworkWait.h"
#include "account/ServerInfo.h"
#include "account/eServerSave.h"
#include "data/Table_Shop.h"
#include "engine/core/Files.h"
#include "engine/core/World.h"
#include "framework/DontTouch.h"
#include "framework/VoUtil.h"
#include "framework/WorldStatic.h"
#include "server/Secrets.h"
#include "services/Backend.h"
#include "services/GamesSignIn.h"
#include "services/Services.h"
#include "services/Store.h"
#include "shop/ShopGrant.h"

namespace {

using Json = nlohmann::ordered_json;
namespace fs = std::filesystem;

constexpr std::string_view KeyPurpose = "store-receipts";

/// One receipt waiting for its grant, as kept in the data folder.
struct PendingReceipt {
    std::string productId;
    std::string transactionId;
    std::string receipt;
    /// The back-end has accepted it; only the grant is left.
    bool verified = false;
};

// Returned by reference, so that Buy can set the flag and its finish step can clear it through the
// same call.
bool& BusyFlag()
{
    static WorldStatic<bool> busy;
    return busy.get();
}

fs::path Folder()
{
    return engine::World::current().dataFolder() / ShopPurchase::FolderName;
}

// The same transaction id gives the same name, so a second Keep replaces the earlier entry and
// Forget can find the file from the id alone. Thirty-two hex digits are 128 bits of the hash.
fs::path FileOf(const std::string& transactionId)
{
    // Store transaction ids are outside text: the name is a hash of one, never the id itself.
    return Folder() / (server::Secrets::sha256Hex(transactionId).substr(0, 32) + ".json");
}

// The tag binds the fields to this install, so a file edited or written by hand reads as missing.
std::string Tag(const PendingReceipt& _p)
{
    const std::string key = services::Services::current().signIn().localDataKey(KeyPurpose);
    // Without a key the tag stays empty, and Read turns down an entry with an empty tag.
    if (key.empty()) {
        return std::string();
    }
    // The line breaks keep the field borders apart, so "ab" and "c" give other input than "a" and
    // "bc". The verified flag is covered as well, which is why Keep computes a new tag on each
    // write. Order and separators belong to the file format: after a change here, receipts already
    // on disk no longer match.
    return server::Secrets::hmacHex(key, _p.productId + '\n' + _p.transactionId + '\n' + _p.receipt + '\n' +
                                             (_p.verified ? "1" : "0"));
}

void Keep(const PendingReceipt& _p)
{
    Json file{{"ProductID", _p.productId}, {"TransactionID", _p.transactionId}, {"Receipt", _p.receipt},
              {"Verified", _p.verified}, {"Tag", Tag(_p)}};
    // The error is not examined because the write below then fails too and is logged. Keep does
    // not tell its caller, so the purchase goes on without a file to resume from.
    std::error_code ignored;
    fs::create_directories(Folder(), ignored);
    std::string error;
    if (!engine::Files::writeAtomic(FileOf(_p.transactionId), file.dump(), &error)) {
        VoUtil::LogError("ShopPurchase : the receipt of {0} was not kept : {1}", _p.productId, error);
    }
}

void Forget(const std::string& transactionId)
{
    std::error_code ignored;
    fs::remove(FileOf(transactionId), ignored);
}

std::optional<PendingReceipt> Read(const fs::path& file)
{
    const auto text = engine::Files::readAll(file);
    // With exceptions switched off, broken text parses to a discarded value; an unreadable file
    // gives null. Neither is an object, so one test covers both.
    const Json json = text ? Json::parse(*text, nullptr, false) : Json();
    if (!json.is_object()) {
        return std::nullopt;
    }
    PendingReceipt p;
    const auto textOf = [&](const char* key) {
        const auto it = json.find(key);
        return it != json.end() && it->is_string() ? it->get<std::string>() : std::string();
    };
    p.productId = textOf("ProductID");
    p.transactionId = textOf("TransactionID");
    p.receipt = textOf("Receipt");
    const auto verified = json.find("Verified");
    // A missing or non-boolean flag reads as false. The tag below is recomputed from the values as
    // read, so a file that lost a true flag this way no longer matches.
    p.verified = verified != json.end() && verified->is_boolean() && verified->get<bool>();
    const std::string tag = textOf("Tag");
    if (p.transactionId.empty() || tag.empty() || !server::Secrets::sameText(tag, Tag(p))) {
        return std::nullopt;
    }
    return p;
}

const ShopTableData* RowOf(const std::string& productId)
{
    const Table_Shop* table = Table_Shop::Instance();
    // An empty identifier is turned down first, as it could match a row that has no store product.
    if (table == nullptr || productId.empty()) {
        return nullptr;
    }
    for (const ShopTableData& row : table->list_ShopData) {
        if (row.GoogleID == productId) {
            return &row;
        }
    }
    return nullptr;
}

void Cover(bool on)
{
    if (DontTouch* blocker = DontTouch::Instance()) {
        blocker->Set(on);
    }
    if (NetworkWait* wait = NetworkWait::Instance()) {
        if (on) {
            wait->Open("");
        } else {
            wait->Close();
        }
    }
}

// Saves every section a grant can change, one after the other, then removes the receipt: its own chain,
// so no other flush can end it early or drop its end.
void SaveThenForget(const std::string& transactionId, std::vector<eServerSave> sections)
{
    ServerInfo* info = ServerInfo::Instance();
    if (info == nullptr) {
        return;
    }
    // Each successful save calls this function again with a list one shorter, so an empty list
    // means the whole chain has been saved. Grant passes five sections, and the sixth call deletes
    // the file. A failed save stops the chain and leaves the file in place.
    if (sections.empty()) {
        Forget(transactionId);
        return;
    }
    const eServerSave section = sections.front();
    sections.erase(sections.begin());
    info->Set_UserInfo(
        section, [transactionId, sections] { SaveThenForget(transactionId, sections); },
        [transactionId](const std::string& report) {
            VoUtil::LogError("ShopPurchase : the grant of a receipt was not saved; it is kept : {0}", report);
        });
}

// Grants a verified receipt's product; the file goes once the grant has been saved.
bool Grant(PendingReceipt p)
{
    const ShopTableData* row = RowOf(p.productId);
    if (row == nullptr) {
        VoUtil::LogError("ShopPurchase : no shop row sells {0}; its receipt is kept", p.productId);
        return false;
    }
    // Written before the delivery, so that a run ending after this point resumes at Grant without
    // needing the back-end's answer again.
    if (!p.verified) {
        p.verified = true;
        Keep(p);
    }
    if (!ShopGrant::Buy(*row)) {
        VoUtil::LogError("ShopPurchase : no live account to grant {0} to; its receipt is kept", p.productId);
        return false;
    }
    // These cover the sections ShopGrant::Buy marks, with the inventory besides. A new product
    // that changes another section needs it added here, or the receipt could be deleted before
    // that section is saved. The saves are not waited for before returning.
    SaveThenForget(p.transactionId, {eServerSave::a1_Common, eServerSave::a7_Mail, eServerSave::a8_Inventory,
                                     eServerSave::a10_SeasonPass, eServerSave::a12_Shop});
    return true;
}

// From Verify, Refused means the file has been removed and Unanswered that it is still there, also
// when the receipt was accepted but Grant could not deliver. Buy runs its refused callback for
// both.
enum class Verdict { Granted, Refused, Unanswered };

// Asks the back-end about a kept receipt and settles it: granted, refused for good (file removed) or
// left for the next log-in.
void Verify(PendingReceipt p, engine::Action<Verdict> done)
{
    const Json argument{{"ProductID", p.productId}, {"Receipt", p.receipt}};
    ServerInfo::Backend().executeFunction("Verify_Purchase", argument, [p, done](const services::BackendReply& reply) {
        if (!reply.succeeded()) {
            VoUtil::LogError("ShopPurchase : the receipt of {0} could not be checked now : {1}", p.productId,
                             reply.outcome == services::BackendOutcome::ScriptError ? reply.error : reply.report);
            done(Verdict::Unanswered);
            return;
        }
        // The result may be an object or a string holding JSON text, so a string is parsed once
        // more before the fields are read.
        Json map = reply.result;
        if (map.is_string()) {
            map = Json::parse(map.get<std::string>(), nullptr, false);
        }
        const auto verified = map.is_object() ? map.find("Verified") : map.end();
        // Only a real boolean settles the receipt. Any other shape of answer keeps the file, since
        // removing it would lose a paid purchase over a malformed reply.
        if (verified == map.end() || !verified->is_boolean()) {
            done(Verdict::Unanswered);
            return;
        }
        if (!verified->get<bool>()) {
            const auto reason = map.find("Reason");
            VoUtil::LogError("ShopPurchase : the receipt of {0} was refused : {1}", p.productId,
                             reason != map.end() && reason->is_string() ? reason->get<std::string>() : std::string());
            Forget(p.transactionId);
            done(Verdict::Refused);
            return;
        }
        done(Grant(p) ? Verdict::Granted : Verdict::Unanswered);
    });
}

}  // namespace

bool ShopPurchase::Busy()
{
    return BusyFlag();
}

void ShopPurchase::Buy(const ShopTableData& _sdata, engine::Action<> granted, engine::Action<> refused)
{
    // This comes before the flag and the cover are touched, so a refused second call leaves the
    // running purchase's overlay in place.
    if (BusyFlag() || !_sdata.IsCash()) {
        refused();
        return;
    }
    BusyFlag() = true;
    Cover(true);
    // The flag and the cover are released before the callback runs, so the callback can show a
    // popup or start another purchase.
    const auto finish = [granted, refused](Verdict verdict) {
        BusyFlag() = false;
        Cover(false);
        if (verdict == Verdict::Granted) {
            granted();
        } else {
            refused();
        }
    };
    services::Services::current().store().purchase(
        _sdata.GoogleID, [productId = _sdata.GoogleID, finish](const services::PurchaseResult& result) {
            // No receipt has been written yet, so ending here leaves no file behind. An empty
            // transaction id could not be resumed anyway, because Read rejects it.
            if (result.status != services::PurchaseStatus::Completed || result.transactionId.empty() ||
                result.productId != productId) {
                finish(Verdict::Refused);
                return;
            }
            PendingReceipt p{productId, result.transactionId, result.receipt, false};
            // Kept before the check is sent: if the run ends while the back-end is answering,
            // ResumePending finds the file unverified and asks again.
            Keep(p);
            Verify(p, finish);
        });
}

void ShopPurchase::ResumePending()
{
    std::error_code error;
    if (!fs::is_directory(Folder(), error)) {
        return;
    }
    for (const fs::directory_entry& entry : fs::directory_iterator(Folder(), error)) {
        // Also passes over the entries renamed to .damaged below, so an unreadable file that was
        // renamed is not tried again.
        if (entry.path().extension() != ".json") {
            continue;
        }
        const auto p = Read(entry.path());
        if (!p) {
            VoUtil::LogError("ShopPurchase : the kept receipt {0} is unreadable; set aside",
                             entry.path().filename().string());
            std::error_code ignored;
            fs::rename(entry.path(), fs::path(entry.path()).replace_extension(".damaged"), ignored);
            continue;
        }
        if (p->verified) {
            Grant(*p);
        } else {
            Verify(*p, [](Verdict) {});
        }
    }
}

std::string ShopPurchase::PriceText(const ShopTableData& _sdata)
{
    return _sdata.IsCash() ? services::Services::current().store().priceText(_sdata.GoogleID) : std::string();
}

void ShopPurchase::Update()
{
    if (!catalogueAsked_ && Table_Shop::Instance() != nullptr) {
        // Set before the request, so that later frames do not repeat it while the store is still
        // answering.
        catalogueAsked_ = true;
        std::vector<services::ProductDefinition> products;
        for (const ShopTableData& row : Table_Shop::Instance()->list_ShopData) {
            if (row.IsCash()) {
                products.push_back({row.GoogleID, services::ProductType::Consumable});
            }
        }
        services::Services::current().store().initialize(products, [](bool ok, const std::string& error) {
            if (!ok) {
                VoUtil::LogError("ShopPurchase : the store cannot sell now : {0}", error);
            }
        });
    }
    if (resumed_) {
        return;
    }
    ServerInfo* info = ServerInfo::Instance();
    // ResumePending gets one call from here, so it waits until the shop section is present;
    // without that section ShopGrant::Buy returns false.
    if (info != nullptr && info->m_UserInfo && info->m_UserInfo->Shop && info->GetUserInfoComplete) {
        resumed_ = true;
        ResumePending();
    }
}
