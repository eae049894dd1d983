#pragma once
// The clip player of a model: a set of clips by name, played, cross-faded and sampled.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/core/Component.h"

namespace engine {

/// Plays the clips of one object. Play advances by the scaled frame time once per frame, before
/// LateUpdate (ClipSystem), fires the clip events that play passed and applies the pose curves.
///
/// - A once clip stops at its end: from that frame on isPlaying(name) is false and its time holds at its
///   length (normalised time 1) until it is played again. A looping clip never stops by itself; its time
///   and normalised time keep growing.
/// - Clip events call the named method on every component of the object that registered it, once per
///   pass of their time, also when a frame jumps over them (several passes of a short looping clip in
///   one frame call it several times). An event exactly at the time a play starts from is called too.
/// - A name the player does not hold is looked up as the run-time clip "PC/Animation/" + name and added;
///   a name found nowhere plays nothing, changes nothing and is logged once per world.
/// - A disabled player (or one on an inactive object) keeps its clips' states but does not advance.
class ClipPlayer : public Component {
public:
    ClipPlayer();
    ClipPlayer(const ClipPlayer& other);
    std::unique_ptr<Component> cloneComponent() const override;

    // --- the clip set ---
    /// Adds a clip under its own name (replacing one of that name; the replaced clip stops).
    void addClip(std::shared_ptr<const AnimationClip> clip);
    /// Adds a clip under another name.
    void addClip(std::shared_ptr<const AnimationClip> clip, std::string name);
    /// Adds every clip of the model's clip file (assets/clips/<model>.json) and takes its default clip
    /// when none is set. Returns the number added, or -1 (logged) when the file is missing or malformed.
    int addModelClips(std::string_view model);
    /// Adds the run-time clip "PC/Animation/" + name under `name` when the player lacks it.
    /// True when the player holds a clip of that name afterwards.
    bool addRuntimeClip(std::string_view name);
    /// Removes a clip (stopping it).
    void removeClip(std::string_view name);
    bool hasClip(std::string_view name) const;
    /// The record of a held clip, or null.
    const AnimationClip* getClip(std::string_view name) const;
    int clipCount() const { return static_cast<int>(states_.size()); }
    /// The held clips' names in the order they were added.
    std::vector<std::string> clipNames() const;

    // --- default clip and switches ---
    /// The clip play() without a name plays ("" for none).
    const std::string& defaultClip() const { return defaultClip_; }
    void setDefaultClip(std::string name) { defaultClip_ = std::move(name); }
    /// Play the default clip from its start whenever the player is enabled on an active object. [Default: off]
    bool playAutomatically() const { return playAutomatically_; }
    void setPlayAutomatically(bool on) { playAutomatically_ = on; }

    // --- playing ---
    /// Plays the default clip from its start; false when there is none.
    bool play();
    /// Plays a clip from its start at full weight and stops every other clip. False for an unknown name.
    bool play(std::string_view name);
    /// Plays a clip from its current time (a time set by setTime, else its start when it is stopped or has
    /// ended) at full weight and stops every other clip. False for an unknown name.
    bool resume(std::string_view name);
    /// Fades a clip in over `fadeSeconds` of game time and every other playing clip out (they stop when
    /// their weight reaches 0). A clip that is not playing starts from its start; a playing one goes on
    /// from its time. `fadeSeconds` <= 0 switches at once. False for an unknown name.
    bool crossFade(std::string_view name, float fadeSeconds);
    /// Stops every clip (times back to 0).
    void stop();
    /// Stops one clip (its time back to 0).
    void stop(std::string_view name);
    /// True while any clip plays (also while one only fades out).
    bool isPlaying() const;
    /// True while the named clip plays.
    bool isPlaying(std::string_view name) const;
    /// The clip last played or cross-faded to, while it plays; "" otherwise.
    std::string currentClip() const;

    // --- per clip (an unknown name reads 0 / Once and ignores writes) ---
    /// Speed factor of a clip (1 = real speed, 0 holds the pose). Kept across plays.
    float speed(std::string_view name) const;
    void setSpeed(std::string_view name, float speed);
    /// Seconds played since the clip's start; keeps growing for a looping clip.
    float time(std::string_view name) const;
    /// Moves a clip's time (playing or not); events at the new time fire on the next advance.
    void setTime(std::string_view name, float seconds);
    /// time / length: 0 at the start, 1 at the end of one play, beyond 1 for a looping clip.
    float normalizedTime(std::string_view name) const;
    void setNormalizedTime(std::string_view name, float normalizedTime);
    /// Length of one play in seconds.
    float length(std::string_view name) const;
    WrapMode wrapMode(std::string_view name) const;
    /// Blend weight 0..1 (1 for a clip played without a fade).
    float weight(std::string_view name) const;

    /// Applies the pose of the playing clips at their current times now (no events, no time passes).
    void sample();

    /// Advances play by `deltaSeconds` (the clip system calls this once per frame with the scaled frame time).
    void advance(float deltaSeconds);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class ClipSystem;

    struct ClipState {
        std::string name;
        std::shared_ptr<const AnimationClip> clip;
        double time = 0.0;
        float speed = 1.0f;
        float weight = 0.0f;
        float targetWeight = 0.0f;
        float fadeRate = 0.0f;  // weight per second toward targetWeight
        bool playing = false;
        bool fromInclusive = false;  // events at exactly `time` are due on the next advance
        bool justEnded = false;      // reached its end in this advance: its last pose is still applied
        std::uint32_t session = 0;   // changes whenever play restarts or jumps
    };
    struct PoseValue {
        const std::string* path = nullptr;
        ClipProperty property = ClipProperty::PositionX;
        float weighted = 0.0f;  // sum of weight x value
        float weight = 0.0f;    // sum of weights
        float plain = 0.0f;     // sum of values (used when every weight is 0)
        int count = 0;
    };
    struct DueEvent {
        std::string clip;
        std::uint32_t session = 0;
        const ClipEvent* event = nullptr;
        std::shared_ptr<const AnimationClip> keep;  // keeps `event` alive while calls run
    };

    ClipState* findState(std::string_view name);
    const ClipState* findState(std::string_view name) const;
    /// The state of `name`, adding the run-time clip when missing; null (logged once) when found nowhere.
    ClipState* stateForPlay(std::string_view name);
    /// Makes `s` the only clip at full weight; from its start when `fromStart` or when it is not playing.
    void begin(ClipState& s, bool fromStart);
    void stopState(ClipState& s);
    void collectEvents(const ClipState& s, double from, double to, bool inclusive, std::vector<DueEvent>& out) const;
    void fireEvents(std::vector<DueEvent>& due);
    void deliver(const ClipEvent& event);
    void applyPose();
    /// Keeps the bit of `s` in shown_ up to date after its playing or justEnded flag changed.
    void noteShown(const ClipState& s);
    /// Works out shown_ again from every state (after states were removed).
    void recountShown();
    /// Calls f on each state that is playing or just ended, in their order (all states when they are many).
    template <class F>
    void forEachShown(F&& f);

    std::vector<ClipState> states_;
    // Bit i: states_[i] is playing or just ended. A player holds many clips and plays one or two: the frame's
    // passes visit those alone. Read only while there are at most kShownBits states.
    static constexpr std::size_t kShownBits = 64;
    std::uint64_t shown_ = 0;
    std::string defaultClip_;
    std::string current_;
    bool playAutomatically_ = false;
    bool registered_ = false;
    std::uint64_t number_ = 0;  // the clip system's registration number; 0: not registered
    std::vector<std::string> warnedMethods_;
    std::vector<PoseValue> pose_;  // scratch of applyPose
};

}  // namespace engine
