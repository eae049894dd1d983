#pragma once
// A clip record: what a clip player plays (name, length, how it ends, events, pose curves).

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/anim/AnimationCurve.h"
#include "engine/core/Component.h"

namespace engine {

/// What a clip does at its end.
enum class WrapMode {
    Once,  ///< stops at its end (the pose holds the last time)
    Loop,  ///< starts over; never stops by itself
};

/// A call made when play passes a time of the clip: the named method of the object's components.
struct ClipEvent {
    float time = 0.0f;     ///< seconds from the clip's start [0, length]
    std::string method;    ///< a method registered with Component::addMethod
    MessageArg argument;   ///< optional argument handed to the method
};

/// The transform value a pose curve drives.
enum class ClipProperty {
    PositionX, PositionY, PositionZ,  ///< local position
    EulerX, EulerY, EulerZ,           ///< local rotation, Euler degrees
    ScaleX, ScaleY, ScaleZ,           ///< local scale
};

/// A pose curve: one transform value of the player's object or of an object below it, over clip time.
struct ClipCurve {
    std::string path;  ///< "" for the player's own object, else a child path "A/B"
    ClipProperty property = ClipProperty::PositionX;
    AnimationCurve curve;  ///< value over the clip's time in seconds
};

/// A clip. Records are shared and never change once a player holds them.
struct AnimationClip {
    std::string name;
    float length = 0.0f;  ///< seconds of one play [>= 0]
    WrapMode wrapMode = WrapMode::Once;
    std::vector<ClipEvent> events;  ///< in time order
    std::vector<ClipCurve> curves;  ///< the pose; may be empty

    /// A clip without events or curves.
    static std::shared_ptr<const AnimationClip> Make(std::string name, float length, WrapMode wrapMode,
                                                     std::vector<ClipEvent> events = {});

    /// A clip from a JSON object {"name", "length", "wrap": "Once" | "Loop", "events": [{"time", "method",
    /// "arg"}], "curves": [{"path", "property": "localPosition.x" ... "localScale.z", "keys"}]}; "arg" is an
    /// integer, a number or a text. Events are sorted by time. Nothing, with a reason in `error`, when malformed.
    static std::optional<AnimationClip> FromJson(const nlohmann::json& j, std::string* error = nullptr);
    /// The property named as in the clip files ("localEulerAngles.y"); nothing for an unknown name.
    static std::optional<ClipProperty> PropertyFromName(const std::string& name);
};

}  // namespace engine
