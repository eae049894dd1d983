/*
 * Advances a factor by clock time and hands its eased value to OnUpdate of the derived tween. Each
 * Update past the delay adds the time since the last one, signed by the direction, then wraps,
 * reflects or ends the run by style. The times it measures from are set by restartClock.
 */
#include "engine/ui/Tweener.h"

#include <cmath>

#include "engine/core/World.h"

namespace engine::ui {

float Tweener::Ease(TweenMethod method, float f)
{
    constexpr float Pi = Mathf::PI;
    switch (method) {
    case TweenMethod::EaseIn:
        return 1.0f - std::sin(0.5f * Pi * (1.0f - f));
    case TweenMethod::EaseOut:
        return std::sin(0.5f * Pi * f);
    case TweenMethod::EaseInOut:
        // Slow at both ends: 0.25 gives about 0.09, 0.5 stays 0.5 and 0.75 gives about 0.91.
        return f - std::sin(2.0f * Pi * f) / (2.0f * Pi);
    case TweenMethod::Linear:
        break;
    }
    return f;
}

void Tweener::setTweenFactor(float factor)
{
    factor_ = Mathf::Clamp01(factor);
}

namespace {

// Frame clocks add up in floating point: a factor this close to an end is at it.
constexpr double EndTolerance = 1e-9;

}  // namespace

double Tweener::now() const
{
    const Clock& c = world().clock();
    return ignoreTimeScale ? c.unscaledTime() : c.time();
}

void Tweener::restartClock()
{
    lastTime_ = now();
    startTime_ = lastTime_ + delay;
}

void Tweener::Play(bool forward)
{
    direction_ = forward ? 1.0f : -1.0f;
    // A tween already enabled keeps its clock, so turning it round does not count the delay again.
    if (!enabled()) {
        setEnabled(true);
        restartClock();
    }
    Sample(static_cast<float>(factor_), false);
}

void Tweener::ResetToBeginning()
{
    factor_ = direction_ < 0.0f ? 1.0 : 0.0;
    restartClock();
    Sample(static_cast<float>(factor_), false);
}

void Tweener::Sample(float factor, bool isFinished)
{
    OnUpdate(Ease(method, Mathf::Clamp01(factor)), isFinished);
}

void Tweener::OnEnable()
{
    restartClock();
}

void Tweener::Update()
{
    const double t = now();
    if (t < startTime_) {
        lastTime_ = t;
        return;
    }
    // Time inside the delay is left out: with the start at 0.3, a step from 0.25 to 0.35 counts
    // 0.05.
    const double from = lastTime_ > startTime_ ? lastTime_ : startTime_;
    lastTime_ = t;
    const double advance = duration > 0.0f ? (t - from) / duration : 1.0;
    factor_ += advance * direction_;

    if (style == TweenStyle::Loop) {
        if (factor_ > 1.0 + EndTolerance || factor_ < -EndTolerance) {
            // Going forward 1.25 becomes 0.25, and in reverse -0.25 becomes 0.75.
            factor_ -= std::floor(factor_);
        }
    } else if (style == TweenStyle::PingPong) {
        if (factor_ > 1.0 + EndTolerance) {
            // The overshoot is reflected: 1.25 becomes 0.75, now heading back.
            factor_ = 1.0 - (factor_ - std::floor(factor_));
            direction_ = -direction_;
        } else if (factor_ < -EndTolerance) {
            factor_ = -factor_;
            factor_ -= std::floor(factor_);
            direction_ = -direction_;
        }
    }
    const bool ended = style == TweenStyle::Once && advance > 0.0 &&
                       ((direction_ > 0.0f && factor_ >= 1.0 - EndTolerance) ||
                        (direction_ < 0.0f && factor_ <= EndTolerance));
    if (!ended) {
        Sample(static_cast<float>(factor_), false);
        return;
    }
    factor_ = direction_ > 0.0f ? 1.0 : 0.0;
    Sample(static_cast<float>(factor_), true);
    // Disabled before the callbacks, so one that starts this tween again leaves it running. The
    // list is copied because BeginTween clears onFinished.
    setEnabled(false);
    const std::vector<Action<>> list = onFinished;
    for (const Action<>& a : list) {
        a();
    }
}

}  // namespace engine::ui
