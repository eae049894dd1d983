#pragma once
// The switch from the splash scene to the in-game scene, behind the fade cover.

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "framework/eScene.h"

/// The splash scene's scene switcher; lives with the splash scene.
class SceneLoadManager : public engine::Component {
public:
    /// The switcher of the loaded splash scene, set when its object wakes; null once it is gone.
    static SceneLoadManager* Instance();

    /// Raises the cover, waits one frame, then begins loading `_s` in place of the loaded scenes (the
    /// routine does not wait for the load). The cover stays up until someone calls Start_Fade.
    void LoadScene(eScene _s);

    void Awake() override;

private:
    engine::Routine loadRoutine(eScene _s);
};
