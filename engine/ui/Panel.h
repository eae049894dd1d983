#pragma once
// A panel groups the widgets below it: its alpha multiplies theirs, its depth orders them against other
// panels, and its clipping rectangle cuts what they draw and where they can be touched.

#include <array>
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine::ui {

/// Whether a panel clips its widgets.
enum class Clipping { None, Clip };

/// A drawing group of the widget tree. Removing it makes its widgets draw in the enclosing panel.
class Panel : public Component {
public:
    Panel() = default;
    std::unique_ptr<Component> cloneComponent() const override { return std::make_unique<Panel>(*this); }

    /// Alpha multiplied into every widget below. [Limit: clamped to 0..1]
    float alpha() const { return alpha_; }
    void setAlpha(float alpha) { change(alpha_, Mathf::Clamp01(alpha)); }
    /// Order against other panels: higher draws on top and is hit first.
    int depth() const { return depth_; }
    void setDepth(int depth) { change(depth_, depth); }

    Clipping clipping() const { return clipping_; }
    void setClipping(Clipping clipping) { change(clipping_, clipping); }
    bool hasClipping() const { return clipping_ != Clipping::None; }
    /// The clipping rectangle in local UI units as (centre x, centre y, width, height).
    Vector4 baseClipRegion() const { return baseClipRegion_; }
    void setBaseClipRegion(Vector4 region) { change(baseClipRegion_, region); }
    /// Shift of the clipping rectangle in local units; scroll views move it against the panel's motion
    /// so that the rectangle stays put on screen.
    Vector2 clipOffset() const { return clipOffset_; }
    void setClipOffset(Vector2 offset)
    {
        if (offset.x != clipOffset_.x || offset.y != clipOffset_.y) {
            clipOffset_ = offset;
            markChanged();
        }
    }
    /// Soft edge inside the rectangle in local units (x, y); content must stay inside it.
    Vector2 clipSoftness() const { return clipSoftness_; }
    void setClipSoftness(Vector2 softness)
    {
        clipSoftness_ = softness;
        markChanged();
    }
    /// The clipping rectangle with its offset, as (centre x, centre y, width, height).
    Vector4 finalClipRegion() const;
    /// The visible area in local units: the clipping rectangle less the soft edge.
    Rect viewRect() const;
    /// World corners of the clipping rectangle (bottom-left, top-left, top-right, bottom-right).
    std::array<Vector3, 4> worldCorners() const;
    /// True when a world point lies inside the clipping rectangle (always without clipping).
    bool containsWorldPoint(Vector3 world) const;

    /// The nearest enabled panel above this one, or null.
    Panel* parentPanel() const;

    void OnEnable() override;
    void OnDisable() override;

private:
    template <class T>
    void change(T& field, const T& value)
    {
        if (!(field == value)) {
            field = value;
            markChanged();
        }
    }

    float alpha_ = 1.0f;
    int depth_ = 0;
    Clipping clipping_ = Clipping::None;
    Vector4 baseClipRegion_{0.0f, 0.0f, 300.0f, 200.0f};
    Vector2 clipOffset_;
    Vector2 clipSoftness_;
};

}  // namespace engine::ui
