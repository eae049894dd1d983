#include "account/ServerInfo.h"

#include "account/SectionTwins.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "framework/VoUtil.h"
#include "framework/WorldStatic.h"

namespace {

WorldStatic<engine::Ref<ServerInfo>>& Registered()
{
    static WorldStatic<engine::Ref<ServerInfo>> instance;
    return instance;
}

}  // namespace

ServerInfo* ServerInfo::Instance()
{
    engine::Ref<ServerInfo>& ref = Registered().get();
    if (!ref) {
        engine::World& world = engine::World::current();
        engine::SceneObject& object = world.createObject("ServerInfo");
        world.dontDestroyOnLoad(object);
        object.addComponent<ServerInfo>();
    }
    return ref.get();
}

engine::DateTime& ServerInfo::ServerTime()
{
    static WorldStatic<engine::DateTime> clock;
    return clock.get();
}

void ServerInfo::Awake()
{
    Registered().get() = engine::Ref<ServerInfo>(this);
}

void ServerInfo::Set_UserInfo(eServerSave _saveType, engine::Action<> _act)
{
    eCurrentSave = _saveType;
    const int number = static_cast<int>(_saveType);
    if (number < 1 || number > 12) {
        return;
    }
    if (!m_UserInfo) {
        VoUtil::LogError("Set_UserInfo : no live account; section {0} not sent", number);
        _act();
        return;
    }
    if (_saveType == eServerSave::a1_Common && m_UserInfo->Common) {
        m_UserInfo->Common->SendCommonTime = ServerTime();
    }
    // Built now: later changes to the live section go with its next save.
    std::optional<nlohmann::ordered_json> data = SectionTwins::Data(*m_UserInfo, _saveType);
    if (!data) {
        VoUtil::LogError("Set_UserInfo : the account has no section {0}; nothing sent", number);
        _act();
        return;
    }
    nlohmann::ordered_json parameter = nlohmann::ordered_json::object();
    parameter["DataType"] = number;
    parameter["Data"] = std::move(*data);
    iCount = 15;
    ExecuteCloudScript(parameter, std::move(_act));
}

void ServerInfo::ExecuteCloudScript(const nlohmann::ordered_json& Parameter, engine::Action<> _act)
{
    if (!cloudScriptSender) {
        VoUtil::LogError("Set_UserInfo : no back-end client; section {0} not sent", Parameter.value("DataType", 0));
        return;
    }
    cloudScriptSender(Parameter, std::move(_act));
}

void ServerInfo::Send_LeaderBoard(const std::string& _name, int _value, engine::Action<> _then)
{
    if (!leaderBoardSender) {
        VoUtil::LogError("Send_LeaderBoard : no back-end client; {0} not posted", _name);
        return;
    }
    leaderBoardSender(_name, _value, std::move(_then));
}
