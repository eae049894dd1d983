#pragma once
// A parameter-driven animator: states that play clips on the object's clip player, moved between by
// transitions on bool, int, float and trigger parameters.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimatorGraph.h"
#include "engine/core/Component.h"

namespace engine {

class ClipPlayer;

/// Runs an AnimatorGraph. Once per frame, before the clip players advance, it takes at most one
/// transition of the current state (conditions on the parameters, exit time on the state clip's
/// normalised time) and cross-fades the object's ClipPlayer (added when the object has none) to the
/// new state's clip. A transition consumes the triggers its conditions test. Unknown parameter names
/// are ignored and logged once.
class Animator : public Component {
public:
    Animator() = default;
    Animator(const Animator& other);
    std::unique_ptr<Component> cloneComponent() const override;

    /// Sets the graph; parameters take their defaults and the default state is entered on the next frame.
    void setGraph(std::shared_ptr<const AnimatorGraph> graph);
    /// Sets the graph of an asset file (AnimatorGraph::Load); false when it cannot be read.
    bool loadGraph(std::string_view path);
    const AnimatorGraph* graph() const { return graph_.get(); }

    void setBool(std::string_view name, bool value);
    bool getBool(std::string_view name) const;
    void setInteger(std::string_view name, int value);
    int getInteger(std::string_view name) const;
    void setFloat(std::string_view name, float value);
    float getFloat(std::string_view name) const;
    /// Sets a trigger; it stays set until a transition consumes it or resetTrigger.
    void setTrigger(std::string_view name);
    void resetTrigger(std::string_view name);

    /// The current state's name ("" before the first frame with a graph).
    const std::string& currentState() const { return current_; }
    bool isInState(std::string_view name) const { return current_ == name; }
    /// Normalised time of the current state's clip (0 without one).
    float normalizedTime() const;
    /// Enters a state now, its clip from the start, without a fade. False for an unknown state.
    bool play(std::string_view state);
    /// Enters a state now, cross-fading over `fadeSeconds`. False for an unknown state.
    bool crossFade(std::string_view state, float fadeSeconds);
    /// Factor on every state's clip speed. [Default: 1]
    float speed() const { return speed_; }
    void setSpeed(float speed);

    /// Takes a due transition (the clip system calls this once per frame).
    void evaluate();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class ClipSystem;

    struct Value {
        std::string name;
        AnimatorParameterType type = AnimatorParameterType::Bool;
        float value = 0.0f;
    };

    Value* findValue(std::string_view name, AnimatorParameterType type);
    const Value* findValue(std::string_view name) const;
    bool holds(const AnimatorCondition& c) const;
    bool enter(const AnimatorStateData& state, float fadeSeconds);
    ClipPlayer& player();
    void warnOnce(std::string_view name);

    std::shared_ptr<const AnimatorGraph> graph_;
    std::vector<Value> values_;
    std::string current_;
    std::string currentClip_;
    float speed_ = 1.0f;
    bool registered_ = false;
    std::uint64_t number_ = 0;  // the clip system's registration number; 0: not registered
    std::vector<std::string> warned_;
};

}  // namespace engine
