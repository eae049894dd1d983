#!/usr/bin/env python3
"""Writes the game's content files: the map scenes (assets/scenes/), the models of heroes, monsters and map
scenery (assets/models/) and their clips (assets/clips/). The committed files are this script's output; edit
the numbers here and run it again:

    python3 scripts/content/gen_content.py

It reads the design tables (assets/tables/, written by scripts/tables/gen_tables.py) for the hero models, the
monster rows and their summons. Output is deterministic: the same script and tables give the same bytes.
"""

import json
import pathlib
import random

ROOT = pathlib.Path(__file__).resolve().parents[2]
ASSETS = ROOT / "assets"
TABLES = ASSETS / "tables"

# ---------------------------------------------------------------------------------------------- layout
# Chapter maps: a square arena around the origin (the bosses with fixed world coordinates fly and strike
# there) and a walled road running east from it; the fifteen stages lie along the road, except the stages
# whose boss needs the arena, which start in it.
ARENA_X = (-32.0, 32.0)
ARENA_Z = (-56.0, 82.0)
ROAD_Z = 6.0                 # the road runs between z = -6 and 6
STAGE_SPACING = 28.0         # road length of one stage
FIRST_STAGE_X = 46.0         # start point of the first road stage
ROAD_END_X = FIRST_STAGE_X + 15 * STAGE_SPACING
WALL_HEIGHT = 3.0
WALL_THICKNESS = 1.0
WAVE_AHEAD = (7.0, 13.0, 19.0)   # distance of wave groups 1-3 ahead of their stage's start point
MONSTER_SPREAD = 3.0         # monsters of a group stand this far apart across the road
MONSTERS_PER_WAVE = (3, 4, 2)    # normal monsters of waves 1, 2 and 3 (wave 3 adds the stage's boss)
PAD_SIZE = 8.0               # ground pad under a fixed start position that no other ground holds
SIDE_MAP_SIZE = 80.0         # the side modes' maps are squares around their start position
NAV = {"groundLayers": ["GoundCollider"], "obstacleLayers": ["Collider", "InCollider"], "cellSize": 0.5,
       "cellHeight": 0.1, "agentRadius": 0.3, "agentHeight": 1.5, "agentMaxClimb": 0.4, "agentMaxSlope": 45}

# Fixed start positions of the in-game driver (by chapter map) and of the time attack (by its row's map).
START_POSITION = {1: (-39.94, 0.39, -4.74), 2: (2.7, 4.8, 0.1), 3: (62.87, 13.99, -9.15), 4: (0.82, 0, -11.82),
                  5: (82.34, 2.29, -30.41)}
TIME_ATTACK_POSITION = {1: (-15.11, 0.39, 3), 2: (245.83, -0.11, 65.49), 3: (242.26, 13.99, -11.43),
                        4: (63.84, 0, 45.82), 5: (13.46, 0.36, 32.56), 6: (-0.65, 0, -10.76)}
GOLD_ATTACK_POSITION = (33.25, 0.1, 9.66)
PVP_POSITIONS = ((-8.0, 0.0, 0.0), (8.0, 0.0, 0.0))

# Where a boss with fixed world coordinates fights: its stage's start point and its wave's centre.
ARENA_STAGES = {"OwlBoss": ((0, 0, -12), (0, 0, 0)), "BoneDragonBoss": ((0, 0, -12), (0, 0, 4)),
                "Chapter3DragonBoss2": ((0, 0, -12), (0, 0, 2)), "IronGolemBoss": ((0, 0, 50), (0.5, 0, 68))}

# The boss of each stage's boss wave (wave 3), by map and stage, after the HUD's boss-name grid.
BOSS_GRID = {
    1: ["Slime", "Rat", "Rat", "Goblin1", "Rabit", "Slime", "Goblin_Bow", "Goblin1", "OwlBoss", "Goblin_Bow",
        "Rat", "Owl", "Goblin_Axe", "Slime", "Goblin_Axe"],
    2: ["Lizard", "CobraBoss", "Spider_Boss", "Flower", "Druid", "Lizard", "Scorpion", "Flower", "DemonHunter",
        "ElfRanger", "Spider_Boss", "MummyArcher", "Scorpion", "CobraBoss", "Lion"],
    3: ["Chapter3SkeletonBoss", "Beetle_Elite", "MummyBig1", "Chapter3SpiderBoss", "MummyBig2", "Mimic",
        "Beetle_Boss", "Chapter3ZombieKingBoss", "Chapter3SkeletonMageBoss", "Chapter3SiegeBoss",
        "Chapter3ZombieMurdereBoss", "Chapter3SkeletonMageBookBoss", "Chapter3SkeletonKingBoss",
        "Chapter3DragonBoss", "Chapter3DragonBoss2"],
    4: ["Skeleton_Boss", "ZombieMurderer", "SkeletonProArcherBoss", "BossSkeletonWarrior", "ZombieFattyBoss",
        "SkeletonGruntBoss", "SkeletonProArcherBoss", "ZombieMurdererBoss", "ZombieKing", "BossSkeletonMage",
        "SkeletonMageBookBoss", "ZombieMurderer2", "BoneDragonBoss", "SkeletonSwordsManBoss", "CoffinBoss"],
    5: ["WraithSpearman", "ElfRanger", "Cobra2", "Druid", "SwordmanBoss6", "Deer", "WinterFlower", "TreeBoss",
        "WraithMageRedBoss", "Knight", "CobraBoss", "Deer", "WinterFlower", "TreeBoss", "IronGolemBoss"],
}
# Kinds that never stand in a wave as ordinary monsters (traps, boxes, the bone dragon boss's children).
NOT_IN_WAVES = {"Box", "Spider_Shot", "BoneDragon"}
BONE_DRAGON_CHILDREN = 3
TELEPORT_MARKERS = ((-10, 0, 0), (10, 0, 0), (0, 0, 10), (0, 0, -10))  # around the mage-book boss's wave

# ---------------------------------------------------------------------------------------------- models
# Resource paths under "Monster/" that name a kind other than "<Name>/<Name>" (summons and summon lists).
NAMED_MONSTER_PATHS = {
    "Skeleton/Skeleton": "Skeleton", "SkeletonWarrior/SkeletonWarrior": "SkeletonWarrior",
    "SkeletonArcher/SkeletonArcher": "SkeletonArcher", "SkeletonMage/SkeletonMage": "SkeletonMage",
    "Zombie_commoner/Zombie_commoner": "ZombieCommoner", "Zombie_fatty/zombie_fatty": "ZombieFatty",
    "Zombie_fatty/zombie_fatty_Disgorge": "ZombieFattyDisgorge", "Zombie_fatty/zombie_fatty_jump": "ZombieFattyJump",
    "Zombie_snapper/zombie_snapper": "ZombieSnapper", "Zombie_snapper/zombie_snapper_division": "ZombieSnapperDivision",
    "OneEyedBat/OneEyedBat2": "OneEyedBat", "SkeletonMageBook/skeleton_mage_book": "SkeletonMageBook",
    "SkeletonMageBook/skeleton_mage_book_fire": "SkeletonMageBookFireBall",
    "SkeletonGrunt/skeleton_grunt": "SkeletonGrunt", "SkeletonGrunt/skeleton_grunt2": "SkeletonGrunt2",
    "SkeletonGrunt/skeleton_grunt3": "SkeletonGrunt3", "FootMan/FootmanHP": "FootMan",
    "Healer/Mage_Healer": "Mage_Healer", "HoresMan/Horseman_Lit": "HoresMan",
    "skeleton_swordsman/skeleton_swordsJumpman": "SkeletonSwordsJumpMan",
    "SkeletonProArcher/skeleton_archer": "SkeletonProArcher", "Stone/Stone": "Stone",
    "Spider_Summon/Spider_Summon": "Spider_Summon",
}
# The two alternate forms and the hero each is a form of (its stats, record and main flag).
ALTERNATE_HEROES = {"AngelKnight_Black": 24, "Ekard_Evolution": 13}
HERO_BODY = {"radius": 0.4, "height": 1.8}
MONSTER_BODY = {False: {"radius": 0.5, "height": 1.6}, True: {"radius": 1.5, "height": 3.0}}  # by boss row
LEAP_CURVE = [[0, 0, 4, 4], [0.5, 1, 0, 0], [1, 0, -4, -4]]  # height over normalised leap time
# A gold or volt pickup's pop-out arc: height share over normalised pop-out time (times its drop height).
PICKUP_CURVE = [[0, 0, 3, 3], [0.4, 1, 0, 0], [1, 0, -2.5, -2.5]]
PICKUP_SIZE = 0.3
# Projectile templates "Weapon/<kind>", one per kind of framework/eWeapon.h. An arc kind's height is its base
# height + its height scale x this profile over the normalised flight time; the profile ends below 0, so
# a lobbed shot comes down to the heroes' height before its flight time runs out and lands.
WEAPON_ARC_CURVE = [[0, 0, 4, 4], [0.5, 1, 0, 0], [1, -0.6, -5, -5]]
WEAPON_ARC_KINDS = {"ParabolaNukeBlueOBJ", "ParabolaLaserBlueOBJ", "ParabolaGrenadeBlueOBJ", "ParabolaGrenadeRedOBJ",
                    "PoisonBall01", "WinterPoisonBall01"}
# The element children of the elemental kinds (a hit reports which are shown). Each firing hides the fire and
# ice children; the poison child keeps its state, so it is shown from the start.
WEAPON_ELEMENTS = {
    "m_goFire": ("Fire", "Effect_Burning", False,
                 {"FlamethrowerPointyRed", "FireNovaRed", "FireBall", "FireBallBoss", "FlamethrowerPointyRed2",
                  "FireCircle", "FireDragon", "FireTornado"}),
    "m_goIce": ("Ice", "Effect_SlowField", False, {"IceMissileOBJ", "IceTornado", "IceAttackSkill", "IceAwl"}),
    "m_goPoison": ("Poison", "Effect_Poisoned", True, {"Poison", "PoisonBall01", "Poison2", "WinterPoisonBall01"}),
}
WEAPON_ELEMENT_SCALE = 0.008  # world units per UI unit of an element sprite (a 64-unit sprite is 0.5 wide)
# Every projectile's sound child: restarted at each firing, it plays its clip when shown and every 2 s after.
WEAPON_SOUND_CLIP = "Sound/Effect/LanceShot"
# Kinds that hit where they stand or sweep in place instead of flying: they leave no trail.
WEAPON_STILL_KINDS = {"FlamethrowerPointyRed", "Laserbeam4", "FlamethrowerPointyRed2", "FireNovaRed", "IceAttackSkill",
                      "AirAttack", "AirAttack2", "IceAwl", "FireCircle", "ScytheOfDeath", "PushAttack", "ContinuitySword",
                      "RotatingSheath", "FireDragon", "WaterDragon", "GolemAttack", "Spike2", "ULTSword", "GroundHit"}
WEAPON_TRAIL = {"time": 0.25, "minVertexDistance": 0.1, "startWidth": 0.2, "endWidth": 0}
# HP-bar anchors by kind value (local x, y), as the monster runtime places its bar.
HP_ANCHOR = {}
for kinds, xy in [((0, 11, 34, 53), (0, 4)), ((1, 66), (0, 2.75)), ((2,), (-0.1, 2.5)), ((3,), (-0.05, 2.5)),
                  ((4,), (0, 5.5)), ((6, 7, 9, 12, 18, 25, 26, 27, 31, 32, 52, 54, 72, 73, 97), (0, 2.5)),
                  ((8, 35, 36, 51), (0, 2.25)), ((13,), (0, 6)), ((14, 15, 16, 19), (0, 5)), ((22, 23), (-0.05, 2)),
                  ((24, 50, 56, 57, 58, 59, 68, 75, 88, 110, 111, 115, 116, 126, 127, 128), (0, 2)), ((28,), (0, 1.85)),
                  ((60,), (0, 1.2)), ((62, 64, 65), (0, 3.5)), ((70,), (0, 7)), ((96,), (0, 1.5)),
                  ((98, 100, 101, 102, 103, 104, 105, 118, 119, 120), (0, 1.9)),
                  ((99, 106, 108, 112, 113, 114, 117), (0, 120)), ((109,), (0, 1))]:
    for k in kinds:
        HP_ANCHOR[k] = xy

# ---------------------------------------------------------------------------------------------- clips
# The clips the monster kinds play: (length in seconds, wrap mode). Every monster model holds them all.
LOOP, ONCE = "Loop", "Once"
MONSTER_CLIPS = {
    "Idle": (1.5, LOOP), "Idle01": (1.5, LOOP), "Idle02": (1.5, LOOP), "Run": (0.8, LOOP), "Walk": (1.2, LOOP),
    "Fly": (1.0, LOOP), "Fly Forward": (1.0, LOOP), "Fly Glide": (1.0, LOOP), "Fly Backward": (1.0, LOOP),
    "AttackLoop": (1.4, LOOP), "SpinLoop": (1.0, LOOP), "Sleep": (2.0, LOOP),
    "Attack": (1.2, ONCE), "Attack01": (1.2, ONCE), "Attack02": (1.2, ONCE), "Attack03": (1.2, ONCE),
    "Attack1": (1.2, ONCE), "Attack2": (1.2, ONCE), "Attack3": (1.2, ONCE), "Attack4": (1.2, ONCE),
    "Attack5": (1.2, ONCE), "Attack6": (1.5, ONCE), "AttackStart": (0.6, ONCE), "AttackEnd": (0.6, ONCE),
    "AttackNotEvent": (1.2, ONCE), "Attack_NoEvent": (1.2, ONCE), "AttackRun": (1.0, ONCE),
    "Basic Attack": (1.2, ONCE), "BowAttack": (1.2, ONCE), "Claw Attack": (1.2, ONCE), "Flame Attack": (2.0, ONCE),
    "Fly Attack": (1.2, ONCE), "MeleeAttack": (1.2, ONCE), "JumpAttack2": (1.5, ONCE), "ShieldBash": (1.0, ONCE),
    "SpinAttack": (1.5, ONCE), "SpinStart": (0.6, ONCE), "SpinEnd": (0.6, ONCE), "Skill01": (1.5, ONCE),
    "Skill02": (1.5, ONCE), "SpellCast": (1.5, ONCE), "Summon": (1.4, ONCE), "Roar": (1.5, ONCE),
    "Scream": (1.5, ONCE), "Victory": (1.5, ONCE), "Jump": (1.2, ONCE), "Land": (0.6, ONCE), "Take Off": (0.8, ONCE),
    "Spawn": (1.0, ONCE), "Spawn1": (1.0, ONCE), "Spawn2": (1.0, ONCE), "Open": (0.8, ONCE), "Close": (0.8, ONCE),
    "Collapse": (1.0, ONCE), "Reassemble": (1.2, ONCE), "Damage": (0.5, ONCE), "Get Hit": (0.5, ONCE),
    "Got Hit 2": (0.5, ONCE), "Die": (1.5, ONCE), "Death": (1.5, ONCE),
}
# Hit windows (normalised clip time) of the monster attack clips: the clip switches its weapon's hit volume
# on and off there. The widest window any kind gives a clip is kept, so every kind's window lies inside.
MONSTER_HIT_WINDOWS = {"Attack": (0.2, 0.83), "Attack01": (0.3, 0.6), "Attack02": (0.3, 0.6), "Attack1": (0.3, 0.6),
                       "Attack2": (0.3, 0.6), "Attack3": (0.3, 0.6), "MeleeAttack": (0.3, 0.6),
                       "Basic Attack": (0.3, 0.6), "Claw Attack": (0.3, 0.6), "ShieldBash": (0.3, 0.6)}
# Hero clips (added to a hero on demand from "PC/Animation/"): per weapon clip prefix the battle idle, run
# and the two attacks, with the hit windows of the hero's swing states; then the shared hit and death clips
# and the skill clips.
HERO_PREFIXES = ["Bow", "LSword", "Priest"]
HERO_ATTACK_WINDOWS = {"_Attack": (0.46, 0.8), "_Attack2": (0.36, 0.63)}
HERO_CLIPS = {"_BattleIdle": (1.5, LOOP), "_Run": (0.7, LOOP), "_Attack": (1.0, ONCE), "_Attack2": (1.0, ONCE)}
HERO_SHARED_CLIPS = {"Die": (1.5, ONCE), "Hit1": (0.4, ONCE), "Hit2": (0.4, ONCE), "Hit3": (0.4, ONCE)}
# Skill clips: (clip, lock or shot step in physics steps, clip speed); a clip is long enough for its step.
SKILL_CLIPS = [("LSword_F_Debuff_01", 45, 1), ("Priest_F_Buff_01", 45, 1), ("Priest_F_Skill_01", 47, 1),
               ("DipShot", 53, 1), ("FlyingSword", 61, 1.7), ("LSword_F_Skill_01", 53, 1), ("Dagger_Buff", 45, 1),
               ("Rienna_Skill_01", 30, 1), ("LSword_F_Debuff_01", 30, 1.5), ("Scythe_M_Skill04", 100, 1),
               ("Zamiel_Skill_04", 59, 1), ("Zamiel_Skill_02", 70, 1), ("Lance_M_DeBuff", 48, 1),
               ("Stark_Skill_01", 50, 1), ("Priest_F_DeBuff_01", 40, 1), ("Mira_Skill_01", 90, 1),
               ("Sword_U_Skill_01", 52, 1), ("GNoll_Skill_01", 46, 1), ("Ekard_Skill_01", 68, 1.5),
               ("Anselmo_Skill_01", 119, 1), ("Siena_Skill_01", 64, 1), ("Gun_Skill02", 49, 1),
               ("Juliet_Skill_01", 107, 1), ("LSword_Skill", 44, 1), ("Sword_F_Skill_01", 95, 1),
               ("Philipe_Skill_01", 126, 1), ("Gaysha_Skill_01", 109, 1), ("Hero_Skill03", 26, 1)]
# The skill effects by resource name under "Effect/": True for the rains that deal damage by particle contact.
SKILL_EFFECTS = {"MagicAuraYellow": False, "SwordWave": False, "PhoneixSword": False, "DaggerRain": True,
                 "Skill 2": True, "SwordRain": True}
# Effects the combat code asks for by path without looking first (hit sparks and splats from the pool, the
# boss stage's pillars, the monsters' target rings and slam dust, the flyer's laser warning, the soul burst
# impact): plain templates (no meshes ship yet), so that each request finds one. The effects the code looks
# up first stay optional.
PLAIN_EFFECTS = ["Hit1", "GreenBloodSplatDirectional", "MagicPillarBlastBlue", "CartoonyBodySlam",
                 "CartoonyBodySlamDragon", "FireBallTargetRing3", "FireBallTargetBossRing", "EffectLaserbeam",
                 "SoulExplosionPurple"]
# The chapter-3 mage's slowing field ("Effect/SlowOBJ"): a trigger box at the heroes' feet, on the default
# layer (no sweep looks there), whose component halves the moves of the heroes in it and ends it after 9 s;
# its mark is the world sprite "Effect_SlowField" (200 units) at SLOW_FIELD_MARK_SCALE world units a unit.
SLOW_FIELD_SIZE = (3.0, 1.6, 3.0)
SLOW_FIELD_MARK_SCALE = 0.012
# Effects the code looks up first and skips when missing: a world sprite each (resource name under "Effect/":
# sprite, world units per UI unit). The code places them and sets how long they last.
SPRITE_EFFECTS = {"Heal": ("Effect_Heal", 0.008), "HealOnce": ("Effect_Heal", 0.008),
                  "DustDirtyPoof": ("Effect_Dust", 0.008), "SummomEffect": ("Effect_Summon", 0.012),
                  "TorchRed_Mob": ("Effect_Burning", 0.008), "Poison_Mob": ("Effect_Poisoned", 0.008),
                  "Discovery": ("Effect_Discovery", 0.008)}
PHYSICS_STEP = 0.02
SEED = 25


# ---------------------------------------------------------------------------------------------- helpers
def num(x):
    x = round(float(x), 3)
    return int(x) if x == int(x) else x


def vec(v):
    return [num(c) for c in v]


def write(relative, data):
    path = ASSETS / relative
    path.parent.mkdir(parents=True, exist_ok=True)
    # One object per line below the top keeps diffs readable and error lines meaningful.
    text = json.dumps(data, ensure_ascii=False, indent=1, separators=(",", ": "))
    path.write_text(text + "\n", encoding="utf-8")


def table(name):
    data = json.loads((TABLES / f"{name}.json").read_text(encoding="utf-8"))
    return next(v for k, v in data.items() if k.startswith("table_"))


def box(name, center, size, layer):
    return {"name": name, "layer": layer, "position": vec(center), "components": {"BoxCollider": {"size": vec(size)}}}


def ground(name, x0, x1, z0, z1, top=0.0):
    return box(name, ((x0 + x1) / 2, top - 0.5, (z0 + z1) / 2), (x1 - x0, 1.0, z1 - z0), "GoundCollider")


def wall(name, x0, x1, z0, z1, base=0.0):
    return box(name, ((x0 + x1) / 2, base + WALL_HEIGHT / 2, (z0 + z1) / 2), (x1 - x0, WALL_HEIGHT, z1 - z0),
               "Collider")


def walls_around(prefix, x0, x1, z0, z1, base=0.0, gap_east=None):
    t = WALL_THICKNESS
    parts = [wall(prefix + "_West", x0 - t, x0, z0 - t, z1 + t, base),
             wall(prefix + "_North", x0, x1, z1, z1 + t, base),
             wall(prefix + "_South", x0, x1, z0 - t, z0, base)]
    if gap_east is None:
        parts.append(wall(prefix + "_East", x1, x1 + t, z0 - t, z1 + t, base))
    else:
        parts.append(wall(prefix + "_EastNorth", x1, x1 + t, gap_east[1], z1 + t, base))
        parts.append(wall(prefix + "_EastSouth", x1, x1 + t, z0 - t, gap_east[0], base))
    return parts


def on_ground(point, grounds):
    x, y, z = point
    return any(g[0] <= x <= g[1] and g[2] <= z <= g[3] and abs(g[4] - y) < 0.5 for g in grounds)


# ---------------------------------------------------------------------------------------------- monsters
def monster_paths(rows):
    """Every monster resource path (below "Monster/") with the kind it makes, in path order."""
    kinds = {r["Name"]: r for r in rows}
    paths = {f"{name}/{name}": name for name in kinds}
    for path, kind in NAMED_MONSTER_PATHS.items():
        assert kind in kinds, kind
        paths[path] = kind
    for r in rows:
        if r["Summons"] != "None":
            assert r["Summons"] in paths, r["Summons"]
    return dict(sorted(paths.items()))


def kind_path(kind):
    return f"Monster/{kind}/{kind}"


# Children some kinds look up by name or tag: the mage-book boss's arrival effect and the chapter-3
# skeleton boss's roar aura (both shown only while they play), the chapter-3 zombie king's fifth-attack volume,
# the owl boss's take-off effect and bomb template, the chapter-3 dragon's sleep effect, flame template (with how
# long one flame burns) and jaw volume.
KIND_CHILDREN = {
    "Chapter3SkeletonMageBookBoss": [{"name": "Teleport_Effect", "active": False}],
    "Chapter3SkeletonBoss": [{"name": "RoarAura", "tag": "Roar", "active": False}],
    "Chapter3ZombieKingBoss": [{"name": "Attack5Volume", "position": [0, 0.5, 1.5], "components": {"ParticleCollision2": {}}}],
    "OwlBoss": [{"name": "TeleportEffect", "active": False},
                {"name": "OwlBossBomb", "active": False, "components": {"SphereCollider": {"radius": 0.5, "isTrigger": True}}}],
    "Chapter3DragonBoss": [{"name": "SleepEffect", "active": False},
                           {"name": "DragonAttackEffect", "active": False,
                            "components": {"SphereCollider": {"radius": 1.0, "isTrigger": True},
                                           "FlameLength": {"seconds": 2.0}}},
                           {"name": "BiteVolume", "position": [0, 1, 2],
                            "components": {"SphereCollider": {"radius": 1.5, "isTrigger": True}}}],
}
# Kinds whose clip-only attacks hurt through a weapon volume on the model, switched by the clips' events.
WEAPON_VOLUME_KINDS = ["OwlBattleWhite", "RockGolemBoss", "OrcSlingerBoss"]
for _kind in WEAPON_VOLUME_KINDS:
    KIND_CHILDREN.setdefault(_kind, []).append(
        {"name": "WeaponVolume", "layer": "MonsterCollider", "position": [0, 0.8, 1.0],
         "components": {"BoxCollider": {"size": [1.6, 1.6, 1.6], "isTrigger": True},
                        "MobWeaponCollision": {"m_MonsterActor": ""}}})
KIND_ROOT_COMPONENTS = {k: {"ColliderContorlbyAnimationEvent": {"m_Collider": "WeaponVolume"}} for k in WEAPON_VOLUME_KINDS}
# Guide lasers, one per angle of the kind's guide set (degrees about up from the monster's forward); a monster's
# shot that rebounds off a wall starts again at the hit of the guide laser of that rebound. They start hidden
# (the aiming lines are never shown), so a laser holds a wall hit only once something shows it.
GUIDE_LASER_ANGLES = {"SkeletonArcher": [0], "OneEyedBat": [0], "Knight": [-45, 0, 45],
                      "SkeletonProArcher": [0, 0, 0], "SkeletonProArcher2": [0]}
GUIDE_LASER_REACH = 30.0
GUIDE_LASER_WIDTH = 0.05


def guide_lasers(kind, height):
    lasers = []
    for i, angle in enumerate(GUIDE_LASER_ANGLES.get(kind, [])):
        name = f"GuideLaser_{i + 1:02d}"
        lasers.append({"name": name, "active": False, "position": vec((0, height * 0.6, 0)), "rotation": [0, angle, 0],
                       "components": {"LineRenderer": {"startWidth": GUIDE_LASER_WIDTH, "endWidth": GUIDE_LASER_WIDTH},
                                      "EGA_Laser": {"MaxLength": GUIDE_LASER_REACH, "HitEffect": name + "/Hit"}},
                       "children": [{"name": "Hit"}]})
    return lasers

KIND_ICON_GAP = 0.6          # height of a monster's kind icon above its body
KIND_ICON_SCALE = 0.008      # world units per UI unit of the icon (a 100-unit icon is 0.8 wide)


def monster_model(row, value):
    boss_row = row["CollsionSize"] > 1.0
    body = MONSTER_BODY[boss_row]
    height = body["height"]
    anchor = HP_ANCHOR.get(value, (0, 0))
    lasers = guide_lasers(row["Name"], height)
    monster_actor = {"MonsterTableID": row["MonsterTableID"], "m_trArrowCrateBone": "ShotBone", "m_AniCurve": LEAP_CURVE}
    if lasers:
        monster_actor["m_listGuidEffect"] = [laser["name"] for laser in lasers]
    return {"version": 1, "model": {
        "layer": "MonsterCollider",
        "components": {
            "CapsuleCollider": {"radius": body["radius"], "height": height, "center": [0, num(height / 2), 0]},
            "ClipPlayer": {"clips": ["Monster_Common"], "default": "Idle"},
            "MonsterActor": monster_actor,
            **KIND_ROOT_COMPONENTS.get(row["Name"], {})},
        "children": [{"name": "ShotBone", "position": vec((0, height * 0.6, body["radius"]))},
                     {"name": "HPBarAnchor", "position": vec((anchor[0], anchor[1], 0))},
                     # the kind's icon above the body (the atlas sprite "Monster_<kind>", 100 units wide)
                     {"name": "KindIcon", "position": vec((0, height + KIND_ICON_GAP, 0)),
                      "scale": vec((KIND_ICON_SCALE,) * 3),
                      "components": {"SpriteRenderer2D": {"sprite": "Monster_" + row["Name"]}}}]
                    + KIND_CHILDREN.get(row["Name"], []) + lasers}}


def hero_model(hero_id, main, scale, transformation=False, evolution=False):
    # The driver scales a hero's model by its row's Scale: the model is drawn that much smaller, so the
    # body on the field has HERO_BODY's size.
    h = HERO_BODY["height"] / scale
    r = HERO_BODY["radius"] / scale
    actor = {"m_iPcIndex": hero_id, "m_bHero": main, "m_bTransformation": transformation,
             "m_trArrowCrateBone": "ArrowCrateBone", "m_trArrowCrateBoneR": "ArrowCrateBoneR"}
    if evolution:
        actor["bEvolution"] = True
    return {"version": 1, "model": {
        "layer": "PcCollider",
        "components": {
            "CapsuleCollider": {"radius": num(r), "height": num(h), "center": [0, num(h / 2), 0]},
            "ClipPlayer": {"default": "LSword_BattleIdle"},
            "PCActor": actor},
        "children": [{"name": "ArrowCrateBone", "position": vec((-0.3 / scale, h * 0.6, 0.3 / scale))},
                     {"name": "ArrowCrateBoneR", "position": vec((0.3 / scale, h * 0.6, 0.3 / scale))},
                     {"name": "HPBarAnchor", "position": vec((0, h + 0.4 / scale, 0))}]}}


def skill_effect_model(rain):
    """A skill effect template (no meshes ship yet); a rain carries the particle-contact damage, whose
    particles fall from the effect's point and whose sparks are the inactive child "Spark"."""
    if not rain:
        return {"version": 1, "model": {}}
    return {"version": 1, "model": {
        "rotation": [90, 0, 0],
        "components": {"SkillParticleDamage": {"goSpark": "Spark"}},
        "children": [{"name": "Spark", "active": False}]}}


def sprite_effect_model(sprite, scale):
    return {"version": 1, "model": {"scale": vec((scale,) * 3),
                                    "components": {"SpriteRenderer2D": {"sprite": sprite}}}}


def slow_field_model():
    return {"version": 1, "model": {
        "components": {"BoxCollider": {"size": vec(SLOW_FIELD_SIZE), "center": [0, num(SLOW_FIELD_SIZE[1] / 2 - 0.2), 0],
                                       "isTrigger": True},
                       "SlowOBJCollision": {}},
        "children": [{"name": "Mark", "scale": vec((SLOW_FIELD_MARK_SCALE,) * 3),
                      "components": {"SpriteRenderer2D": {"sprite": "Effect_SlowField"}}}]}}


def weapon_kinds():
    """The eWeapon names in value order, read from the header."""
    import re
    text = (ROOT / "framework" / "eWeapon.h").read_text(encoding="utf-8")
    pairs = re.findall(r"^\s*(\w+) = (\d+),", text, re.M)
    return [name for name, value in sorted(pairs, key=lambda p: int(p[1]))]


def weapon_model(kind):
    actor = {"m_eWeapon": kind}
    if kind in WEAPON_ARC_KINDS:
        actor["m_AniCurve"] = WEAPON_ARC_CURVE
    children = []
    for field, (name, sprite, shown, kinds) in WEAPON_ELEMENTS.items():
        if kind in kinds:
            actor[field] = name
            children.append({"name": name, "active": shown, "scale": vec((WEAPON_ELEMENT_SCALE,) * 3),
                             "components": {"SpriteRenderer2D": {"sprite": sprite}}})
    actor["m_goSound"] = "Sound"
    children.append({"name": "Sound", "components": {"AudioSource": {"clip": WEAPON_SOUND_CLIP}, "EGA_EffectSound": {}}})
    components = {"WeaponActor": actor}
    if kind not in WEAPON_STILL_KINDS:
        components["TrailRenderer"] = WEAPON_TRAIL
    return {"version": 1, "model": {"components": components, "children": children}}


def pickup_model():
    return {"version": 1, "model": {
        "scale": vec((PICKUP_SIZE,) * 3),
        "components": {"HommingTarget": {"m_aniCurve": PICKUP_CURVE}}}}


CARD_TURN_CLIP = "DrawlotsHeroCardTurn"
CARD_TURN_SECONDS = 0.5
# The draw result screen: its opening, the deal of each layout and the hero's light pillar.
RESULT_OPENING_SECONDS = 1.0
RESULT_DEAL_SECONDS = 0.5
RESULT_PILLAR_SECONDS = 0.6
RESULT_HERO_COUNTS = (1, 5, 10)
RESULT_ITEM_COUNTS = (1, 10, 30)


def clip(name, length, wrap, window=None):
    c = {"name": name, "length": num(length), "wrap": wrap}
    if window is not None:
        c["events"] = [{"time": num(window[0] * length), "method": "enabled_Collider"},
                       {"time": num(window[1] * length), "method": "disabled_Collider"}]
    return c


def clip_files():
    monster = [clip(n, l, w, MONSTER_HIT_WINDOWS.get(n)) for n, (l, w) in MONSTER_CLIPS.items()]
    write("clips/Monster_Common.json", {"default": "Idle", "clips": monster})
    hero = []
    for prefix in HERO_PREFIXES:
        for suffix, (length, wrap) in HERO_CLIPS.items():
            hero.append(clip(prefix + suffix, length, wrap, HERO_ATTACK_WINDOWS.get(suffix)))
    hero += [clip(n, l, w) for n, (l, w) in HERO_SHARED_CLIPS.items()]
    skills = {}
    for name, steps, speed in SKILL_CLIPS:
        needed = steps * PHYSICS_STEP * speed + 0.2
        skills[name] = max(skills.get(name, 0.0), needed)
    hero += [clip(n, l, ONCE) for n, l in skills.items()]
    write("clips/PC_Animation.json", {"clips": hero})
    # The result card's turn: the front shows half way, the card counts as turned at the end.
    turn = clip(CARD_TURN_CLIP, CARD_TURN_SECONDS, ONCE)
    turn["events"] = [{"time": num(CARD_TURN_SECONDS / 2), "method": "Show_Front"},
                      {"time": num(CARD_TURN_SECONDS), "method": "Turn_Complete"}]
    write("clips/DrawlotsHeroCard.json", {"clips": [turn]})
    result = [clip("HeroDrawlotsAnim", RESULT_OPENING_SECONDS, ONCE)]
    result += [clip(f"HeroDrawlotsCard{n}", RESULT_DEAL_SECONDS, ONCE) for n in RESULT_HERO_COUNTS]
    result += [clip(f"HeroDrawlotsItemCard{n}", RESULT_DEAL_SECONDS, ONCE) for n in RESULT_ITEM_COUNTS]
    result.append(clip("HeroDrawlotsLightPilar", RESULT_PILLAR_SECONDS, ONCE))
    write("clips/HeroDrawlots.json", {"clips": result})


# ---------------------------------------------------------------------------------------------- maps
def wave_kinds(rows):
    """The kinds that stand in waves as ordinary monsters, by the chapter of their row."""
    by_chapter = {}
    for value, r in enumerate(rows):
        if r["CollsionSize"] > 1.0 or r["Name"] in NOT_IN_WAVES:
            continue
        by_chapter.setdefault(r["Chapter"], []).append(r["Name"])
    everyone = [k for c in sorted(by_chapter) for k in by_chapter[c]]
    return {c: (by_chapter.get(c, []) if len(by_chapter.get(c, [])) >= 4 else everyone) for c in range(1, 6)}


def monster(name, kind, at, boss=False, active=None):
    o = {"name": name, "template": kind_path(kind), "position": vec(at)}
    if boss:
        o["components"] = {"MonsterActor": {"m_bBoss": True}}
    if active is not None:
        o["active"] = active
    return o


def wave_group(index, center, kinds, count, rng, boss=None):
    members = []
    for i in range(count):
        dz = (i - (count - 1) / 2) * MONSTER_SPREAD
        members.append(monster(f"Monster_{i + 1:02d}", rng.choice(kinds), (center[0], center[1], center[2] + dz)))
    if boss is not None:
        members.append(monster("Boss", boss, (center[0] + 2.0, center[1], center[2]), boss=True))
    return {"name": f"Wave_{index + 1:02d}", "children": members}


def map_root(map_name, start_names, extra=None):
    components = {"MapInfo": {"mapName": map_name, "m_arrStartPoint": [f"StartPoints/{n}" for n in start_names]},
                  "NavMeshSurface": NAV}
    if extra:
        components.update(extra)
    return {"name": "Map", "components": components}


def chapter_map(m, kinds, rng):
    name = f"Chapter_1_1_{m}"
    grounds = [(ARENA_X[0], ARENA_X[1], ARENA_Z[0], ARENA_Z[1], 0.0),
               (ARENA_X[1], ROAD_END_X, -ROAD_Z, ROAD_Z, 0.0)]
    scenery = [ground("Ground_Arena", *grounds[0][:4]), ground("Ground_Road", *grounds[1][:4])]
    scenery += walls_around("Wall_Arena", *ARENA_X, *ARENA_Z, gap_east=(-ROAD_Z, ROAD_Z))
    t = WALL_THICKNESS
    scenery += [wall("Wall_RoadNorth", ARENA_X[1] + t, ROAD_END_X, ROAD_Z, ROAD_Z + t),
                wall("Wall_RoadSouth", ARENA_X[1] + t, ROAD_END_X, -ROAD_Z - t, -ROAD_Z),
                wall("Wall_RoadEnd", ROAD_END_X, ROAD_END_X + t, -ROAD_Z - t, ROAD_Z + t)]
    start = START_POSITION[m]
    if not on_ground(start, grounds):
        half = PAD_SIZE / 2
        scenery.append(ground("Ground_StartPad", start[0] - half, start[0] + half, start[2] - half, start[2] + half,
                              start[1]))
    starts, waves, named = [], [], []
    for stage in range(1, 16):
        boss = BOSS_GRID[m][stage - 1]
        if boss in ARENA_STAGES:
            point, centre = ARENA_STAGES[boss]
            ahead = [(centre[0], centre[1], centre[2] + d - WAVE_AHEAD[2]) for d in WAVE_AHEAD]
        else:
            x = FIRST_STAGE_X + STAGE_SPACING * (stage - 1)
            point = (x, 0, 0)
            ahead = [(x + d, 0, 0) for d in WAVE_AHEAD]
        starts.append({"name": f"Start_{stage:02d}", "position": vec(point)})
        for w in range(3):
            group = (stage - 1) * 3 + w
            waves.append(wave_group(group, ahead[w], kinds, MONSTERS_PER_WAVE[w], rng, boss if w == 2 else None))
        if boss == "BoneDragonBoss":
            c = ahead[2]
            named.append({"name": "DragonChilden", "children": [
                monster(f"BoneDragon_{i + 1:02d}", "BoneDragon", (c[0] - 6 + 6 * i, 0, c[2] + 8))
                for i in range(BONE_DRAGON_CHILDREN)]})
            named.append({"name": "MagicIceBreath2", "position": vec((c[0], 0.5, c[2]))})
        if boss == "Chapter3SkeletonMageBookBoss":
            c = ahead[2]
            named.append({"name": "TeleportPos", "children": [
                {"name": f"Marker_{i + 1:02d}", "position": vec((c[0] + dx, dy, c[2] + dz))}
                for i, (dx, dy, dz) in enumerate(TELEPORT_MARKERS)]})
        if boss == "Chapter3DragonBoss":
            c = ahead[2]
            named.append(monster("zombie_fatty_jump", "ZombieFattyJump", (c[0], 0, c[2] + 4), active=False))
    write(f"models/Map/{name}/MapPrefab.json", {"version": 1, "model": {"children": scenery}})
    objects = [map_root(name, [s["name"] for s in starts]), {"name": "StartPoints", "children": starts},
               {"name": "MonsterInfo", "components": {"MonsterInfo": {}}, "children": waves}] + named
    write(f"scenes/{name}.json", {"version": 1, "objects": objects})


def side_map(name, centre, kinds, rng, groups, extra_objects=(), extra_blocks=None, starts=None):
    half = SIDE_MAP_SIZE / 2
    x0, x1, z0, z1 = centre[0] - half, centre[0] + half, centre[2] - half, centre[2] + half
    scenery = [ground("Ground", x0, x1, z0, z1, centre[1])] + walls_around("Wall", x0, x1, z0, z1, centre[1])
    write(f"models/Map/{name}/MapPrefab.json", {"version": 1, "model": {"children": scenery}})
    starts = starts or [centre]
    points = [{"name": f"Start_{i + 1:02d}", "position": vec(p)} for i, p in enumerate(starts)]
    waves = [wave_group(g, (centre[0] + 6 * (g - 1), centre[1], centre[2] + 12), kinds, MONSTERS_PER_WAVE[g % 3], rng)
             for g in range(groups)]
    objects = [map_root(name, [p["name"] for p in points], extra_blocks), {"name": "StartPoints", "children": points},
               {"name": "MonsterInfo", "components": {"MonsterInfo": {}}, "children": waves}] + list(extra_objects)
    write(f"scenes/{name}.json", {"version": 1, "objects": objects})


def main():
    rng = random.Random(SEED)
    monsters = table("Table_MonsterInfo")
    heroes = table("Table_Player")
    clip_files()
    by_id = {h["Player"]: h for h in heroes}
    for h in heroes:
        write(f"models/PC/Prefaps/{h['Prefap']}.json", hero_model(h["Player"], h["Main"], h["Scale"]))
    for name, form_of in ALTERNATE_HEROES.items():
        row = by_id[form_of]
        write(f"models/PC/Prefaps/{name}.json",
              hero_model(form_of, row["Main"], row["Scale"], True, name == "Ekard_Evolution"))
    # The weapon a hero holds: an empty model on its hand bone (no meshes ship yet).
    for prefab in sorted({r["Prefab"] for r in table("Table_PcWeapon")} - {"None", ""}):
        write(f"models/PCWeapon/{prefab}.json", {"version": 1, "model": {}})
    for kind in weapon_kinds():
        write(f"models/Weapon/{kind}.json", weapon_model(kind))
    for pickup in ("Money", "Money2"):
        write(f"models/Effect/{pickup}.json", pickup_model())
    for effect, rain in SKILL_EFFECTS.items():
        write(f"models/Effect/{effect}.json", skill_effect_model(rain))
    for effect in PLAIN_EFFECTS:
        write(f"models/Effect/{effect}.json", {"version": 1, "model": {}})
    for effect, (sprite, scale) in SPRITE_EFFECTS.items():
        write(f"models/Effect/{effect}.json", sprite_effect_model(sprite, scale))
    write("models/Effect/SlowOBJ.json", slow_field_model())
    by_name = {r["Name"]: (value, r) for value, r in enumerate(monsters)}
    for path, kind in monster_paths(monsters).items():
        value, row = by_name[kind]
        write(f"models/Monster/{path}.json", monster_model(row, value))
    # The scarecrow's burst: a weapon volume drawn outward (its monster is set by the cast).
    write("models/Monster/Effect/ScarecrowProjectile.json", {"version": 1, "model": {
        "layer": "MonsterCollider",
        "components": {"SphereCollider": {"radius": 0.4, "isTrigger": True}, "MobWeaponCollision": {},
                       "BeelineObjectMove": {}}}})
    kinds = wave_kinds(monsters)
    for m in range(1, 6):
        chapter_map(m, kinds[m], rng)
    for i, centre in TIME_ATTACK_POSITION.items():
        side_map(f"TimeAttack_{i}", centre, kinds[(i - 1) % 5 + 1], rng, 3)
    side_map("GoldAttack", GOLD_ATTACK_POSITION, kinds[1], rng, 3)
    side_map("PvP", (0, 0, 0), kinds[1], rng, 0, starts=list(PVP_POSITIONS),
             extra_blocks={"PvPMgr": {"arrStartPosition": ["StartPoints/Start_01", "StartPoints/Start_02"]}})


if __name__ == "__main__":
    main()
