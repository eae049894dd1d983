#!/usr/bin/env python3
"""Writes the UI atlases: one PNG picture per atlas under assets/ui/ and their description
assets/ui/atlases.json (each sprite's natural size in UI units, nine-slice border and rectangle in the
picture). The committed files are this script's output; edit the table SPRITES below and run it again:

    python3 scripts/ui/gen_atlases.py

It needs `npm` (to fetch the icon set with `npm pack`) and `rsvg-convert` (Debian librsvg2-bin); the game's
build and tests need neither, they read the committed pictures. The icons are the single-colour SVG icons
of the npm package @iconify-json/game-icons (CC BY 3.0, see LICENSES). Each sprite is drawn as a backing
(a card coloured by grade, a button, a frame, or nothing) with an icon in a tint over it.

A new sprite name is one more row of SPRITES: its names (brace lists "{A,B}" and ranges "{1..5}" expand;
"{0}" in the backing is the first list's choice), the icon's name in the set ("" for none), the tint and
the backing. The content test (tests/play/SpriteContentTest.cpp) fails for a name the tables, scene files
or code use that no atlas holds.
"""

import json
import pathlib
import re
import shutil
import subprocess
import sys
import tarfile
import tempfile

ROOT = pathlib.Path(__file__).resolve().parents[2]
UI = ROOT / "assets" / "ui"
TABLES = ROOT / "assets" / "tables"

ICON_PACKAGE = "@iconify-json/game-icons@1.2.4"
ATLAS_WIDTH = 1024          # picture width; rows of sprites fill it top to bottom
GAP = 2                     # transparent pixels between sprites (no bleeding when filtered)
ICON_PIXELS = 96            # picture size of a card icon (UI size 100 x 100)
MAX_PICTURE = 256           # frames and bars are drawn at most this big and stretched (nine-slice)

# Grade colours of equipment and cards, F (lowest) to R; boxes of mixed grades take their best grade.
GRADES = {"F": "#9b5c3b", "D": "#8f949c", "C": "#2fb86a", "B": "#2aa7d6", "A": "#c048c8", "S": "#d84343",
          "R": "#e0a800", "SR": "#e0a800", "CBA": "#c048c8", "BAS": "#d84343", "AS": "#d84343",
          "1": "#8f949c", "2": "#2fb86a", "21": "#2fb86a", "3": "#2aa7d6", "32": "#2aa7d6",
          "4": "#c048c8", "43": "#c048c8"}

GOLD = "#ffd23a"
DIAMOND = "#7fe4ff"
VOLT = "#b6f25a"
WHITE = "#ffffff"
PAPER = "#f4e7c8"
STEEL = "#e6edf5"
RED = "#ff6a5a"

# Hero classes by their weapon (Table_Player's PCWeapon): the face icon of the class.
HERO_CLASS_FACE = [("Bow", "hood"), ("Dagger", "ninja-head"), ("Gun", "cowboy-holster"), ("Scythe", "grim-reaper"),
                   ("Wand", "wizard-face"), ("Book", "pope-crown"), ("Lance", "spartan-helmet"),
                   ("Fish", "wolf-head"), ("Sword", "visored-helm")]
# Each hero's own colour (the face's tint).
HERO_COLOUR = {"Archer": "#8ee07a", "Assassin": "#b7a6ff", "Gunner": "#ffb35c", "Reaper": "#d2d2d2",
               "Knight": "#9fc8ff", "Paladin": "#ffe27a", "Avelyn": "#ff9ad5", "Marry": "#ffc1a1",
               "Juliet": "#f5a3ff", "DarkKnight": "#a0a8c0", "Darkelf": "#c99bff", "Susanna": "#ffd0e0",
               "Ekard": "#ffffff", "Ruana": "#a5ffef", "Baem": "#ff8a8a", "Stark": "#9ee7ff",
               "Anselmo": "#ffd88a", "Philipe": "#ffb0b0", "GNoll": "#d8b98a", "Rienna": "#b2ffb0",
               "Zamiel": "#ff7777", "Darkfighter": "#c0c0ff", "Siena": "#e4c8ff", "AngelKnight": "#fff3b0"}

# Monster kinds (Table_MonsterInfo's Name): the first key word found in the name picks the icon.
MONSTER_ICON = [("Dragon", "dragon-head"), ("Spider", "spider-alt"), ("Siege", "siege-tower"),
                ("Mummy", "mummy-head"), ("Zombie", "shambling-zombie"), ("Lich", "death-skull"),
                ("SkeletonMage", "skull-staff"), ("Skeleton", "skeleton"), ("Golem", "golem-head"),
                ("Owl", "barn-owl"), ("Bat", "bat"), ("Cobra", "cobra"), ("Slime", "slime"),
                ("Goblin", "goblin-head"), ("Orc", "orc-head"), ("Beetle", "scarab-beetle"),
                ("Scorpion", "scorpion"), ("Griffin", "griffin-symbol"), ("Coffin", "coffin"),
                ("Mimic", "mimic-chest"), ("TreasureChest", "open-treasure-chest"), ("Box", "wooden-crate"),
                ("Tentacle", "curled-tentacle"), ("Turtle", "turtle-shell"), ("Lizard", "lizardman"),
                ("Dog", "sniffing-dog"), ("Badger", "badger"), ("Lion", "lion"), ("Deer", "deer-head"),
                ("Rabit", "rabbit-head"), ("Rat", "rat"), ("Magma", "lava"), ("Thoth", "ibis"),
                ("Wraith", "spectre"), ("Scarecrow", "scarecrow"), ("WinterFlower", "snowflake-2"),
                ("Flower", "carnivorous-plant"), ("Dryad", "tree-face"), ("Tree", "evil-tree"), ("Stone", "stone-pile"),
                ("HoresMan", "cavalry"), ("FootMan", "spartan"), ("Knight", "black-knight-helm"),
                ("Archer", "archer"), ("Ranger", "bowman"), ("Druid", "wizard-staff"), ("Healer", "healing"),
                ("DemonHunter", "hooded-assassin"), ("Swordman", "swordman"), ("OneEyed", "eyeball"),
                ("Elf", "woman-elf-face")]

# Backings: "grade:<grade>" a card in the grade's colour, "plate:#rgb" a card in a colour, "button:#rgb"
# a raised button, "frame:#rgb" a framed panel (nine-slice), "round:#rgb" a disc, "fill:#rgb" a plain
# rectangle, "ring:<grade>" a hollow frame around a portrait, "none" nothing behind the icon.
PANEL = "frame:#2d3850"
PANEL_LIGHT = "frame:#4a5a7a"
ON = "button:#e7a92a"
OFF = "button:#59606e"
OK = "button:#3aa655"
NO = "button:#c4453c"
DARK = "plate:#33405a"
BOSS = "plate:#7a1f2a"

# name(s), atlas, icon, tint, backing[, size [w, h] in UI units[, border [l, b, r, t]]]
SPRITES = [
    # --- frames, bars and buttons of the common windows
    ("Popup_Frame", "Common", "", WHITE, PANEL, [620, 420], [40, 40, 40, 40]),
    ("Popup_Button_OK", "Common", "", WHITE, OK, [160, 64], [20, 20, 20, 20]),
    ("Popup_Button_No", "Common", "", WHITE, NO, [160, 64], [20, 20, 20, 20]),
    ("Popup_Button_Close", "Common", "cancel", WHITE, "round:#c4453c", [64, 64]),
    ("Toast_Frame", "Common", "", WHITE, "frame:#1c2333", [560, 72], [24, 24, 24, 24]),
    ("Notice_Bar", "Common", "", WHITE, "frame:#1c2333", [720, 56], [16, 16, 16, 16]),
    ("White", "Common", "", WHITE, "fill:#ffffff", [8, 8], [2, 2, 2, 2]),
    ("Black", "Common", "", WHITE, "fill:#000000", [8, 8], [2, 2, 2, 2]),
    ("Dim", "Common", "", WHITE, "fill:#ffffff", [8, 8]),
    ("Logo", "Common", "crossed-swords", GOLD, "frame:#1c2333", [480, 240]),
    ("Noti_Dot", "Common", "", WHITE, "round:#e8362c", [28, 28]),
    ("Check_Mark", "Common", "check-mark", "#5ee07a", "none", [40, 40]),
    ("Slider_Back", "Common", "", WHITE, "frame:#1c2333", [300, 24], [10, 10, 10, 10]),
    ("Slider_Fore", "Common", "", WHITE, "frame:#e7a92a", [300, 24], [10, 10, 10, 10]),
    ("Slider_Thumb", "Common", "", WHITE, "round:#f4e7c8", [36, 36]),
    ("Joystick_Back", "Items", "", WHITE, "round:#3a4250", [160, 160]),
    ("Joystick_Knob", "Items", "", WHITE, "round:#dfe6f0", [72, 72]),
    ("Input_Frame", "Common", "", WHITE, "frame:#e9edf3", [480, 64], [20, 20, 20, 20]),
    ("Scroll_Bar", "Common", "", WHITE, "frame:#8a94a8", [12, 200], [4, 6, 4, 6]),
    ("Tab_On", "Common", "", WHITE, ON, [150, 70], [20, 20, 20, 20]),
    ("Tab_Off", "Common", "", WHITE, OFF, [150, 70], [20, 20, 20, 20]),
    ("Card_Frame", "Common", "", WHITE, PANEL_LIGHT, [120, 130], [24, 24, 24, 24]),
    ("Button_Get", "Common", "", WHITE, OK, [200, 72], [24, 24, 24, 24]),
    ("Button_GetAD", "Common", "", WHITE, ON, [200, 72], [24, 24, 24, 24]),
    # chat panel, cards and the block list
    ("Chat_Back", "Common", "", WHITE, "frame:#1c2333", [680, 560], [24, 24, 24, 24]),
    ("Chat_Bubble", "Common", "", WHITE, "frame:#2d3850", [520, 80], [24, 24, 24, 24]),
    ("Chat_Input", "Common", "", WHITE, "frame:#11151f", [480, 64], [16, 16, 16, 16]),
    ("Chat_Send", "Common", "paper-plane", WHITE, OK, [96, 64]),
    ("Chat_Close", "Common", "cancel", WHITE, "round:#c4453c", [64, 64]),
    ("Chat_BanList", "Common", "cancel", WHITE, OFF, [96, 64]),
    ("Chat_Unblock", "Common", "", WHITE, ON, [120, 56], [20, 20, 20, 20]),
    ("Chat_Check_Back", "Common", "", WHITE, "frame:#11151f", [40, 40], [8, 8, 8, 8]),
    ("Chat_Check", "Common", "check-mark", "#6fe08a", "none", [40, 40]),
    ("ItemBG_{Default,F,D,C,B,A,S,R}", "Common", "", WHITE, "grade:{0}", [100, 100], [24, 24, 24, 24]),

    # --- hero, weapon and shop menus
    ("ch_hero_button02_on", "Menu", "", WHITE, ON, [220, 90], [30, 30, 30, 30]),
    ("ch_hero_button02_off", "Menu", "", WHITE, OFF, [220, 90], [30, 30, 30, 30]),
    ("ch_hero_button03", "Menu", "", WHITE, "button:#3a7bd5", [220, 90], [30, 30, 30, 30]),
    ("ch_hero_skill_frame_on", "Menu", "", WHITE, "frame:#6b5a2a", [600, 140], [30, 30, 30, 30]),
    ("ch_hero_skill_frame_off", "Menu", "", WHITE, PANEL, [600, 140], [30, 30, 30, 30]),
    ("ch_hero_skill_frame03", "Menu", "", WHITE, PANEL_LIGHT, [600, 140], [30, 30, 30, 30]),
    ("ch_hero_skill_frame_off03", "Menu", "", WHITE, OFF, [140, 100], [24, 24, 24, 24]),
    ("ch_hero_a_skill_frame02", "Menu", "", WHITE, "ring:B", [110, 110]),
    ("ch_hero_p_skill_frame02", "Menu", "", WHITE, "ring:A", [110, 110]),
    ("ch_frame01", "Menu", "", WHITE, "ring:C", [130, 130]),
    ("ch_frame02", "Menu", "", WHITE, "ring:B", [130, 130]),
    ("ch_frame03", "Menu", "", WHITE, "ring:A", [130, 130]),
    ("weapon_button01", "Menu", "", WHITE, "button:#3a7bd5", [200, 80], [24, 24, 24, 24]),
    ("weapon_button04", "Menu", "", WHITE, OFF, [200, 80], [24, 24, 24, 24]),
    ("weapon_button04_on", "Menu", "", WHITE, ON, [200, 80], [24, 24, 24, 24]),
    ("relic_frame01", "Menu", "", WHITE, "ring:A", [140, 140]),
    ("relic_frame", "Menu", "", WHITE, "frame:#8a6a3c", [560, 170], [20, 20, 20, 20]),
    ("relic_icon01", "Menu", "ankh", GOLD, "grade:C", [100, 100]),
    ("relic_icon02", "Menu", "crystal-ball", DIAMOND, "grade:B", [100, 100]),
    ("relic_icon03", "Menu", "skull-ring", WHITE, "grade:A", [100, 100]),
    ("relic_icon04", "Menu", "holy-grail", GOLD, "grade:S", [100, 100]),
    ("Inven_Button", "Menu", "", WHITE, ON, [180, 70], [20, 20, 20, 20]),
    ("Inven_ButtonOff", "Menu", "", WHITE, OFF, [180, 70], [20, 20, 20, 20]),
    # draw result cards: backs, grade frames F (01) to R (07), the symbol backing and the glows
    ("Drawlots_WeaponFrame_Back", "Menu", "crossed-swords", STEEL, "plate:#33405a", [150, 210], [24, 24, 24, 24]),
    ("HeroDrawlots_CardBack", "Menu", "visored-helm", GOLD, "plate:#5a3a7a", [150, 210], [24, 24, 24, 24]),
    *[(f"Drawlots_WeaponFrame_{i:02d}", "Menu", "", WHITE, "grade:" + g, [150, 210], [24, 24, 24, 24])
      for i, g in enumerate("FDCBASR", 1)],
    ("Drawlots_SymbolBackpan", "Menu", "", WHITE, "round:#2d3850", [150, 150]),
    # weapon and symbol pages: card frames, large-icon glows and title plates F (01) to R (07)
    *[(f"weapon_card{i:02d}", "Menu", "", WHITE, "grade:" + g, [130, 170], [24, 24, 24, 24])
      for i, g in enumerate("FDCBASR", 1)],
    *[(f"weapon_eff{i:02d}", "Effect", "", WHITE, "frame:" + GRADES[g], [300, 300], [40, 40, 40, 40])
      for i, g in enumerate("FDCBASR", 1)],
    *[(f"weapon_c{i:02d}", "Menu", "", WHITE, "plate:" + GRADES[g], [160, 50], [16, 16, 16, 16])
      for i, g in enumerate("FDCBASR", 1)],
    ("Testweapon_button_icon02", "Menu", "", WHITE, "round:#2d3850", [90, 90]),
    ("Testweapon_button_icon02_black", "Menu", "", WHITE, "round:#111418", [90, 90]),
    ("weapon_button01_black", "Menu", "", WHITE, "button:#2a2e36", [200, 80], [24, 24, 24, 24]),
    ("weapon_star", "Menu", "round-star", GOLD, "none", [18, 18]),
    ("weapon_select", "Menu", "", WHITE, "ring:S", [136, 176]),
    ("Drawlots_Glow_Purple", "Effect", "", WHITE, "frame:#a040ff", [170, 230], [30, 30, 30, 30]),
    ("Drawlots_Glow_Gold", "Effect", "", WHITE, "frame:#ffc600", [170, 230], [30, 30, 30, 30]),
    ("Drawlots_Glow_Rainbow", "Effect", "", WHITE, "frame:#4fe3c8", [170, 230], [30, 30, 30, 30]),
    ("Drawlots_Glow_Red", "Effect", "", WHITE, "frame:#f35353", [170, 230], [30, 30, 30, 30]),
    ("shop_button01", "Menu", "", WHITE, ON, [200, 80], [24, 24, 24, 24]),
    ("shop_button02", "Menu", "", WHITE, OFF, [200, 80], [24, 24, 24, 24]),
    # adventure lobbies, duel deck and profile collection
    ("Expedition_TimeAttack_Frame01", "Menu", "", WHITE, "frame:#3d4a30", [620, 180], [30, 30, 30, 30]),
    ("Expedition_TimeAttack_Frame01_Off", "Menu", "", WHITE, PANEL, [620, 180], [30, 30, 30, 30]),
    ("Expedition_TimeAttack_Frame02", "Menu", "", WHITE, ON, [300, 44], [16, 16, 16, 16]),
    ("Expedition_TimeAttack_Frame02_Off", "Menu", "", WHITE, OFF, [300, 44], [16, 16, 16, 16]),
    ("Expedition_Pvp_Deck_Button{01,02}", "Menu", "", WHITE, ON, [180, 64], [20, 20, 20, 20]),
    ("Expedition_Pvp_Deck_Button{01,02}Off", "Menu", "", WHITE, OFF, [180, 64], [20, 20, 20, 20]),
    ("Profile_ChFrame", "Menu", "", WHITE, "ring:B", [150, 150]),
    ("Profile_LevelIconFrame", "Menu", "", WHITE, PANEL_LIGHT, [150, 150], [24, 24, 24, 24]),
    ("Profile_IconOn", "Menu", "check-mark", "#5ee07a", "round:#1c2333", [40, 40]),
    ("Profile_IconOff", "Menu", "", WHITE, "round:#5a6272", [40, 40]),
    # the ready advert draw's face and the draw kinds' pictures (weapon, symbol, hero, relic)
    ("shop_button", "Menu", "", WHITE, ON, [200, 80], [24, 24, 24, 24]),
    ("shop_icon01", "Menu", "crossed-swords", STEEL, "grade:B", [100, 100]),
    ("shop_icon02", "Menu", "rune-stone", "#c9a6ff", "grade:B", [100, 100]),
    ("shop_icon03", "Menu", "visored-helm", GOLD, "grade:A", [100, 100]),
    ("shop_icon04", "Menu", "holy-grail", GOLD, "grade:S", [100, 100]),

    # --- missions, attendance and events
    ("Mission_Frame01", "Mission", "", WHITE, PANEL, [640, 130], [30, 30, 30, 30]),
    ("Mission_Frame01_01", "Mission", "", WHITE, PANEL_LIGHT, [140, 64], [20, 20, 20, 20]),
    ("Mission_Frame02", "Mission", "", WHITE, "frame:#3d4a30", [640, 130], [30, 30, 30, 30]),
    ("Mission_Frame02_01", "Mission", "", WHITE, "frame:#5a6e45", [140, 64], [20, 20, 20, 20]),
    ("Mission_Button{01,02}_On", "Mission", "", WHITE, ON, [200, 70], [20, 20, 20, 20]),
    ("Mission_Button{01,02}_Off", "Mission", "", WHITE, OFF, [200, 70], [20, 20, 20, 20]),
    ("Attendance_Button", "Mission", "", WHITE, OK, [140, 64], [20, 20, 20, 20]),
    ("Attendance_Button_Off", "Mission", "", WHITE, OFF, [140, 64], [20, 20, 20, 20]),
    ("Event_Button_On", "Mission", "", WHITE, ON, [200, 80], [24, 24, 24, 24]),
    ("Event_Button_Off", "Mission", "", WHITE, OFF, [200, 80], [24, 24, 24, 24]),
    ("Attendance_AdIcon_Button", "Mission", "film-projector", WHITE, ON, [140, 64]),
    ("Social_Lock", "Common", "padlock", WHITE, "none", [48, 48]),
    ("Social_Play", "Common", "play-button", GOLD, "none", [36, 36]),

    # --- effects
    ("Event_Ch_ani{01..05}", "Effect", "sparkles", GOLD, "none", [240, 240]),
    ("Event_Ch_ani{07..10}", "Effect", "fire", "#ff8a3a", "none", [240, 240]),
    ("Rank_Number_Icon01", "Effect", "laurel-crown", "#ffd23a", "round:#7a5a10", [64, 64]),
    ("Rank_Number_Icon02", "Effect", "laurel-crown", "#e6edf5", "round:#5a6272", [64, 64]),
    ("Rank_Number_Icon03", "Effect", "laurel-crown", "#f0a46a", "round:#6a3e1c", [64, 64]),
    ("Rank_Number_Icon04", "Effect", "rank-3", WHITE, "round:#33405a", [64, 64]),

    # --- currencies, tickets, stones and their packs (item cards)
    ("icon04", "Items", "two-coins", GOLD, "none"),
    ("icon02", "Items", "cut-diamond", DIAMOND, "none"),
    ("icon12", "Items", "lightning-trio", VOLT, "none"),
    ("Wealth_GoldIcon{01..03}", "Items", "coins-pile", GOLD, "grade:{0}"),
    ("Inven_BoltIcon{01..03}", "Items", "bottled-bolt", VOLT, "grade:{0}"),
    ("Icon_GoldChest{Small,Midium,Large}", "Items", "open-treasure-chest", GOLD, "grade:{0}"),
    ("Icon_Volt{Small,Midium,Large}", "Items", "bottled-bolt", VOLT, "grade:{0}"),
    ("Inven_WeaponCard", "Items", "ticket", "#ffb35c", "grade:B"),
    ("Inven_CapeCard", "Items", "ticket", "#c9a6ff", "grade:B"),
    ("Inven_LegacyCard", "Items", "ticket", "#ffe27a", "grade:B"),
    ("Inven_HeroCard", "Items", "ticket", "#9ee7ff", "grade:A"),
    ("Expedition_TimeAttack_ScrollIcon", "Items", "scroll-unfurled", PAPER, "plate:#2a6e8a"),
    ("Expedition_Pvp_ScrollIcon", "Items", "scroll-unfurled", PAPER, "plate:#8a2a3a"),
    ("Expedition_GoalBall_ScrollIcon", "Items", "scroll-unfurled", PAPER, "plate:#8a6a1a"),
    ("weapon_icon", "Items", "anvil", STEEL, DARK),
    ("ch_hero_stone01", "Items", "crystal-growth", "#9ee7ff", DARK),
    ("ch_hero_stone02", "Items", "rune-stone", "#c9a6ff", DARK),
    ("Inven_WeaponIcon{01..03}", "Items", "anvil", STEEL, "grade:{0}"),
    ("Inven_StampIcon{01..03}", "Items", "rune-stone", "#c9a6ff", "grade:{0}"),
    ("Inven_SkillIcon{01..03}", "Items", "crystal-growth", "#9ee7ff", "grade:{0}"),
    ("Icon_WeaponStone{Small,Midium,Large}", "Items", "anvil", STEEL, "grade:{0}"),
    ("Icon_SymbolStone{Small,Midium,Large}", "Items", "rune-stone", "#c9a6ff", "grade:{0}"),
    ("Icon_HeroStone{Small,Midium,Large}", "Items", "crystal-growth", "#9ee7ff", "grade:{0}"),
    # the box badges of inventory items and reward rows, by the kind of box
    ("Inven_Weapon_BoxIcon", "Items", "locked-chest", STEEL, "round:#33405a", [40, 40]),
    ("Inven_Cape_BoxIcon", "Items", "locked-chest", "#c9a6ff", "round:#33405a", [40, 40]),
    ("Inven_Legacy_BoxIcon", "Items", "locked-chest", GOLD, "round:#33405a", [40, 40]),
    ("Inven_Hero_BoxIcon", "Items", "locked-chest", "#9ee7ff", "round:#33405a", [40, 40]),
    # the skill icon of the evolved form
    ("Ekard_Evolution", "Items", "sparkles", WHITE, "grade:S"),
    # boxes: a chest on the colour of the best grade it can give
    ("Inven_BoxIcon{01,02,03,04,05,06,07}", "Items", "locked-chest", GOLD, "grade:{0}"),
    ("Icon_WeaponBox_{C,CBA,B,A,BAS,AS,S,SR,R}", "Items", "locked-chest", STEEL, "grade:{0}"),
    ("Icon_SymbolBox_{C,CBA,B,A,BAS,AS,S,SR,R}", "Items", "locked-chest", "#c9a6ff", "grade:{0}"),
    ("Icon_RelicBox_{1,21,2,32,3,43,4}", "Items", "locked-chest", GOLD, "grade:{0}"),
    ("Icon_HeroBox_{1,21,2,32,3,43,4}", "Items", "locked-chest", "#9ee7ff", "grade:{0}"),
    ("Icon_Weapon", "Items", "broadsword", STEEL, "grade:B"),
    ("Icon_Symbol", "Items", "rune-stone", "#c9a6ff", "grade:B"),
    ("Icon_Relic", "Items", "ankh", GOLD, "grade:B"),
    ("Icon_Hero", "Items", "visored-helm", "#9ee7ff", "grade:B"),
    ("Icon_EventKey2", "Items", "key", GOLD, "grade:A"),
    ("event_TreeIcon", "Items", "pine-tree", "#6fe08a", "grade:A"),
    ("Expedition_Pvp_reviveIcon", "Items", "ankh", "#ff9a9a", "plate:#8a2a3a"),
    ("SeasonPass_Popup_StarIcon01", "Items", "star-formation", GOLD, "none"),
    ("ADRemover", "Items", "cancel", RED, "plate:#33405a"),
    ("DiamondSubscribe", "Items", "cut-diamond", DIAMOND, "grade:S"),
    ("Icon_Diamond", "Items", "cut-diamond", DIAMOND, "none"),
    ("Nickname_Free", "Items", "quill-ink", WHITE, "plate:#3a7a4a", [160, 48]),
    ("NetworkWait_Spinner", "Items", "hourglass", WHITE, "none"),
    # timed buffs
    ("Buff30H", "Items", "hourglass", GOLD, "grade:S"),
    ("Buff12H", "Items", "empty-hourglass", GOLD, "grade:A"),
    ("BuffSystem_Icon01", "Items", "crossed-swords", "#ff8a5a", "round:#5a2a1a"),
    ("BuffSystem_Icon02", "Items", "two-coins", GOLD, "round:#5a4a10"),
    ("BuffSystem_Icon03", "Items", "upgrade", VOLT, "round:#2a5a1a"),
    ("BuffSystem_Icon04", "Items", "sprint", "#8ad8ff", "round:#1a3a5a"),
    # the HUD's buff countdown: lit while a buff runs, dark once it ran out
    ("BuffSystem_IngameIcon01", "Items", "crossed-swords", "#ff8a5a", "round:#5a2a1a", [56, 56]),
    ("BuffSystem_IngameIcon02", "Items", "two-coins", GOLD, "round:#5a4a10", [56, 56]),
    ("BuffSystem_IngameIcon03", "Items", "upgrade", VOLT, "round:#2a5a1a", [56, 56]),
    ("BuffSystem_IngameIcon04", "Items", "sprint", "#8ad8ff", "round:#1a3a5a", [56, 56]),
    ("BuffSystem_IngameIcon01_Off", "Items", "crossed-swords", "#7a7a7a", "round:#2a2a2a", [56, 56]),
    ("BuffSystem_IngameIcon02_Off", "Items", "two-coins", "#7a7a7a", "round:#2a2a2a", [56, 56]),
    ("BuffSystem_IngameIcon03_Off", "Items", "upgrade", "#7a7a7a", "round:#2a2a2a", [56, 56]),
    ("BuffSystem_IngameIcon04_Off", "Items", "sprint", "#7a7a7a", "round:#2a2a2a", [56, 56]),
    # the coin burst's coins
    ("status_icon_coin", "Items", "two-coins", GOLD, "none", [48, 48]),
    ("status_icon_dia", "Items", "cut-diamond", DIAMOND, "none", [48, 48]),
    # packages and the shop's goods
    ("Icon_Package_{Daily,Weekly,Month,30Days}", "Items", "present", "#ffb0d0", "grade:{0}"),
    ("Package_Icon_Daily{1..3}", "Items", "present", "#ffb0d0", "grade:{0}"),
    ("Package_Icon_Weekly{1..6}", "Items", "present", "#ffb0d0", "grade:{0}"),
    ("Package_Icon_Month{1..4}", "Items", "calendar", PAPER, "grade:{0}"),
    ("Package_Icon_30Days{1,2}", "Items", "calendar", PAPER, "grade:{0}"),
    ("Package_Icon_Limit{1..6}", "Items", "gift-of-knowledge", GOLD, "grade:{0}"),
    ("SeasonPass_Gold", "Items", "laurel-crown", GOLD, "grade:R"),
    ("SeasonPass_Star", "Items", "star-formation", GOLD, "grade:A"),
    ("SeasonPass_Package", "Items", "present", GOLD, "grade:S"),
    ("Shop_Buff_Unlimited", "Items", "hourglass", GOLD, "grade:R"),
    ("Shop_Gold{01..04}", "Items", "coins-pile", GOLD, "grade:{0}"),
    ("Shop_Dia{01..06}", "Items", "cut-diamond", DIAMOND, "grade:{0}"),
    # road and side-mode entries
    ("Chapter_Icon{01..05}_{1..3}", "Items", "castle", PAPER, "grade:{1}"),
    ("Expedition_TimeAttack_Icon{01..06}", "Items", "stopwatch", PAPER, "grade:{0}"),
    ("Expedition_GoalBall_Icon01", "Items", "gold-mine", GOLD, "plate:#8a6a1a"),

    # --- weapons (the weapon table's grade picks the card), symbols and relics by grade
    ("weapons", "Equipment", "", "", ""),
    ("Symbol_{F,D,C,B,A,S,R}_{1..5}", "Equipment", "rune-stone", "#f0e6ff", "grade:{0}"),
    ("relics", "Equipment", "", "", ""),

    # --- hero faces (profile faces and cards) and profile frames
    ("heroes", "Heroes", "", "", ""),
    ("Profile_Frame{01..12}", "Heroes", "", WHITE, "ring:{0}", [130, 130], [20, 20, 20, 20]),

    # --- monster kinds: boss banners and the mark above a body in the world
    ("monsters", "Monsters", "", "", ""),
    # --- season pass ladder and package cards
    ("SeasonPass_Reward_Frame01", "Common", "", WHITE, "frame:#33405a", [120, 120], [16, 16, 16, 16]),
    ("SeasonPass_Reward_GoldFrame02", "Common", "", WHITE, "frame:#8a6a1a", [120, 120], [16, 16, 16, 16]),
    ("SeasonPass_Reward_StarFrame02", "Common", "", WHITE, "frame:#5a2a7a", [120, 120], [16, 16, 16, 16]),
    ("SeasonPass_Reward_IconFrame{01..03}", "Common", "", WHITE, "frame:#1c2333", [100, 100], [12, 12, 12, 12]),
    ("SeasonPass_Lock", "Items", "padlock", WHITE, "none"),
    ("SeasonPass_Get", "Items", "open-treasure-chest", GOLD, "plate:#3a7a4a"),
    ("SeasonPass_Complete", "Items", "check-mark", "#6fe08a", "none"),
    ("SeasonPass_Pilar_On", "Items", "round-star", GOLD, "none"),
    ("SeasonPass_Pilar_Off", "Items", "round-star", "#5a6070", "none"),
    ("Icon_AD", "Items", "tv", WHITE, "none"),
    ("Package_Frame{01..05}", "Common", "", WHITE, "frame:#2a3550", [640, 200], [24, 24, 24, 24]),
    ("Package_Badge{01..03}", "Common", "", WHITE, "frame:#c4453c", [100, 40], [10, 10, 10, 10]),
    # --- world effects: the slowing field on the ground, heals, dust, the summon flash, the burning and
    #     poison marks on a monster and the mark of a monster that has seen the party
    ("Effect_SlowField", "Effect", "vortex", "#7fb8ff", "none", [200, 200]),
    ("Effect_Heal", "Effect", "health-increase", "#6fe08a", "none"),
    ("Effect_Dust", "Effect", "dust-cloud", "#c8b89a", "none", [64, 64]),
    ("Effect_Summon", "Effect", "magic-swirl", "#c77dff", "none"),
    ("Effect_Burning", "Effect", "fire", "#ff8a3a", "none", [64, 64]),
    ("Effect_Poisoned", "Effect", "poison-gas", "#8be05a", "none", [64, 64]),
    ("Effect_Discovery", "Effect", "surprised", GOLD, "none", [64, 64]),
]

# Weapons by a key word of their name (first match).
WEAPON_ICON = [("Bow", "pocket-bow"), ("Dagger", "plain-dagger"), ("Gun", "revolver"), ("Scythe", "scythe"),
               ("Wand", "fairy-wand"), ("Book", "spell-book"), ("Lance", "thrown-spear"), ("Fish", "fish-monster"),
               ("Katana", "katana"), ("Rapier", "fencer"), ("Scimitar", "crescent-blade"), ("Sabre", "cracked-saber"),
               ("Dragonblade", "dragon-head"), ("Moon", "moon"), ("Magic", "energy-sword"),
               ("Greatsword", "broadsword"), ("Ancient", "ancient-sword"), ("Viking", "winged-sword"),
               ("Stormbringer", "lightning-saber"), ("Elven", "relic-blade"), ("Gladius", "gladius"),
               ("Falchion", "stiletto"), ("Sword", "broadsword"), ("LSword", "broadsword")]
# Relics by a key word of their identifier.
RELIC_ICON = [("HP", "heart-plus"), ("Attack", "crossed-swords"), ("CriticalChance", "bullseye"),
              ("CriticalDamage", "spiky-explosion"), ("CoolTime", "sands-of-time"), ("PlayTime", "sands-of-time"),
              ("Skill", "spell-book"),
              ("Gold", "two-coins"), ("Volt", "lightning-trio"), ("EXP", "upgrade"), ("Speed", "sprint"),
              ("Move", "sprint"), ("Evasion", "dodging"), ("Defense", "checked-shield"), ("Heal", "healing"),
              ("Knockback", "fist"), ("Boss", "crowned-skull"), ("Drop", "open-treasure-chest"),
              ("Stone", "rune-stone"), ("Party", "three-friends"), ("Co_", "three-friends"), ("", "ankh")]


def expand(pattern):
    """Every name of a pattern with brace lists, each with the choices it made."""
    m = re.search(r"\{([^{}]*)\}", pattern)
    if not m:
        return [(pattern, [])]
    body = m.group(1)
    if ".." in body:
        lo, hi = body.split("..")
        choices = [str(i).zfill(len(lo)) for i in range(int(lo), int(hi) + 1)]
    else:
        choices = body.split(",")
    out = []
    for c in choices:
        for name, rest in expand(pattern[:m.start()] + c + pattern[m.end():]):
            out.append((name, [c] + rest))
    return out


def table_rows(name):
    doc = json.loads((TABLES / f"{name}.json").read_text(encoding="utf-8"))
    return next(v for k, v in doc.items() if k.startswith("table_"))


def keyword_icon(name, pairs):
    return next(icon for key, icon in pairs if key in name)


def grade_of_step(choice, steps):
    """A pack size or a numbered step as a grade (small packs low, large packs high)."""
    order = {"Small": "C", "Midium": "B", "Large": "A", "Daily": "C", "Weekly": "B", "Month": "A", "30Days": "S",
             "Default": "D"}
    if choice in order:
        return order[choice]
    if choice in GRADES:
        return choice
    n = int(choice)
    return "DCBASRR"[min(6, max(0, n - 1))] if steps else "C"


def table_sprites():
    """The families whose names and grades come from a design table: (name, icon, tint, backing[, size])."""
    weapons = [(w["ItemIcon"], keyword_icon(w["ItemIcon"], WEAPON_ICON), STEEL, "grade:" + w["Grade"])
               for w in table_rows("Table_PcWeapon")]
    relics = [(r["RelicID"], keyword_icon(r["RelicID"][len("Relic_"):], RELIC_ICON), GOLD, "grade:" + r["Grade"])
              for r in table_rows("Table_Relic")]
    # a hero's card grade follows its tier (Job 1-4)
    heroes = [(p["Prefap"], keyword_icon(p["PCWeapon"], HERO_CLASS_FACE), HERO_COLOUR.get(p["Prefap"], WHITE),
               "grade:" + "CBAS"[p["Job"] - 1], [130, 130]) for p in table_rows("Table_Player")]
    monsters = []
    for kind in dict.fromkeys(m["Name"] for m in table_rows("Table_MonsterInfo")):
        boss = "Boss" in kind
        monsters.append(("Monster_" + kind, keyword_icon(kind, MONSTER_ICON), "#ffe0d0" if boss else "#e8f0ff",
                         BOSS if boss else DARK))
    return {"weapons": weapons, "relics": relics, "heroes": heroes, "monsters": monsters}


def all_sprites():
    """(name, atlas, icon, tint, backing, size, border) of every sprite, in table order."""
    families = table_sprites()
    out = []
    names = set()
    for row in SPRITES:
        pattern, atlas, icon, tint, back = row[:5]
        size = row[5] if len(row) > 5 else [100, 100]
        border = row[6] if len(row) > 6 else None
        if pattern in families:
            expanded = [(r[0], atlas, r[1], r[2], r[3], r[4] if len(r) > 4 else size, border)
                        for r in families[pattern]]
        else:
            choices_of = expand(pattern)
            expanded = []
            for name, choices in choices_of:
                grades = [grade_of_step(c, len(choices_of) > 1) for c in choices]
                expanded.append((name, atlas, icon, tint, back.format(*grades), size, border))
        for e in expanded:
            if e[0] in names:
                sys.exit(f"sprite {e[0]} is in the table twice")
            names.add(e[0])
            out.append(e)
    return out


# ---------------------------------------------------------------------------------------------- drawing

def shade(hex_colour, f):
    """A colour lightened (f > 0) or darkened (f < 0)."""
    c = [int(hex_colour[i:i + 2], 16) for i in (1, 3, 5)]
    c = [round(v + (255 - v) * f) if f > 0 else round(v * (1 + f)) for v in c]
    return "#" + "".join(f"{max(0, min(255, v)):02x}" for v in c)


def backing_svg(back, x, y, w, h, uid, scale):
    kind, _, colour = back.partition(":")
    if kind in ("grade", "ring"):
        colour = GRADES.get(colour, GRADES["D"])
        kind = "plate" if kind == "grade" else kind
    r = max(2.0, min(w, h) * 0.14)
    if kind == "none":
        return ""
    if kind == "fill":
        return f'<rect x="{x}" y="{y}" width="{w}" height="{h}" fill="{colour}"/>'
    if kind == "round":
        cx, cy, rr = x + w / 2, y + h / 2, min(w, h) / 2 - 1
        return (f'<defs><radialGradient id="g{uid}" cx="0.4" cy="0.35" r="0.7"><stop offset="0" '
                f'stop-color="{shade(colour, 0.35)}"/><stop offset="1" stop-color="{shade(colour, -0.25)}"/>'
                f'</radialGradient></defs><circle cx="{cx}" cy="{cy}" r="{rr}" fill="url(#g{uid})" '
                f'stroke="{shade(colour, -0.5)}" stroke-width="{max(1.0, rr * 0.08):.2f}"/>')
    if kind == "ring":
        sw = max(2.0, min(w, h) * 0.1)
        return (f'<defs><linearGradient id="g{uid}" x1="0" y1="0" x2="1" y2="1"><stop offset="0" '
                f'stop-color="{shade(colour, 0.45)}"/><stop offset="1" stop-color="{shade(colour, -0.3)}"/>'
                f'</linearGradient></defs><rect x="{x + sw / 2}" y="{y + sw / 2}" width="{w - sw}" '
                f'height="{h - sw}" rx="{r}" fill="none" stroke="url(#g{uid})" stroke-width="{sw:.2f}"/>')
    if kind == "frame":
        r = max(2.0, 14 * scale)
        sw = max(1.0, 3 * scale)
        return (f'<rect x="{x + sw / 2}" y="{y + sw / 2}" width="{w - sw}" height="{h - sw}" rx="{r}" '
                f'fill="{colour}" fill-opacity="0.94" stroke="{shade(colour, 0.35)}" stroke-width="{sw:.2f}"/>')
    # plate (a card) or button: a vertical gradient with a lighter rim
    top, bottom = (shade(colour, 0.3), shade(colour, -0.35)) if kind == "plate" else (shade(colour, 0.25),
                                                                                    shade(colour, -0.2))
    if kind == "button":
        r = max(2.0, 16 * scale)
    sw = max(1.0, min(w, h) * 0.045 if kind == "plate" else 3 * scale)
    return (f'<defs><linearGradient id="g{uid}" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="{top}"/>'
            f'<stop offset="1" stop-color="{bottom}"/></linearGradient></defs>'
            f'<rect x="{x + sw / 2}" y="{y + sw / 2}" width="{w - sw}" height="{h - sw}" rx="{r}" '
            f'fill="url(#g{uid})" stroke="{shade(colour, 0.55)}" stroke-width="{sw:.2f}"/>')


def icon_svg(body, x, y, w, h, tint, back):
    if not body:
        return ""
    side = min(w, h) * (0.92 if back.startswith("none") else 0.74)
    ix, iy = x + (w - side) / 2, y + (h - side) / 2
    shadow = max(1.0, side * 0.03)
    return (f'<svg x="{ix + shadow}" y="{iy + shadow}" width="{side}" height="{side}" viewBox="0 0 512 512" '
            f'color="#000000" opacity="0.55">{body}</svg>'
            f'<svg x="{ix}" y="{iy}" width="{side}" height="{side}" viewBox="0 0 512 512" color="{tint}">{body}</svg>')


def picture_size(size):
    w, h = size
    if w == 100 and h == 100:
        return ICON_PIXELS, ICON_PIXELS
    f = min(1.0, MAX_PICTURE / max(w, h))
    return max(4, round(w * f)), max(4, round(h * f))


def pack(sprites):
    """Shelf packing, tallest first: rectangles [x, y, w, h] by name, and the picture's height."""
    order = sorted(sprites, key=lambda s: (-picture_size(s[5])[1], s[0]))
    x = y = shelf = 0
    rects = {}
    for s in order:
        w, h = picture_size(s[5])
        if x + w > ATLAS_WIDTH:
            x, y, shelf = 0, y + shelf + GAP, 0
        rects[s[0]] = [x, y, w, h]
        x += w + GAP
        shelf = max(shelf, h)
    return rects, y + shelf


def fetch_icons(work):
    subprocess.run(["npm", "pack", "--silent", ICON_PACKAGE], cwd=work, check=True, stdout=subprocess.DEVNULL)
    tgz = next(work.glob("*.tgz"))
    with tarfile.open(tgz) as t:
        member = t.getmember("package/icons.json")
        return json.load(t.extractfile(member))["icons"]


def main():
    for tool in ("npm", "rsvg-convert"):
        if shutil.which(tool) is None:
            sys.exit(f"{tool} is missing (apt-get install npm librsvg2-bin)")
    sprites = all_sprites()
    with tempfile.TemporaryDirectory() as tmp:
        work = pathlib.Path(tmp)
        icons = fetch_icons(work)
        missing = sorted({s[2] for s in sprites if s[2] and s[2] not in icons})
        if missing:
            sys.exit("icons not in the set: " + ", ".join(missing))
        atlases = []
        for atlas in dict.fromkeys(s[1] for s in sprites):
            members = [s for s in sprites if s[1] == atlas]
            rects, height = pack(members)
            parts = []
            for i, (name, _, icon, tint, back, size, border) in enumerate(members):
                x, y, w, h = rects[name]
                scale = w / size[0]
                parts.append(backing_svg(back, x, y, w, h, i, scale))
                parts.append(icon_svg(icons[icon]["body"] if icon else "", x, y, w, h, tint, back))
            svg = (f'<svg xmlns="http://www.w3.org/2000/svg" width="{ATLAS_WIDTH}" height="{height}">'
                   + "".join(parts) + "</svg>")
            source = work / f"{atlas}.svg"
            source.write_text(svg, encoding="utf-8")
            subprocess.run(["rsvg-convert", "-o", str(UI / f"{atlas}.png"), str(source)], check=True)
            described = {}
            for name, _, icon, tint, back, size, border in members:
                entry = {"size": size}
                if border:
                    entry["border"] = border
                entry["rect"] = rects[name]
                described[name] = entry
            atlases.append({"name": atlas, "picture": f"{atlas}.png", "sprites": described})
    lines = ['{', '  "atlases": [']
    for i, a in enumerate(atlases):
        lines.append('    {')
        lines.append(f'      "name": {json.dumps(a["name"])},')
        lines.append(f'      "picture": {json.dumps(a["picture"])},')
        lines.append('      "sprites": {')
        items = list(a["sprites"].items())
        for j, (name, entry) in enumerate(items):
            comma = "," if j + 1 < len(items) else ""
            lines.append(f'        {json.dumps(name)}: {json.dumps(entry)}{comma}')
        lines.append('      }')
        lines.append('    }' + ("," if i + 1 < len(atlases) else ""))
    lines += ['  ]', '}', '']
    (UI / "atlases.json").write_text("\n".join(lines), encoding="utf-8")
    total = sum((UI / f"{a['name']}.png").stat().st_size for a in atlases)
    print(f"{len(sprites)} sprites in {len(atlases)} atlases, {total / 1e6:.2f} MB of pictures")


if __name__ == "__main__":
    main()
