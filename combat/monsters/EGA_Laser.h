#pragma once
// A beam drawn from its object along the forward axis to the first wall, swelling and fading once
// each time it is shown. Its last wall hit anchors the guided wall rebound of monster shots.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/fx/LineRenderer.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/physics/PhysicsWorld.h"

/// Scene block "EGA_Laser": { "MaxLength": 20, "HitOffset": 0, "HitEffect": path, "bCollsion": true,
/// "bInCollsion": false, "bHitEffect": true, "fStartSize": 0.05, "fEndSize": 0.4, "fMaxTIme": 0.2 }.
class EGA_Laser : public engine::Component {
public:
    /// The impact effect at the beam's end (may be absent).
    engine::Ref<engine::SceneObject> HitEffect;
    /// Distance of the impact effect from the wall along its normal.
    float HitOffset = 0.0f;
    float MaxLength = 0.0f;
    engine::Ref<engine::LineRenderer> Laser;
    /// The beam stops at walls.
    bool bCollsion = true;
    /// "InCollider" walls stop it too.
    bool bInCollsion = false;
    bool bHitEffect = true;
    float fStartSize = 0.05f;
    float fEndSize = 0.4f;
    float fTime = 0.0f;
    float fMaxTIme = 0.2f;
    float MainTextureLength = 1.0f;
    float NoiseTextureLength = 1.0f;
    /// Texture scales: x, y of "_MainTex", z, w of "_Noise".
    engine::Vector4 Length{1.0f, 1.0f, 1.0f, 1.0f};
    bool LaserSaver = false;
    bool UpdateSaver = false;
    bool bAdd = true;
    std::vector<engine::Ref<engine::ParticleSystem>> Effects;
    std::vector<engine::Ref<engine::ParticleSystem>> Hit;
    /// The last wall hit (kept while the beam runs free).
    engine::PhysicsHit HitInfo;
    /// The wall hit of the current ray.
    engine::PhysicsHit hit;

    void Start() override;
    /// Each showing restarts the swell.
    void OnEnable() override;
    void Update() override { StartRay(); }
    /// One frame of the beam: texture scales, swell or fade (off at 0), width, ray and end point.
    void StartRay();
    std::unique_ptr<engine::Component> cloneComponent() const override { return std::make_unique<EGA_Laser>(*this); }
};
