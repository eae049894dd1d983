// ServerInfo: the account download and the reading of its reply.

#include <string>

#include "account/ServerInfo.h"
#include "account/WireDateTime.h"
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
    const Json entries = result.is_object() ? result.value("GetUserReadOnlyData", Json::object()) : Json::object();
    SeasonPassSeason = IntOf(result.value("CurSeaonPass", Json()));
    if (const auto end = WireDateTime::Parse(result.value("SeasonPassEnd", std::string()))) {
        SeasonPassEnd = *end;
    }
    if (entries.contains("ChatBan")) {
        ChatBan = true;
    }
    // The account kept in memory stays; a player without one starts from an empty account whose
    // sections the login-time upkeep creates.
    if (!m_UserInfo) {
        m_UserInfo = std::make_shared<SC_UserInfo>();
    }
    Check_UserInfo({}, true);
}
