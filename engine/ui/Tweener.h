#pragma once
// The base of tweens: a factor running from 0 to 1 over a duration after a delay, eased, played once,
// looped or ping-ponged, forward or in reverse, on game time or unscaled time.

#include <memory>
#include <vector>

#include "engine/core/Action.h"
#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"

namespace engine::ui {

/// The easing of a tween.
enum class TweenMethod { Linear, EaseIn, EaseOut, EaseInOut };

/// What a tween does at its end: stop (Once), start over (Loop) or turn back (PingPong).
enum class TweenStyle { Once, Loop, PingPong };

/// A tween. It plays while it is enabled: enabling it (or Play) starts its clock, Once tweens disable
/// themselves at their end and then run onFinished.
class Tweener : public Component {
public:
    Tweener() = default;

    TweenMethod method = TweenMethod::Linear;
    TweenStyle style = TweenStyle::Once;
    /// Seconds from start to end. [Limit: >= 0; 0 jumps to the end]
    float duration = 1.0f;
    /// Seconds before the tween starts moving, counted from each start.
    float delay = 0.0f;
    /// Run on unscaled time (goes on at time scale 0). [Default: off, game time]
    bool ignoreTimeScale = false;
    /// Run when a Once tween reaches its end.
    std::vector<Action<>> onFinished;

    /// Progress 0..1 before easing.
    float tweenFactor() const { return static_cast<float>(factor_); }
    void setTweenFactor(float factor);
    /// True when playing (or set to play) toward the end.
    bool forward() const { return direction_ > 0.0f; }

    /// Plays toward the end (true) or the start (false) from the current factor.
    void Play(bool forward);
    void PlayForward() { Play(true); }
    void PlayReverse() { Play(false); }
    /// Plays in the other direction.
    void Toggle() { Play(!forward()); }
    /// Back to the start of the current direction (factor 0 forward, 1 in reverse), shown at once; the
    /// delay counts again.
    void ResetToBeginning();
    /// Shows a factor (eased) now.
    void Sample(float factor, bool isFinished);
    /// The easing of a factor.
    static float Ease(TweenMethod method, float factor);

    void OnEnable() override;
    void Update() override;

protected:
    /// Applies an eased factor to the target.
    virtual void OnUpdate(float eased, bool isFinished) = 0;
    /// Gets or adds a tween of type T on an object and sets it to play once from now over `duration`.
    template <class T>
    static T& BeginTween(SceneObject& object, float duration);

private:
    double now() const;
    void restartClock();

    double factor_ = 0.0;
    float direction_ = 1.0f;
    double startTime_ = 0.0;
    double lastTime_ = 0.0;
};

template <class T>
T& Tweener::BeginTween(SceneObject& object, float duration)
{
    T* tween = object.getComponent<T>();
    if (tween == nullptr) {
        tween = &object.addComponent<T>();
    }
    tween->duration = duration;
    tween->style = TweenStyle::Once;
    tween->onFinished.clear();
    tween->factor_ = 0.0;
    tween->direction_ = 1.0f;
    tween->setEnabled(true);
    tween->restartClock();
    return *tween;
}

}  // namespace engine::ui
