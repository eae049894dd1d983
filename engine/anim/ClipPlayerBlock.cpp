// The clip player block of scene and model files:
//   "ClipPlayer": { "clips": ["<clip file>", ...], "default": "Idle", "playAutomatically": false }
// Each clip file is assets/clips/<name>.json (ClipLibrary); a later file replaces clips of the same name.

#include "engine/anim/ClipPlayer.h"
#include "engine/core/SceneBlock.h"
#include "engine/core/SceneObject.h"

namespace engine {

namespace {

bool readClipPlayer(SceneObject& object, const SceneBlockInput& input)
{
    auto& player = object.addComponent<ClipPlayer>();
    bool ok = true;
    for (const std::string& file : input.texts("clips")) {
        ok = player.addModelClips(file) >= 0 && ok;
    }
    const std::string defaultClip = input.text("default");
    if (!defaultClip.empty()) {
        player.setDefaultClip(defaultClip);
    }
    player.setPlayAutomatically(input.flag("playAutomatically", false));
    return ok;
}

const SceneBlockRegistration clipPlayerBlock("ClipPlayer", &readClipPlayer);

}  // namespace

}  // namespace engine
