/*
 * Draws a beam as a two-point line and recomputes it each frame. Start collects the line and the
 * particle systems, OnEnable rewinds the swell, and StartRay then advances the time, sets the
 * width, casts the ray and places the far end. The texture scales in Length are written at the end
 * of one frame and applied at the start of the next. When the fade reaches zero the object
 * switches itself off, and the next showing begins again through OnEnable.
 */
#include "combat/monsters/EGA_Laser.h"

#include "engine/core/SceneBlock.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "framework/GameLayers.h"

namespace {

bool readLaser(engine::SceneObject& object, const engine::SceneBlockInput& input)
{
    EGA_Laser* laser = object.getComponent<EGA_Laser>();
    if (laser == nullptr) {
        laser = &object.addComponent<EGA_Laser>();
    }
    laser->MaxLength = input.number("MaxLength", laser->MaxLength);
    laser->HitOffset = input.number("HitOffset", laser->HitOffset);
    laser->bCollsion = input.flag("bCollsion", laser->bCollsion);
    laser->bInCollsion = input.flag("bInCollsion", laser->bInCollsion);
    laser->bHitEffect = input.flag("bHitEffect", laser->bHitEffect);
    laser->fStartSize = input.number("fStartSize", laser->fStartSize);
    laser->fEndSize = input.number("fEndSize", laser->fEndSize);
    laser->fMaxTIme = input.number("fMaxTIme", laser->fMaxTIme);
    if (engine::SceneObject* effect = input.object("HitEffect")) {
        laser->HitEffect = effect;
    }
    return true;
}

const engine::SceneBlockRegistration laserBlock("EGA_Laser", &readLaser);

/// Tags a beam passes through.
bool Passable(const std::string& tag)
{
    return tag == "ThrowObjectPass" || tag == "Open" || tag == "Close";
}

// Inactive children are included. A null object gives an empty list, so the loops over Hit need no
// check for an absent effect.
std::vector<engine::Ref<engine::ParticleSystem>> SystemsUnder(const engine::SceneObject* object)
{
    std::vector<engine::Ref<engine::ParticleSystem>> systems;
    if (object != nullptr) {
        for (engine::ParticleSystem* system : object->getComponentsInChildren<engine::ParticleSystem>(true)) {
            systems.emplace_back(system);
        }
    }
    return systems;
}

}  // namespace

void EGA_Laser::Start()
{
    fTime = 0.0f;
    hit = engine::PhysicsHit{};
    Laser = gameObject().getComponent<engine::LineRenderer>();
    Effects = SystemsUnder(&gameObject());
    Hit = SystemsUnder(HitEffect.get());
}

void EGA_Laser::OnEnable()
{
    fTime = 0.0f;
    // The previous showing ended while fading. Without this reset the first frame would count down
    // from 0 and switch the object off at once.
    bAdd = true;
}

void EGA_Laser::StartRay()
{
    engine::LineRenderer* line = Laser.get();
    // Without a line the clock does not advance either, so the object is not switched off from
    // here.
    if (line == nullptr) {
        return;
    }
    engine::Material& material = line->material();
    material.setTextureScale("_MainTex", engine::Vector2(Length.x, Length.y));
    material.setTextureScale("_Noise", engine::Vector2(Length.z, Length.w));

    const float dt = world().clock().deltaTime();
    // With fMaxTIme 0.2 the beam swells for 0.2 s and fades for another 0.2 s.
    fTime += bAdd ? dt : -dt;
    if (fTime >= fMaxTIme) {
        bAdd = false;
        fTime = fMaxTIme;
    } else if (fTime <= 0.0f) {
        fTime = 0.0f;
        // The rest of this frame still runs, with the width at fStartSize.
        gameObject().setActive(false);
    }
    // fEndSize is the amount added at the peak, not the final width: with 0.05, 0.4 and fMaxTIme
    // 0.2, the width is 0.25 at 0.1 s and 0.45 at the peak. fMaxTIme must be above 0 because it
    // divides here.
    const float width = fStartSize + fEndSize * fTime / fMaxTIme;
    line->setStartWidth(width);
    line->setEndWidth(width);
    // UpdateSaver freezes the end points and the impact effect, while the width and the fade carry
    // on.
    if (UpdateSaver) {
        return;
    }
    if (line->positionCount() < 2) {
        line->setPositionCount(2);
    }
    const engine::Vector3 from = transform().position();
    const engine::Vector3 forward = transform().forward();
    line->setPosition(0, from);

    engine::QueryFilter filter;
    filter.layerMask = 1 << GameLayers::Collider;
    if (bInCollsion) {
        filter.layerMask |= 1 << GameLayers::InCollider;
    }
    const engine::PhysicsHit* blocking = nullptr;
    const std::vector<engine::PhysicsHit> hits =
        MaxLength > 0.0f ? world().system<engine::PhysicsWorld>().raycastAll(from, forward, MaxLength, filter)
                         : std::vector<engine::PhysicsHit>{};
    // The service lists hits nearest first: the first one that is not passable is the nearest.
    for (const engine::PhysicsHit& each : hits) {
        if (!Passable(each.tag)) {
            blocking = &each;
            break;
        }
    }
    engine::SceneObject* effect = HitEffect.get();
    // With bCollsion off the ray's result is ignored and the beam runs its full MaxLength.
    if (bCollsion && blocking != nullptr) {
        hit = *blocking;
        line->setPosition(1, hit.point);
        if (effect != nullptr) {
            if (bHitEffect) {
                effect->transform().setPosition(hit.point + hit.normal * HitOffset);
                effect->transform().setRotation(engine::Quaternion::identity());
            } else {
                // The effect is moved far out of view instead of being switched off.
                effect->transform().setPosition(engine::Vector3(9999.0f, 9999.0f, 9999.0f));
            }
        }
        HitInfo = hit;
        for (const engine::Ref<engine::ParticleSystem>& system : Effects) {
            if (system && !system->isPlaying()) {
                system->play();
            }
        }
        const float length = engine::Vector3::Distance(from, hit.point);
        // The scale grows with the distance so that the pattern keeps its density: a 5 unit beam
        // with MainTextureLength 1 repeats it 5 times.
        Length.x = MainTextureLength * length;
        Length.z = NoiseTextureLength * length;
    } else {
        const engine::Vector3 end = from + forward * MaxLength;
        line->setPosition(1, end);
        if (effect != nullptr) {
            effect->transform().setPosition(end);
        }
        for (const engine::Ref<engine::ParticleSystem>& system : Hit) {
            if (system && system->isPlaying()) {
                system->stop();
            }
        }
        Length.x = MainTextureLength * MaxLength;
        Length.z = NoiseTextureLength * MaxLength;
    }
    // The line is enabled after both of its points are set. LaserSaver then keeps later frames
    // from enabling it again if it is switched off elsewhere.
    if (!line->enabled() && !LaserSaver) {
        LaserSaver = true;
        line->setEnabled(true);
    }
}
