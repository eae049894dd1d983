/*
 * Simulates one emitter's particles on the CPU and reports their collisions to the components of
 * its own object. Each simulate() call ages particles, removes expired ones, moves the rest, emits
 * new ones, and only then reports contacts, because receivers run foreign code that may destroy
 * the system. Awake registers with FxSystem once, and OnEnable and OnDisable switch the simulation
 * on and off. Scratch lists are swapped out of members while in use and swapped back afterwards,
 * which keeps their storage between frames.
 */
#include "engine/fx/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/World.h"
#include "engine/fx/FxSystem.h"
#include "engine/fx/ParticleCollisionWorld.h"

namespace engine {

namespace {

// Contacts leave a particle this far out of the surface, so its next cast does not start inside it.
constexpr float SurfaceOffset = 1e-3f;

}  // namespace

// Settings and the random state are copied, so a copy draws the same random sequence from here on.
// Live particles, playback state and registration are not carried over.
ParticleSystem::ParticleSystem(const ParticleSystem& other)
    : Component(other), main_(other.main_), shape_(other.shape_), collision_(other.collision_), random_(other.random_)
{
}

std::unique_ptr<Component> ParticleSystem::cloneComponent() const
{
    auto copy = std::make_unique<ParticleSystem>(*this);
    copy->number_ = 0;  // a copy registers on its own when it wakes
    return copy;
}

void ParticleSystem::Awake()
{
    if (!registered_) {
        registered_ = true;
        world().system<FxSystem>().add(*this);
    }
}

void ParticleSystem::OnEnable()
{
    if (FxSystem* fx = world().findSystem<FxSystem>(); fx != nullptr) {
        fx->setOn(*this, true);
    }
    if (main_.playOnAwake) {
        clear();
        // play() restarts the cycle only from a stopped state, so the flag is dropped first.
        playing_ = false;
        play();
    }
}

void ParticleSystem::OnDisable()
{
    if (FxSystem* fx = world().findSystem<FxSystem>(); fx != nullptr) {
        fx->setOn(*this, false);
    }
    // A hidden effect (a pooled one going back) shows nothing of its last run when shown again.
    stop();
    clear();
}

void ParticleSystem::OnDestroy()
{
    if (FxSystem* fx = world().findSystem<FxSystem>(); fx != nullptr) {
        fx->setOn(*this, false);
    }
}

void ParticleSystem::play()
{
    // A call while already playing leaves the cycle time and the carried fraction of a particle
    // alone.
    if (!playing_) {
        cycleTime_ = 0.0;
        emitCarry_ = 0.0;
    }
    playing_ = true;
    emitting_ = true;
}

void ParticleSystem::stop()
{
    // Live particles stay: simulate() goes on ageing and moving them until they expire or clear()
    // is called.
    playing_ = false;
    emitting_ = false;
}

void ParticleSystem::clear()
{
    particles_.clear();
}

void ParticleSystem::emit(int count)
{
    // Works whether or not the system is playing. Particles over the maximum are dropped, not
    // emitted later.
    for (int i = 0; i < count && particleCount() < main_.maxParticles; ++i) {
        emitOne();
    }
}

void ParticleSystem::simulate(float deltaSeconds)
{
    if (deltaSeconds <= 0.0f) {
        return;
    }
    for (auto& p : particles_) {
        p.age += deltaSeconds;
    }
    // Expired particles go before the move, so they cause no contact in this step.
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });

    std::vector<ParticleCollisionEvent> contacts;
    contacts.swap(contactStorage_);  // empty, with the storage of the frames before
    if (!particles_.empty()) {
        moveParticles(deltaSeconds, contacts);
    }

    if (playing_ && emitting_) {
        // The floor keeps a zero duration from becoming the divisor of fmod below.
        const double duration = std::max(1e-4f, main_.duration);
        double emitSeconds = deltaSeconds;
        if (!main_.loop) {
            // A one-shot emits only for what is left of its duration: with duration 1 and cycle
            // time 0.75, a step of 0.5 emits for 0.25 seconds.
            emitSeconds = std::max(0.0, std::min(emitSeconds, duration - cycleTime_));
        }
        // Fractions carry over between frames. At rate 10 and steps of 0.25 s, the first step
        // reaches 2.5 and emits 2; the second reaches 3.0 and emits 3.
        emitCarry_ += std::max(0.0f, main_.emissionRate) * emitSeconds;
        const int due = static_cast<int>(std::floor(emitCarry_));
        emitCarry_ -= due;
        // Emission follows the move, so new particles first move in the next step.
        emit(due);
        cycleTime_ += deltaSeconds;
        if (main_.loop) {
            cycleTime_ = std::fmod(cycleTime_, duration);
        } else if (cycleTime_ >= duration) {
            emitting_ = false;
        }
    }
    // A one-shot counts as playing until its last particle is gone.
    if (playing_ && !emitting_ && particles_.empty()) {
        playing_ = false;
    }
    if (!contacts.empty()) {
        // Receivers may destroy this system, so no member is touched after the report until the
        // reference is checked.
        const Ref<ParticleSystem> self(this);
        report(contacts);
        if (!self) {
            return;  // destroyed by a receiver
        }
        contacts.clear();
    }
    contacts.swap(contactStorage_);
}

void ParticleSystem::emitOne()
{
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    // The tilt from the local z axis is drawn evenly between 0 and the cone angle, which makes
    // directions denser near the axis. Angle 0 gives exactly (0, 0, 1).
    const float theta = Mathf::Clamp(shape_.angle, 0.0f, 90.0f) * unit(random_) * Mathf::Deg2Rad;
    const float phi = 2.0f * Mathf::PI * unit(random_);
    const Vector3 local{std::sin(theta) * std::cos(phi), std::sin(theta) * std::sin(phi), std::cos(theta)};
    const Quaternion rotation = transform().rotation();
    Vector3 origin = transform().position();
    if (shape_.radius > 0.0f) {
        // The square root spreads origins evenly over the disc's area: a draw of 0.25 gives half
        // the radius, which encloses a quarter of the area.
        const float r = shape_.radius * std::sqrt(unit(random_));
        const float a = 2.0f * Mathf::PI * unit(random_);
        origin += rotation * Vector3{r * std::cos(a), r * std::sin(a), 0.0f};
    }
    Particle p;
    p.position = origin;
    p.velocity = rotation * local * main_.startSpeed;
    p.lifetime = std::max(1e-4f, main_.startLifetime);
    p.size = main_.startSize;
    p.color = main_.startColor;
    particles_.push_back(p);
}

void ParticleSystem::moveParticles(float dt, std::vector<ParticleCollisionEvent>& contacts)
{
    if (!collision_.enabled) {
        for (auto& p : particles_) {
            p.position = p.position + p.velocity * dt;
        }
        return;
    }
    // The moves are cast as one batch, so that the collision world can sort out at once those that meet nothing.
    moves_.clear();
    for (const auto& p : particles_) {
        moves_.push_back({p.position, p.position + p.velocity * dt});
    }
    // Hits are matched to particles by index, so particles_ must not change until the loop below
    // is done.
    world().system<FxSystem>().collisionWorld().castEach(moves_, collision_.radius, collision_.collidesWith, hits_);
    for (std::size_t i = 0; i < particles_.size(); ++i) {
        Particle& p = particles_[i];
        const Vector3 to = moves_[i].to;
        const std::optional<ParticleHit>& hit = hits_[i];
        if (!hit) {
            p.position = to;
            continue;
        }
        // Records the incoming velocity, so this must come before the reflection.
        contacts.push_back({hit->point, hit->normal, p.velocity, hit->object});
        p.position = hit->point + hit->normal * SurfaceOffset;
        // Bounce scales the whole reflected velocity, not just its normal part: (3, -4, 0) on a
        // floor with bounce 0.5 leaves at (1.5, 2, 0). The rest of this step's travel is dropped.
        p.velocity = Vector3::Reflect(p.velocity, hit->normal) * Mathf::Clamp01(collision_.bounce);
        // The loss is a share of the start lifetime, not of the time remaining: 0.25 of 4 seconds
        // takes 1 second per hit.
        p.lifetime -= Mathf::Clamp01(collision_.lifetimeLoss) * main_.startLifetime;
    }
    // Removes particles the loss has used up; their contacts are already copied and still get
    // reported.
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
}

void ParticleSystem::report(std::vector<ParticleCollisionEvent>& contacts)
{
    if (!collision_.sendCollisionMessages) {
        return;
    }
    // One report per object hit, in the order of first contact. Both lists are kept from report to
    // report, taken out while in use.
    std::vector<Ref<SceneObject>> hitObjects;
    hitObjects.swap(hitObjectStorage_);
    std::vector<Ref<Component>> receivers;
    receivers.swap(receiverStorage_);
    for (const auto& c : contacts) {
        if (c.object == nullptr) {
            continue;
        }
        const bool seen = std::any_of(hitObjects.begin(), hitObjects.end(),
                                      [&](const Ref<SceneObject>& r) { return r.is(c.object); });
        if (!seen) {
            hitObjects.emplace_back(c.object);
        }
    }
    const Ref<ParticleSystem> self(this);
    for (const auto& target : hitObjects) {
        if (!self || gameObject().isDestroyed()) {
            return;
        }
        // An earlier receiver may have destroyed this object.
        if (!target) {
            continue;
        }
        // Refilled for each object, so during a callback it holds only the contacts with that
        // object.
        reporting_.clear();
        for (const auto& c : contacts) {
            if (target.is(c.object)) {
                reporting_.push_back(c);
            }
        }
        receivers.clear();
        // Receivers are listed as references first, since a callback may add or remove components.
        for (const auto& c : gameObject().components()) {
            receivers.emplace_back(c.get());
        }
        for (const auto& r : receivers) {
            if (!self) {
                return;
            }
            Component* c = r.get();
            SceneObject* other = target.get();
            if (c != nullptr && other != nullptr) {
                c->OnParticleCollision(*other);
            }
        }
    }
    // If the system is gone, so are these members; the local lists then simply free their storage.
    if (self) {
        reporting_.clear();
        hitObjects.clear();
        hitObjects.swap(hitObjectStorage_);
        receivers.clear();
        receivers.swap(receiverStorage_);
    }
}

}  // namespace engine
