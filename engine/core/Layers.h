#pragma once
// The 32 collision layers and their names.

#include <array>
#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {

/// Names of the 32 layers of one world.
class Layers {
public:
    static constexpr int Count = 32;

    Layers();
    /// Names a layer. [Limit: 0 <= layer < 32]
    void setName(int layer, std::string name);
    /// The name of a layer, or "" for an unnamed or out-of-range layer.
    const std::string& name(int layer) const;
    /// The number of a named layer, or -1.
    int number(std::string_view name) const;

private:
    std::array<std::string, Count> names_;
};

/// Layer look-ups on the current world, as the game calls them.
struct LayerMask {
    /// The number of a named layer, or -1.
    static int NameToLayer(std::string_view name);
    /// The name of a layer number, or "".
    static std::string LayerToName(int layer);
    /// A mask with the bit of every named layer set (unknown names add nothing).
    static int GetMask(std::initializer_list<std::string_view> names);
};

}  // namespace engine
