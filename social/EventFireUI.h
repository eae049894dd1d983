#pragma once
// The event-key screen: event keys become random drops, one key per press or many at once, each drop
// granted at once and announced line by line after the fire sprite's burst.

#include <vector>

#include "data/eItem.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/ui/Grid.h"
#include "engine/ui/Label.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Sprite.h"

class EventFireMsgCard;

/// The event-key screen; one per run, hidden when closed.
class EventFireUI : public engine::Component {
public:
    static constexpr const char* TemplatePath = "UI/Prefab/Event/EventFireUI";
    /// Keys one all-keys press spends at most; the rest stays for the next press.
    static constexpr int MaxKeysPerDraw = 100;
    /// Lines one-key draws keep: the newest ten.
    static constexpr std::size_t MaxSingleLines = 10;
    /// Seconds between two revealed lines.
    static constexpr float LineSeconds = 0.15f;
    /// Seconds between two frames of the fire sprite.
    static constexpr float FireFrameSeconds = 0.1f;

    engine::Ref<engine::ui::ScrollView> m_ScrollView;
    engine::Ref<engine::ui::Grid> m_Grid;
    const char* go_card = nullptr;
    engine::Ref<engine::ui::Label> label_amount;
    engine::Ref<engine::ui::Sprite> sprite_btn10;
    engine::Ref<engine::ui::Sprite> sprite_btn1;
    engine::Ref<engine::ui::Sprite> sprite_fire;
    std::vector<engine::Ref<EventFireMsgCard>> list_EventFireMsgCard;
    /// The drops of the current log, oldest first.
    std::vector<eItem> itemlst;
    /// The fire sprite's burst is playing: presses are ignored.
    bool IsFireAnim = false;
    /// Seconds until the pending sections are sent; 0 or less: nothing scheduled.
    float ServerSendTime = 0.0f;

    static EventFireUI* Instance();

    void Set();
    /// One key: one drop added to the newest ten.
    void OnClick_1();
    /// Every key up to MaxKeysPerDraw: one drop per key, the log started anew.
    void OnClick_10();
    void Initiate_Cards();
    engine::Routine Co_FireAnim();
    engine::Routine Co_Anim();
    void OnClick_Close();
    void Update() override;

private:
    /// Rolls one drop (never an event key) and grants it.
    eItem Draw();
    void StartReveal();
    engine::RoutineHandle m_Reveal;
};

/// One log line.
class EventFireMsgCard : public engine::Component {
public:
    static constexpr const char* TemplatePath = "UI/Prefab/Event/EventFireMsgCard";
    engine::Ref<engine::ui::Label> label_msg;
    /// Shows "<name>을 획득하셨습니다.".
    void Set(eItem _item);
};
