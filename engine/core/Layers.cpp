/*
 * Keeps a table of layer names and converts between names, numbers and bit masks; the LayerMask
 * functions use the table of the current world.
 */
#include "engine/core/Layers.h"

#include "engine/core/World.h"

namespace engine {

Layers::Layers()
{
    // Layer 3 and layers 6 to 31 stay empty, which means unnamed.
    names_[0] = "Default";
    names_[1] = "TransparentFX";
    names_[2] = "Ignore Raycast";
    names_[4] = "Water";
    names_[5] = "UI";
}

void Layers::setName(int layer, std::string name)
{
    if (layer >= 0 && layer < Count) {
        names_[static_cast<size_t>(layer)] = std::move(name);
    }
}

const std::string& Layers::name(int layer) const
{
    static const std::string none;
    if (layer < 0 || layer >= Count) {
        return none;
    }
    return names_[static_cast<size_t>(layer)];
}

int Layers::number(std::string_view name) const
{
    // Without this check an empty name would match the first unnamed layer.
    if (name.empty()) {
        return -1;
    }
    for (int i = 0; i < Count; ++i) {
        if (names_[static_cast<size_t>(i)] == name) {
            // When two layers share a name, the lower number wins.
            return i;
        }
    }
    return -1;
}

int LayerMask::NameToLayer(std::string_view name)
{
    return World::current().layers().number(name);
}

std::string LayerMask::LayerToName(int layer)
{
    return World::current().layers().name(layer);
}

int LayerMask::GetMask(std::initializer_list<std::string_view> names)
{
    int mask = 0;
    for (std::string_view n : names) {
        const int layer = NameToLayer(n);
        if (layer >= 0) {
            // With the default names, "Default" and "UI" give 1 | 32 = 33.
            mask |= 1 << layer;
        }
    }
    return mask;
}

}  // namespace engine
