#pragma once
// The back-end service object: the live account, the duel opponent's document, the server clock
// and the section save. The back-end calls themselves (the cloud-function wrapper with its retries,
// the statistics posts) are handed to senders that the start-up fills.

#include <functional>
#include <memory>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "account/SC_UserInfo.h"
#include "account/SC_UserInfo_ServerRead.h"
#include "account/eServerSave.h"
#include "engine/core/Action.h"
#include "engine/core/Component.h"
#include "engine/core/DateTime.h"

/// The single back-end service object; one component on an object that survives scene loads.
class ServerInfo : public engine::Component {
public:
    /// Carries a "Set_UserInfo" call: the argument {DataType, Data} and the action to run once the
    /// back-end has accepted it. Retries are the sender's and resend a copy of this same argument.
    using CloudScriptSender = std::function<void(const nlohmann::ordered_json& Parameter, engine::Action<> _act)>;
    /// Posts one statistic value and runs the action after the post succeeded.
    using LeaderBoardSender = std::function<void(const std::string& _name, int _value, engine::Action<> _then)>;

    /// The live account; null until the log-in has produced it.
    std::shared_ptr<SC_UserInfo> m_UserInfo;
    /// The duel opponent's account document; null while no opponent is loaded.
    std::shared_ptr<SC_UserInfo_ServerRead> m_EnemyUserInfo;
    /// The section whose save was started last.
    eServerSave eCurrentSave = eServerSave::None;
    /// Transport-retry budget of the section save in flight; every section save resets it to 15.
    int iCount = 15;

    /// Where ExecuteCloudScript hands its calls; empty until the back-end client is set up.
    CloudScriptSender cloudScriptSender;
    /// Where Send_LeaderBoard hands its posts; empty until the back-end client is set up.
    LeaderBoardSender leaderBoardSender;

    /// The service object of the current world, created on first use.
    static ServerInfo* Instance();
    /// The server clock (server time), kept per world; the zero date until the log-in reads it.
    static engine::DateTime& ServerTime();

    /// Registers this object as the service object.
    void Awake() override;

    /// Saves one section of the live account: eCurrentSave := _saveType; for 1 to 12 builds the
    /// section's twin now (a Common save first stamps Common.SendCommonTime with the server clock),
    /// wraps it as {"DataType": number, "Data": twin}, resets iCount to 15 and hands it to
    /// ExecuteCloudScript. Any other number sends nothing and `_act` never runs. A section the
    /// account lacks sends nothing either: it is logged and `_act` runs, so a save pass goes on.
    void Set_UserInfo(eServerSave _saveType, engine::Action<> _act);
    /// Calls the server-side function "Set_UserInfo" with `Parameter` through cloudScriptSender;
    /// without a sender the call is logged as not sent and `_act` does not run.
    void ExecuteCloudScript(const nlohmann::ordered_json& Parameter, engine::Action<> _act);
    /// Posts the statistic `_name` with `_value` through leaderBoardSender (logged as not sent without one).
    void Send_LeaderBoard(const std::string& _name, int _value, engine::Action<> _then);
};
