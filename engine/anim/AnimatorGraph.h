#pragma once
// The data of a parameter-driven animator: parameters, states that play clips, transitions.
//
// JSON form (assets/animators/<Name>.json):
//   { "parameters": [ { "name": "Open", "type": "Bool", "default": false },
//                     { "name": "Hit", "type": "Trigger" } ],
//     "states": [ { "name": "Closed", "clip": "Closed" }, { "name": "Opened", "clip": "Open", "speed": 1.5 } ],
//     "default": "Closed",
//     "transitions": [ { "from": "Closed", "to": "Opened", "duration": 0.1,
//                        "conditions": [ { "parameter": "Open", "mode": "If" } ] },
//                      { "from": "*", "to": "Closed", "exitTime": 1.0 } ] }

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace engine {

class World;

/// The kind of an animator parameter.
enum class AnimatorParameterType { Bool, Int, Float, Trigger };

/// A parameter and its starting value (bools and triggers: non-zero is set).
struct AnimatorParameter {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Bool;
    float defaultValue = 0.0f;
};

/// How a condition tests its parameter.
enum class AnimatorConditionMode {
    If,        ///< bool or trigger set
    IfNot,     ///< bool not set
    Greater,   ///< int or float above the threshold
    Less,      ///< int or float below the threshold
    Equals,    ///< int or float equal to the threshold
    NotEqual,  ///< int or float not equal to the threshold
};

struct AnimatorCondition {
    std::string parameter;
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    float threshold = 0.0f;
};

/// A state: the clip it plays and the clip's speed while in it.
struct AnimatorStateData {
    std::string name;
    std::string clip;  ///< "" plays nothing (the previous clip goes on)
    float speed = 1.0f;
};

/// A move from one state to another, taken when every condition holds and the exit time (if any) is reached.
struct AnimatorTransition {
    std::string from;  ///< a state name, or "*" for any state but `to`
    std::string to;
    std::vector<AnimatorCondition> conditions;
    float exitTime = -1.0f;  ///< normalised time of the source state's clip to wait for; < 0 none
    float duration = 0.0f;   ///< cross-fade seconds [>= 0]
};

/// The graph of one animator. A transition with neither a condition nor an exit time is never taken.
struct AnimatorGraph {
    std::vector<AnimatorParameter> parameters;
    std::vector<AnimatorStateData> states;
    std::vector<AnimatorTransition> transitions;  ///< tested in this order
    std::string defaultState;                     ///< "" = the first state

    const AnimatorStateData* findState(std::string_view name) const;
    const AnimatorParameter* findParameter(std::string_view name) const;

    /// A graph from its JSON form; nothing, with a reason in `error`, when malformed (unknown states or
    /// parameters named by transitions included).
    static std::optional<AnimatorGraph> FromJson(const nlohmann::json& j, std::string* error = nullptr);
    /// The graph of an asset file (e.g. "animators/ChestOpen"), read once per world and kept as a record;
    /// null and one error line when missing or malformed.
    static std::shared_ptr<const AnimatorGraph> Load(World& world, std::string_view path);
};

}  // namespace engine
