#!/usr/bin/env python3
"""Writes the design tables of heroes, weapons, symbols, relics, levelling, items, texts, monsters, skills,
missions, quests, attendance, chapters, side modes, profiles, the shop, draw bonuses and the season pass
into assets/tables/ (the committed JSON is this script's output; edit here and run it again).

    python3 scripts/tables/gen_tables.py

Enumeration names are read from the headers in data/ so that the tables always name existing values.
Texts that screens add go into scripts/tables/texts/*.tsv (Key<TAB>Korean<TAB>English), merged after
the generated ones.
"""

import json
import math
import pathlib
import re

ROOT = pathlib.Path(__file__).resolve().parents[2]
OUT = ROOT / "assets" / "tables"
TEXTS = pathlib.Path(__file__).resolve().parent / "texts"


def enum_names(name):
    """The value names of an enumeration header in data/, in value order."""
    text = (ROOT / "data" / f"{name}.h").read_text(encoding="utf-8")
    body = text[text.index("{") + 1:text.index("};")]
    return [m.group(1) for m in re.finditer(r"^\s*(\w+) = (-?\d+),", body, re.M)]


def number(x, digits=4):
    """A curve value rounded to `digits` significant digits; whole numbers are written as integers."""
    if x == 0:
        return 0
    rounded = float(f"{x:.{digits}g}")
    if rounded == int(rounded) and abs(rounded) < 1e15:
        return int(rounded)
    return rounded


def write(name, rows):
    key = "table_" + name[len("Table_"):].lower()
    lines = ",\n".join(json.dumps(row, ensure_ascii=False, separators=(",", ":")) for row in rows)
    text = '{"version":1,"' + key + '":[\n' + lines + "\n]}\n"
    (OUT / f"{name}.json").write_text(text, encoding="utf-8")


GRADES = ["F", "D", "C", "B", "A", "S", "R"]  # eWeaponGrade 1..7
texts = []  # (key, korean, english) in table order


def text(key, korean, english):
    texts.append((key, korean, english))


# ---------------------------------------------------------------------------------------------- economy
# The road: 20 repeats x 5 maps x 15 stages x 3 waves. Monster strength and kill gold grow by WAVE_GROWTH
# per wave; a hero level grows attack, HP and its price by LEVEL_GROWTH. A party that spends its kill gold
# on levels then climbs about ln(WAVE_GROWTH) / ln(LEVEL_GROWTH) levels per wave and keeps the same
# strength relative to the monsters all along the road.
WAVES = 20 * 5 * 15 * 3
WAVE_GROWTH = 1.012
MONSTER_HP, MONSTER_ATTACK, MONSTER_GOLD = 60.0, 6.0, 2.0
KILLS_PER_WAVE = 6
LEVEL_GROWTH = 1.04
HERO_ATTACK, HERO_HP, LEVEL_COST = 10.0, 120.0, 10.0
HERO_LEVEL_CAP = 1500       # the highest hero level the screens offer
ACCOUNT_LEVELS = 100        # Table_UserLevel rows; the last one is the highest account level


def monster_leveling():
    rows = []
    for n in range(WAVES + 1):  # one more than the road, so every index the callers compute exists
        f = WAVE_GROWTH ** n
        rows.append({"Attack": number(MONSTER_ATTACK * f), "HP": number(MONSTER_HP * f),
                     "DropGold": number(MONSTER_GOLD * f)})
    write("Table_MonsterLeveling", rows)


def user_level():
    # A level is left at the experience (kill gold) gathered over its share of the road.
    rows = []
    per_level = WAVES // ACCOUNT_LEVELS
    for level in range(1, ACCOUNT_LEVELS + 1):
        waves = per_level * level
        need = KILLS_PER_WAVE * MONSTER_GOLD * (WAVE_GROWTH ** waves - 1) / (WAVE_GROWTH - 1)
        rows.append({"Level": level, "NeedExp": number(need, 6)})
    write("Table_UserLevel", rows)


def leveling():
    rows = []
    for p in range(HERO_LEVEL_CAP + ACCOUNT_LEVELS):  # >= highest hero level + highest account level - 1
        f = LEVEL_GROWTH ** p
        rows.append({"Attack": number(HERO_ATTACK * f), "HP": number(HERO_HP * f), "Cost": number(LEVEL_COST * f)})
    write("Table_Leveling", rows)


# ---------------------------------------------------------------------------------------------- weapons
WEAPON_TEXT = {
    "Bow_Wooden": ("나무 활", "Wooden Bow"), "Dagger_Iron": ("철 단검", "Iron Dagger"),
    "Metal_Gun": ("강철 총", "Metal Gun"), "Scythe_Red": ("붉은 낫", "Red Scythe"),
    "LSword_Iron": ("철 장검", "Iron Longsword"), "LSword_Steel": ("강철 장검", "Steel Longsword"),
    "LSword_Broad": ("브로드소드", "Broadsword"), "LSword_Katana": ("카타나", "Katana"),
    "LSword_Long": ("롱소드", "Longsword"), "LSword_Rapier": ("레이피어", "Rapier"),
    "LSword_Sabre": ("세이버", "Sabre"), "LSword_Scimitar": ("시미터", "Scimitar"),
    "LSword_Ulfberht": ("울프버트", "Ulfberht"), "LSword_Stylized": ("장식 장검", "Stylized Sword"),
    "LSword_Simple": ("수수한 장검", "Simple Sword"), "LSword_Dragonblade": ("용의 칼날", "Dragonblade"),
    "LSword_HeavyMetal": ("중금속 장검", "Heavy Metal Sword"), "LSword_Greatsword": ("그레이트소드", "Greatsword"),
    "LSword_Falchion": ("팔시온", "Falchion"), "LSword_Gladius": ("글라디우스", "Gladius"),
    "LSword_Rapier2": ("기사의 레이피어", "Knight's Rapier"), "LSword_Elven": ("엘프의 검", "Elven Sword"),
    "LSword_Moon": ("달의 검", "Moon Sword"), "LSword_Magic": ("마법 검", "Magic Sword"),
    "LSword_Viking": ("바이킹 검", "Viking Sword"), "LSword_Morfus": ("모르푸스", "Morfus"),
    "LSword_free": ("자유의 검", "Sword of Freedom"), "LSword_Ancient": ("고대의 검", "Ancient Sword"),
    "LSword_Stormbringer": ("스톰브링어", "Stormbringer"), "Wand_Wing": ("날개 지팡이", "Wing Wand"),
    "AvelynSword": ("아벨린의 검", "Avelyn's Sword"), "MarrySword": ("마리의 검", "Marry's Sword"),
    "JulietBook": ("줄리엣의 마도서", "Juliet's Tome"), "DarkLSword": ("어둠의 장검", "Dark Longsword"),
    "DarkelfDagger": ("다크엘프의 단검", "Dark Elf Dagger"), "SusannaSword": ("수산나의 검", "Susanna's Sword"),
    "RuanaSword": ("루아나의 검", "Ruana's Sword"), "BaemScythe": ("배엠의 낫", "Baem's Scythe"),
    "StarkLance": ("스타크의 창", "Stark's Lance"), "AnselmoSword": ("안셀모의 검", "Anselmo's Sword"),
    "ZamielSword": ("자미엘의 검", "Zamiel's Sword"), "PhilipeGun": ("필리페의 총", "Philipe's Gun"),
    "GNollFish": ("그놀의 생선", "Gnoll's Fish"), "RiennaWand": ("리에나의 지팡이", "Rienna's Wand"),
    "DarkfighterSword": ("다크파이터의 검", "Darkfighter's Sword"), "SienaWand": ("시에나의 지팡이", "Siena's Wand"),
}
for i in range(11):
    WEAPON_TEXT[f"LSword_{i:03d}"] = (f"무명 장검 {i + 1}", f"Nameless Sword {i + 1}")

# Hero weapons: grade (the owner's tier), clip prefix, ranged shot speed and shot tic.
BOW, PRIEST, SWORD = "Bow", "Priest", "LSword"
HERO_WEAPONS = {
    "Bow_Wooden": (1, BOW, 15.0, 10), "Dagger_Iron": (1, SWORD, 0.0, 0), "Metal_Gun": (1, BOW, 18.0, 8),
    "Scythe_Red": (1, SWORD, 0.0, 0), "Wand_Wing": (4, PRIEST, 12.0, 12), "AvelynSword": (2, SWORD, 0.0, 0),
    "MarrySword": (2, SWORD, 0.0, 0), "JulietBook": (2, PRIEST, 12.0, 12), "DarkLSword": (2, SWORD, 0.0, 0),
    "DarkelfDagger": (2, SWORD, 0.0, 0), "SusannaSword": (2, SWORD, 0.0, 0), "RuanaSword": (3, SWORD, 0.0, 0),
    "BaemScythe": (3, SWORD, 0.0, 0), "StarkLance": (3, SWORD, 0.0, 0), "AnselmoSword": (3, SWORD, 0.0, 0),
    "ZamielSword": (4, SWORD, 0.0, 0), "PhilipeGun": (3, BOW, 18.0, 8), "GNollFish": (3, SWORD, 0.0, 0),
    "RiennaWand": (4, PRIEST, 12.0, 12), "DarkfighterSword": (4, SWORD, 0.0, 0), "SienaWand": (4, PRIEST, 12.0, 12),
}
# Collectible weapons by grade, in combine-chain order (F first); all swords.
DRAWLOTS_BY_GRADE = {1: 1000, 2: 600, 3: 300, 4: 150, 5: 60, 6: 20, 7: 5}
COMPOSITE_BY_GRADE = {1: 80, 2: 70, 3: 60, 4: 50, 5: 40, 6: 30, 7: 20}
GROWTH_BY_GRADE = {1: 1.01, 2: 1.012, 3: 1.014, 4: 1.016, 5: 1.018, 6: 1.02, 7: 1.022}


def weapons():
    names = enum_names("ePcWeapon")[1:]  # without None
    chain = [n for n in names if n not in HERO_WEAPONS]
    assert len(chain) == 36 and chain[0] == "LSword_Iron"
    sizes = [5, 5, 5, 5, 5, 5, 6]
    chain_grade = [g + 1 for g, size in enumerate(sizes) for _ in range(size)]
    chain_star = [s + 1 for size in sizes for s in range(size)]
    rows = []
    for name in names:
        row = {"PCWeapon": name}
        if name in HERO_WEAPONS:
            grade, ani, throw, tic = HERO_WEAPONS[name]
            row.update({"NextComposite": "None", "Pre": "None", "Desc": name + "_Desc", "ItemIcon": name,
                        "Ani": ani, "Prefab": name, "Hand": "R", "Scale": 1.0, "ThrowRotate": 0.0,
                        "ThrowSpeed": throw, "AniSpeed": 1.0, "AttackTic": tic,
                        "Position": "0,0,0", "Rotate": "0,0,0", "Grade": GRADES[grade - 1], "Star": grade,
                        "Stone": 0, "CompositeProbability": 0, "Drawlots": 0,
                        "Attack": 100.0, "CriUp": 5.0, "CriDmg": 150.0, "MoveUp": 0.0, "AttackSpeed": 1.0,
                        "AttackIncrease": 1.01, "CriUpIncrease": 0.02, "CriDmgIncrease": 0.5,
                        "MoveUpIncrease": 0.01, "AttackSpeedIncrease": 0.003})
        else:
            i = chain.index(name)
            grade = chain_grade[i]
            row.update({"NextComposite": chain[i + 1] if i + 1 < len(chain) else "None",
                        "Pre": chain[i - 1] if i > 0 else "None", "Desc": name + "_Desc", "ItemIcon": name,
                        "Ani": SWORD, "Prefab": name, "Hand": "R", "Scale": 1.0, "ThrowRotate": 0.0,
                        "ThrowSpeed": 0.0, "AniSpeed": 1.0, "AttackTic": 0,
                        "Position": "0,0,0", "Rotate": "0,0,0", "Grade": GRADES[grade - 1], "Star": chain_star[i],
                        "Stone": 10 + 2 * i, "CompositeProbability": COMPOSITE_BY_GRADE[grade],
                        "Drawlots": DRAWLOTS_BY_GRADE[grade],
                        "Attack": float(100 + 60 * i), "CriUp": round(2.0 + 0.3 * i, 2),
                        "CriDmg": float(150 + 5 * i), "MoveUp": 0.0, "AttackSpeed": 1.0,
                        "AttackIncrease": GROWTH_BY_GRADE[grade], "CriUpIncrease": 0.02, "CriDmgIncrease": 0.5,
                        "MoveUpIncrease": 0.01, "AttackSpeedIncrease": 0.003})
        rows.append(row)
        korean, english = WEAPON_TEXT[name]
        text(name, korean, english)
    write("Table_PcWeapon", rows)


# ---------------------------------------------------------------------------------------------- symbols
def symbols():
    names = enum_names("ePcSymbol")[1:]
    assert len(names) == 35
    rows = []
    for i, name in enumerate(names):
        grade = i // 5 + 1
        rows.append({"PCSymbol": name, "NextComposite": names[i + 1] if i + 1 < len(names) else "None",
                     "Pre": names[i - 1] if i > 0 else "None", "Desc": name + "_Desc", "ItemIcon": name,
                     "Grade": GRADES[grade - 1], "Star": i % 5 + 1, "Stone": 10 + 2 * i,
                     "CompositeProbability": COMPOSITE_BY_GRADE[grade], "Drawlots": DRAWLOTS_BY_GRADE[grade],
                     "HP": float(50 + 25 * i), "DmgReflex": round(1.0 + 0.2 * i, 2),
                     "DmgReduction": round(1.0 + 0.3 * i, 2), "Evasion": round(1.0 + 0.2 * i, 2),
                     "VampireBlood": round(0.5 + 0.1 * i, 2), "HPIncrease": GROWTH_BY_GRADE[grade],
                     "DmgReflexIncrease": 0.01, "DmgReductionIncrease": 0.02, "EvasionIncrease": 0.01,
                     "VampireBloodIncrease": 0.005, "TexPosSize": "0.3,0.4,0.4,0.4"})
        letter, number_in_grade = name.split("_")[1], name.split("_")[2]
        text(name, f"{letter}급 각인 {number_in_grade}", f"Symbol {letter}-{number_in_grade}")
    write("Table_PcSymbol", rows)


# ---------------------------------------------------------------------------------------------- relics
# (sort, grade, start, per level, max level, transcendence share, volt base, korean, english, description)
PCT = "%"
RELICS = {
    "Relic_HP": ("Main", "A", 10.0, 2.0, 300, 0.2, 200, "생명의 유물", "Relic of Life", ("주인공의 체력이 증가합니다.", "Raises the main hero's HP.")),
    "Relic_Attack": ("Main", "A", 10.0, 2.0, 300, 0.2, 200, "힘의 유물", "Relic of Might", ("주인공의 공격력이 증가합니다.", "Raises the main hero's attack.")),
    "Relic_CriticalChance": ("Main", "B", 1.0, 0.05, 100, 0.2, 120, "예리함의 유물", "Relic of Keenness", ("주인공의 치명타 확률이 증가합니다.", "Raises the main hero's critical chance.")),
    "Relic_CriticalDamage": ("Main", "B", 5.0, 0.5, 200, 0.2, 120, "파괴의 유물", "Relic of Ruin", ("주인공의 치명타 피해가 증가합니다.", "Raises the main hero's critical damage.")),
    "Relic_VirtueofSkill": ("Main", "B", 5.0, 1.0, 200, 0.2, 120, "기술의 유물", "Relic of Skill", ("주인공의 스킬 피해가 증가합니다.", "Raises the main hero's skill damage.")),
    "Relic_SkillCoolTimeDown": ("Main", "A", 0.1, 0.01, 100, 0.2, 200, "시간의 유물", "Relic of Time", ("주인공의 스킬 재사용 시간이 줄어듭니다.", "Shortens the main hero's skill cool-downs.")),
    "Relic_GoldDrop": ("Util", "C", 5.0, 1.0, 200, 0.2, 80, "황금의 유물", "Relic of Gold", ("획득 골드가 증가합니다.", "Raises the gold you gain.")),
    "Relic_HeroLevelUpGold": ("Util", "C", 1.0, 0.2, 100, 0.1, 80, "절약의 유물", "Relic of Thrift", ("영웅 레벨업 비용이 줄어듭니다.", "Lowers the cost of hero level-ups.")),
    "Relic_WeaponStone": ("Util", "D", 1.0, 0.2, 100, 0.1, 50, "대장장이의 유물", "Relic of the Smith", ("무기 강화 비용이 줄어듭니다.", "Lowers the cost of weapon enchants.")),
    "Relic_SymbolStone": ("Util", "D", 1.0, 0.2, 100, 0.1, 50, "조각가의 유물", "Relic of the Carver", ("각인 강화 비용이 줄어듭니다.", "Lowers the cost of symbol enchants.")),
    "Relic_HeroStone": ("Util", "C", 1.0, 0.2, 100, 0.1, 80, "스승의 유물", "Relic of the Master", ("스킬 강화 비용이 줄어듭니다.", "Lowers the cost of skill upgrades.")),
    "Relic_UserEXP": ("Util", "C", 5.0, 1.0, 200, 0.2, 80, "지혜의 유물", "Relic of Wisdom", ("획득 경험치가 증가합니다.", "Raises the experience you gain.")),
    "Relic_Co_HP": ("Party", "B", 8.0, 1.5, 300, 0.2, 120, "동료 생명의 유물", "Party Relic of Life", ("동료의 체력이 증가합니다.", "Raises the companions' HP.")),
    "Relic_Co_Attack": ("Party", "B", 8.0, 1.5, 300, 0.2, 120, "동료 힘의 유물", "Party Relic of Might", ("동료의 공격력이 증가합니다.", "Raises the companions' attack.")),
    "Relic_Co_CriticalChance": ("Party", "C", 1.0, 0.05, 100, 0.2, 80, "동료 예리함의 유물", "Party Relic of Keenness", ("동료의 치명타 확률이 증가합니다.", "Raises the companions' critical chance.")),
    "Relic_Co_CriticalDamage": ("Party", "C", 5.0, 0.5, 200, 0.2, 80, "동료 파괴의 유물", "Party Relic of Ruin", ("동료의 치명타 피해가 증가합니다.", "Raises the companions' critical damage.")),
    "Relic_Co_VirtueofSkill": ("Party", "C", 5.0, 1.0, 200, 0.2, 80, "동료 기술의 유물", "Party Relic of Skill", ("동료의 스킬 피해가 증가합니다.", "Raises the companions' skill damage.")),
    "Relic_Co_SkillCoolTimeDown": ("Party", "B", 0.1, 0.01, 100, 0.2, 120, "동료 시간의 유물", "Party Relic of Time", ("동료의 스킬 재사용 시간이 줄어듭니다.", "Shortens the companions' skill cool-downs.")),
    "Relic_VoltDrop": ("Util", "C", 5.0, 1.0, 200, 0.2, 80, "번개의 유물", "Relic of Lightning", ("획득 볼트가 증가합니다.", "Raises the volts you gain.")),
    "Relic_Knockback": ("Util", "D", 1.0, 0.3, 100, 0.1, 50, "버팀의 유물", "Relic of Footing", ("영웅이 밀려날 확률이 줄어듭니다.", "Lowers the chance that heroes are knocked back.")),
    "Relic_AttackKnockback": ("Util", "D", 1.0, 0.5, 100, 0.1, 50, "충격의 유물", "Relic of Impact", ("적을 밀쳐낼 확률이 증가합니다.", "Raises the chance to knock enemies back.")),
    "Relic_PVPAttack": ("Adventure", "C", 5.0, 1.0, 200, 0.2, 80, "결투 힘의 유물", "Duel Relic of Might", ("PvP에서 공격력이 증가합니다.", "Raises attack in duels.")),
    "Relic_PVPHP": ("Adventure", "C", 5.0, 1.0, 200, 0.2, 80, "결투 생명의 유물", "Duel Relic of Life", ("PvP에서 체력이 증가합니다.", "Raises HP in duels.")),
    "Relic_TimeattackAttack": ("Adventure", "D", 5.0, 1.0, 200, 0.2, 50, "질주 힘의 유물", "Sprint Relic of Might", ("타임어택에서 공격력이 증가합니다.", "Raises attack in the time attack.")),
    "Relic_TimeattackHP": ("Adventure", "D", 5.0, 1.0, 200, 0.2, 50, "질주 생명의 유물", "Sprint Relic of Life", ("타임어택에서 체력이 증가합니다.", "Raises HP in the time attack.")),
    "Relic_RelicVoltDown": ("Util", "B", 1.0, 0.2, 100, 0.1, 120, "연금술사의 유물", "Relic of the Alchemist", ("유물 레벨업 비용이 줄어듭니다.", "Lowers the volt cost of relic level-ups.")),
    "Relic_PVPStone": ("Adventure", "C", 5.0, 1.0, 200, 0.2, 80, "결투 보상의 유물", "Duel Relic of Spoils", ("PvP 보상 스킬강화석이 증가합니다.", "Raises the hero stones a duel pays.")),
    "Relic_TimeattackWeaponStone": ("Adventure", "D", 5.0, 1.0, 200, 0.2, 50, "질주 무기석의 유물", "Sprint Relic of Steel", ("타임어택 보상 무기강화석이 증가합니다.", "Raises the weapon stones of the time attack.")),
    "Relic_TimeattackSymbolStone": ("Adventure", "D", 5.0, 1.0, 200, 0.2, 50, "질주 각인석의 유물", "Sprint Relic of Runes", ("타임어택 보상 각인강화석이 증가합니다.", "Raises the symbol stones of the time attack.")),
    "Relic_TimeattackPlayTime": ("Adventure", "B", 1.0, 0.1, 100, 0.1, 120, "질주 시간의 유물", "Sprint Relic of Time", ("타임어택 시간이 늘어납니다.", "Lengthens the time attack.")),
    "Relic_GolVolGold": ("Adventure", "D", 5.0, 1.0, 200, 0.2, 50, "습격 황금의 유물", "Raid Relic of Gold", ("골볼어택 보상 골드가 증가합니다.", "Raises the gold of the gold raid.")),
    "Relic_GolVolVolt": ("Adventure", "D", 5.0, 1.0, 200, 0.2, 50, "습격 번개의 유물", "Raid Relic of Lightning", ("골볼어택 보상 볼트가 증가합니다.", "Raises the volts of the gold raid.")),
    "Relic_GolVolPlayTime": ("Adventure", "B", 1.0, 0.1, 100, 0.1, 120, "습격 시간의 유물", "Raid Relic of Time", ("골볼어택 시간이 늘어납니다.", "Lengthens the gold raid.")),
    "Relic_GolVolAttack": ("Adventure", "C", 5.0, 1.0, 200, 0.2, 80, "습격 힘의 유물", "Raid Relic of Might", ("골볼어택에서 공격력이 증가합니다.", "Raises attack in the gold raid.")),
    "Relic_GolVolHP": ("Adventure", "C", 5.0, 1.0, 200, 0.2, 80, "습격 생명의 유물", "Raid Relic of Life", ("골볼어택에서 체력이 증가합니다.", "Raises HP in the gold raid.")),
}
RELIC_DRAWLOTS = {"D": 100, "C": 50, "B": 20, "A": 5}
RELIC_TRANSCEND = {"D": 60, "C": 50, "B": 40, "A": 30}


def relics():
    names = enum_names("eRelic")
    assert sorted(names) == sorted(RELICS)
    rows = []
    for name in names:
        sort, grade, start, inc, max_lv, t_inc, volt, korean, english, (desc_ko, desc_en) = RELICS[name]
        rows.append({"RelicID": name, "SortType": sort, "Grade": grade, "Volt": volt, "MaxLv": max_lv,
                     "TranscendenceMaxLv": 5, "ApplybyType": 0, "StartValue": start, "ValueIncrease": inc,
                     "TranscendenceProbability": RELIC_TRANSCEND[grade], "TranscendenceValueIncrease": t_inc,
                     "VoltIncrease": 0.01, "Drawlots": RELIC_DRAWLOTS[grade]})
        text(name, korean, english)
        text(name + "_Desc", desc_ko, desc_en)
    write("Table_Relic", rows)


# ---------------------------------------------------------------------------------------------- heroes
# id: (model, display name, tier, own weapon, skills, attack and HP factors)
HEROES = [
    ("Archer", "궁수", 1, "Bow_Wooden", ("DipShot", "MultiShot", "RevolvingShot")),
    ("Assassin", "암살자", 1, "Dagger_Iron", ("DaggerRain", "CrossSwordDance", "MultiSwordSlash")),
    ("Gunner", "총잡이", 1, "Metal_Gun", ("HommingShot", "IceDipShot", "MultiShot")),
    ("Reaper", "사신", 1, "Scythe_Red", ("TearGround", "GroundHit", "SwordWave")),
    ("Knight", "기사", 1, "LSword_Long", ("Aggro", "SwordWave", "RotatingSheath")),
    ("Paladin", "성기사", 1, "LSword_Broad", ("Aggro", "AllHeal", "LightningSword")),
    ("Avelyn", "아벨린", 2, "AvelynSword", ("FlyingSword", "ContinuitySword", "SwordRain")),
    ("Marry", "마리", 2, "MarrySword", ("PhoneixSword", "FirePillar", "CrossSwordDance")),
    ("Juliet", "줄리엣", 2, "JulietBook", ("AllHeal", "LightningRain", "IceSpike")),
    ("DarkKnight", "다크나이트", 2, "DarkLSword", ("SwordDanceExplosion", "GroundHit", "Aggro")),
    ("Darkelf", "다크엘프", 2, "DarkelfDagger", ("DaggerRain", "MultiSwordSlash", "LightiningMissile")),
    ("Susanna", "수산나", 2, "SusannaSword", ("ContinuitySword", "SwordWave", "LightningSword")),
    ("Ekard", "에카드", 2, "LSword_Iron", ("Ekard_Evolution", "FlyingSword", "SwordRain")),
    ("Ruana", "루아나", 3, "RuanaSword", ("RotatingSheath", "CrossSwordDance", "PhoneixSword")),
    ("Baem", "배엠", 3, "BaemScythe", ("TearGround", "GroundHit", "SwordDanceExplosion")),
    ("Stark", "스타크", 3, "StarkLance", ("LanceHomming", "LanceShot", "LightningPunch")),
    ("Anselmo", "안셀모", 3, "AnselmoSword", ("GolemAttack", "SwordRain", "MultiSwordSlash")),
    ("Philipe", "필리페", 3, "PhilipeGun", ("HommingShot", "RevolvingShot", "IceDipShot")),
    ("GNoll", "그놀", 3, "GNollFish", ("CatSwordsmanship", "LightningPunch", "GroundHit")),
    ("Rienna", "리에나", 4, "RiennaWand", ("FireTornado", "FireDragon", "FirePillar")),
    ("Zamiel", "자미엘", 4, "ZamielSword", ("SwordDanceExplosion", "LightningSword", "PhoneixSword")),
    ("Darkfighter", "다크파이터", 4, "DarkfighterSword", ("LightningPunch", "TearGround", "MultiSwordSlash")),
    ("Siena", "시에나", 4, "SienaWand", ("WaterDragon", "IceAwl", "LightiningMissile")),
    ("AngelKnight", "엔젤나이트", 4, "Wand_Wing", ("BlackFlower", "LightningRain", "AllHeal")),
]
MAIN_HERO = 13
TIER_RATIO = {1: 1.0, 2: 1.2, 3: 1.5, 4: 2.0}
TIER_DRAWLOTS = {1: 100, 2: 50, 3: 20, 4: 5}
TIER_TRANSCEND = {1: 5, 2: 10, 3: 15, 4: 20}
HERO_SCALE = {"GNoll": 3.1, "Zamiel": 3.1, "AngelKnight": 1.2}


def players():
    skills = enum_names("eSkill")
    weapons_named = enum_names("ePcWeapon")
    rows = []
    for index, (model, name, tier, weapon, hero_skills) in enumerate(HEROES):
        hero = index + 1
        assert weapon in weapons_named and all(s in skills for s in hero_skills)
        rows.append({"Player": hero, "Main": hero == MAIN_HERO, "Job": tier, "Prefap": model, "Name": name,
                     "AttackRatio": TIER_RATIO[tier], "HpRatio": TIER_RATIO[tier],
                     "Scale": HERO_SCALE.get(model, 3.0), "Skill1": hero_skills[0], "Skill2": hero_skills[1],
                     "Skill3": hero_skills[2], "TranscendAmount": TIER_TRANSCEND[tier], "PCWeapon": weapon,
                     "Drawlots": TIER_DRAWLOTS[tier]})
    active = set(skills[1:36])
    used = {s for _, _, _, _, hs in HEROES for s in hs}
    assert used == active, active - used
    write("Table_Player", rows)


# ---------------------------------------------------------------------------------------------- items
BOX_GRADES = {"CBA": (3, 5), "C": (3, 3), "B": (4, 4), "A": (5, 5), "BAS": (4, 6), "AS": (5, 6),
              "S": (6, 6), "SR": (6, 7), "R": (7, 7)}
RELIC_BOX_GRADES = {"4": (5, 5), "43": (4, 5), "3": (4, 4), "32": (3, 4), "2": (3, 3), "21": (2, 3), "1": (2, 2)}
HERO_BOX_GRADES = {"4": (4, 4), "43": (3, 4), "3": (3, 3), "32": (2, 3), "2": (2, 2), "21": (1, 2), "1": (1, 1)}
PACK_AMOUNTS = {"Small": (100, 300), "Midium": (500, 1000), "Large": (2000, 4000)}
GOLD_AMOUNTS = {"Small": (5000, 20000), "Midium": (50000, 100000), "Large": (200000, 500000)}
VOLT_AMOUNTS = {"Small": (100, 300), "Midium": (500, 1500), "Large": (3000, 6000)}
SIZE_TEXT = {"Small": ("소", "Small"), "Midium": ("중", "Medium"), "Large": ("대", "Large")}
FIXED_ITEMS = {
    "Weapon": ("무기", "Weapon", "뽑기와 보상으로 얻는 무기입니다.", "A weapon from draws and rewards."),
    "Symbol": ("각인", "Symbol", "뽑기와 보상으로 얻는 각인입니다.", "A symbol from draws and rewards."),
    "Hero": ("영웅", "Hero", "뽑기와 보상으로 얻는 영웅 카드입니다.", "A hero card from draws and rewards."),
    "Relic": ("유물", "Relic", "뽑기와 보상으로 얻는 유물입니다.", "A relic from draws and rewards."),
    "EventKey2": ("이벤트 열쇠", "Event Key", "이벤트에 쓰는 열쇠입니다.", "A key used in events."),
    "Package_Month": ("월간 패키지", "Monthly Package", "한 달 동안 보상을 받는 패키지입니다.", "A package that pays out for a month."),
    "Package_30Days": ("30일 패키지", "30-Day Package", "30일 동안 매일 보상을 받는 패키지입니다.", "A package that pays out daily for 30 days."),
    "Package_Weekly": ("주간 패키지", "Weekly Package", "한 주 동안 보상을 받는 패키지입니다.", "A package that pays out for a week."),
    "Package_Daily": ("일일 패키지", "Daily Package", "하루 동안 보상을 받는 패키지입니다.", "A package that pays out for a day."),
}


def items():
    kinds = enum_names("eItem")
    wanted = list(range(17, 68)) + [76] + list(range(84, 88))
    rows = []
    for value in wanted:
        kind = kinds[value]
        low, high, background = 0, 0, "ItemBG_Default"
        if kind in FIXED_ITEMS:
            korean, english, desc_ko, desc_en = FIXED_ITEMS[kind]
        else:
            family, _, rest = kind.partition("_")
            if family in ("WeaponBox", "SymbolBox"):
                low, high = BOX_GRADES[rest]
                what_ko, what_en = ("무기", "Weapon") if family == "WeaponBox" else ("각인", "Symbol")
                span = GRADES[low - 1] if low == high else f"{GRADES[low - 1]}~{GRADES[high - 1]}"
                korean, english = f"{what_ko} 상자 ({span})", f"{what_en} Box ({span.replace('~', '-')})"
                desc_ko = f"{span} 등급의 {what_ko} 하나가 나옵니다."
                desc_en = f"Holds one {what_en.lower()} of grade {span.replace('~', ' to ')}."
                background = "ItemBG_" + GRADES[high - 1]
            elif family in ("RelicBox", "HeroBox"):
                low, high = (RELIC_BOX_GRADES if family == "RelicBox" else HERO_BOX_GRADES)[rest]
                what_ko, what_en = ("유물", "Relic") if family == "RelicBox" else ("영웅", "Hero")
                tiers = "~".join(rest) if len(rest) == 2 else rest
                korean, english = f"{what_ko} 상자 {tiers}", f"{what_en} Box {tiers.replace('~', '-')}"
                desc_ko, desc_en = f"{what_ko} 하나가 나옵니다.", f"Holds one {what_en.lower()}."
                background = "ItemBG_" + GRADES[high - 1]
            else:
                size = next(s for s in SIZE_TEXT if kind.endswith(s))
                base = kind[:-len(size)]
                if base == "GoldChest":
                    low, high = GOLD_AMOUNTS[size]
                    what_ko, what_en = "골드 상자", "Gold Chest"
                elif base == "Volt":
                    low, high = VOLT_AMOUNTS[size]
                    what_ko, what_en = "볼트 묶음", "Volt Pack"
                else:
                    low, high = PACK_AMOUNTS[size]
                    what_ko, what_en = {"WeaponStone": ("무기강화석 묶음", "Weapon Stone Pack"),
                                        "SymbolStone": ("각인강화석 묶음", "Symbol Stone Pack"),
                                        "HeroStone": ("스킬강화석 묶음", "Hero Stone Pack")}[base]
                korean = f"{what_ko} ({SIZE_TEXT[size][0]})"
                english = f"{what_en} ({SIZE_TEXT[size][1]})"
                desc_ko = f"열면 {low:,}~{high:,}개가 나옵니다."
                desc_en = f"Opens into {low:,} to {high:,}."
        rows.append({"Index": len(rows) + 1, "ItemType": kind, "ItemName": "ItemName_" + kind,
                     "ItemDescription": "ItemDesc_" + kind, "ItemIcon": "Icon_" + kind, "Backpan": background,
                     "ItemMin": low, "ItemMax": high})
        text("ItemName_" + kind, korean, english)
        text("ItemDesc_" + kind, desc_ko, desc_en)
    write("Table_Item", rows)


# ---------------------------------------------------------------------------------------------- monsters
RANGED = {1, 3, 4, 7, 8, 12, 15, 16, 18, 35, 36, 57, 58, 59, 60, 68, 70, 75, 106, 107, 110, 113, 114, 115, 123, 128}
RANGED_BOSSES = {17, 21, 38, 40, 42, 46, 61, 66, 82, 86}
STOP = {13, 14, 19, 29}
TRAP = {94}
BODY = {28}
SUMMONS = {  # kind: (resource under "Monster/", count, summoning delay in seconds)
    23: ("Zombie_snapper/zombie_snapper", 2, 0.0),
    29: ("Skeleton/Skeleton", 2, 3.0),
    30: ("Skeleton/Skeleton", 3, 3.0),
    67: ("Stone/Stone", 2, 5.0),
    82: ("SkeletonWarrior/SkeletonWarrior", 2, 5.0),
    86: ("OneEyedBat/OneEyedBat2", 2, 5.0),
    92: ("Spider_Summon/Spider_Summon", 2, 4.0),
    95: ("Spider_Summon/Spider_Summon", 3, 4.0),
}
MONSTER_ID_BASE = 1000  # MonsterTableID = 1000 + the eMonster value


def is_boss(value, name):
    return "Boss" in name or name in ("ZombieKing", "SkeletonKing", "SkeletonKing6")


def monster_info():
    kinds = enum_names("eMonster")
    assert len(kinds) == 129
    rows = []
    for value, name in enumerate(kinds):
        boss = is_boss(value, name)
        if value in RANGED or value in RANGED_BOSSES:
            kind_type = "Ranged"
        elif boss:
            kind_type = "Boss"
        elif value in STOP:
            kind_type = "Stop"
        elif value in TRAP:
            kind_type = "Trap"
        elif value in BODY:
            kind_type = "BodyCollsion"
        else:
            kind_type = "Melee"
        summons, count, delay = SUMMONS.get(value, ("None", 0, 0.0))
        chapter = 1 if value < 22 else 2 if value < 39 else 3 if value < 50 else 4 if value < 89 else 5
        row = {"MonsterTableID": MONSTER_ID_BASE + value, "HP": 100.0, "Name": name, "Summons": summons,
               "SummonsCount": count, "Attack1": 10.0, "Attack2": 10.0, "Attack3": 10.0,
               "AttackSpeed": 10.0 if kind_type == "Ranged" else 1.0, "AttackCoolTime": 2.0,
               "MoveSpeed": 2.5 if boss else 4.0 if value in BODY else 3.0,
               "CollsionSize": 1.5 if boss else 0.5, "Avoid": 0.0, "Exp": 1, "Chapter": chapter,
               "Type": kind_type, "SummonsDalyTime": delay}
        for digit in range(1, 8):
            row[f"{digit}ColorPow"] = round(1.0 + 0.2 * (digit - 1), 1)
        rows.append(row)
    write("Table_MonsterInfo", rows)


# ---------------------------------------------------------------------------------------------- skills
# Active skills: (effect shown at level 0 in %, cool-down in s = growth of the shown % per level,
# damage ratio base, damage ratio per level, cast range, line shown when cast).
RANGED_CAST, MELEE_CAST = 10.0, 4.0
ACTIVE_SKILLS = {
    "Aggro": (5.0, 20.0, 0.0, 0.05, MELEE_CAST, "덤벼라!", "어그로", "Taunt",
              "적들의 공격을 끌어모으고 잠시 무적이 됩니다.", "Draws the enemies' attacks and turns invincible for a while."),
    "DaggerRain": (100.0, 10.0, 1.5, 0.05, RANGED_CAST, "단검 비!", "대거 레인", "Dagger Rain",
                   "적에게 단검을 쏟아붓습니다.", "Rains daggers on the enemies."),
    "RevolvingShot": (100.0, 9.0, 1.4, 0.05, RANGED_CAST, "회전 사격!", "리볼빙 샷", "Revolving Shot",
                      "회전하며 주변의 적을 사격합니다.", "Spins and shoots the enemies around."),
    "DipShot": (100.0, 8.0, 1.6, 0.05, RANGED_CAST, "관통!", "딥 샷", "Dip Shot",
                "적을 꿰뚫는 화살을 쏩니다.", "Fires an arrow that pierces the enemies."),
    "FlyingSword": (100.0, 10.0, 1.8, 0.06, RANGED_CAST, "날아라 검이여!", "플라잉 소드", "Flying Sword",
                    "검을 날려 적을 벱니다.", "Sends a sword flying through the enemies."),
    "IceDipShot": (100.0, 11.0, 1.7, 0.06, RANGED_CAST, "얼어붙어라!", "아이스 딥 샷", "Ice Dip Shot",
                   "얼음 화살로 적을 꿰뚫습니다.", "Pierces the enemies with an ice arrow."),
    "ContinuitySword": (100.0, 9.0, 1.5, 0.05, MELEE_CAST, "연속 베기!", "연속 검격", "Sword Combo",
                        "적을 연속으로 벱니다.", "Cuts the enemy again and again."),
    "FirePillar": (100.0, 12.0, 2.0, 0.07, RANGED_CAST, "불기둥!", "불기둥", "Fire Pillar",
                   "적의 발밑에 불기둥을 세웁니다.", "Raises a pillar of fire under the enemies."),
    "Ekard_Evolution": (15.0, 20.0, 1.5, 0.01, MELEE_CAST, "진화한다!", "에카드 진화", "Ekard's Evolution",
                        "잠시 진화한 모습으로 싸웁니다.", "Fights in an evolved form for a while."),
    "FireDragon": (100.0, 15.0, 2.5, 0.08, RANGED_CAST, "화룡이여!", "화룡", "Fire Dragon",
                   "불의 용을 불러 적을 태웁니다.", "Calls a fire dragon that burns the enemies."),
    "WaterDragon": (100.0, 15.0, 2.5, 0.08, RANGED_CAST, "수룡이여!", "수룡", "Water Dragon",
                    "물의 용을 불러 적을 휩씁니다.", "Calls a water dragon that sweeps the enemies."),
    "FireTornado": (100.0, 14.0, 2.2, 0.07, RANGED_CAST, "불꽃 회오리!", "화염 회오리", "Fire Tornado",
                    "불꽃 회오리로 적을 휘감습니다.", "Wraps the enemies in a tornado of fire."),
    "GolemAttack": (100.0, 13.0, 2.2, 0.07, MELEE_CAST, "골렘이여!", "골렘 어택", "Golem Attack",
                    "골렘을 불러 적을 내려칩니다.", "Calls a golem that smashes the enemies."),
    "IceAwl": (100.0, 12.0, 2.0, 0.06, RANGED_CAST, "얼음 송곳!", "아이스 오울", "Ice Awl",
               "얼음 송곳을 날립니다.", "Throws awls of ice."),
    "SwordWave": (100.0, 9.0, 1.5, 0.05, RANGED_CAST, "검기!", "소드 웨이브", "Sword Wave",
                  "검기를 날려 앞의 적을 벱니다.", "Sends a wave from the blade through the enemies ahead."),
    "RotatingSheath": (100.0, 10.0, 1.6, 0.05, MELEE_CAST, "회전 베기!", "회전 검집", "Rotating Sheath",
                       "회전하며 주변의 적을 벱니다.", "Spins and cuts the enemies around."),
    "LightningRain": (100.0, 14.0, 2.3, 0.07, RANGED_CAST, "번개여 내려라!", "라이트닝 레인", "Lightning Rain",
                      "번개를 떨어뜨립니다.", "Brings lightning down on the enemies."),
    "LanceHomming": (100.0, 11.0, 1.8, 0.06, RANGED_CAST, "추적 창!", "유도 창", "Homing Lance",
                     "적을 쫓는 창을 던집니다.", "Throws lances that chase the enemies."),
    "LanceShot": (100.0, 9.0, 1.6, 0.05, RANGED_CAST, "창 투척!", "랜스 샷", "Lance Shot",
                  "창을 던져 적을 꿰뚫습니다.", "Throws a lance through the enemies."),
    "AllHeal": (100.0, 15.0, 0.2, 0.005, RANGED_CAST, "치유의 빛!", "전체 치유", "Heal All",
                "아군 전체의 체력을 회복합니다.", "Heals the whole party."),
    "CrossSwordDance": (100.0, 10.0, 1.7, 0.05, MELEE_CAST, "십자 검무!", "십자 검무", "Cross Sword Dance",
                        "십자로 검을 휘두릅니다.", "Swings the sword in a cross."),
    "PhoneixSword": (100.0, 14.0, 2.4, 0.08, RANGED_CAST, "불사조여!", "피닉스 소드", "Phoenix Sword",
                     "불사조의 검으로 적을 불태웁니다.", "Burns the enemies with the phoenix's sword."),
    "LightningPunch": (100.0, 10.0, 1.8, 0.06, MELEE_CAST, "번개 주먹!", "번개 주먹", "Lightning Punch",
                       "번개를 두른 주먹을 날립니다.", "Strikes with a fist wrapped in lightning."),
    "IceSpike": (100.0, 12.0, 2.0, 0.06, RANGED_CAST, "얼음 가시!", "아이스 스파이크", "Ice Spike",
                 "땅에서 얼음 가시를 솟게 합니다.", "Raises spikes of ice from the ground."),
    "CatSwordsmanship": (100.0, 11.0, 1.9, 0.06, MELEE_CAST, "냥냥 검술!", "고양이 검술", "Cat Swordsmanship",
                         "재빠른 검술로 적을 벱니다.", "Cuts the enemies with quick swordplay."),
    "SwordRain": (100.0, 13.0, 2.1, 0.07, RANGED_CAST, "검의 비!", "소드 레인", "Sword Rain",
                  "하늘에서 검을 쏟아붓습니다.", "Rains swords from the sky."),
    "TearGround": (100.0, 12.0, 2.0, 0.06, MELEE_CAST, "땅을 갈라라!", "대지 가르기", "Tear Ground",
                   "땅을 갈라 적을 공격합니다.", "Tears the ground open under the enemies."),
    "LightningSword": (100.0, 11.0, 1.9, 0.06, MELEE_CAST, "번개 검!", "번개 검", "Lightning Sword",
                       "번개를 두른 검으로 벱니다.", "Cuts with a blade wrapped in lightning."),
    "MultiShot": (100.0, 9.0, 1.5, 0.05, RANGED_CAST, "다중 사격!", "멀티 샷", "Multi Shot",
                  "여러 발의 화살을 쏩니다.", "Fires several arrows at once."),
    "GroundHit": (100.0, 10.0, 1.7, 0.05, MELEE_CAST, "내려찍기!", "대지 강타", "Ground Hit",
                  "땅을 내려쳐 주변의 적을 공격합니다.", "Smashes the ground and hits the enemies around."),
    "SwordDanceExplosion": (100.0, 14.0, 2.4, 0.08, MELEE_CAST, "검무 폭발!", "검무 폭발", "Sword Dance Explosion",
                            "검무 끝에 폭발을 일으킵니다.", "Ends a sword dance in an explosion."),
    "MultiSwordSlash": (100.0, 10.0, 1.7, 0.05, MELEE_CAST, "난도질!", "멀티 슬래시", "Multi Slash",
                        "여러 번 연속으로 벱니다.", "Slashes many times in a row."),
    "HommingShot": (100.0, 10.0, 1.7, 0.05, RANGED_CAST, "유도탄!", "호밍 샷", "Homing Shot",
                    "적을 쫓는 탄환을 쏩니다.", "Fires shots that chase the enemies."),
    "LightiningMissile": (100.0, 12.0, 2.0, 0.06, RANGED_CAST, "번개 미사일!", "번개 미사일", "Lightning Missile",
                          "번개 미사일을 날립니다.", "Launches missiles of lightning."),
    "BlackFlower": (15.0, 20.0, 1.5, 0.01, RANGED_CAST, "검은 꽃이여!", "흑화", "Black Flower",
                    "잠시 검은 꽃의 모습으로 싸웁니다.", "Fights as the black flower for a while."),
}
# Passive stat skills: (growth per level, also for the main hero, korean, english, descriptions).
PASSIVE_SKILLS = {
    "Attack": (1.0, True, "공격력 강화", "Attack Up", "공격력이 레벨당 1% 증가합니다.", "Raises attack by 1% a level."),
    "MoveSpeed": (0.01, False, "이동 속도 강화", "Move Speed Up", "이동 속도가 증가합니다.", "Raises moving speed."),
    "CriticalChance": (0.05, True, "치명타 확률 강화", "Critical Chance Up", "치명타 확률이 증가합니다.", "Raises the critical chance."),
    "CriticalDamage": (1.0, True, "치명타 피해 강화", "Critical Damage Up", "치명타 피해가 레벨당 1% 증가합니다.", "Raises critical damage by 1% a level."),
    "AttackSpeed": (0.1, False, "공격 속도 강화", "Attack Speed Up", "공격 속도가 증가합니다.", "Raises attack speed."),
    "HP": (1.0, True, "체력 강화", "HP Up", "체력이 레벨당 1% 증가합니다.", "Raises HP by 1% a level."),
    "DamageReflex": (0.1, False, "피해 반사", "Damage Reflection", "받은 피해의 일부를 되돌려줍니다.", "Returns part of the damage taken."),
    "DamageReduce": (0.05, False, "피해 감소", "Damage Reduction", "받는 피해가 줄어듭니다.", "Lowers the damage taken."),
    "Avoid": (0.05, False, "회피", "Evasion", "공격을 피할 확률이 증가합니다.", "Raises the chance to evade attacks."),
    "VampireBlood": (0.02, False, "흡혈", "Vampire Blood", "준 피해의 일부만큼 체력을 회복합니다.", "Heals by part of the damage dealt."),
    "VirtueofSkill": (1.0, False, "스킬 피해 강화", "Skill Damage Up", "스킬 피해가 레벨당 1% 증가합니다.", "Raises skill damage by 1% a level."),
    "SkillCoolTimeDown": (0.02, False, "재사용 시간 감소", "Cool-down Reduction", "스킬 재사용 시간이 줄어듭니다.", "Shortens the skill cool-downs."),
}
SKILL_MAX_LEVEL = 100
ACTIVE_BASE_STONE, PASSIVE_BASE_STONE = 10, 20


def skills():
    names = enum_names("eSkill")
    active, passive = names[1:36], names[36:48]
    assert sorted(active) == sorted(ACTIVE_SKILLS) and sorted(passive) == sorted(PASSIVE_SKILLS)
    rows = []
    for name in active:
        value1, cooldown, ratio, per_level, cast, talk, korean, english, desc_ko, desc_en = ACTIVE_SKILLS[name]
        rows.append({"SkillID": name, "Value1": value1, "Value2": cooldown, "Value3": ratio, "Value4": per_level,
                     "CastingLen": cast, "MaxLv": SKILL_MAX_LEVEL, "Passive": False, "IncludeMain": False,
                     "Talk": talk, "BaseStone": ACTIVE_BASE_STONE})
        text(name, korean, english)
        text(name + "_Desc", desc_ko, desc_en)
    for name in passive:
        per_level, main, korean, english, desc_ko, desc_en = PASSIVE_SKILLS[name]
        rows.append({"SkillID": name, "Value1": 0.0, "Value2": per_level, "Value3": 0.0, "Value4": 0.0,
                     "CastingLen": 0.0, "MaxLv": SKILL_MAX_LEVEL, "Passive": True, "IncludeMain": main,
                     "Talk": "", "BaseStone": PASSIVE_BASE_STONE})
        text(name, korean, english)
        text(name + "_Desc", desc_ko, desc_en)
    write("Table_Skill", rows)


def skill_items():
    rows = []
    for index, kind in enumerate(enum_names("eEquipType")):
        row = {"ID": kind}
        for grade in range(1, 7):
            row[f"Grade{grade}-1"] = round(1.0 + 0.5 * (grade - 1) + 0.1 * (index % 7), 2)
            row[f"Grade{grade}-2"] = round(0.1 * grade, 2)
        rows.append(row)
    write("Table_SkillItem", rows)


WEAPON_SKILL_LEVELS = 10  # MyValue::MaxWeaponSkillLevel


def weapon_skills():
    rows = []
    for index, kind in enumerate(enum_names("eEquipType")):
        row = {"WeaopnID": kind}
        for level in range(1, WEAPON_SKILL_LEVELS + 1):
            row[f"Damage{level}"] = 100 + 25 * (level - 1) + 5 * (index % 7)  # percent; the table reads x 0.01
            row[f"Percentage{level}"] = max(100 - 8 * (level - 1), 20)
            row[f"Amount{level}"] = 10 * level
        rows.append(row)
    write("Table_WeaponSkill", rows)


# ---------------------------------------------------------------------------------------------- missions
DAILY = [  # the purposes the game counts for daily missions, with the day's target and diamonds
    ("MonsterKill", 500, 50), ("BossKill", 10, 50), ("SummonWeapon", 10, 30), ("SummonSymbol", 10, 30),
    ("SummonRelic", 5, 30), ("SummonHero", 5, 30), ("UpgradeWeapon", 5, 30), ("UpgradeSymbol", 5, 30),
    ("UpgradeSkill", 3, 30), ("PvP", 3, 50), ("TimeAttack", 1, 50), ("GolVolAttack", 1, 50), ("ShowAD", 3, 50),
]
ACHIEVEMENT_STEPS = 10
ACHIEVEMENT_FIRST = {  # first target of each purpose's ladder; each step doubles it
    "MonsterKill": 1000, "BossKill": 20, "SummonWeapon": 30, "SummonSymbol": 30, "SummonRelic": 20,
    "SummonHero": 20, "UpgradeWeapon": 20, "UpgradeSymbol": 20, "UpgradeRelic": 10, "UpgradeSkill": 10,
    "UpgradeHero": 50, "PvP": 10, "TimeAttack": 5, "GolVolAttack": 5,
}


def missions():
    purposes = enum_names("ePurpose")
    rows = []
    for index, (purpose, count, reward) in enumerate(DAILY):
        assert purpose in purposes
        rows.append({"ID": index + 1, "Purpose": purpose, "Count": count, "RewardType": "Diamond",
                     "RewardAmount": reward})
    write("Table_DailyMission", rows)
    rows = []
    assert list(ACHIEVEMENT_FIRST) == purposes[:14]
    for purpose, first in ACHIEVEMENT_FIRST.items():
        for step in range(1, ACHIEVEMENT_STEPS + 1):
            rows.append({"ID": len(rows) + 1, "Step": step, "Purpose": purpose, "Count": first * 2 ** (step - 1),
                         "RewardType": "Diamond", "RewardAmount": 50 * step})
    write("Table_Achievement", rows)


# The tutorial: one step per tutorial purpose that some part of the game counts (Tutorial25 is counted
# nowhere, so a step of it could never end); its id is the tutorial's number. A step's reward is what the
# next step needs where it needs something (diamonds for the nickname, a hero box and a stone pack to open).
TUTORIAL = {
    1: ("출석 보상 받기", "Diamond", 300), 2: ("닉네임 변경하기", "Diamond", 100), 3: ("화면을 드래그해 보기", "Gold", 1000),
    4: ("영웅 레벨업 하기", "HeroStone", 300), 5: ("영웅 뽑기", "HeroTicket", 5), 6: ("영웅을 파티에 넣기", "Diamond", 100),
    7: ("무기 뽑기", "WeaponTicket", 10), 8: ("무기 장착하기", "WeaponStone", 300), 9: ("각인 뽑기", "SymbolTicket", 10),
    10: ("각인 장착하기", "SymbolStone", 300), 11: ("유물 뽑기", "HeroBox_1", 1), 12: ("인벤토리에서 영웅 상자 열기", "WeaponStoneSmall", 1),
    13: ("인벤토리에서 무기강화석 묶음 열기", "WeaponStone", 300), 14: ("무기 강화하기", "WeaponStone", 500),
    15: ("각인 강화하기", "SymbolStone", 500), 16: ("스킬 강화하기", "HeroStone", 500), 17: ("스킬 사용하기", "Diamond", 100),
    18: ("자동 스킬 켜기", "Diamond", 100), 19: ("일일 미션 보상 받기", "Diamond", 200), 20: ("업적 보상 받기", "Diamond", 200),
    21: ("시즌패스 보상 받기", "Diamond", 200), 22: ("타임어택 입장하기", "TimeAttackTicket", 2),
    23: ("PvP 덱 편성하기", "PvPTicket", 2), 24: ("PvP 상대 찾기", "Diamond", 200), 26: ("프로필 꾸미기 구매하기", "Diamond", 200),
    27: ("쿠폰 입력하기", "Diamond", 200), 28: ("커뮤니티 방문하기", "Diamond", 200), 29: ("상점에서 버프 구매하기", "Diamond", 200),
    30: ("골볼어택 입장하기", "GoldVoltAttackTicket", 2), 31: ("챕터 보상 받기", "Diamond", 300),
}
REPEATING = [  # counted goals after the tutorial, cycled with growing targets
    ("MonsterKill", 300), ("UpgradeHero", 10), ("BossKill", 5), ("SummonWeapon", 10), ("UpgradeWeapon", 5),
    ("SummonSymbol", 10), ("UpgradeSymbol", 5), ("SummonHero", 5), ("UpgradeSkill", 3), ("SummonRelic", 5),
    ("UpgradeRelic", 3), ("PvP", 2), ("TimeAttack", 1), ("GolVolAttack", 1),
]
REPEAT_ROUNDS = 8


def quests():
    purposes = enum_names("ePurpose")
    items = enum_names("eItem")
    rows = []
    for number, (name, reward, amount) in TUTORIAL.items():
        assert reward in items
        rows.append({"ID": number, "Count": 1, "RewardAmount": amount, "Purpose": f"Tutorial{number:02d}",
                     "RewardType": reward, "Name": name, "Info": ""})
    assert len(rows) == 30 and "Tutorial25" in purposes
    for round_ in range(REPEAT_ROUNDS):
        for purpose, count in REPEATING:
            rows.append({"ID": 101 + len(rows) - len(TUTORIAL), "Count": count * (round_ + 1),
                         "RewardAmount": 50 + 10 * round_, "Purpose": purpose, "RewardType": "Diamond",
                         "Name": "", "Info": ""})
    write("Table_Quest", rows)


ATTENDANCE = [  # one row per day step: (kind, id, amount)
    ("Diamond", "", 100), ("Gold", "", 5000), ("WeaponTicket", "", 5), ("SymbolTicket", "", 5),
    ("HeroStone", "", 500), ("Diamond", "", 200), ("Hero", "Avelyn", 1),
    ("Diamond", "", 100), ("Gold", "", 10000), ("WeaponStone", "", 1000), ("SymbolStone", "", 1000),
    ("RelicTicket", "", 5), ("Diamond", "", 200), ("Weapon", "LSword_Katana", 1),
    ("Diamond", "", 100), ("Gold", "", 20000), ("HeroTicket", "", 5), ("WeaponBox_B", "", 1),
    ("SymbolBox_B", "", 1), ("Diamond", "", 300), ("Relic", "Relic_GoldDrop", 1),
    ("Diamond", "", 100), ("Gold", "", 40000), ("HeroStoneLarge", "", 1), ("WeaponBox_A", "", 1),
    ("SymbolBox_A", "", 1), ("Diamond", "", 500), ("Symbol", "Symbol_B_1", 1),
]


def attendance():
    rows = [{"Day": day + 1, "ID": item_id, "Goods": goods, "Amount": amount}
            for day, (goods, item_id, amount) in enumerate(ATTENDANCE)]
    write("Table_Attendance", rows)


# ---------------------------------------------------------------------------------------------- progress
def chapters():
    rows = []
    for chapter in range(1, 6):
        for section, stage_max in enumerate((5, 10, 15)):
            base = 100 * chapter + 50 * section
            rows.append({"Chapter": chapter, "RewardType1": "Diamond", "RewardAmount1": base,
                         "RewardType2": "Diamond", "RewardAmount2": base * 2, "RewardType3": "Diamond",
                         "RewardAmount3": base * 3, "RewardType4": "HeroTicket", "RewardAmount4": chapter,
                         "StageMax": stage_max, "Name": f"{chapter}-{section + 1}",
                         "Icon": f"Chapter_Icon{chapter:02d}_{section + 1}"})
    write("Table_Chapter", rows)


SIDE_MODE_STAGES = 12
TIME_ATTACK_MAPS = 6


def unlock_condition(stage):
    """Stage n of a side mode opens after n - 1 maps of the road: chapters 1-5 of the first run, then repeats."""
    maps = stage - 1
    repeat, chapter = divmod(maps, 5)
    return repeat * 100_000_000 + chapter * 10_000 + 1


def adventures():
    rows = []
    for stage in range(1, SIDE_MODE_STAGES + 1):
        rows.append({"Index": stage, "Map": (stage - 1) % TIME_ATTACK_MAPS + 1, "Time": 60,
                     "WeaponStone": 5 * stage, "SymbolStone": 5 * stage, "MonsterLevelingIndex": 150 * stage,
                     "UnLockCondition": unlock_condition(stage), "Name": f"TimeAttackName_{stage:02d}",
                     "IconName": f"Expedition_TimeAttack_Icon{(stage - 1) % TIME_ATTACK_MAPS + 1:02d}"})
        text(f"TimeAttackName_{stage:02d}", f"타임어택 {stage}단계", f"Time Attack {stage}")
    write("Table_TimeAttack", rows)
    rows = []
    for stage in range(1, SIDE_MODE_STAGES + 1):
        rows.append({"Index": stage, "Map": 1, "Time": 60, "MonsterLevelingIndex": 150 * stage,
                     "UnLockCondition": unlock_condition(stage), "Gold": 100 * 2 ** (stage - 1), "Volt": 2 * stage,
                     "Name": f"골볼어택 {stage}단계", "IconName": "Expedition_GoalBall_Icon01"})
    write("Table_GolVolAttack", rows)


PROFILE_FRAMES = 12


def profile_sets():
    rows = []
    for frame in range(1, PROFILE_FRAMES + 1):  # frame 1 is every account's own
        rows.append({"ID": frame, "PriceDia": 0 if frame == 1 else 500 * frame, "PriceVolt": 0 if frame == 1 else 5000 * frame,
                     "Icon": f"Profile_Frame{frame:02d}", "Type": "Frame"})
    for index, (model, _, tier, _, _) in enumerate(HEROES):  # one face per hero; face 501 is every account's own
        face = 501 + index
        free = face == 501
        rows.append({"ID": face, "PriceDia": 0 if free else 300 * tier, "PriceVolt": 0 if free else 3000 * tier,
                     "Icon": model, "Type": "Heroface"})
    write("Table_ProfileSet", rows)


# ---------------------------------------------------------------------------------------------- shop
STORE_PREFIX = "com.emberway.game."


def product(name):
    return {"GoogleID": STORE_PREFIX + name, "AppleID": STORE_PREFIX + name}


SHOP = [
    # gold packs: Quantity is a multiple of the current stage's kill gold
    {"ID": 1, "Type": "Gold", "Quantity": 100, "BuyAD": True, "Icon": "Shop_Gold01"},
    {"ID": 2, "Type": "Gold", "Quantity": 500, "BuyDiamond": 100, "Icon": "Shop_Gold02"},
    {"ID": 3, "Type": "Gold", "Quantity": 2750, "BuyDiamond": 500, "Icon": "Shop_Gold03", "MoneyEffect": 1},
    {"ID": 4, "Type": "Gold", "Quantity": 6000, "BuyDiamond": 1000, "Icon": "Shop_Gold04", "MoneyEffect": 1},
    # diamond packs: 5 is the advert pack (outside the purchase total), 6-10 carry a first-purchase bonus
    {"ID": 5, "Type": "Diamond", "Quantity": 50, "BuyAD": True, "Icon": "Shop_Dia01"},
    {"ID": 6, "Type": "Diamond", "Quantity": 300, "FirstBuyBonus": 300, "Icon": "Shop_Dia02", **product("dia_300")},
    {"ID": 7, "Type": "Diamond", "Quantity": 1000, "Bonus": 100, "FirstBuyBonus": 1000, "Icon": "Shop_Dia03", **product("dia_1000")},
    {"ID": 8, "Type": "Diamond", "Quantity": 3000, "Bonus": 500, "FirstBuyBonus": 3000, "Timeattackticket": 2,
     "pvpticket": 2, "GolVolticket": 2, "Icon": "Shop_Dia04", "MoneyEffect": 1, **product("dia_3000")},
    {"ID": 9, "Type": "Diamond", "Quantity": 5000, "Bonus": 1000, "FirstBuyBonus": 5000, "Timeattackticket": 5,
     "pvpticket": 5, "GolVolticket": 5, "Icon": "Shop_Dia05", "MoneyEffect": 1, **product("dia_5000")},
    {"ID": 10, "Type": "Diamond", "Quantity": 10000, "Bonus": 2500, "FirstBuyBonus": 10000, "Timeattackticket": 10,
     "pvpticket": 10, "GolVolticket": 10, "Icon": "Shop_Dia06", "MoneyEffect": 1, **product("dia_10000")},
    # passes and the buff bundle
    {"ID": 11, "Type": "GoldPass", "Icon": "SeasonPass_Gold", **product("pass_gold")},
    {"ID": 12, "Type": "StarPass", "Icon": "SeasonPass_Star", **product("pass_star")},
    {"ID": 13, "Type": "SeasonPassPackage", "Icon": "SeasonPass_Package", **product("pass_package")},
    {"ID": 14, "Type": "UnlimitedBuffs", "Icon": "Shop_Buff_Unlimited", **product("buff_30days")},
]
# packages: (sub-type, paid as: "free", "cash" or a diamond price, purchase cap of a limited package)
PACKAGES = [
    ("Package_Limit1", "free", 1), ("Package_Limit2", "cash", 1), ("Package_Limit3", "cash", 3),
    ("Package_Limit4", "cash", 3), ("Package_Limit5", "cash", 1), ("Package_Limit6", "cash", 1),
    ("Package_Month1", "cash", 0), ("Package_Month2", "cash", 0), ("Package_Month3", "cash", 0),
    ("Package_Month4", "free", 0), ("Package_30Days1", "cash", 0), ("Package_30Days2", "cash", 0),
    ("Package_Weekly1", "cash", 0), ("Package_Weekly2", "cash", 0), ("Package_Weekly3", "cash", 0),
    ("Package_Weekly4", 1500, 0), ("Package_Weekly5", 1500, 0), ("Package_Weekly6", "free", 0),
    ("Package_Daily1", "cash", 0), ("Package_Daily2", 300, 0), ("Package_Daily3", "free", 0),
]
FREE_PACKAGES = ["Package_Limit1", "Package_Month4", "Package_Weekly6", "Package_Daily3"]
SHOP_COLUMNS = ["ID", "Quantity", "Bonus", "FirstBuyBonus", "BuyAD", "BuyDiamond", "BuyVolt", "BuyGold", "GoogleID",
                "AppleID", "Icon", "Type", "Type_Sub", "Timeattackticket", "Limit", "pvpticket", "GolVolticket",
                "MoneyEffect"]


def shop():
    items, subs = enum_names("eItem"), enum_names("eItem_Sub")
    entries = [dict(row) for row in SHOP]
    for index, (sub, paid, limit) in enumerate(PACKAGES):
        assert sub in subs
        kind = sub.rstrip("0123456789")
        entry = {"ID": 101 + index, "Type": kind, "Type_Sub": sub, "Limit": limit, "Icon": "Package_Icon_" + sub[8:]}
        if paid == "cash":
            entry.update(product(sub.lower()))
        elif paid != "free":
            entry["BuyDiamond"] = paid
        entries.append(entry)
    assert [sub for sub, paid, _ in PACKAGES if paid == "free"] == FREE_PACKAGES
    rows = []
    for entry in entries:
        assert entry["Type"] in items
        row = {}
        for column in SHOP_COLUMNS:
            default = False if column == "BuyAD" else "None" if column == "Type_Sub" else \
                "" if column in ("GoogleID", "AppleID") else 0
            row[column] = entry.get(column, default)
        rows.append(row)
    write("Table_Shop", rows)


DRAW_BONUS = {  # per draw kind, per bonus level: (draws that fill the gauge, grades of the bonus draw)
    "Weapon": [(100, "C,B,A"), (150, "B,A,S"), (200, "A,S"), (300, "S"), (500, "S,R")],
    "Symbol": [(100, "C,B,A"), (150, "B,A,S"), (200, "A,S"), (300, "S"), (500, "S,R")],
    "Hero": [(50, "F,D"), (80, "D,C"), (120, "D,C,B"), (200, "C,B"), (300, "B")],  # hero tiers 1-4
    "Relic": [(50, "D,C"), (80, "C,B"), (120, "C,B,A"), (200, "B,A"), (300, "A")],  # relic grades D-A
}


def shop_drawlots():
    assert list(DRAW_BONUS) == enum_names("eShopDrawlots")
    rows = []
    for kind, levels in DRAW_BONUS.items():
        for index, (count, grades) in enumerate(levels):
            assert all(g in GRADES for g in grades.split(","))
            rows.append({"Type": kind, "Index": index + 1, "Count": count, "Grade": grades})
    write("Table_ShopDrawlots", rows)


SEASON_STEPS = 30
FREE_TRACK = [("Diamond", 50), ("WeaponTicket", 3), ("SymbolTicket", 3), ("HeroStone", 300), ("Gold", 5000)]
GOLD_TRACK = [("Diamond", 150), ("WeaponTicket", 10), ("SymbolTicket", 10), ("HeroTicket", 3), ("RelicTicket", 5)]
STAR_TRACK = [("HeroTicket", 5), ("WeaponBox_A", 1), ("SymbolBox_A", 1), ("HeroStoneLarge", 1), ("Diamond", 300)]


def season_pass():
    rows = []
    # Steps count from 0: a new season stands on step 1 with the rewards of step 0 due.
    for step in range(0, SEASON_STEPS):
        free, gold, star = (track[step % len(track)] for track in (FREE_TRACK, GOLD_TRACK, STAR_TRACK))
        rows.append({"Step": step, "Point": 100 + 20 * step, "FreeRewardCount": free[1],
                     "GoldRewardCount": gold[1], "StarRewardCount": star[1], "ChargePointDia": 100 + 20 * step,
                     "ChargePointAD": 50 + 10 * step, "FreeRewardType": free[0], "GoldRewardType": gold[0],
                     "StarRewardType": star[0]})
    write("Table_SeasonPass", rows)


# ---------------------------------------------------------------------------------------------- texts
PURPOSE_COUNT = [
    ("MonsterKill", "몬스터 {0}마리 처치", "Defeat {0} monsters"),
    ("BossKill", "보스 {0}마리 처치", "Defeat {0} bosses"),
    ("SummonWeapon", "무기 {0}회 뽑기", "Draw weapons {0} times"),
    ("SummonSymbol", "각인 {0}회 뽑기", "Draw symbols {0} times"),
    ("SummonRelic", "유물 {0}회 뽑기", "Draw relics {0} times"),
    ("SummonHero", "영웅 {0}회 뽑기", "Draw heroes {0} times"),
    ("UpgradeWeapon", "무기 {0}회 강화", "Enchant weapons {0} times"),
    ("UpgradeSymbol", "각인 {0}회 강화", "Enchant symbols {0} times"),
    ("UpgradeRelic", "유물 {0}회 강화", "Level relics up {0} times"),
    ("UpgradeSkill", "스킬 {0}회 강화", "Upgrade skills {0} times"),
    ("UpgradeHero", "영웅 {0}회 레벨업", "Level heroes up {0} times"),
    ("PvP", "PvP {0}회 도전", "Fight {0} duels"),
    ("TimeAttack", "타임어택 {0}회 도전", "Play the time attack {0} times"),
    ("GolVolAttack", "골볼어택 {0}회 도전", "Play the gold raid {0} times"),
    ("ShowAD", "광고 {0}회 시청", "Watch {0} adverts"),
]


def localization():
    for purpose, korean, english in PURPOSE_COUNT:
        text(purpose + "_Count", korean, english)
    for path in sorted(TEXTS.glob("*.tsv")):
        for line in path.read_text(encoding="utf-8").splitlines():
            if not line.strip() or line.startswith("#"):
                continue
            key, korean, english = line.split("\t")
            text(key, korean, english)
    keys = [key for key, _, _ in texts]
    duplicates = {k for k in keys if keys.count(k) > 1}
    assert not duplicates, duplicates
    write("Table_Localization", [{"Key": k, "Korean": ko, "English": en} for k, ko, en in texts])


def main():
    OUT.mkdir(parents=True, exist_ok=True)
    players()
    weapons()
    symbols()
    relics()
    leveling()
    items()
    monster_info()
    monster_leveling()
    user_level()
    skills()
    skill_items()
    weapon_skills()
    missions()
    quests()
    attendance()
    chapters()
    adventures()
    profile_sets()
    shop()
    shop_drawlots()
    season_pass()
    localization()


if __name__ == "__main__":
    main()
