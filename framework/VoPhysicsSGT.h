#pragma once
// The game's physics and steering service: sweeps and rays over the named collision layers, small
// geometric tests, angle measures, fixed-step integration, homing and a ballistic solver.
//
// Conventions: y is up and the ground plane is x-z; normalising a vector of length 0.00001 or less gives
// zero; Direction(from, to) = normalise(to - from). Angles are degrees unless a name says radians. Every
// integrating operation advances by one fixed physics step (the engine's fixedDeltaTime, 0.02 s).

#include <optional>
#include <utility>
#include <vector>

#include "engine/core/Math.h"
#include "engine/physics/PhysicsWorld.h"
#include "framework/MonoSingleton.h"

/// The physics service of a scene (reach it as Single::Physics()). Created on first use in each scene,
/// not kept across scene loads; stateless apart from Gravity. Main thread only.
class VoPhysicsSGT : public MonoSingleton<VoPhysicsSGT> {
public:
    /// Gravity of the ballistic self-check, units per second squared.
    engine::Vector3 Gravity{0.0f, -9.81f, 0.0f};

    /// Names the game's collision layers in this world.
    void OnInitialize() override;

    // ------------------------------------------------------------ sweeps (fill `pHitInfo` on a hit)

    /// Whether something blocks a body moving from `vPos0` to `vPos1`: a 0.1 sphere swept from 0.5 behind
    /// `vPos0` to `fOffset` / 2 past `vPos1` (0.1 higher; at least `fOffset` long) over "Collider", and
    /// "InCollider" unless `bPassInCollider`. A hit's point is moved out along its normal by `fOffset` + 0.00001.
    bool CheckPlayerCollision(engine::Vector3 vPos0, engine::Vector3 vPos1, float fOffset, engine::PhysicsHit& pHitInfo,
                              bool bPassInCollider = false) const;
    /// The body sweep over "MonsterCollider" alone, pushed on by only `fOffset` x 0.1.
    bool CheckMonsterCollision(engine::Vector3 vPos0, engine::Vector3 vPos1, float fOffset, engine::PhysicsHit& pHitInfo) const;
    /// The monster-body sweep with a 1.1 sphere over "DamageCollider".
    bool CheckDamageCollision(engine::Vector3 vPos0, engine::Vector3 vPos1, float fOffset, engine::PhysicsHit& pHitInfo) const;
    /// A sphere of radius `fOffset` between two heights (each end moved by `fOffset` / 2 away from the
    /// other) over "GoundCollider".
    bool CheckGroundCollision(engine::Vector3 vPos0, engine::Vector3 vPos1, float fOffset, engine::PhysicsHit& pHitInfo) const;
    /// The ground sweep over "CameraCollider".
    bool CameraCheckGroundCollision(engine::Vector3 vPos0, engine::Vector3 vPos1, float fOffset,
                                    engine::PhysicsHit& pHitInfo) const;

    // ------------------------------------------------------------ segment queries (every hit, nearest first)

    /// Every "InCollider" hit of the ray from `vPos0` to `vPos1`.
    std::vector<engine::PhysicsHit> CheckRayCollision(engine::Vector3 vPos0, engine::Vector3 vPos1) const;
    /// The same as CheckRayCollision.
    std::vector<engine::PhysicsHit> CheckRayAllInCollision(engine::Vector3 vPos0, engine::Vector3 vPos1) const;
    /// Every hit of the ray on the chosen layers: "Collider" and "InCollider" unless `bInColliderPass`;
    /// with it, "InCollider" alone when `bColliderPass`, else "Collider" alone.
    std::vector<engine::PhysicsHit> CheckRayAllCollision(engine::Vector3 vPos0, engine::Vector3 vPos1, bool bInColliderPass,
                                                         bool bColliderPass) const;
    /// Every "InCollider" hit of a 0.5 sphere whose centre moves from 0.5 behind `vPos0` to 0.5 short of `vPos1`.
    std::vector<engine::PhysicsHit> CheckSphereCastCollision(engine::Vector3 vPos0, engine::Vector3 vPos1) const;

    // ------------------------------------------------------------ geometric tests

    /// The point lies in the box, faces included.
    bool IsInBoundToPoint(const engine::Bounds& bounds, engine::Vector3 vPoint) const;
    /// `vPos` with x and y clamped into `vRect` = (min x, min y, max x, max y); z unchanged.
    engine::Vector3 IncludePointInRect(engine::Vector4 vRect, engine::Vector3 vPos) const;
    /// The segment's ends lie strictly on opposite sides of the plane (an end on it, or NaN, gives false).
    bool LineCrossPlane(engine::Vector3 vSLIne, engine::Vector3 vELIne, engine::Vector3 vNormal, engine::Vector3 vPoint) const;
    /// The ray meets the box with an absolute entry distance below `fDistance` (negative inside the box).
    bool CollisionToBox(const engine::Bounds& pAreaBound, engine::Vector3 vOrigin, engine::Vector3 vDirection,
                        float fDistance) const;
    /// The component of `vPos` along the direction of `vDirection` is at most `fRadius` (NaN gives false).
    bool RayCollisionToSphere(engine::Vector3 vPos, engine::Vector3 vDirection, float fRadius) const;

    // ------------------------------------------------------------ angles

    /// Signed angle from the first direction to the second, about up (+z to +x is +90); heights dropped
    /// with `bPlan`. A zero vector gives +90; a cosine pushed past +-1 by rounding gives 0.
    float GetAngleToPosition(engine::Vector3 vPosition1, engine::Vector3 vPosition2, bool bPlan) const;
    /// GetAngleToPosition(forward (0, 0, 1), vPosition, false).
    float GetAngleToPosition(engine::Vector3 vPosition) const;
    /// GetAngleToPosition(vPosition) in radians.
    float GetRadianToPositon(engine::Vector3 vPosition) const;
    /// GetAngleToPosition(vPosition1, vPosition2, false) in radians.
    float GetRadianToPositon(engine::Vector3 vPosition1, engine::Vector3 vPosition2) const;
    /// The angle between two vectors, 0..180 with `bFullAngle`, else signed by the z of their cross
    /// product. No guard: a zero vector gives NaN.
    float GetAngleVectorToVector(engine::Vector3 vPosition1, engine::Vector3 vPosition2, bool bFullAngle) const;
    /// The signed angle from `vMainDirection` to the direction from `vMainPos` to `vTargetPos`.
    float GetAxisAngle(engine::Vector3 vMainPos, engine::Vector3 vMainDirection, engine::Vector3 vTargetPos) const;

    // ------------------------------------------------------------ integration (one fixed step each)

    /// vSpeed += vForce x dt, then vPoint += vSpeed x dt; with `bRevision` and a non-zero `vTarget`, a
    /// step that reaches, passes or runs past the target at right angles ends exactly on it.
    void CalculationEuler(engine::Vector3 vForce, engine::Vector3& vPoint, engine::Vector3& vSpeed, engine::Vector3 vTarget,
                          bool bRevision) const;
    /// vSpeed += vForce x fMass x dt, then vPoint += vSpeed x dt (`bSimul` has no effect).
    void CalculationEuler(engine::Vector3 vForce, engine::Vector3& vPoint, engine::Vector3& vSpeed, float fMass,
                          bool bSimul) const;
    /// One step of a damped spring toward `vCenter`: returns the moved point; `vSpeed` keeps its new value.
    engine::Vector3 CalculationSpring(engine::Vector3 vCenter, engine::Vector3 vPoint, engine::Vector3& vSpeed,
                                      float fSpringPower, float fSpringDamping) const;
    /// One homing step: turns `vDirection` toward `vTarget` by at most `fHomingAngle` degrees (4 for 0),
    /// then moves `vPos` by vDirection x fSpeed x dt (ending on the target with `bRevision`). A target
    /// within 0.1 of the origin is taken with z = -0.1. A direction exactly away from the target turns
    /// about the up axis; a zero direction faces the target.
    void GuidedMissile(engine::Vector3& vPos, engine::Vector3& vDirection, engine::Vector3 vTarget, float fHomingAngle,
                       float fSpeed, engine::Vector3 vTargetDirection, bool bDirect, bool bRevision) const;
    /// The flat direction after one full turn of `fHomingAngle` degrees (4 for 0) toward the target.
    /// Exactly away from the target it turns about the up axis.
    engine::Vector3 AxisActorRotation(engine::Vector3 vPos, engine::Vector3 vDirection, engine::Vector3 vTarget,
                                      float fHomingAngle) const;

    // ------------------------------------------------------------ move estimates

    /// Physics steps to cover the ground distance at `fSpeed` times the flat length of `vDirection`
    /// (when that is not zero); truncated; 0 for no distance or no speed.
    int GetTicToMove(engine::Vector3 vPos, engine::Vector3 vDest, engine::Vector3 vDirection, float fSpeed) const;
    /// Physics steps to cover the ground distance at `fSpeed`; truncated; 0 for no distance or no speed.
    int GetTicToMove(engine::Vector3 vPos, engine::Vector3 vDest, float fSpeed) const;
    /// Seconds to cover the ground distance at `fSpeed` (no guard against 0).
    float GetTimeToMove(engine::Vector3 vPos, engine::Vector3 vDest, float fSpeed) const;
    /// The distance between two points, on the ground plane with `bYZero`.
    float GetLenVetor(engine::Vector3 vPos1, engine::Vector3 vPos2, bool bYZero) const;

    // ------------------------------------------------------------ ballistics (gravity as a positive magnitude)

    /// The launch velocity reaching `vTarget` at speed `fVelocity` under |y of vGravity x fMass|, and the
    /// flight time; none when no launch reaches it.
    std::optional<std::pair<engine::Vector3, float>> FindSpeed(engine::Vector3 vSource, engine::Vector3 vTarget,
                                                                float fVelocity, engine::Vector3 vGravity,
                                                                float fMass) const;
    /// The cosine of the flatter launch angle and the flight time; none without a solution.
    std::optional<std::pair<float, float>> FindAngle(engine::Vector3 source, engine::Vector3 target, float velocity,
                                                     float gravity) const;
    /// The cosine of the flatter launch angle to `target` = (ground distance, height) from height
    /// `source_y`; none for velocity <= 0 or an unreachable target; exactly 0 is returned as 1e-15.
    std::optional<float> FindAngle(float source_y, engine::Vector2 target, float velocity, float gravity) const;
    /// The launch velocity of speed `velocity` toward the target at the launch angle whose cosine is `cos`
    /// (never below the horizontal).
    engine::Vector3 FindSpeedWithAngle(engine::Vector3 source, engine::Vector3 target, float velocity, float cos) const;
    /// Where a point thrown from `vPos` at `vSpeed` comes down to height 0 under y of vGravity x fMass.
    engine::Vector3 GetPosToZeroHeight(engine::Vector3 vPos, engine::Vector3 vSpeed, engine::Vector3 vGravity,
                                       float fMass) const;
    /// Self-check: solves one shot and writes five information lines (speed, velocity, time, target1,
    /// target2), or the error line "invalid computation".
    void test_FindSpeed() const;

private:
    /// Length of one physics step, seconds.
    float dt() const;
    engine::PhysicsWorld& physics() const;
    bool sweep(engine::Vector3 a, engine::Vector3 b, float radius, float fOffset, int mask, engine::PhysicsHit& hit) const;
    bool groundSweep(engine::Vector3 vPos0, engine::Vector3 vPos1, float fOffset, int mask, engine::PhysicsHit& hit) const;
    std::vector<engine::PhysicsHit> rayAll(engine::Vector3 vPos0, engine::Vector3 vPos1, int mask) const;
};
