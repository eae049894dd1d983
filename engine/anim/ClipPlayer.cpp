/*
 * Plays named clips on an object: it moves their times forward, blends their curves into
 * transforms and sends their events as messages. The play calls only change the clip states;
 * advance then moves times and weights, applies the pose and fires events last, because handlers
 * may call back into the player. Each state has a session number that changes on a restart, stop
 * or jump, which cancels events already collected. A bit mask, `shown_`, marks the states that
 * matter to a frame and must be updated whenever a state's playing or ended flag changes.
 */
#include "engine/anim/ClipPlayer.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/ClipLibrary.h"
#include "engine/anim/ClipSystem.h"
#include "engine/core/World.h"

namespace engine {

namespace {

// More passes of one event in one frame than this are dropped (a tiny looping clip at a huge speed).
constexpr double MaxPassesPerFrame = 64.0;

// The usual range is open at `from` and closed at `to`, so an event on a frame boundary fires
// once. From 0.3 to 0.4 an event at 0.4 is due; from 0.4 to 0.5 it is not. An inclusive start lets
// an event at time 0 fire when the clip begins.
bool isDue(double at, double from, double to, bool inclusive)
{
    return (inclusive ? at >= from : at > from) && at <= to;
}

}  // namespace

ClipPlayer::ClipPlayer() = default;

// The mask can be copied because the copied states keep their indices. Registration is left out,
// so the copy can register itself in its own Awake.
ClipPlayer::ClipPlayer(const ClipPlayer& other)
    : Component(other),
      states_(other.states_),
      shown_(other.shown_),
      defaultClip_(other.defaultClip_),
      current_(other.current_),
      playAutomatically_(other.playAutomatically_)
{
}

std::unique_ptr<Component> ClipPlayer::cloneComponent() const
{
    auto copy = std::make_unique<ClipPlayer>(*this);
    copy->number_ = 0;
    return copy;
}

void ClipPlayer::Awake()
{
    // The flag keeps a repeated Awake from adding this player to the system twice.
    if (!registered_) {
        registered_ = true;
        world().system<ClipSystem>().add(*this);
    }
}

void ClipPlayer::OnEnable()
{
    if (ClipSystem* clips = world().findSystem<ClipSystem>(); clips != nullptr) {
        clips->setOn(*this, true);
    }
    // Each enabling restarts the default clip from time 0, since play() always begins from the
    // start.
    if (playAutomatically_ && !defaultClip_.empty()) {
        play();
    }
}

void ClipPlayer::OnDisable()
{
    // Only the system is told; the clip states keep their times and weights.
    if (ClipSystem* clips = world().findSystem<ClipSystem>(); clips != nullptr) {
        clips->setOn(*this, false);
    }
}

void ClipPlayer::OnDestroy()
{
    OnDisable();
}

// --- the clip set ---

void ClipPlayer::addClip(std::shared_ptr<const AnimationClip> clip)
{
    if (!clip) {
        return;
    }
    std::string name = clip->name;
    addClip(std::move(clip), std::move(name));
}

void ClipPlayer::addClip(std::shared_ptr<const AnimationClip> clip, std::string name)
{
    if (!clip) {
        return;
    }
    // Replacing a clip keeps the state's place and speed, but stops it first, so the old clip's
    // time and pending events do not carry over to the new one.
    if (ClipState* s = findState(name)) {
        stopState(*s);
        s->clip = std::move(clip);
        return;
    }
    ClipState s;
    s.name = std::move(name);
    s.clip = std::move(clip);
    // Growing the vector can move all states, so a ClipState pointer taken earlier must not be
    // used after this.
    states_.push_back(std::move(s));
}

int ClipPlayer::addModelClips(std::string_view model)
{
    const auto set = ClipLibrary::LoadModel(world(), model);
    if (!set) {
        return -1;
    }
    for (const auto& clip : set->clips) {
        addClip(clip);
    }
    // A default that is already set wins over the model's own.
    if (defaultClip_.empty()) {
        defaultClip_ = set->defaultClip;
    }
    return static_cast<int>(set->clips.size());
}

bool ClipPlayer::addRuntimeClip(std::string_view name)
{
    if (hasClip(name)) {
        return true;
    }
    auto clip = ClipLibrary::FindRuntimeClip(world(), name);
    if (!clip) {
        return false;
    }
    addClip(std::move(clip), std::string(name));
    return true;
}

void ClipPlayer::removeClip(std::string_view name)
{
    std::erase_if(states_, [&](const ClipState& s) { return s.name == name; });
    // Erasing shifts later states down, so their old bits would point at the wrong clips. With
    // only index 2 shown, removing index 0 must turn binary 100 into 010.
    recountShown();
    if (current_ == name) {
        current_.clear();
    }
}

bool ClipPlayer::hasClip(std::string_view name) const
{
    return findState(name) != nullptr;
}

const AnimationClip* ClipPlayer::getClip(std::string_view name) const
{
    const ClipState* s = findState(name);
    return s != nullptr ? s->clip.get() : nullptr;
}

std::vector<std::string> ClipPlayer::clipNames() const
{
    std::vector<std::string> names;
    names.reserve(states_.size());
    for (const auto& s : states_) {
        names.push_back(s.name);
    }
    return names;
}

// --- playing ---

bool ClipPlayer::play()
{
    if (defaultClip_.empty()) {
        return false;
    }
    return play(defaultClip_);
}

bool ClipPlayer::play(std::string_view name)
{
    ClipState* s = stateForPlay(name);
    if (s == nullptr) {
        return false;
    }
    begin(*s, true);
    return true;
}

bool ClipPlayer::resume(std::string_view name)
{
    ClipState* s = stateForPlay(name);
    if (s == nullptr) {
        return false;
    }
    // A Once clip that ran to its end has nothing left to play, so it restarts. Otherwise the time
    // is kept: after setTime to 0.3 on a stopped clip, resume goes on from 0.3.
    const bool ended = !s->playing && s->clip->wrapMode == WrapMode::Once && s->time >= s->clip->length;
    begin(*s, ended);
    return true;
}

bool ClipPlayer::crossFade(std::string_view name, float fadeSeconds)
{
    ClipState* s = stateForPlay(name);
    if (s == nullptr) {
        return false;
    }
    if (fadeSeconds <= 0.0f) {
        // Without a fade the switch is immediate. A clip that is already playing keeps its time,
        // and the others are stopped.
        begin(*s, !s->playing);
        return true;
    }
    for (auto& other : states_) {
        if (&other == s || !other.playing) {
            continue;
        }
        // A clip with no weight has nothing to fade and a zero rate, so it is stopped at once.
        if (other.weight <= 0.0f) {
            stopState(other);
            continue;
        }
        other.targetWeight = 0.0f;
        // The rate is weight per second, scaled to what is left: a clip at weight 0.4 fading over
        // 0.2 seconds loses 2 per second, so all outgoing clips reach zero together.
        other.fadeRate = other.weight / fadeSeconds;
    }
    // A target that is already playing, perhaps while fading out, keeps its time and weight and
    // just turns back towards full weight.
    if (!s->playing) {
        s->time = 0.0;
        s->weight = 0.0f;
        s->playing = true;
        s->fromInclusive = true;
        ++s->session;
        noteShown(*s);
    }
    s->targetWeight = 1.0f;
    s->fadeRate = (1.0f - s->weight) / fadeSeconds;
    current_ = s->name;
    return true;
}

void ClipPlayer::stop()
{
    for (auto& s : states_) {
        stopState(s);
    }
    current_.clear();
}

void ClipPlayer::stop(std::string_view name)
{
    if (ClipState* s = findState(name)) {
        stopState(*s);
    }
    if (current_ == name) {
        current_.clear();
    }
}

bool ClipPlayer::isPlaying() const
{
    if (states_.size() > kShownBits) {
        return std::any_of(states_.begin(), states_.end(), [](const ClipState& s) { return s.playing; });
    }
    // `bits & (bits - 1)` clears the lowest set bit and the count of trailing zeros gives its
    // index: binary 1010 visits states 1 and 3. The loop condition matters, as that count is
    // undefined for zero.
    for (std::uint64_t bits = shown_; bits != 0; bits &= bits - 1) {
        if (states_[static_cast<std::size_t>(__builtin_ctzll(bits))].playing) {
            return true;
        }
    }
    return false;
}

bool ClipPlayer::isPlaying(std::string_view name) const
{
    const ClipState* s = findState(name);
    return s != nullptr && s->playing;
}

std::string ClipPlayer::currentClip() const
{
    const ClipState* s = findState(current_);
    // `current_` can still name a clip that has ended, so the playing flag decides.
    return s != nullptr && s->playing ? current_ : std::string();
}

// --- per clip ---

float ClipPlayer::speed(std::string_view name) const
{
    const ClipState* s = findState(name);
    return s != nullptr ? s->speed : 0.0f;
}

void ClipPlayer::setSpeed(std::string_view name, float speed)
{
    if (ClipState* s = findState(name)) {
        s->speed = speed;
    }
}

float ClipPlayer::time(std::string_view name) const
{
    const ClipState* s = findState(name);
    return s != nullptr ? static_cast<float>(s->time) : 0.0f;
}

void ClipPlayer::setTime(std::string_view name, float seconds)
{
    if (ClipState* s = findState(name)) {
        s->time = seconds;
        // A jump counts as a new start: events exactly at the new time can fire, and those
        // collected before it are cancelled.
        s->fromInclusive = true;
        ++s->session;
    }
}

float ClipPlayer::normalizedTime(std::string_view name) const
{
    const ClipState* s = findState(name);
    if (s == nullptr) {
        return 0.0f;
    }
    const float length = s->clip->length;
    // A clip without length is always at its end.
    return length > 0.0f ? static_cast<float>(s->time / length) : 1.0f;
}

void ClipPlayer::setNormalizedTime(std::string_view name, float normalizedTime)
{
    if (const ClipState* s = findState(name)) {
        // For a clip of length 0.8, a normalised time of 0.5 sets 0.4 seconds.
        setTime(name, normalizedTime * s->clip->length);
    }
}

float ClipPlayer::length(std::string_view name) const
{
    const ClipState* s = findState(name);
    return s != nullptr ? s->clip->length : 0.0f;
}

WrapMode ClipPlayer::wrapMode(std::string_view name) const
{
    const ClipState* s = findState(name);
    return s != nullptr ? s->clip->wrapMode : WrapMode::Once;
}

float ClipPlayer::weight(std::string_view name) const
{
    const ClipState* s = findState(name);
    return s != nullptr ? s->weight : 0.0f;
}

void ClipPlayer::sample()
{
    applyPose();
}

template <class F>
void ClipPlayer::forEachShown(F&& f)
{
    // The mask cannot describe this many states, so all are visited, including idle ones. This is
    // why callbacks test the flags themselves.
    if (states_.size() > kShownBits) {
        for (auto& s : states_) {
            f(s);
        }
        return;
    }
    // A copy of the bits: f may change its own state's flags, never another's, and adds no state.
    for (std::uint64_t bits = shown_; bits != 0; bits &= bits - 1) {
        f(states_[static_cast<std::size_t>(__builtin_ctzll(bits))]);
    }
}

// --- advancing ---

void ClipPlayer::advance(float deltaSeconds)
{
    std::vector<DueEvent> due;
    bool anyEnded = false;
    forEachShown([&](ClipState& s) {
        if (!s.playing) {
            return;
        }
        const double length = s.clip->length;
        const double from = s.time;
        double to = from + static_cast<double>(deltaSeconds) * s.speed;
        const bool inclusive = s.fromInclusive;
        s.fromInclusive = false;
        bool ended = false;
        if (s.clip->wrapMode == WrapMode::Once) {
            // Overshoot is cut at the end the clip is moving towards. With length 0.8, going from
            // 0.75 by 0.1 gives 0.8 instead of 0.85, and an event at 0.8 is still due.
            if (s.speed > 0.0f && to >= length) {
                to = length;
                ended = true;
            } else if (s.speed < 0.0f && to <= 0.0) {
                to = 0.0;
                ended = true;
            }
        }
        // Backward playback collects no events.
        if (!s.clip->events.empty() && to >= from) {
            collectEvents(s, from, to, inclusive, due);
        }
        s.time = to;
        if (ended) {
            // The end keeps the session: events of this last stretch are still delivered.
            s.playing = false;
            // The mask is left alone here, so applyPose still visits this state and uses its
            // weight for the final pose; the loop after it clears both.
            s.justEnded = true;
            anyEnded = true;
            s.targetWeight = 0.0f;
            s.fadeRate = 0.0f;
            return;  // still shown: its last pose is applied below
        }
        if (s.weight != s.targetWeight) {
            const float step = s.fadeRate * deltaSeconds;
            // Clamping to the target stops the step from overshooting: at 0.9 with a step of 0.2
            // the weight becomes 1.0, not 1.1.
            s.weight = s.weight < s.targetWeight ? std::min(s.targetWeight, s.weight + step)
                                                 : std::max(s.targetWeight, s.weight - step);
            if (s.targetWeight <= 0.0f && s.weight <= 0.0f) {
                // A finished fade-out leaves before the pose is applied. The session stays the
                // same, so events collected in this step are still sent.
                s.playing = false;
                s.time = 0.0;
                s.fadeRate = 0.0f;
                noteShown(s);
            }
        }
    });
    applyPose();
    // Only this advance sets the mark, and each one clears what it set.
    if (anyEnded) {
        for (auto& s : states_) {
            if (s.justEnded) {
                s.justEnded = false;
                s.weight = 0.0f;
                noteShown(s);
            }
        }
    }
    // Handlers may add, remove or restart clips, so they run only after every loop over the states
    // is done.
    if (!due.empty()) {
        fireEvents(due);
    }
}

void ClipPlayer::collectEvents(const ClipState& s, double from, double to, bool inclusive,
                               std::vector<DueEvent>& out) const
{
    const double length = s.clip->length;
    // The event pointer leads into the clip's own list, so the clip travels with it. The session
    // is noted now, to be compared at delivery.
    auto push = [&](const ClipEvent& e) { out.push_back({s.name, s.session, &e, s.clip}); };
    // These clips have a single run of times, and a zero length could not be divided by below.
    if (s.clip->wrapMode == WrapMode::Once || length <= 0.0) {
        for (const auto& e : s.clip->events) {
            if (isDue(e.time, from, to, inclusive)) {
                push(e);
            }
        }
        return;
    }
    // Time is not wrapped while looping, so each pass shifts the events by whole lengths. With
    // length 1.0, going from 0.9 to 2.1 checks passes 0, 1 and 2, and an event at 0.4 fires once,
    // at 1.4.
    const double lastPass = std::floor(to / length);
    const double firstPass = std::max(std::floor(from / length), lastPass - MaxPassesPerFrame);
    for (double pass = firstPass; pass <= lastPass; pass += 1.0) {
        const double base = pass * length;
        for (const auto& e : s.clip->events) {
            if (isDue(base + e.time, from, to, inclusive)) {
                push(e);
            }
        }
    }
}

void ClipPlayer::fireEvents(std::vector<DueEvent>& due)
{
    const Ref<ClipPlayer> self(this);
    for (const auto& d : due) {
        // A handler may destroy this player or its object, so both are checked before each event
        // and before the states are touched.
        if (!self || gameObject().isDestroyed()) {
            return;
        }
        // A handler that restarted, stopped or moved the clip cancels the rest of its events.
        const ClipState* s = findState(d.clip);
        if (s == nullptr || s->session != d.session) {
            continue;
        }
        deliver(*d.event);
    }
}

void ClipPlayer::deliver(const ClipEvent& event)
{
    const SceneObject& object = gameObject();
    const bool received = std::any_of(object.components().begin(), object.components().end(), [&](const auto& c) {
        return !c->isDestroyed() && c->hasMethod(event.method);
    });
    if (!received) {
        // Each method name is warned about once per player, as a looping clip would otherwise
        // repeat the line on every pass.
        if (std::find(warnedMethods_.begin(), warnedMethods_.end(), event.method) == warnedMethods_.end()) {
            warnedMethods_.push_back(event.method);
            world().log().warning("clip event \"" + event.method + "\" on \"" + object.name() + "\" has no receiver");
        }
        return;
    }
    object.sendMessage(event.method, event.argument);
}

// --- pose ---

void ClipPlayer::applyPose()
{
    pose_.clear();
    forEachShown([&](const ClipState& s) {
        if (!(s.playing || s.justEnded) || s.clip->curves.empty()) {
            return;
        }
        const double length = s.clip->length;
        double t = s.time;
        // Only looping clips wrap. The remainder keeps its sign, so with length 1.0 a time of
        // -0.25 becomes 0.75. Other modes hold the first or last pose.
        if (s.clip->wrapMode == WrapMode::Loop && length > 0.0) {
            t = std::fmod(t, length);
            if (t < 0.0) {
                t += length;
            }
        } else {
            t = std::clamp(t, 0.0, std::max(0.0, length));
        }
        for (const auto& c : s.clip->curves) {
            const float v = c.curve.Evaluate(static_cast<float>(t));
            // Values are merged by property and path, so clips that drive the same target share
            // one entry.
            auto it = std::find_if(pose_.begin(), pose_.end(), [&](const PoseValue& p) {
                return p.property == c.property && *p.path == c.path;
            });
            if (it == pose_.end()) {
                pose_.push_back({&c.path, c.property});
                it = pose_.end() - 1;
            }
            it->weighted += s.weight * v;
            it->weight += s.weight;
            it->plain += v;
            it->count += 1;
        }
    });
    for (const auto& p : pose_) {
        Transform* t = p.path->empty() ? &transform() : transform().find(*p.path);
        // A path that leads to no transform is skipped, and the other values still apply.
        if (t == nullptr) {
            continue;
        }
        // Dividing by the total weight means weights need not add up to 1. Value 2 at weight 0.75
        // and value 6 at 0.25 give 3. When all weights are zero, as when sampling at the very
        // start of a fade, the plain mean avoids a division by zero.
        const float v = p.weight > 0.0f ? p.weighted / p.weight : p.plain / static_cast<float>(p.count);
        switch (p.property) {
        case ClipProperty::PositionX:
        case ClipProperty::PositionY:
        case ClipProperty::PositionZ: {
            // Each entry drives one axis, so the vector is read back first to keep the other two.
            Vector3 pos = t->localPosition();
            (p.property == ClipProperty::PositionX ? pos.x : p.property == ClipProperty::PositionY ? pos.y : pos.z) = v;
            t->setLocalPosition(pos);
            break;
        }
        case ClipProperty::EulerX:
        case ClipProperty::EulerY:
        case ClipProperty::EulerZ: {
            Vector3 e = t->localEulerAngles();
            (p.property == ClipProperty::EulerX ? e.x : p.property == ClipProperty::EulerY ? e.y : e.z) = v;
            t->setLocalEulerAngles(e);
            break;
        }
        case ClipProperty::ScaleX:
        case ClipProperty::ScaleY:
        case ClipProperty::ScaleZ: {
            Vector3 sc = t->localScale();
            (p.property == ClipProperty::ScaleX ? sc.x : p.property == ClipProperty::ScaleY ? sc.y : sc.z) = v;
            t->setLocalScale(sc);
            break;
        }
        }
    }
}

// --- helpers ---

ClipPlayer::ClipState* ClipPlayer::findState(std::string_view name)
{
    for (auto& s : states_) {
        if (s.name == name) {
            return &s;
        }
    }
    return nullptr;
}

const ClipPlayer::ClipState* ClipPlayer::findState(std::string_view name) const
{
    for (const auto& s : states_) {
        if (s.name == name) {
            return &s;
        }
    }
    return nullptr;
}

ClipPlayer::ClipState* ClipPlayer::stateForPlay(std::string_view name)
{
    if (ClipState* s = findState(name)) {
        return s;
    }
    if (addRuntimeClip(name)) {
        // Searched again because adding the clip may have moved the states.
        return findState(name);
    }
    if (world().system<ClipSystem>().firstReportOfMissingClip(name)) {
        world().log().warning("clip player on \"" + gameObject().name() + "\": no clip \"" + std::string(name) + "\"");
    }
    return nullptr;
}

// Makes `s` the only playing clip at full weight. If it is already playing and `fromStart` is
// false, its time and session stay, so its events neither repeat nor get cancelled.
void ClipPlayer::begin(ClipState& s, bool fromStart)
{
    for (auto& other : states_) {
        if (&other != &s) {
            stopState(other);
        }
    }
    if (fromStart || !s.playing) {
        if (fromStart) {
            s.time = 0.0;
        }
        s.fromInclusive = true;
        ++s.session;
    }
    s.playing = true;
    s.weight = 1.0f;
    s.targetWeight = 1.0f;
    s.fadeRate = 0.0f;
    current_ = s.name;
    noteShown(s);
}

void ClipPlayer::stopState(ClipState& s)
{
    // A Once clip that has reached its end is no longer playing but has a non-zero time; testing
    // the time lets a stop cancel its last events too.
    if (s.playing || s.time != 0.0) {
        ++s.session;
    }
    s.playing = false;
    s.time = 0.0;
    s.weight = 0.0f;
    s.targetWeight = 0.0f;
    s.fadeRate = 0.0f;
    s.fromInclusive = false;
    s.justEnded = false;
    noteShown(s);
}

void ClipPlayer::noteShown(const ClipState& s)
{
    // The index comes from the address, so `s` must be an element of `states_`, not a copy. States
    // beyond the mask need no bit, because the loops then visit the whole vector.
    const auto index = static_cast<std::size_t>(&s - states_.data());
    if (index >= kShownBits) {
        return;
    }
    const std::uint64_t bit = std::uint64_t{1} << index;
    shown_ = s.playing || s.justEnded ? (shown_ | bit) : (shown_ & ~bit);
}

void ClipPlayer::recountShown()
{
    shown_ = 0;
    for (const auto& s : states_) {
        noteShown(s);
    }
}

}  // namespace engine
