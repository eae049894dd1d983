#pragma once
// Helpers of the download and upkeep tests: the shipped design tables, a recorded back-end, a fixed
// server clock, an account already in step with the tables and the download's reply.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "AccountTestSupport.h"
#include "account/SC_UserInfo_ServerRead.h"

namespace upkeeptest {

using Json = nlohmann::ordered_json;

/// Hour 10 of a server day: every EventKey2 refill of the day is due.
inline const engine::DateTime Now{2024, 5, 6, 10, 30, 0, 0};
/// The current weekly duel season and season-pass season the replies carry.
constexpr int DuelSeason = 5;
constexpr int PassSeason = 3;
inline const engine::DateTime PassEnd{2024, 5, 20, 0, 0, 0, 0};

/// The document's JSON text without the play time (which runs on every frame).
std::string Text(const SC_UserInfo_ServerRead& document);

class UpkeepTest : public accounttest::AccountTest {
protected:
    UpkeepTest();

    ServerInfo& Server() { return *ServerInfo::Instance(); }
    accounttest::RecordingTransport& Transport() { return backend.transport(); }

    /// A new account after one upkeep at Now: every section but Mail and the chapter rewards, in
    /// step with the tables, with nothing left due today. The live account is left as it was.
    std::shared_ptr<SC_UserInfo> UpToDateAccount();
    /// The account document of `account`, as the back-end stores it.
    static SC_UserInfo_ServerRead DocumentOf(const SC_UserInfo& account);
    /// The result of "Get_UserInfo": the document (none: no "UserInfo" entry), the seasons, and more
    /// read-only entries.
    static Json Reply(const std::optional<SC_UserInfo_ServerRead>& document, Json moreEntries = Json::object());
    /// Runs one download with `reply` until its save pass has ended or a popup shows; the section
    /// numbers that pass saved, in order.
    std::vector<int> Download(const Json& reply);
    /// The popup's text while it is shown, else "".
    std::string Popup();

    accounttest::RecordedBackend backend{world()};
};

}  // namespace upkeeptest
