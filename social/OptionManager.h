#pragma once
// The device options (sound, money effect, resolution, frame limit): read from the preference store
// and applied. Made by a start-up hook and kept for the whole run.

#include <string>

#include "framework/OptionManagerBase.h"

namespace engine {
class World;
}

/// The options keeper. Its fields live in OptionManagerBase, which the lower subsystems read.
class OptionManager : public OptionManagerBase {
public:
    /// The keeper of the current world, or null before the start-up hook made it.
    static OptionManager* Instance();
    /// Registers the start-up hook that makes an object "OptionManager" with this component once the
    /// first scene has loaded and woken, before anything starts.
    static void InstallStartupHook(engine::World& world);

    /// Reads all four options ("Option_Sound", "Option_MoneyEffect": on only when the stored int is 1,
    /// default 1; "Option_Resolution", default 1; "Option_Framelimit", default 60) and applies the sound,
    /// the resolution (factor x the start-up screen size, full screen) and the frame limit.
    void Set();
    /// Applies the sound option: listener volume 1 when on, 0 when off.
    void Set_Sound() override;
    /// Applies the resolution: factor x the start-up screen size, truncated, full screen (nothing
    /// before the start-up size is stored).
    void Set_Resolution();
    /// Applies the frame limit as the target frame rate.
    void Set_Framelimit();

    /// Opens a mail to the support address (setting "SupportMail") with the localised "MailSubject"
    /// and a body naming the player id, the device model and the operating system.
    void OnClick_Help();
    /// Open the terms-of-service and licence documents (settings "TermsOfServiceUrl", "EulaUrl").
    void Open_TermsofService();
    void Open_EULA();
    /// Form-style URL escaping (UTF-8 bytes percent-encoded, letters, digits and "-_.*" kept, a space
    /// as "+"), after which every "+" reads "%20"; a "+" of the text itself stays "%2B".
    static std::string EscapeURL(const std::string& url);
    /// The help mail's "mailto:" address for the given player, device model and system.
    static std::string HelpMailAddress(const std::string& supportAddress, const std::string& subject,
                                       const std::string& playerId, const std::string& deviceModel,
                                       const std::string& deviceOS);
    /// The device model and the operating system's description, as the help mail names them.
    static std::string DeviceModel();
    static std::string DeviceOS();

    /// Registers the keeper, keeps it across scene loads and runs Set.
    void Awake() override;
};
