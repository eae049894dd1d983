#pragma once
// The base of every drawn element of the widget tree: size, pivot, depth, colour and anchors.

#include <array>
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/Pivot.h"

namespace engine::ui {

class Panel;

/// What an anchored side follows.
enum class AnchorTarget { None, Root, SafeArea };

/// One anchored side: it sits at `relative` of the target's extent (0 left or bottom, 1 right or top)
/// plus `absolute` UI units.
struct AnchorSide {
    AnchorTarget target = AnchorTarget::None;
    float relative = 0.0f;
    float absolute = 0.0f;
};

/// The sides of a widget.
enum class Side { Left, Bottom, Right, Top };

/// A rectangle of the widget tree. Its local position is the position of its pivot point.
/// Colour and alpha multiply down the tree: the final colour is the widget's own colour times the
/// colours of the widgets above it and the alphas of the panels above it.
class Widget : public Component {
public:
    Widget() = default;
    Widget(const Widget& other);
    std::unique_ptr<Component> cloneComponent() const override { return std::make_unique<Widget>(*this); }

    /// Order within its panel: higher draws on top and is hit first.
    int depth() const { return depth_; }
    void setDepth(int depth) { change(depth_, depth); }
    /// Own colour (tint), components 0..1.
    Color color() const { return color_; }
    void setColor(Color color) { change(color_, color); }
    /// Own alpha (the colour's alpha). [Limit: clamped to 0..1]
    float alpha() const { return color_.a; }
    void setAlpha(float alpha) { change(color_.a, Mathf::Clamp01(alpha)); }
    /// Size in local UI units. [Limit: >= 0]
    float width() const;
    float height() const;
    void setWidth(float width);
    void setHeight(float height);
    void setDimensions(float width, float height);
    /// Pivot; changing it keeps the widget where it is on screen (the local position moves).
    Pivot pivot() const { return pivot_; }
    void setPivot(Pivot pivot);
    /// Changes the pivot without moving the local position (the rectangle moves).
    void setRawPivot(Pivot pivot) { change(pivot_, pivot); }
    /// Fractions of the pivot (see PivotOffset).
    Vector2 pivotOffset() const { return PivotOffset(pivot_); }
    /// The rectangle in local space.
    Rect localRect() const
    {
        prepare();
        const Vector2 po = pivotOffset();
        return {-po.x * width_, -po.y * height_, width_, height_};
    }
    /// World corners: bottom-left, top-left, top-right, bottom-right.
    std::array<Vector3, 4> worldCorners() const;
    /// World position of the rectangle's centre.
    Vector3 worldCenter() const;

    /// Part of the rectangle drawn, as fractions (xMin, yMin, xMax, yMax); (0, 0, 1, 1) is all of it.
    Vector4 drawRegion() const { return drawRegion_; }
    void setDrawRegion(Vector4 region) { change(drawRegion_, region); }

    /// A touchable widget takes touches even without an event handler on its object (a blocker).
    bool touchable() const { return touchable_; }
    void setTouchable(bool touchable) { change(touchable_, touchable); }

    /// One anchored side.
    AnchorSide anchor(Side side) const { return anchors_[static_cast<int>(side)]; }
    void setAnchor(Side side, AnchorSide anchor);
    /// Anchors all four sides to the target's edges; each offset in UI units is added to its edge
    /// (an inset of 10 all round is left 10, bottom 10, right -10, top -10).
    void setAnchors(AnchorTarget target, float left, float bottom, float right, float top);
    /// Removes every anchor.
    void clearAnchors();
    /// True when any side is anchored.
    bool isAnchored() const
    {
        for (const AnchorSide& a : anchors_) {
            if (a.target != AnchorTarget::None) {
                return true;
            }
        }
        return false;
    }
    /// Place in the UI system's list of enabled widgets, -1 when in none (it moves as others leave).
    int registryIndex() const { return registryIndex_; }

    /// Own colour times the colours of the widgets above and the alphas of the panels above.
    Color finalColor() const;
    /// Alpha of finalColor().
    float finalAlpha() const { return finalColor().a; }
    /// The nearest enabled panel on this object or above it, or null.
    Panel* panel() const;

    /// Snaps the position and size to whole UI units; sprites and labels take their natural size.
    virtual void MakePixelPerfect();

    void OnEnable() override;
    void OnDisable() override;

protected:
    /// Brings derived geometry up to date before the size is read (labels lay out their text).
    virtual void prepare() const {}
    /// Called after the size changed.
    virtual void onResize() {}
    /// Sets a field; a new value marks the layout changed.
    template <class T>
    void change(T& field, const T& value)
    {
        if (!(field == value)) {
            field = value;
            markChanged();
        }
    }

    mutable float width_ = 100.0f;
    mutable float height_ = 100.0f;

private:
    friend class UiSystem;

    int depth_ = 0;
    Color color_ = Color::white();
    Pivot pivot_ = Pivot::Center;
    Vector4 drawRegion_{0.0f, 0.0f, 1.0f, 1.0f};
    bool touchable_ = false;
    std::array<AnchorSide, 4> anchors_{};
    int registryIndex_ = -1;  // place in the UI system's list of enabled widgets
    int anchoredIndex_ = -1;  // place in its list of enabled anchored widgets
    /// After a change of anchors: marks the layout changed and tells the UI system.
    void anchorsSet();
};

}  // namespace engine::ui
