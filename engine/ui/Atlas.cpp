/*
 * Keeps sprites in a map ordered by name, so listings come out sorted and names sharing a prefix
 * lie side by side.
 */
#include "engine/ui/Atlas.h"

namespace engine::ui {

void Atlas::add(SpriteData sprite)
{
    // The key is a copy, so the stored sprite keeps its own name too.
    std::string key = sprite.name;
    sprites_[std::move(key)] = std::move(sprite);
}

const SpriteData* Atlas::find(const std::string& spriteName) const
{
    const auto it = sprites_.find(spriteName);
    return it == sprites_.end() ? nullptr : &it->second;
}

std::vector<std::string> Atlas::spriteNames() const
{
    std::vector<std::string> names;
    names.reserve(sprites_.size());
    for (const auto& [name, data] : sprites_) {
        names.push_back(name);
    }
    return names;
}

std::vector<std::string> Atlas::spriteNamesWithPrefix(const std::string& prefix) const
{
    std::vector<std::string> names;
    // Starts at the first name not less than the prefix and stops at the first mismatch; an empty
    // prefix matches every name.
    for (auto it = sprites_.lower_bound(prefix); it != sprites_.end(); ++it) {
        if (it->first.compare(0, prefix.size(), prefix) != 0) {
            break;
        }
        names.push_back(it->first);
    }
    return names;
}

}  // namespace engine::ui
