#pragma once
// A progress bar: a value in 0..1 shown by a foreground that follows it, with an optional thumb.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Action.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace engine::ui {

class Widget;

/// The way a bar fills.
enum class BarDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

/// A bar. A filled Sprite foreground takes the value as its fill amount; any other widget is drawn in
/// part (its draw region). The thumb sits at the value's point along the background (or the foreground).
class ProgressBar : public Component {
public:
    ProgressBar() = default;
    /// A copy whose links to objects of its own tree go to their copies (resolved when it wakes).
    std::unique_ptr<Component> cloneComponent() const override;

    /// The value. [Limit: clamped to 0..1; snapped to steps when numberOfSteps > 1]
    float value() const { return value_; }
    /// Sets the value; runs onChange when it changed.
    void setValue(float value);
    BarDirection direction = BarDirection::LeftToRight;
    /// Number of allowed values spread over 0..1 (0 or 1: any value).
    int numberOfSteps = 0;
    /// Runs after every change of the value.
    std::vector<Action<>> onChange;

    Widget* foreground() const { return foreground_.get(); }
    void setForeground(Widget* widget);
    Widget* background() const { return background_.get(); }
    void setBackground(Widget* widget);
    SceneObject* thumb() const { return thumb_.get(); }
    void setThumb(SceneObject* thumb);

    /// Shows the value on the foreground and the thumb now.
    void ForceUpdate();

    void Awake() override;
    void Start() override { ForceUpdate(); }

protected:
    /// The fraction along the bar of a world point (for sliders).
    float fractionAt(Vector3 world) const;
    bool horizontal() const { return direction == BarDirection::LeftToRight || direction == BarDirection::RightToLeft; }
    bool inverted() const { return direction == BarDirection::RightToLeft || direction == BarDirection::TopToBottom; }

    /// Turns the links of a fresh copy into paths below the original's object.
    void prepareClone(ProgressBar& copy) const;

private:
    Widget* track() const;

    float value_ = 1.0f;
    Ref<Widget> foreground_;
    Ref<Widget> background_;
    Ref<SceneObject> thumb_;
    std::string foregroundPath_;
    std::string backgroundPath_;
    std::string thumbPath_;
};

}  // namespace engine::ui
