#pragma once
// The splash scene's driver: prepares the device, starts the log-in and, once the account is ready
// and the logo has faded, offers the touch-to-start layer that loads the in-game scene.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"

namespace engine {
class Scene;
class World;
}  // namespace engine

/// The splash scene's driver; one in the scene "Splash". Headless runs read its progress in the log
/// (lines starting "Splash: ").
class MainToSplash : public engine::Component {
public:
    /// The scene this driver belongs to.
    static constexpr const char* SceneName = "Splash";
    /// Seconds of game time the logo shows in full before it fades.
    static constexpr float LogoHoldSeconds = 2.0f;

    /// The full-screen touch-to-start layer (inactive until the log-in is complete).
    engine::Ref<engine::SceneObject> go_TouchScreen;
    /// The progress text.
    engine::Ref<engine::ui::Label> label_progress;
    /// The application's version text.
    engine::Ref<engine::ui::Label> label_version;
    /// The logo, faded out by game time.
    engine::Ref<engine::ui::Sprite> sprite_logo;

    /// The driver of the loaded splash scene, set when it wakes; null once it is gone.
    static MainToSplash* Instance();
    /// Registers the scene "Splash" (the driver, its widgets and the scene switcher) with `world`.
    static void RegisterScene(engine::World& world);

    /// Stores the screen size, keeps the screen awake, creates the table holder and prepares the widgets.
    void Awake() override;
    /// Starts the start-up routine.
    void Start() override;

    /// The touch handler of go_TouchScreen: once only, loads the in-game scene.
    void OnClick_Screen();
    /// Shows `text` on the progress label (and writes it to the log).
    void Set_Progress(const std::string& text);
    /// True once the touch-to-start layer shows.
    bool TouchToStartShown() const;

private:
    static void BuildScene(engine::Scene& scene);
    engine::Routine StartUp();
};
