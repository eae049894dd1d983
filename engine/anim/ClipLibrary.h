#pragma once
// Clip records from data under assets/clips/.
//
// A clip file is assets/clips/<Model>.json:
//   { "default": "Idle",
//     "clips": [ { "name": "Idle", "length": 1.0, "wrap": "Loop" },
//                { "name": "Attck", "length": 0.8, "wrap": "Once",
//                  "events": [ { "time": 0.4, "method": "enabled_Collider" },
//                              { "time": 0.4, "method": "Set_MobAttack", "arg": 2 } ] } ] }
// The clips added at run time ("PC/Animation/" + clip name) come from assets/clips/PC_Animation.json,
// registered as records the first time one is asked for, or from records added by code.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationClip.h"

namespace engine {

class World;

/// The clips of one clip file.
struct ClipSet {
    std::string defaultClip;  ///< "" when the file names none
    std::vector<std::shared_ptr<const AnimationClip>> clips;
};

/// Reads clip files and registers clip records.
class ClipLibrary {
public:
    /// The resource family of clips added to players at run time.
    static constexpr std::string_view RuntimeFamily = "PC/Animation/";
    /// The clip file that fills the run-time family (under assets/).
    static constexpr std::string_view RuntimeFamilyFile = "clips/PC_Animation";

    /// Parses the text of a clip file; nothing, with a reason in `error`, when malformed.
    static std::optional<ClipSet> Parse(std::string_view text, std::string* error = nullptr);
    /// The clips of a model (assets/clips/<model>.json), read once per world and kept as a record under
    /// "clips/<model>"; null and one error line when the file is missing or malformed.
    static std::shared_ptr<const ClipSet> LoadModel(World& world, std::string_view model);
    /// Registers every clip of the clip file `assetPath` as a record under `prefix` + clip name.
    /// Returns the number registered, or -1 (one error line) when the file is missing or malformed.
    static int RegisterRecords(World& world, std::string_view assetPath, std::string_view prefix);
    /// The run-time clip "PC/Animation/" + name: a record added by code, else one from the run-time clip
    /// file (read at most once per world; a missing file is no error). Null when there is none.
    static std::shared_ptr<const AnimationClip> FindRuntimeClip(World& world, std::string_view name);
};

}  // namespace engine
