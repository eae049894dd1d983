#pragma once
// The game's collision layers: their names and the numbers chosen for them, in one place.

#include <string_view>

namespace engine {
class World;
}

/// Layer numbers and names of the game's colliders. The numbers are fixed here once; code that tests a
/// layer by number (hero bodies 13, monster bodies 10, the wall layer 9, the default layer 0, the hero
/// cards 5 and the draw previews 8) relies on them.
class GameLayers {
public:
    GameLayers() = delete;

    /// The engine's default layer.
    static constexpr int Default = 0;
    /// The hero models of the hero cards and the hero screen (tested by number; the engine names it "UI").
    static constexpr int HeroCard = 5;
    /// The hero models of the hero draw's preview (tested by number).
    static constexpr int DrawPreview = 8;
    /// Walls and obstacles that stop every walking body and every projectile. Only ever used by name, so
    /// it sits on a number nothing tests.
    static constexpr int Collider = 16;
    /// Obstacles that stop walking bodies and block sight; the wall layer most projectiles fly through.
    static constexpr int InCollider = 9;
    /// Monster bodies.
    static constexpr int MonsterCollider = 10;
    /// Damage volumes.
    static constexpr int DamageCollider = 11;
    /// Ground (the name is spelled as the game spells it).
    static constexpr int GoundCollider = 12;
    /// Hero bodies.
    static constexpr int PcCollider = 13;
    /// Push volumes.
    static constexpr int PushCollider = 14;
    /// Camera blockers.
    static constexpr int CameraCollider = 15;

    static constexpr std::string_view kCollider = "Collider";
    static constexpr std::string_view kInCollider = "InCollider";
    static constexpr std::string_view kMonsterCollider = "MonsterCollider";
    static constexpr std::string_view kDamageCollider = "DamageCollider";
    static constexpr std::string_view kGoundCollider = "GoundCollider";
    static constexpr std::string_view kPcCollider = "PcCollider";
    static constexpr std::string_view kPushCollider = "PushCollider";
    static constexpr std::string_view kCameraCollider = "CameraCollider";

    /// Names the game's layers in a world (idempotent). Run at start-up; the physics service also runs it
    /// when it is created.
    static void Register(engine::World& world);
};
