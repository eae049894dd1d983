/*
 * Turns clip files into shared, read-only clips and publishes them as resource records. Parsing is
 * kept apart from file access: the loaders go through one reader that logs failures, and differ in
 * what they record. A model is recorded as a whole set, while the other two paths record clips one
 * by one under a prefix and their name.
 */
#include "engine/anim/ClipLibrary.h"

#include <nlohmann/json.hpp>

#include "engine/anim/ClipSystem.h"
#include "engine/core/World.h"

namespace engine {

std::optional<ClipSet> ClipLibrary::Parse(std::string_view text, std::string* error)
{
    const auto j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        if (error != nullptr) {
            *error = "not a JSON object";
        }
        return std::nullopt;
    }
    ClipSet set;
    const auto def = j.find("default");
    if (def != j.end() && def->is_string()) {
        set.defaultClip = def->get<std::string>();
    }
    const auto clips = j.find("clips");
    // The array is required but may be empty, which gives a valid set without clips. The default
    // name is not checked against the clips.
    if (clips == j.end() || !clips->is_array()) {
        if (error != nullptr) {
            *error = "no \"clips\" array";
        }
        return std::nullopt;
    }
    for (const auto& c : *clips) {
        // One bad clip rejects the whole file, and the reason comes from the clip's own parser.
        auto clip = AnimationClip::FromJson(c, error);
        if (!clip) {
            return std::nullopt;
        }
        set.clips.push_back(std::make_shared<const AnimationClip>(std::move(*clip)));
    }
    return set;
}

namespace {

std::shared_ptr<const ClipSet> readFile(World& world, std::string_view assetPath, bool missingIsError)
{
    const auto text = world.resources().loadText(assetPath);
    if (!text) {
        // `missingIsError` silences only the missing file; malformed content is logged either way.
        if (missingIsError) {
            world.log().error("clip file not found: " + std::string(assetPath));
        }
        return nullptr;
    }
    std::string why;
    auto set = ClipLibrary::Parse(*text, &why);
    if (!set) {
        world.log().error("clip file " + std::string(assetPath) + ": " + why);
        return nullptr;
    }
    return std::make_shared<const ClipSet>(std::move(*set));
}

int registerSet(World& world, const ClipSet& set, std::string_view prefix)
{
    for (const auto& clip : set.clips) {
        world.resources().addRecord<AnimationClip>(std::string(prefix) + clip->name, clip);
    }
    return static_cast<int>(set.clips.size());
}

}  // namespace

std::shared_ptr<const ClipSet> ClipLibrary::LoadModel(World& world, std::string_view model)
{
    const std::string path = "clips/" + std::string(model);
    if (auto cached = world.resources().findRecord<ClipSet>(path)) {
        return cached;
    }
    auto set = readFile(world, path, true);
    if (set) {
        // Only a successful read is recorded, so a later call for a failed model tries the file
        // again.
        world.resources().addRecord<ClipSet>(path, set);
    }
    return set;
}

int ClipLibrary::RegisterRecords(World& world, std::string_view assetPath, std::string_view prefix)
{
    const auto set = readFile(world, assetPath, true);
    if (!set) {
        return -1;
    }
    return registerSet(world, *set, prefix);
}

std::shared_ptr<const AnimationClip> ClipLibrary::FindRuntimeClip(World& world, std::string_view name)
{
    const std::string path = std::string(RuntimeFamily) + std::string(name);
    if (auto clip = world.resources().findRecord<AnimationClip>(path)) {
        return clip;
    }
    // The clip system grants the file read. Once it refuses, a name without a record gives null
    // here and the file is left alone.
    if (!world.system<ClipSystem>().takeRuntimeFileRead()) {
        return nullptr;
    }
    if (const auto set = readFile(world, RuntimeFamilyFile, false)) {
        // Records added by code win over the file's.
        for (const auto& clip : set->clips) {
            const std::string key = std::string(RuntimeFamily) + clip->name;
            if (!world.resources().findRecord<AnimationClip>(key)) {
                world.resources().addRecord<AnimationClip>(key, clip);
            }
        }
    }
    // Looks again because the file may just have supplied the name; if it did not, or could not be
    // read, this gives null.
    return world.resources().findRecord<AnimationClip>(path);
}

}  // namespace engine
