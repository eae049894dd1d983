/*
 * Builds accounts, documents and replies for the upkeep tests and drives a download against the
 * recorded back-end. The constructor fixes the clock and the season-pass values before a test body
 * runs, and the upkeep behind UpToDateAccount relies on them. An account becomes a document, the
 * document becomes a reply, and Download queues that reply and gathers the section numbers the
 * server then saves.
 */
#include "UpkeepTestSupport.h"

#include "account/AccountDocumentReader.h"
#include "account/AccountDocumentWriter.h"
#include "account/SectionTwins.h"
#include "account/WireDateTime.h"
#include "data/TableBase.h"
#include "framework/PopupManager.h"

namespace upkeeptest {

UpkeepTest::UpkeepTest()
{
    TableBase::Instance();
    ServerInfo::ServerTime() = Now;
    Server().SeasonPassSeason = PassSeason;
    Server().SeasonPassEnd = PassEnd;
}

std::shared_ptr<SC_UserInfo> UpkeepTest::UpToDateAccount()
{
    // RunUpkeep takes no account and works on the live one, so the new account is swapped in for
    // the run and the former one put back.
    const std::shared_ptr<SC_UserInfo> kept = Server().m_UserInfo;
    Server().m_UserInfo = std::make_shared<SC_UserInfo>();
    Server().RunUpkeep(DuelSeason);
    std::shared_ptr<SC_UserInfo> account = Server().m_UserInfo;
    Server().m_UserInfo = kept;
    return account;
}

SC_UserInfo_ServerRead UpkeepTest::DocumentOf(const SC_UserInfo& account)
{
    // The trip through JSON leaves the document with what the writer and reader carry over, as a
    // real download would.
    return AccountDocumentReader::Read(AccountDocumentWriter::Write(SectionTwins::Document(account)));
}

std::string Text(const SC_UserInfo_ServerRead& document)
{
    Json json = AccountDocumentWriter::Write(document);
    // Erasing a key from a null value would throw, hence the check. If "Common" is absent, the
    // lookup itself adds it as null.
    if (json["Common"].is_object()) {
        json["Common"].erase("PlayTime");
    }
    return json.dump();
}

Json UpkeepTest::Reply(const std::optional<SC_UserInfo_ServerRead>& document, Json moreEntries)
{
    Json entries = std::move(moreEntries);
    if (document) {
        // The document travels as a string of JSON text inside the reply, not as a nested object.
        entries["UserInfo"] = {{"Value", AccountDocumentWriter::Write(*document).dump()}};
    }
    return {{"GetUserReadOnlyData", entries},
            {"CurPvPVersion", DuelSeason},
            {"CurSeaonPass", std::to_string(PassSeason)},
            {"SeasonPassEnd", WireDateTime::Format(PassEnd)}};
}

std::vector<int> UpkeepTest::Download(const Json& reply)
{
    // Saves recorded before this call are skipped, so a test may download more than once.
    const std::size_t before = Transport().FunctionArguments("Set_UserInfo").size();
    Transport().Queue({200, {{"FunctionResult", reply}}});
    // A flag left set by an earlier download would end the wait below at once.
    Server().GetUserInfoComplete = false;
    Server().Get_UserInfo();
    AnswerUntil([this] { return Server().GetUserInfoComplete || !Popup().empty(); }, 400);
    std::vector<int> saved;
    const std::vector<Json> arguments = Transport().FunctionArguments("Set_UserInfo");
    for (std::size_t i = before; i < arguments.size(); ++i) {
        saved.push_back(arguments[i]["DataType"].get<int>());
    }
    return saved;
}

std::string UpkeepTest::Popup()
{
    PopupManager* popup = PopupManager::Instance();
    return popup->gameObject().activeSelf() ? popup->label_msg->text() : std::string();
}

}  // namespace upkeeptest
