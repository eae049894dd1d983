#pragma once
// Particle systems simulated as points: emission, motion, lifetime and world collision.

#include <cstdint>
#include <memory>
#include <random>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/fx/ParticleCollisionWorld.h"

namespace engine {

/// The main settings of a particle system. Changes apply to particles emitted afterwards.
struct ParticleMain {
    float duration = 5.0f;       ///< seconds of one emission cycle [> 0]
    bool loop = true;            ///< start a new cycle after each one; else emission ends after duration
    float startLifetime = 5.0f;  ///< seconds a particle lives [> 0]
    float startSpeed = 5.0f;     ///< world units per second along the emission direction
    float startSize = 1.0f;      ///< particle size in world units (for the renderer; particles collide as points)
    Color startColor;            ///< particle colour
    float emissionRate = 10.0f;  ///< particles per second of game time while emitting [>= 0]
    int maxParticles = 1000;     ///< live particles at most; emission waits while full [>= 0]
    bool playOnAwake = true;     ///< play (afresh) each time the system is enabled on an active object
};

/// Where particles start and which way they go: from the object's position (plus a random offset within
/// `radius`) along its forward axis, turned by a random angle of at most `angle` degrees.
struct ParticleShape {
    float angle = 0.0f;   ///< cone half-angle, degrees [0, 90]
    float radius = 0.0f;  ///< start offset radius, world units [>= 0]
};

/// World collision of the particles.
struct ParticleCollision {
    bool enabled = false;
    int collidesWith = -1;      ///< layer mask of the colliders particles meet [default: every layer]
    float radius = 0.0f;        ///< particle radius for the casts, world units (0: rays)
    float bounce = 0.0f;        ///< velocity kept after a contact, reflected on the surface [0, 1]
    float lifetimeLoss = 0.0f;  ///< part of the start lifetime a contact takes away (1 kills) [0, 1]
    bool sendCollisionMessages = true;  ///< report contacts to OnParticleCollision
};

/// One live particle (world space).
struct Particle {
    Vector3 position;
    Vector3 velocity;   ///< world units per second
    float age = 0.0f;   ///< seconds lived
    float lifetime = 0.0f;
    float size = 1.0f;
    Color color;
};

/// One contact of a particle with an object, as reported to OnParticleCollision.
struct ParticleCollisionEvent {
    Vector3 intersection;  ///< contact point, world units
    Vector3 normal;        ///< surface normal
    Vector3 velocity;      ///< particle velocity before the contact
    SceneObject* object = nullptr;
};

/// A particle system. It advances by the scaled frame time once per frame, before LateUpdate; particles
/// live in world space once emitted. With collision enabled each particle's move is cast against the
/// collision world (colliders on the layers of `collidesWith`); after the move, every component of the
/// system's object (disabled ones included: they test enabled() themselves) gets
/// OnParticleCollision(object hit) once per object hit in that frame, with the frame's contacts with that
/// object in collisionEvents() during the call.
class ParticleSystem : public Component {
public:
    ParticleSystem() = default;
    ParticleSystem(const ParticleSystem& other);
    std::unique_ptr<Component> cloneComponent() const override;

    ParticleMain& main() { return main_; }
    const ParticleMain& main() const { return main_; }
    ParticleShape& shape() { return shape_; }
    const ParticleShape& shape() const { return shape_; }
    ParticleCollision& collision() { return collision_; }
    const ParticleCollision& collision() const { return collision_; }

    /// Starts emitting (a finished or stopped system starts a new cycle; a playing one goes on).
    void play();
    /// Ends emission; live particles go on until their lifetime ends.
    void stop();
    /// Removes every live particle.
    void clear();
    /// Emits `count` particles now (also while stopped), limited by maxParticles.
    void emit(int count);
    /// True from play() until stop(), or until a non-looping system's cycle is over and its last particle died.
    bool isPlaying() const { return playing_; }
    /// True while new particles are emitted.
    bool isEmitting() const { return playing_ && emitting_; }
    /// Seconds into the current cycle.
    float time() const { return static_cast<float>(cycleTime_); }
    int particleCount() const { return static_cast<int>(particles_.size()); }
    const std::vector<Particle>& particles() const { return particles_; }
    /// The contacts being reported, valid during an OnParticleCollision call (empty otherwise).
    const std::vector<ParticleCollisionEvent>& collisionEvents() const { return reporting_; }
    /// Seeds the system's random numbers (directions and offsets).
    void setRandomSeed(std::uint32_t seed) { random_.seed(seed); }

    /// Advances by `deltaSeconds` (the effects system calls this once per frame).
    void simulate(float deltaSeconds);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class FxSystem;

    void emitOne();
    void moveParticles(float dt, std::vector<ParticleCollisionEvent>& contacts);
    void report(std::vector<ParticleCollisionEvent>& contacts);

    ParticleMain main_;
    ParticleShape shape_;
    ParticleCollision collision_;
    std::vector<Particle> particles_;
    std::vector<ParticleCollisionEvent> reporting_;
    // moveParticles' scratch.
    std::vector<ParticleCollisionWorld::Move> moves_;
    std::vector<std::optional<ParticleHit>> hits_;
    // Storage of simulate's and report's lists, empty between their runs.
    std::vector<ParticleCollisionEvent> contactStorage_;
    std::vector<Ref<SceneObject>> hitObjectStorage_;
    std::vector<Ref<Component>> receiverStorage_;
    std::mt19937 random_{0x5eed};
    double cycleTime_ = 0.0;
    double emitCarry_ = 0.0;
    bool playing_ = false;
    bool emitting_ = false;
    bool registered_ = false;
    std::uint64_t number_ = 0;  // the effects system's registration number; 0: not registered
};

}  // namespace engine
