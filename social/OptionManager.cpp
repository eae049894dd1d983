/*
 * Loads the device options from the preference store into fields inherited from OptionManagerBase
 * and pushes them to the audio system and the device. A start-up hook creates the component, whose
 * Awake calls Set; later the options window changes a field and then calls the matching Set_
 * method, which reads that field. The remaining code opens links: a help mail assembled from
 * percent-encoded parts, and two documents whose addresses come from the settings.
 */
#include "social/OptionManager.h"

#include <sys/utsname.h>

#include <cctype>
#include <string>

#include "account/ServerInfo.h"
#include "data/Table_Localization.h"
#include "engine/core/Settings.h"
#include "services/LinkOpener.h"
#include "services/Services.h"

#include "data/MyValue.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "framework/SoundManager.h"
#include "framework/VoUtil.h"

OptionManager* OptionManager::Instance()
{
    // The cast gives null both when nothing is registered and when the registered object is not an
    // OptionManager, so callers test the result.
    return dynamic_cast<OptionManager*>(OptionManagerBase::Current());
}

void OptionManager::InstallStartupHook(engine::World& world)
{
    // The hook holds the world by reference, so the world must still exist when the hook runs.
    world.addStartupHook([&world] { world.createObject("OptionManager").addComponent<OptionManager>(); });
}

void OptionManager::Awake()
{
    OptionManagerBase::Awake();
    world().dontDestroyOnLoad(gameObject());
    // The one-shot play reads m_Sound on every call.
    SoundManager::InstallOneShotRules(world());
    Set();
}

void OptionManager::Set()
{
    engine::Preferences& prefs = world().prefs();
    m_Sound = prefs.getInt(std::string(MyValue::OptionKey_Sound), 1) == 1;
    Set_Sound();
    // Only loaded: unlike the other three options, this one has nothing to apply here.
    m_MoneyEffect = prefs.getInt(std::string(MyValue::OptionKey_MoneyEffect), 1) == 1;
    m_Resolution = prefs.getFloat(std::string(MyValue::OptionKey_Resolution), 1.0f);
    m_Framelimit = prefs.getInt(std::string(MyValue::OptionKey_Framelimit), 60);

    Set_Resolution();
    Set_Framelimit();
}

void OptionManager::Set_Resolution()
{
    const int width = VoUtil::Width();
    const int height = VoUtil::Height();
    // Before the start-up size is stored a 0 x 0 screen would show nothing: the resolution stays.
    if (width > 0 && height > 0) {
        // Scaling starts from the start-up size, so repeated changes do not compound: 1080 x 1920
        // at 0.75 gives 810 x 1440, and a later factor of 1 gives 1080 x 1920 again.
        world().device().setResolution(static_cast<int>(m_Resolution * static_cast<float>(width)),
                                       static_cast<int>(m_Resolution * static_cast<float>(height)), true);
    }
}

void OptionManager::Set_Framelimit()
{
    world().device().setTargetFrameRate(m_Framelimit);
}

std::string OptionManager::EscapeURL(const std::string& url)
{
    static constexpr char Hex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(url.size() * 3);
    for (const char ch : url) {
        // A plain char may be negative for UTF-8 bytes, which std::isalnum does not accept and
        // which would spoil the table index below. Byte 0xEB becomes "%EB": 14 picks 'E', 11 picks
        // 'B'.
        const auto c = static_cast<unsigned char>(ch);
        if (std::isalnum(c) != 0 || c == '-' || c == '_' || c == '.' || c == '*') {
            out += static_cast<char>(c);
        } else if (c == ' ') {
            out += "%20";
        } else {
            out += '%';
            out += Hex[c >> 4];
            out += Hex[c & 0x0F];
        }
    }
    return out;
}

std::string OptionManager::HelpMailAddress(const std::string& supportAddress, const std::string& subject,
                                           const std::string& playerId, const std::string& deviceModel,
                                           const std::string& deviceOS)
{
    const std::string rule(51, '-');
    const std::string body = "문의사항을 입력해주세요.\n\n\n\n" + rule + "\nID : " + playerId + "\n\nDevice Model : " +
                             deviceModel + "\n\nDevice OS : " + deviceOS + "\n" + rule;
    // Escaping turns line breaks into "%0A" and an "&" into "%26", which would otherwise end the
    // field early. The address itself goes in unescaped.
    return "mailto:" + supportAddress + "?subject=" + EscapeURL(subject) + "&body=" + EscapeURL(body);
}

std::string OptionManager::DeviceModel()
{
    utsname name{};
    return uname(&name) == 0 ? std::string(name.machine) : std::string("unknown");
}

std::string OptionManager::DeviceOS()
{
    utsname name{};
    return uname(&name) == 0 ? std::string(name.sysname) + " " + name.release : std::string("unknown");
}

void OptionManager::OnClick_Help()
{
    const ServerInfo* server = ServerInfo::Instance();
    // Without server information the id is empty and the mail still opens.
    const std::string playerId = server != nullptr ? ServerInfo::ReplyText(server->m_LoginInfo, "PlayerId") : std::string();
    const std::string address =
        HelpMailAddress(world().settings().getString("SupportMail", ""), Table_Localization::GetStringOrMissing("MailSubject"),
                        playerId, DeviceModel(), DeviceOS());
    services::Services::of(world()).links().openUrl(address);
}

void OptionManager::Open_TermsofService()
{
    services::Services::of(world()).links().openUrl(world().settings().getString("TermsOfServiceUrl", ""));
}

void OptionManager::Open_EULA()
{
    services::Services::of(world()).links().openUrl(world().settings().getString("EulaUrl", ""));
}

void OptionManager::Set_Sound()
{
    world().system<engine::AudioSystem>().setListenerVolume(m_Sound ? 1.0f : 0.0f);
}
