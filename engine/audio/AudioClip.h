#pragma once
// Audio clip records: a sound by name with its length and the file that holds it.
//
// Records are registered under resource paths ("Sound/Monster/BoneDragon_Collapse") by code or from the
// data file assets/audio/clips.json:
//   { "clips": [ { "path": "Sound/Monster/BoneDragon_Collapse", "length": 1.2,
//                  "file": "audio/Monster/BoneDragon_Collapse.ogg" } ] }
// A clip whose file is missing plays silence of its length.

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace engine {

class World;

/// A sound clip record.
struct AudioClip {
    /// The data file read for records that code did not add (under assets/).
    static constexpr std::string_view ClipFile = "audio/clips";

    std::string name;     ///< the clip's name (the last part of its path)
    float length = 0.0f;  ///< seconds at pitch 1 [>= 0]
    std::string file;     ///< sound file under assets/ ("" for none: plays silence)

    static std::shared_ptr<const AudioClip> Make(std::string name, float length, std::string file = "");

    /// A record from {"path" or "name", "length", "file"}; the name is the last part of the path.
    /// Nothing, with a reason in `error`, when malformed.
    static std::optional<AudioClip> FromJson(const nlohmann::json& j, std::string* error = nullptr);
    /// Registers every clip of a clip data file under its path; returns the count, -1 (logged) on failure.
    static int RegisterRecords(World& world, std::string_view assetPath);
    /// The clip record at a resource path: one added by code, else one of assets/audio/clips.json (read at
    /// most once per world; a missing file is no error). Null when there is none.
    static std::shared_ptr<const AudioClip> Find(World& world, std::string_view path);
};

}  // namespace engine
