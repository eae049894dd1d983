/*
 * Dispatches a named function call to its handler, which works inside the caller's transaction and
 * returns a JSON result. Handlers that read or write a player's stored members settle the seasons
 * first, and that order has to be kept. A section save has two halves: prepareSave() validates
 * without touching storage, and storeSave() writes, shared by the JSON and the text form of the
 * reply. Bad arguments surface as ScriptError, while a purchase that fails its checks gets an
 * ordinary reply with a reason.
 */
#include "server/CloudFunctions.h"

#include "server/DocumentMembers.h"
#include "server/Documents.h"
#include "server/JsonArgs.h"
#include "server/ServiceErrors.h"
#include "server/StoreReceipt.h"
#include "server/WireTime.h"

namespace server {

namespace {

// Has to agree with the text overload below, since prepareSave() uses one or the other depending
// on how Data arrived.
bool hasKind(const nlohmann::ordered_json& value, MemberKind kind)
{
    switch (kind) {
    case MemberKind::Object:
        return value.is_object();
    case MemberKind::Array:
        return value.is_array();
    case MemberKind::Boolean:
        return value.is_boolean();
    case MemberKind::Integer:
        return value.is_number_integer();
    }
    return false;
}

// The same for a compact JSON text.
bool hasKind(const std::string& text, MemberKind kind)
{
    // Mostly the first character decides, so the text must be non-empty, well-formed JSON without
    // leading blanks.
    switch (kind) {
    case MemberKind::Object:
        return text.front() == '{';
    case MemberKind::Array:
        return text.front() == '[';
    case MemberKind::Boolean:
        return text == "true" || text == "false";
    case MemberKind::Integer:
        // A fraction or an exponent makes a number not whole: 12 and -3 pass, 1.0 and 1e3 do not.
        return (text.front() == '-' || (text.front() >= '0' && text.front() <= '9')) &&
               text.find_first_of(".eE") == std::string::npos;
    }
    return false;
}

// Worded to complete the sentence "Data of <member> must be ..." in prepareSave().
const char* kindName(MemberKind kind)
{
    switch (kind) {
    case MemberKind::Object:
        return "an object";
    case MemberKind::Array:
        return "a list";
    case MemberKind::Boolean:
        return "true or false";
    case MemberKind::Integer:
        return "a whole number";
    }
    return "";
}

// The main road: repeats 1 to 20, maps 1 to 5, stages 1 to 15. The stage board trusts these maxima.
void checkRoad(const nlohmann::ordered_json& common)
{
    static constexpr std::pair<const char*, std::int64_t> Limits[] = {
        {"Repeat", 20}, {"Chapter", 5}, {"Stage", 15}, {"MaxRepeat", 20}, {"MaxChapter", 5}, {"MaxStage", 15},
    };
    for (const auto& [key, high] : Limits) {
        // An absent key is skipped, so a partial object passes; a present one must lie in its
        // range, so Stage 15 is accepted and Stage 16 refused.
        if (JsonArgs::find(common, key) != nullptr) {
            JsonArgs::integer(common, key, 1, high);
        }
    }
}

}  // namespace

CloudFunctions::Json CloudFunctions::run(StorageTransaction& tx, const std::string& name, const Json& argument,
                                         const std::string& playerId, std::int64_t nowMillis) const
{
    // An ArgumentError from a handler becomes a script refusal here, which lets takeMail() and
    // verifyPurchase() throw it directly. A name that matches nothing falls through to the 404 at
    // the end.
    try {
        if (name == "Get_UserInfo") {
            return getUserInfo(tx, playerId, nowMillis);
        }
        if (name == "Set_UserInfo") {
            return setUserInfo(tx, argument, playerId, nowMillis);
        }
        if (name == "Get_Mail") {
            return getMail(tx, playerId, nowMillis);
        }
        if (name == "Take_Mail") {
            return takeMail(tx, argument, playerId, nowMillis);
        }
        if (name == "Get_PvPSeasonReward") {
            return getPvPSeasonReward(tx, playerId, nowMillis);
        }
        if (name == "Get_SeasonPassData") {
            return getSeasonPassData(tx, nowMillis);
        }
        if (name == "Verify_Purchase") {
            return verifyPurchase(tx, argument, playerId, nowMillis);
        }
    } catch (const ArgumentError& error) {
        throw ScriptError("InvalidArgument", error.what());
    }
    throw ServiceError(404, "FunctionNotFound", "no server-side function of that name");
}

CloudFunctions::Json CloudFunctions::getUserInfo(StorageTransaction& tx, const std::string& playerId,
                                                 std::int64_t nowMillis) const
{
    // Settling comes before the members are assembled, so that whatever it writes is already in
    // this reply.
    seasons_.settle(tx, playerId, nowMillis);
    Json entries = Json::object();
    // Without a document the "UserInfo" entry is left out instead of being sent as null; "ChatBan"
    // below is treated the same way.
    if (const auto document = Documents::assemble(tx.members(playerId), false)) {
        entries["UserInfo"] = {{"Value", *document}};
    }
    if (const auto player = tx.player(playerId); player && player->chatBan) {
        entries["ChatBan"] = {{"Value", *player->chatBan}};
    }
    const DuelSeason duel = seasons_.duel(tx, nowMillis);
    const PassSeason pass = seasons_.pass(tx, nowMillis);
    return {{"GetUserReadOnlyData", entries},
            {"CurPvPVersion", duel.version},
            {"CurSeaonPass", pass.season},
            {"SeasonPassEnd", WireTime::format(pass.endMillis)}};
}

CloudFunctions::Json CloudFunctions::setUserInfo(StorageTransaction& tx, const Json& argument,
                                                 const std::string& playerId, std::int64_t nowMillis) const
{
    // The nullopt tells prepareSave() to take Data from the argument itself.
    return applySave(tx, prepareSave(argument, std::nullopt), playerId, nowMillis);
}

CloudFunctions::SectionSave CloudFunctions::prepareSave(const Json& argument,
                                                        std::optional<std::string> dataText) const
{
    // Converts ArgumentError itself because callers may use it before any transaction, outside
    // run() and its catch.
    try {
        if (!argument.is_object()) {
            throw ArgumentError("the argument must be an object {DataType, Data}");
        }
        const std::int64_t dataType = JsonArgs::integer(argument, "DataType", 1, 12);
        // The result is used without a null test, so bySection() must know each number the range
        // above admits.
        const DocumentMember* member = DocumentMembers::bySection(dataType);
        // A text read apart is parsed only where its members are checked (Common, which is small).
        const bool apart = dataText.has_value();
        // Only Common (section 1) is parsed from separate text, for checkRoad(). This parse throws
        // on malformed text, and the catch below handles only ArgumentError, so the caller must
        // hand over valid JSON.
        const Json parsed = apart && dataType == 1 ? Json::parse(*dataText) : Json();
        // Stays null for separate text of any section but 1; the code below therefore may
        // dereference it only when Data came in the argument or the section is 1.
        const Json* data = apart ? (dataType == 1 ? &parsed : nullptr) : JsonArgs::find(argument, "Data");
        // In separate text a missing Data shows as the literal null; otherwise it is a key that
        // was not found.
        if (apart ? *dataText == "null" : data == nullptr) {
            throw ArgumentError("Data is missing");
        }
        if (apart ? !hasKind(*dataText, member->kind) : !hasKind(*data, member->kind)) {
            throw ArgumentError("Data of " + std::string(member->name) + " must be " + kindName(member->kind));
        }
        if (dataType == 1) {
            checkRoad(*data);
        }
        SectionSave save;
        save.revision = JsonArgs::optionalInteger(argument, "Revision", 0, INT64_MAX);
        save.dataType = dataType;
        save.member = member->name;
        // Separate text is stored as received, which is why it must already be compact; a parsed
        // value gets its compact form from dump().
        save.text = apart ? std::move(*dataText) : data->dump();
        return save;
    } catch (const ArgumentError& error) {
        throw ScriptError("InvalidArgument", error.what());
    }
}

CloudFunctions::SaveOutcome CloudFunctions::storeSave(StorageTransaction& tx, const SectionSave& save,
                                                      const std::string& playerId, std::int64_t nowMillis) const
{
    seasons_.settle(tx, playerId, nowMillis);
    // A returned value means that nothing was stored, and it is the revision that won: a save with
    // revision 5 over a stored 7 answers Saved false, Revision 7.
    if (const auto newer = tx.putSectionUnlessNewer(playerId, save.member, save.text, save.revision, nowMillis)) {
        return {false, *newer};
    }
    // A save without a revision is stored only over a member without one.
    return {true, save.revision};
}

CloudFunctions::Json CloudFunctions::applySave(StorageTransaction& tx, const SectionSave& save,
                                               const std::string& playerId, std::int64_t nowMillis) const
{
    const SaveOutcome outcome = storeSave(tx, save, playerId, nowMillis);
    // Revision is an explicit null when there is none, so the key is present in every reply.
    return {{"DataType", save.dataType},
            {"Saved", outcome.saved},
            {"Revision", outcome.revision ? Json(*outcome.revision) : Json(nullptr)}};
}

std::string CloudFunctions::applySaveText(StorageTransaction& tx, const SectionSave& save,
                                          const std::string& playerId, std::int64_t nowMillis) const
{
    const SaveOutcome outcome = storeSave(tx, save, playerId, nowMillis);
    // Must keep the keys and their order in step with applySave(). A stored save of section 3 at
    // revision 7 gives {"DataType":3,"Saved":true,"Revision":7}. Nothing needs escaping, as the
    // values are just numbers, booleans or null.
    std::string text = "{\"DataType\":";
    text.append(std::to_string(save.dataType))
        .append(outcome.saved ? ",\"Saved\":true,\"Revision\":" : ",\"Saved\":false,\"Revision\":")
        .append(outcome.revision ? std::to_string(*outcome.revision) : "null")
        .append("}");
    return text;
}

CloudFunctions::Json CloudFunctions::getMail(StorageTransaction& tx, const std::string& playerId,
                                             std::int64_t nowMillis) const
{
    const std::string name(DocumentMembers::Mail);
    seasons_.settle(tx, playerId, nowMillis);
    // Builds the reply from the stored list followed by the waiting rows, then makes that merged
    // list the stored one.
    const auto stored = tx.member(playerId, name);
    const std::vector<MailRecord> waiting = tx.pendingMail(playerId);
    if (!stored && waiting.empty()) {
        // Nothing known here: an empty reply leaves the game's own list as it is.
        return Json::object();
    }
    Json mail = Json::array();
    if (stored) {
        // Stored text that is not a list counts as an empty list, so waiting mail can still be
        // delivered.
        Json parsed = Json::parse(stored->value, nullptr, false);
        if (parsed.is_array()) {
            mail = std::move(parsed);
        }
    }
    for (const MailRecord& row : waiting) {
        Json reward = Json::parse(row.rewardJson, nullptr, false);
        // A reward that is not valid JSON is passed on as a plain string: the bare word gold
        // becomes "gold", while {"a":1} becomes an object.
        if (reward.is_discarded()) {
            reward = row.rewardJson;
        }
        mail.push_back({{"Seq", row.seq},
                        {"Reward", reward},
                        {"RewardAmount", row.amount},
                        {"Msg", row.msg},
                        {"Msg_En", row.msgEn}});
    }
    // Adding the rows to the member and deleting them from the queue belong in one transaction:
    // the delete alone would lose mail, the write alone would append it again on the next call.
    // With no rows waiting, nothing is written.
    if (!waiting.empty()) {
        tx.putMember(playerId, name, true, mail.dump(), std::nullopt, nowMillis);
        tx.deletePendingMail(playerId, waiting.back().seq);
    }
    return {{"Mail", mail}};
}

CloudFunctions::Json CloudFunctions::takeMail(StorageTransaction& tx, const Json& argument,
                                              const std::string& playerId, std::int64_t nowMillis) const
{
    if (!argument.is_object()) {
        throw ArgumentError("the argument must be an object {Seq}");
    }
    const std::int64_t seq = JsonArgs::integer(argument, "Seq", INT32_MIN, INT32_MAX);
    const std::string name(DocumentMembers::Mail);
    seasons_.settle(tx, playerId, nowMillis);
    const auto stored = tx.member(playerId, name);
    // A missing member gives null and unreadable text a discarded value; neither is a list, so
    // both end in the same MailNotFound.
    Json mail = stored ? Json::parse(stored->value, nullptr, false) : Json();
    if (!mail.is_array()) {
        throw ScriptError("MailNotFound", "no mail with that Seq");
    }
    for (auto entry = mail.begin(); entry != mail.end(); ++entry) {
        const Json* entrySeq = entry->is_object() ? JsonArgs::find(*entry, "Seq") : nullptr;
        // Entries that are no object or lack a whole-number Seq are passed over and stay in the
        // list.
        if (entrySeq == nullptr || !entrySeq->is_number_integer() || entrySeq->get<std::int64_t>() != seq) {
            continue;
        }
        // The entry is moved out before the erase, which invalidates the iterator; the loop must
        // return here and not go on. With Seqs 4, 7 and 9, taking 7 stores 4 and 9. If a Seq
        // occurs twice, one call removes just the first.
        Json taken = std::move(*entry);
        mail.erase(entry);
        // The member keeps its revision: a late save of an older list still counts as older.
        tx.putMember(playerId, name, true, mail.dump(), stored->revision, nowMillis);
        return {{"Mail", taken}};
    }
    // Taken already (or never there): a second take pays nothing.
    throw ScriptError("MailNotFound", "no mail with that Seq");
}

CloudFunctions::Json CloudFunctions::getPvPSeasonReward(StorageTransaction& tx, const std::string& playerId,
                                                        std::int64_t nowMillis) const
{
    // Settled first, so that a week's result is never shown again after it was taken.
    seasons_.settle(tx, playerId, nowMillis);
    // Written whatever the member held before, so repeating the call gives the same reply.
    tx.putMember(playerId, std::string(DocumentMembers::PvPRewardDisplay), false, "false", std::nullopt, nowMillis);
    return {{"PvPRewardDisplay", false}};
}

CloudFunctions::Json CloudFunctions::getSeasonPassData(StorageTransaction& tx, std::int64_t nowMillis) const
{
    const PassSeason pass = seasons_.pass(tx, nowMillis);
    // Uses the same keys as getUserInfo(), "CurSeaonPass" included; a change of spelling has to be
    // made in both.
    return {{"CurSeaonPass", pass.season}, {"SeasonPassEnd", WireTime::format(pass.endMillis)}};
}

CloudFunctions::Json CloudFunctions::verifyPurchase(StorageTransaction& tx, const Json& argument,
                                                    const std::string& playerId, std::int64_t nowMillis) const
{
    if (!argument.is_object()) {
        throw ArgumentError("the argument must be an object {ProductID, Receipt}");
    }
    const std::string productId = JsonArgs::text(argument, "ProductID", 256);
    const std::string receiptText = JsonArgs::text(argument, "Receipt", StoreReceipt::MaxBytes);
    // Refusals from here on are normal results, not exceptions; only a malformed argument throws.
    const auto refuse = [](const char* reason) { return Json{{"Verified", false}, {"Reason", reason}}; };
    StoreReceipt::Refusal refusal = StoreReceipt::Refusal::Unreadable;
    const auto receipt = StoreReceipt::read(config_.purchaseReceiptKey, receiptText, refusal);
    if (!receipt) {
        // Every refusal other than a bad signature is reported as "Unreadable".
        return refuse(refusal == StoreReceipt::Refusal::BadSignature ? "BadSignature" : "Unreadable");
    }
    if (!isMoneyProduct(productId)) {
        return refuse("NotMoneyProduct");
    }
    if (receipt->productId != productId) {
        return refuse("ProductMismatch");
    }
    // Recording comes last because it uses up the transaction ID. A receipt for product A sent
    // with ProductID B stops at ProductMismatch, and can still be verified later with the right
    // ID.
    if (!tx.recordPurchase(receipt->transactionId, playerId, productId, nowMillis)) {
        return refuse("AlreadyUsed");
    }
    return {{"Verified", true}, {"TransactionID", receipt->transactionId}};
}

bool CloudFunctions::isMoneyProduct(const std::string& productId) const
{
    // Without this test an empty ID would match an empty entry, such as the one in "a,,b".
    if (productId.empty()) {
        return false;
    }
    const std::string_view list = config_.moneyProducts;
    size_t start = 0;
    while (start <= list.size()) {
        // The last entry has no comma, so its end is the list's size. For "a, b" the first pass
        // yields "a" and sets start to 2; the second yields "b" after trimming and sets start to
        // 5, past the size of 4, which ends the loop.
        const size_t comma = std::min(list.find(',', start), list.size());
        std::string_view entry = list.substr(start, comma - start);
        while (!entry.empty() && entry.front() == ' ') {
            entry.remove_prefix(1);
        }
        while (!entry.empty() && entry.back() == ' ') {
            entry.remove_suffix(1);
        }
        if (entry == productId) {
            return true;
        }
        start = comma + 1;
    }
    return false;
}

}  // namespace server
