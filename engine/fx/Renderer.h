#pragma once
// A drawable part of a scene object and its materials.

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/fx/Material.h"

namespace engine {

/// The materials of one drawn part of an object (a body mesh, a line, a trail). Game code sets their
/// properties (a hit-flash level, a mark texture and its UV); the renderer draws them later. A disabled
/// renderer is not drawn.
class Renderer : public Component {
public:
    Renderer() = default;
    std::unique_ptr<Component> cloneComponent() const override { return std::make_unique<Renderer>(*this); }

    /// Every material, in slot order.
    std::vector<Material>& materials() { return materials_; }
    const std::vector<Material>& materials() const { return materials_; }
    void setMaterials(std::vector<Material> materials) { materials_ = std::move(materials); }
    /// The first material, made (unnamed) when there is none.
    Material& material();
    const Material* firstMaterial() const { return materials_.empty() ? nullptr : &materials_.front(); }

private:
    std::vector<Material> materials_;
};

}  // namespace engine
