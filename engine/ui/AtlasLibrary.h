#pragma once
// The atlases of one world. Atlases are data: assets/ui/atlases.json holds
//   { "atlases": [ { "name": "Common", "picture": "Common.png",
//                    "sprites": { "Btn_OK": { "size": [160, 64], "border": [12, 12, 12, 12],
//                                             "rect": [0, 0, 80, 32] } } } ] }
// with sizes in UI units, the border as left, bottom, right, top (optional) and the sprite's rectangle in
// the atlas picture as x, y (from the top-left corner), width, height in pixels (optional, as the picture).

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/Atlas.h"

namespace engine {
class Log;
}

namespace engine::ui {

/// Atlases by name, searched in the order they were added.
class AtlasLibrary {
public:
    /// The data file read on first use (under the assets folder).
    static constexpr std::string_view AtlasFile = "ui/atlases";

    /// Adds the atlases of a JSON text; an atlas of a known name replaces it. False (one error line, nothing
    /// added) for a malformed document.
    bool loadJson(std::string_view text, Log& log);
    /// Adds an atlas (replacing one of the same name).
    void add(std::shared_ptr<Atlas> atlas);
    /// An atlas by name, or null.
    std::shared_ptr<Atlas> find(std::string_view name) const;
    /// The first atlas that holds a sprite name, or null.
    std::shared_ptr<Atlas> atlasHolding(const std::string& spriteName) const;
    /// Every atlas in order.
    const std::vector<std::shared_ptr<Atlas>>& all() const { return atlases_; }

private:
    std::vector<std::shared_ptr<Atlas>> atlases_;
};

}  // namespace engine::ui
