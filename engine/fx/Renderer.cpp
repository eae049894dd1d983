/*
 * Supplies a renderer's first material, adding a default one when empty.
 */
#include "engine/fx/Renderer.h"

namespace engine {

Material& Renderer::material()
{
    if (materials_.empty()) {
        materials_.emplace_back();
    }
    return materials_.front();
}

}  // namespace engine
