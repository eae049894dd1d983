/*
 * Loads atlases in two phases: the whole document is checked into a local list, and only then does
 * each atlas go through add(), so a failure leaves the library as it was. The order of the list
 * matters, because atlasHolding() returns the first atlas with the sprite name. Atlases are shared
 * pointers, so whoever holds a replaced one keeps the old data.
 */
#include "engine/ui/AtlasLibrary.h"

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"

namespace engine::ui {

namespace {

// Accepts an array of exactly `count` numbers. On false, `out` may already hold the leading
// values, so callers must discard it.
bool readNumbers(const nlohmann::json& j, float* out, std::size_t count)
{
    if (!j.is_array() || j.size() != count) {
        return false;
    }
    for (std::size_t i = 0; i < count; ++i) {
        if (!j[i].is_number()) {
            return false;
        }
        out[i] = j[i].get<float>();
    }
    return true;
}

}  // namespace

bool AtlasLibrary::loadJson(std::string_view text, Log& log)
{
    // The last argument turns parse exceptions off; malformed text gives a discarded value
    // instead. As `doc` is const, [] on an absent key is undefined, so contains() has to come
    // before each lookup.
    const nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object() || !doc.contains("atlases") || !doc["atlases"].is_array()) {
        log.error("UI atlases: the document is not an object with an \"atlases\" list");
        return false;
    }
    std::vector<std::shared_ptr<Atlas>> loaded;
    for (const nlohmann::json& a : doc["atlases"]) {
        if (!a.is_object() || !a.contains("name") || !a["name"].is_string() || !a.contains("sprites") ||
            !a["sprites"].is_object()) {
            log.error("UI atlases: an atlas needs a \"name\" text and a \"sprites\" object");
            return false;
        }
        auto atlas = std::make_shared<Atlas>(a["name"].get<std::string>());
        if (a.contains("picture")) {
            if (!a["picture"].is_string()) {
                log.error("UI atlases: the \"picture\" of atlas \"" + atlas->name() + "\" needs to be a file name");
                return false;
            }
            atlas->setPicture(a["picture"].get<std::string>());
        }
        for (const auto& [name, s] : a["sprites"].items()) {
            // These zeros stand when an optional entry is absent; a zero `rect` makes hasPicture()
            // false.
            float size[2] = {0.0f, 0.0f};
            float border[4] = {0.0f, 0.0f, 0.0f, 0.0f};
            const bool sizeOk = s.is_object() && s.contains("size") && readNumbers(s["size"], size, 2);
            float rect[4] = {0.0f, 0.0f, 0.0f, 0.0f};
            // An absent entry passes. So does a sprite that is not an object, since sizeOk has
            // already failed it.
            const bool borderOk = !s.is_object() || !s.contains("border") || readNumbers(s["border"], border, 4);
            const bool rectOk = !s.is_object() || !s.contains("rect") ||
                                (readNumbers(s["rect"], rect, 4) && rect[0] >= 0.0f && rect[1] >= 0.0f &&
                                 rect[2] >= 0.0f && rect[3] >= 0.0f);
            if (!sizeOk || !borderOk || !rectOk || size[0] < 0.0f || size[1] < 0.0f) {
                log.error("UI atlases: sprite \"" + name + "\" of atlas \"" + atlas->name() +
                          "\" needs \"size\" [w, h], an optional \"border\" [l, b, r, t] and an optional "
                          "\"rect\" [x, y, w, h]");
                return false;
            }
            // Filled by position, so this relies on SpriteData declaring its borders as left,
            // bottom, right, top, the order of the JSON array.
            SpriteData data{name, size[0], size[1], border[0], border[1], border[2], border[3]};
            // The casts drop fractions: 12.7 becomes 12, and a width of 0.5 becomes 0, which
            // counts as no picture.
            data.pictureX = static_cast<int>(rect[0]);
            data.pictureY = static_cast<int>(rect[1]);
            data.pictureWidth = static_cast<int>(rect[2]);
            data.pictureHeight = static_cast<int>(rect[3]);
            atlas->add(std::move(data));
        }
        loaded.push_back(std::move(atlas));
    }
    // Nothing can fail from here on. When one document names an atlas twice, the later one
    // replaces the earlier.
    for (auto& atlas : loaded) {
        add(std::move(atlas));
    }
    return true;
}

void AtlasLibrary::add(std::shared_ptr<Atlas> atlas)
{
    if (!atlas) {
        return;
    }
    // Replacing in place keeps the search position: with A before B, adding a new A still leaves
    // it ahead of B.
    for (auto& existing : atlases_) {
        if (existing->name() == atlas->name()) {
            existing = std::move(atlas);
            return;
        }
    }
    atlases_.push_back(std::move(atlas));
}

std::shared_ptr<Atlas> AtlasLibrary::find(std::string_view name) const
{
    for (const auto& atlas : atlases_) {
        if (atlas->name() == name) {
            return atlas;
        }
    }
    return nullptr;
}

std::shared_ptr<Atlas> AtlasLibrary::atlasHolding(const std::string& spriteName) const
{
    for (const auto& atlas : atlases_) {
        if (atlas->contains(spriteName)) {
            return atlas;
        }
    }
    return nullptr;
}

}  // namespace engine::ui
