/*
 * Builds sound clip records from code or JSON and registers them as world resources. A lookup
 * first asks the resources; on a miss it may load the default data file, then asks again. Loading
 * checks entries one by one through FromJson, so a bad one is logged and skipped while the rest
 * still register. Two flags of the shared loader decide whether a missing file is logged and
 * whether existing records stay.
 */
#include "engine/audio/AudioClip.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/audio/AudioSystem.h"
#include "engine/core/World.h"

namespace engine {

namespace {

std::string lastPart(const std::string& path)
{
    // A path without a slash is its own last part; one that ends in a slash gives an empty name,
    // which FromJson rejects.
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

std::shared_ptr<const AudioClip> AudioClip::Make(std::string name, float length, std::string file)
{
    auto clip = std::make_shared<AudioClip>();
    clip->name = std::move(name);
    clip->length = std::max(0.0f, length);
    clip->file = std::move(file);
    return clip;
}

std::optional<AudioClip> AudioClip::FromJson(const nlohmann::json& j, std::string* error)
{
    auto fail = [&](const std::string& why) -> std::optional<AudioClip> {
        if (error != nullptr) {
            *error = why;
        }
        return std::nullopt;
    };
    if (!j.is_object()) {
        return fail("an audio clip is not an object");
    }
    AudioClip clip;
    // An explicit name wins over the path.
    if (j.contains("name") && j["name"].is_string()) {
        clip.name = j["name"].get<std::string>();
    } else if (j.contains("path") && j["path"].is_string()) {
        clip.name = lastPart(j["path"].get<std::string>());
    }
    if (clip.name.empty()) {
        return fail("an audio clip without a path or name");
    }
    if (!j.contains("length") || !j["length"].is_number() || j["length"].get<float>() < 0.0f) {
        return fail("audio clip \"" + clip.name + "\" without a \"length\" of 0 or more seconds");
    }
    clip.length = j["length"].get<float>();
    if (j.contains("file")) {
        if (!j["file"].is_string()) {
            return fail("audio clip \"" + clip.name + "\": \"file\" is not a text");
        }
        clip.file = j["file"].get<std::string>();
    }
    return clip;
}

namespace {

// Registers the clips of a data file; records already present stay when `keepExisting`.
int registerFile(World& world, std::string_view assetPath, bool missingIsError, bool keepExisting)
{
    const auto text = world.resources().loadText(assetPath);
    if (!text) {
        if (missingIsError) {
            world.log().error("audio clip file not found: " + std::string(assetPath));
        }
        return -1;
    }
    // With exceptions switched off, broken JSON comes back as a discarded value, which the next
    // test catches.
    const auto j = nlohmann::json::parse(*text, nullptr, false);
    if (j.is_discarded() || !j.is_object() || !j.contains("clips") || !j["clips"].is_array()) {
        world.log().error("audio clip file " + std::string(assetPath) + ": no \"clips\" array");
        return -1;
    }
    int count = 0;
    for (const auto& entry : j["clips"]) {
        std::string why;
        auto clip = AudioClip::FromJson(entry, &why);
        if (!clip) {
            world.log().error("audio clip file " + std::string(assetPath) + ": " + why);
            continue;
        }
        // The key is the full path, while the record's own name may be just its last part:
        // "Sound/Hit" is found by that path but named "Hit".
        const std::string path = entry.contains("path") && entry["path"].is_string()
                                     ? entry["path"].get<std::string>()
                                     : clip->name;
        // Skipped entries are left out of the count. A path listed twice keeps its first entry
        // here, since that one is already registered.
        if (keepExisting && world.resources().findRecord<AudioClip>(path)) {
            continue;
        }
        world.resources().addRecord<AudioClip>(path, std::make_shared<const AudioClip>(std::move(*clip)));
        ++count;
    }
    return count;
}

}  // namespace

int AudioClip::RegisterRecords(World& world, std::string_view assetPath)
{
    return registerFile(world, assetPath, true, false);
}

std::shared_ptr<const AudioClip> AudioClip::Find(World& world, std::string_view path)
{
    if (auto clip = world.resources().findRecord<AudioClip>(path)) {
        return clip;
    }
    // The flag is used up before the read, so a missing or malformed file is not tried again on
    // later misses.
    if (!world.system<AudioSystem>().takeClipFileRead()) {
        return nullptr;
    }
    registerFile(world, ClipFile, false, true);
    return world.resources().findRecord<AudioClip>(path);
}

}  // namespace engine
