/*
 * Runs a state graph over a set of named parameter values and drives the object's ClipPlayer from
 * it. Game code changes parameters through the setters; evaluate later tests the transitions
 * against them and enters the next state, while play and crossFade enter one directly. All
 * parameter kinds are stored as floats, with the declared type kept beside them. Awake registers
 * the animator with the ClipSystem, and enabling or disabling switches it on or off there.
 */
#include "engine/anim/Animator.h"

#include <algorithm>

#include "engine/anim/ClipPlayer.h"
#include "engine/anim/ClipSystem.h"
#include "engine/core/World.h"

namespace engine {

// A copy takes over the graph, the parameter values and the speed, but not the current state, the
// registration or the warned names. It therefore starts in the default state and registers itself
// in its own Awake.
Animator::Animator(const Animator& other)
    : Component(other), graph_(other.graph_), values_(other.values_), speed_(other.speed_)
{
}

std::unique_ptr<Component> Animator::cloneComponent() const
{
    auto copy = std::make_unique<Animator>(*this);
    copy->number_ = 0;
    return copy;
}

void Animator::Awake()
{
    // The flag keeps a repeated Awake from adding the same animator twice.
    if (!registered_) {
        registered_ = true;
        world().system<ClipSystem>().add(*this);
    }
}

void Animator::OnEnable()
{
    if (ClipSystem* clips = world().findSystem<ClipSystem>(); clips != nullptr) {
        clips->setOn(*this, true);
    }
}

void Animator::OnDisable()
{
    if (ClipSystem* clips = world().findSystem<ClipSystem>(); clips != nullptr) {
        clips->setOn(*this, false);
    }
}

void Animator::OnDestroy()
{
    OnDisable();
}

// Values set under the previous graph are lost, even for parameters of the same name. The clearing
// of `current_` is what makes evaluate enter the default state. The clip player is not touched
// here, and the speed is kept.
void Animator::setGraph(std::shared_ptr<const AnimatorGraph> graph)
{
    graph_ = std::move(graph);
    values_.clear();
    current_.clear();
    currentClip_.clear();
    if (!graph_) {
        return;
    }
    for (const auto& p : graph_->parameters) {
        values_.push_back({p.name, p.type, p.defaultValue});
    }
}

bool Animator::loadGraph(std::string_view path)
{
    // On failure the previous graph and its state stay in place.
    auto graph = AnimatorGraph::Load(world(), path);
    if (!graph) {
        return false;
    }
    setGraph(std::move(graph));
    return true;
}

// --- parameters ---

void Animator::setBool(std::string_view name, bool value)
{
    // Setters need a parameter of the matching kind: setBool on an Int parameter changes nothing
    // and logs a warning.
    if (Value* v = findValue(name, AnimatorParameterType::Bool)) {
        v->value = value ? 1.0f : 0.0f;
    }
}

bool Animator::getBool(std::string_view name) const
{
    const Value* v = findValue(name);
    return v != nullptr && v->value != 0.0f;
}

void Animator::setInteger(std::string_view name, int value)
{
    if (Value* v = findValue(name, AnimatorParameterType::Int)) {
        v->value = static_cast<float>(value);
    }
}

int Animator::getInteger(std::string_view name) const
{
    // Getters match by name alone, convert whatever is stored and do not log. A Float of 2.7 reads
    // as 2, and an unknown name as 0.
    const Value* v = findValue(name);
    return v != nullptr ? static_cast<int>(v->value) : 0;
}

void Animator::setFloat(std::string_view name, float value)
{
    if (Value* v = findValue(name, AnimatorParameterType::Float)) {
        v->value = value;
    }
}

float Animator::getFloat(std::string_view name) const
{
    const Value* v = findValue(name);
    return v != nullptr ? v->value : 0.0f;
}

void Animator::setTrigger(std::string_view name)
{
    if (Value* v = findValue(name, AnimatorParameterType::Trigger)) {
        v->value = 1.0f;
    }
}

void Animator::resetTrigger(std::string_view name)
{
    if (Value* v = findValue(name, AnimatorParameterType::Trigger)) {
        v->value = 0.0f;
    }
}

// --- states ---

float Animator::normalizedTime() const
{
    if (currentClip_.empty()) {
        return 0.0f;
    }
    const ClipPlayer* p = getComponent<ClipPlayer>();
    return p != nullptr ? p->normalizedTime(currentClip_) : 0.0f;
}

bool Animator::play(std::string_view state)
{
    const AnimatorStateData* s = graph_ ? graph_->findState(state) : nullptr;
    return s != nullptr && enter(*s, 0.0f);
}

bool Animator::crossFade(std::string_view state, float fadeSeconds)
{
    const AnimatorStateData* s = graph_ ? graph_->findState(state) : nullptr;
    return s != nullptr && enter(*s, fadeSeconds);
}

void Animator::setSpeed(float speed)
{
    speed_ = speed;
    // The new factor reaches the current state's clip at once: state speed 1.5 with factor 2 plays
    // at 3. Without a current state it is only stored, and enter applies it later.
    const AnimatorStateData* s = graph_ ? graph_->findState(current_) : nullptr;
    if (s != nullptr && !s->clip.empty()) {
        player().setSpeed(s->clip, s->speed * speed_);
    }
}

void Animator::evaluate()
{
    if (!graph_ || graph_->states.empty()) {
        return;
    }
    // After the default state is entered, the transitions are still tested in the same call, so it
    // can be left again at once.
    if (current_.empty()) {
        const AnimatorStateData* first =
            graph_->defaultState.empty() ? &graph_->states.front() : graph_->findState(graph_->defaultState);
        enter(*first, 0.0f);
    }
    // Graph order is the priority: the first transition that passes every test is taken and the
    // rest wait for the next call.
    for (const auto& tr : graph_->transitions) {
        const bool fromAny = tr.from == "*";
        // A transition from "*" is skipped when its target is already current; otherwise it would
        // restart that state on each call while its conditions hold.
        if (fromAny ? tr.to == current_ : tr.from != current_) {
            continue;
        }
        // A negative exit time means none is set. With no conditions either, nothing could trigger
        // the transition, so it is never taken.
        if (tr.conditions.empty() && tr.exitTime < 0.0f) {
            continue;
        }
        // An exit time of 0.9 holds the transition back until the normalised time reaches 0.9.
        if (tr.exitTime >= 0.0f && normalizedTime() < tr.exitTime) {
            continue;
        }
        // An empty condition list passes, so a transition with only an exit time is taken once
        // that time is reached.
        const bool all = std::all_of(tr.conditions.begin(), tr.conditions.end(),
                                     [&](const AnimatorCondition& c) { return holds(c); });
        if (!all) {
            continue;
        }
        for (const auto& c : tr.conditions) {
            if (Value* v = findValue(c.parameter, AnimatorParameterType::Trigger)) {
                v->value = 0.0f;
            }
        }
        if (const AnimatorStateData* next = graph_->findState(tr.to)) {
            enter(*next, tr.duration);
        }
        return;
    }
}

// The state name changes first and stays changed even if the player does not start the clip. A
// state without a clip leaves the player as it is. The speed is set after the start, and
// `currentClip_` moves on only when the clip did start.
bool Animator::enter(const AnimatorStateData& state, float fadeSeconds)
{
    current_ = state.name;
    if (state.clip.empty()) {
        return true;
    }
    ClipPlayer& p = player();
    const bool started = fadeSeconds > 0.0f ? p.crossFade(state.clip, fadeSeconds) : p.play(state.clip);
    if (started) {
        p.setSpeed(state.clip, state.speed * speed_);
        currentClip_ = state.clip;
    }
    return true;
}

// --- helpers ---

Animator::Value* Animator::findValue(std::string_view name, AnimatorParameterType type)
{
    for (auto& v : values_) {
        if (v.name == name && v.type == type) {
            return &v;
        }
    }
    warnOnce(name);
    return nullptr;
}

const Animator::Value* Animator::findValue(std::string_view name) const
{
    for (const auto& v : values_) {
        if (v.name == name) {
            return &v;
        }
    }
    return nullptr;
}

// A condition on an unknown parameter counts as not met, so it blocks its transition. Greater and
// Less are strict: with threshold 3, a value of 3 passes neither.
bool Animator::holds(const AnimatorCondition& c) const
{
    const Value* v = findValue(c.parameter);
    if (v == nullptr) {
        return false;
    }
    switch (c.mode) {
    case AnimatorConditionMode::If:
        return v->value != 0.0f;
    case AnimatorConditionMode::IfNot:
        return v->value == 0.0f;
    case AnimatorConditionMode::Greater:
        return v->value > c.threshold;
    case AnimatorConditionMode::Less:
        return v->value < c.threshold;
    case AnimatorConditionMode::Equals:
        return v->value == c.threshold;
    case AnimatorConditionMode::NotEqual:
        return v->value != c.threshold;
    }
    return false;
}

// Creates the clip player on first need, so callers can rely on getting one.
ClipPlayer& Animator::player()
{
    if (ClipPlayer* p = getComponent<ClipPlayer>()) {
        return *p;
    }
    return gameObject().addComponent<ClipPlayer>();
}

void Animator::warnOnce(std::string_view name)
{
    // Each name is logged once per animator, whichever setter asked for it. It is remembered even
    // when the object is already destroyed and the message is dropped.
    if (std::find(warned_.begin(), warned_.end(), name) != warned_.end()) {
        return;
    }
    warned_.emplace_back(name);
    if (gameObject().isDestroyed()) {
        return;
    }
    world().log().warning("animator on \"" + gameObject().name() + "\": no parameter \"" + std::string(name) +
                          "\" of that kind");
}

}  // namespace engine
