// ServerInfo: the account download and the reading of its reply.

#include <algorithm>
#include <string>

#include "account/AccountDocumentReader.h"
#include "account/LiveSections.h"
#include "account/ServerInfo.h"
#include "account/WireDateTime.h"
#include "data/MyValue.h"
#include "engine/core/World.h"
#include "framework/VoUtil.h"
#include "services/Backend.h"

namespace {

using Json = nlohmann::ordered_json;

/// An integer sent as a number or as its decimal text; 0 for anything else.
int IntOf(const Json& value)
{
    if (value.is_number_integer()) {
        return value.get<int>();
    }
    if (value.is_string()) {
        try {
            return std::stoi(value.get<std::string>());
        } catch (const std::exception&) {
            return 0;
        }
    }
    return 0;
}

}  // namespace

void ServerInfo::Get_UserInfo()
{
    const engine::Ref<ServerInfo> self(this);
    Backend().executeFunction("Get_UserInfo", nullptr, [self](const services::BackendReply& reply) {
        if (!self) {
            return;
        }
        if (!reply.succeeded()) {
            const std::string report =
                reply.outcome == services::BackendOutcome::ScriptError ? reply.error + " : " + reply.message : reply.report;
            self->QuitPopup(true, "유저 정보 획득 실패\n\n" + report);
            return;
        }
        self->Read_UserInfo(reply.result);
    });
}

void ServerInfo::Read_UserInfo(const Json& result)
{
    // A reply without the read-only data cannot say whether the player has an account; read as "none"
    // it would wipe the device and save a new account over the stored one.
    const auto found = result.is_object() ? result.find("GetUserReadOnlyData") : result.end();
    if (found == result.end() || !found->is_object()) {
        QuitPopup(true, "유저 정보 획득 실패\n\nthe reply holds no read-only data");
        return;
    }
    const Json& entries = *found;
    const int cur = IntOf(result.value("CurPvPVersion", Json()));
    SeasonPassSeason = IntOf(result.value("CurSeaonPass", Json()));
    if (const auto end = WireDateTime::Parse(result.value("SeasonPassEnd", std::string()))) {
        SeasonPassEnd = *end;
    }
    if (entries.contains("ChatBan")) {
        ChatBan = true;
    }
    bool isNew = false;
    if (const auto stored = entries.find("UserInfo"); stored != entries.end()) {
        // The account kept in memory stays as it is; the document is only applied to a run without one.
        if (!m_UserInfo) {
            const Json value = stored->is_object() ? stored->value("Value", Json()) : Json();
            const std::optional<SC_UserInfo_ServerRead> document =
                AccountDocumentReader::ReadText(value.is_string() ? value.get<std::string>() : value.dump());
            if (!document) {
                QuitPopup(true, "유저 정보 획득 실패\n\nthe stored account cannot be read");
                return;
            }
            m_UserInfo = LiveSections::Account(*document, cur, SeasonPassSeason, SeasonPassEnd);
        }
    } else if (!m_UserInfo) {
        // A player without a stored account. Only this is a first log-in: a log-in result without a
        // previous log-in time but with a document would otherwise wipe the device and the duel points.
        world().prefs().deleteAll();
        m_UserInfo = std::make_shared<SC_UserInfo>();
        isNew = true;
    }
    std::vector<eServerSave> changes = RunUpkeep(cur);
    if (isNew) {
        FirstLogin(std::move(changes));
    } else {
        Check_UserInfo(std::move(changes), true);
    }
}

std::vector<eServerSave> ServerInfo::RunUpkeep(int _curpvpversion)
{
    std::vector<eServerSave> changes;
    const auto report = [&changes](bool changed, eServerSave section) {
        if (changed && std::find(changes.begin(), changes.end(), section) == changes.end()) {
            changes.push_back(section);
        }
    };
    // The order matters: weapons and symbols read the equipped names Common gives a new account, the
    // hero store reads the heroes Check_PC completes.
    report(Check_Common(_curpvpversion), eServerSave::a1_Common);
    report(Check_PC(), eServerSave::a2_PC);
    report(Check_PCSkill(), eServerSave::a2_PC);
    report(Check_Weapon(), eServerSave::a3_Weapon);
    report(Check_Symbol(), eServerSave::a4_Symbol);
    report(Check_Relic(), eServerSave::a5_Relic);
    report(Check_Mission(), eServerSave::a6_Mission);
    report(Check_Inventory(), eServerSave::a8_Inventory);
    report(Check_Adventure(), eServerSave::a9_Adventure);
    report(Check_SeasonPass(), eServerSave::a10_SeasonPass);
    report(Check_Shop(changes), eServerSave::a12_Shop);
    return changes;
}

void ServerInfo::FirstLogin(std::vector<eServerSave> _slist)
{
    world().prefs().deleteAll();
    const engine::Ref<ServerInfo> self(this);
    const std::string name = m_UserInfo->Common->Get_Displayname(false);
    Backend().updateDisplayName(name, [self, changes = std::move(_slist)](const services::BackendReply& reply) {
        if (!self) {
            return;
        }
        if (!reply.succeeded()) {
            self->QuitPopup(true, "displayname 등록 실패\n\n" + reply.report);
            return;
        }
        self->Send_LeaderBoard(MyValue::PvPLeaderBoard, MyValue::League1, [self, changes] {
            if (!self || !self->m_UserInfo || !self->m_UserInfo->Common) {
                return;
            }
            self->Send_LeaderBoard(MyValue::StageLeaderBoard, self->m_UserInfo->Common->Get_StagePoint(),
                                   [self, changes] {
                                       if (self) {
                                           self->Check_UserInfo(changes, true);
                                       }
                                   });
        });
    });
}
