#pragma once
// The HUD's four timed shop buffs: counts their times down once per second of unscaled time and shows
// each buff's icon, lit or dark, with the time left.

#include <array>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"

class SC_Shop;

class BuffItemManager : public engine::Component {
public:
    /// Milliseconds taken off every buff per cycle.
    static constexpr double CycleMilliseconds = 1000.0;

    engine::Ref<engine::ui::Sprite> sprite_buff1, sprite_buff2, sprite_buff3, sprite_buff4;
    engine::Ref<engine::ui::Label> label_buff1, label_buff2, label_buff3, label_buff4;
    const std::array<std::string, 4> on{"BuffSystem_IngameIcon01", "BuffSystem_IngameIcon02", "BuffSystem_IngameIcon03",
                                        "BuffSystem_IngameIcon04"};
    const std::array<std::string, 4> off{"BuffSystem_IngameIcon01_Off", "BuffSystem_IngameIcon02_Off", "BuffSystem_IngameIcon03_Off",
                                         "BuffSystem_IngameIcon04_Off"};
    /// Set when the component is destroyed; the routine ends at its next cycle.
    bool destroyobj = false;

    /// The running component, set when its routine starts.
    static BuffItemManager* Instance();

    void Start() override;
    void OnDestroy() override;
    /// Shows buff `index` (1..4) with `time` milliseconds left.
    void Set(int index, engine::ui::Sprite* sprite, engine::ui::Label* label, double time);
    /// The label text of `time` milliseconds left (above 0): whole days + "일", else "hh:mm".
    static std::string TimeText(double time);

private:
    engine::Routine Run();
};
