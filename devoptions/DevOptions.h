#pragma once
// The developer options: shortcuts for testing that grant currencies and items, fill or empty the
// collections, clear the device preferences, change the resolution and jump to chapters, stages,
// repeats and side modes. Built only with GAME_DEV_OPTIONS.

class DevOptionRegistry;

/// The options; each operation takes nothing and changes the live account or the play in place.
/// Nothing is marked for saving unless the operation says so.
class DevOptions {
public:
    /// Adds every operation below, by its name, in declaration order.
    static void Register(DevOptionRegistry& registry);

    /// Deletes every preference, then a two-button popup whose buttons both quit 0.5 s later.
    static void CacheDel();
    static void Resurrection_5();
    static void GoldAtackTicket_5();
    static void PvPTicket_5();
    static void TimeAttackTicket_5();
    static void Volt_9999999();
    static void Gold_9999999();
    static void Gem_9999999();
    static void WeaponStone_9999999();
    static void SymbolStone_9999999();
    static void HeroStone_9999999();
    /// Exp + 1000 directly (nothing marked), then the HUD's portraits and experience redrawn.
    static void Exp_1000();
    static void AllWeapon100();
    static void AllSymbol100();
    static void Weapon_Init();
    static void SymbolInit();
    static void AllPC100();
    /// Every hero to 0 cards and not obtained, except the heroes whose row is flagged Main.
    static void PCInit();
    static void AllRelic1000();
    static void RelicInit();
    static void DrawlotsTicket100();
    static void AllInven99();
    /// The event-key balances are set, not added.
    static void EventKey11();
    static void EventKey2_2();
    static void TestChat();
    /// The resolution at 1, 0.75, 0.5 or 0.3 of the start-up size (the resolution option is not stored).
    static void Screen1();
    static void Screen2();
    static void Screen3();
    static void Screen4();
    static void GoldAttack1();
    /// The time attacks of rows 1, 3, 5, 7 and 9.
    static void TimeAttack(int index);
    /// Repeat := n (MaxRepeat stays).
    static void Againe(int repeat);
    /// Play moves to chapter map n.
    static void Chapter(int map);
    /// Play restarts on the loaded map at stage n (1-15).
    static void Stage(int stage);
    /// Sets the resolution to `factor` x the start-up size, truncated, full screen.
    static void Screen(float factor);
};
