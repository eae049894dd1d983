/*
 * Turns event keys into granted drops and reveals them with two routines that work through
 * `IsFireAnim`. A press grants the drops, takes the keys and starts Co_Anim, which raises the flag
 * and waits. Co_FireAnim, running since Set, sees the flag, plays the burst and lowers it, after
 * which Co_Anim writes one line per drop. Set therefore has to run before any press, or nothing
 * would lower the flag. Line objects are kept and reused, and the server save is put off by a
 * countdown in Update.
 */
#include "social/EventFireUI.h"

#include <algorithm>
#include <cstdio>

#include "account/ServerInfo.h"
#include "account/ServerSaveBase.h"
#include "data/VoUtil_Data.h"
#include "engine/core/Clock.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "framework/Registered.h"
#include "framework/VoUtil.h"
#include "framework/WindowParts.h"
#include "social/ScreenParts.h"

namespace {

constexpr int kPanelDepth = 40;

void buildWindow(engine::SceneObject& root)
{
    WindowParts::AddWindow(root, kPanelDepth, 720.0f, 1200.0f);
    auto& window = root.addComponent<EventFireUI>();
    window.sprite_fire = engine::Ref<engine::ui::Sprite>(
        &WindowParts::AddImage(root, "Fire", "Event_Ch_ani01", {0.0f, 360.0f, 0.0f}, 240.0f, 240.0f, 3));
    window.label_amount = engine::Ref<engine::ui::Label>(
        &WindowParts::AddLabel(root, "Label_Amount", {0.0f, 200.0f, 0.0f}, 300.0f, 40.0f, 28, 4));
    // AddList returns the scroll view and hands the grid back through its last argument, so `grid`
    // may be read only after that call.
    engine::ui::Grid* grid = nullptr;
    window.m_ScrollView = engine::Ref<engine::ui::ScrollView>(
        &ScreenParts::AddList(root, "Log", {0.0f, -130.0f, 0.0f}, 640.0f, 560.0f, kPanelDepth + 1, 620.0f, 50.0f, 1, &grid));
    window.m_Grid = engine::Ref<engine::ui::Grid>(grid);
    window.go_card = EventFireMsgCard::TemplatePath;
    window.sprite_btn1 = engine::Ref<engine::ui::Sprite>(
        ScreenParts::AddButton(root, "Button_1", "Event_Button_On", {-150.0f, -480.0f, 0.0f}, 200.0f, 80.0f,
                               engine::Action<>(&window, &EventFireUI::OnClick_1))
            .gameObject()
            .getComponent<engine::ui::Sprite>());
    window.sprite_btn10 = engine::Ref<engine::ui::Sprite>(
        ScreenParts::AddButton(root, "Button_10", "Event_Button_On", {150.0f, -480.0f, 0.0f}, 200.0f, 80.0f,
                               engine::Action<>(&window, &EventFireUI::OnClick_10))
            .gameObject()
            .getComponent<engine::ui::Sprite>());
    ScreenParts::AddButton(root, "Button_Close", "Popup_Button_Close", {320.0f, 560.0f, 0.0f}, 64.0f, 64.0f,
                           engine::Action<>(&window, &EventFireUI::OnClick_Close));
    root.setActive(false);
}

void buildLine(engine::SceneObject& root)
{
    auto& line = root.addComponent<EventFireMsgCard>();
    line.label_msg =
        engine::Ref<engine::ui::Label>(&WindowParts::AddLabel(root, "Label_Msg", {}, 600.0f, 44.0f, 22, 4));
}

const engine::TemplateRegistration windowRegistration(EventFireUI::TemplatePath, &buildWindow);
const engine::TemplateRegistration lineRegistration(EventFireMsgCard::TemplatePath, &buildLine);

// Without an account or its common section the balance counts as 0, so the label shows no keys and
// OnClick_10 returns early.
double Keys()
{
    const SC_UserInfo* account = ServerInfo::Account();
    return account != nullptr && account->Common ? account->Common->EventKey : 0.0;
}

// Pads to two digits: 7 gives "Event_Ch_ani07" and 10 gives "Event_Ch_ani10", 14 characters that
// fit the buffer with their terminator.
std::string FireFrame(int frame)
{
    char name[24];
    std::snprintf(name, sizeof(name), "Event_Ch_ani%02d", frame);
    return name;
}

}  // namespace

EventFireUI* EventFireUI::Instance()
{
    return ScreenParts::Window<EventFireUI>(TemplatePath);
}

void EventFireUI::Set()
{
    ScreenParts::Open(gameObject(), engine::Action<>(this, &EventFireUI::OnClick_Close), true);
    itemlst.clear();
    Initiate_Cards();
    if (m_ScrollView) {
        m_ScrollView->ResetPosition();
    }
    // Stopping the routines, clearing the handle and lowering the flag belong together. A burst
    // stopped halfway never lowers the flag itself, and presses would stay ignored. Stopping first
    // also keeps a second fire loop from running after the screen is opened again.
    stopAllRoutines();
    m_Reveal = {};
    IsFireAnim = false;
    startRoutine(Co_FireAnim());
}

void EventFireUI::Update()
{
    const double keys = Keys();
    if (label_amount) {
        label_amount->setText(VoUtil::GetStringNum(keys, true));
    }
    const SC_UserInfo* account = ServerInfo::Account();
    // One test serves both buttons, because the second one also works with a single key.
    const bool any = account != nullptr && account->Enough_Money(eItem::EventKey, 1.0);
    for (const auto& sprite : {sprite_btn1, sprite_btn10}) {
        if (sprite) {
            sprite->setSpriteName(any ? "Event_Button_On" : "Event_Button_Off");
        }
    }
    // Sends once, on the frame that crosses zero: 0.02 left and a frame of 0.03 gives -0.01, and
    // later frames fail the outer test. With nothing to save, the countdown still ends.
    if (ServerSendTime > 0.0f) {
        ServerSendTime -= world().clock().deltaTime();
        if (ServerSendTime <= 0.0f && ServerSaveBase::ExistSave()) {
            ServerSaveBase::Send_ServerSave();
        }
    }
}

// The item is added to the account here, long before its line appears, so closing the screen
// during the reveal loses no drop. The caller has to take the key.
eItem EventFireUI::Draw()
{
    const eItem drop = VoUtil::GetDropItem(false);
    VoUtil::Add_eItem(drop, std::string(), 1.0);
    return drop;
}

void EventFireUI::OnClick_1()
{
    SC_UserInfo* account = ServerInfo::Account();
    if (IsFireAnim || account == nullptr || !account->Enough_Money(eItem::EventKey, 1.0)) {
        return;
    }
    // The save countdown also marks a series of presses. While it runs, the earlier lines stay
    // visible; once it has ended, they are hidden before the new reveal.
    if (ServerSendTime <= 0.0f) {
        Initiate_Cards();
    }
    // Each press starts the second again, so a quick series is saved once, after its last press.
    ServerSendTime = 1.0f;
    if (itemlst.size() >= MaxSingleLines) {
        itemlst.erase(itemlst.begin());
    }
    itemlst.push_back(Draw());
    account->Sub_Money(eItem::EventKey, 1.0);
    StartReveal();
}

void EventFireUI::OnClick_10()
{
    SC_UserInfo* account = ServerInfo::Account();
    // Read once, so that the number of draws and the keys taken come from the same balance: 37
    // keys give 37 drops and cost 37, while 250 give 100 drops and cost 100.
    const double balance = Keys();
    if (IsFireAnim || account == nullptr || balance <= 0.0) {
        return;
    }
    Initiate_Cards();
    itemlst.clear();
    for (int i = 0; balance > i && i < MaxKeysPerDraw; ++i) {
        itemlst.push_back(Draw());
    }
    account->Sub_Money(eItem::EventKey, std::min(balance, static_cast<double>(MaxKeysPerDraw)));
    // About one frame of delay, so the whole batch is saved almost at once instead of after a
    // second.
    ServerSendTime = world().clock().deltaTime();
    StartReveal();
}

void EventFireUI::StartReveal()
{
    // One reveal at a time: a newer draw sets the lines again from the first.
    if (m_Reveal.isRunning()) {
        stopRoutine(m_Reveal);
    }
    m_Reveal = startRoutine(Co_Anim());
}

// Only hides the lines. The objects stay in the list for Co_Anim, and EventFireMsgCard::Set shows
// them again.
void EventFireUI::Initiate_Cards()
{
    for (const auto& line : list_EventFireMsgCard) {
        if (line) {
            line->gameObject().setActive(false);
        }
    }
}

engine::Routine EventFireUI::Co_Anim()
{
    // Raised here and lowered by Co_FireAnim at its last burst frame; the loop below waits for
    // that.
    IsFireAnim = true;
    while (IsFireAnim) {
        co_await engine::WaitNextFrame{};
    }
    for (std::size_t i = 0; i < itemlst.size(); ++i) {
        // Creates a line only when the list is too short, so index i in both lists belongs
        // together. After a log of ten, a log of three makes no new objects.
        if (i >= list_EventFireMsgCard.size()) {
            if (!m_Grid) {
                co_return;
            }
            EventFireMsgCard* made = VoUtil::Get_Clone<EventFireMsgCard>(go_card, &m_Grid->transform());
            if (made == nullptr) {
                co_return;
            }
            // Counting from 1000 keeps the names equally long, so their text order matches their
            // number order; "Line_2" would sort after "Line_10".
            made->gameObject().setName("Line_" + std::to_string(1000 + i));
            list_EventFireMsgCard.emplace_back(made);
        }
        if (EventFireMsgCard* line = list_EventFireMsgCard[i].get()) {
            line->Set(itemlst[i]);
        }
        if (m_Grid) {
            m_Grid->Reposition();
        }
        co_await engine::WaitSeconds{LineSeconds};
        if (m_ScrollView) {
            // The first ten lines take 500 of the view's 560 and show from the top. From the
            // eleventh on, the view follows the end of the list.
            if (i > 9) {
                m_ScrollView->SetDragAmount(0.0f, 1.0f);
            } else {
                m_ScrollView->ResetPosition();
            }
        }
    }
}

// Loops until the routine is stopped. At rest it cycles through frames 1 to 5, and a burst plays 7
// to 10. The flag is looked at only between frames, so a burst can start up to one frame time
// after the press.
engine::Routine EventFireUI::Co_FireAnim()
{
    int rest = 1;
    while (true) {
        if (IsFireAnim) {
            for (int frame = 7; frame <= 10; ++frame) {
                if (sprite_fire) {
                    sprite_fire->setSpriteName(FireFrame(frame));
                }
                if (frame == 10) {
                    // The burst ends with its last frame: the reveal starts and presses count again.
                    IsFireAnim = false;
                }
                co_await engine::WaitSeconds{FireFrameSeconds};
            }
            rest = 1;
            continue;
        }
        if (sprite_fire) {
            sprite_fire->setSpriteName(FireFrame(rest));
        }
        // Steps 1, 2, 3, 4, 5 and back to 1, since 5 % 5 + 1 is 1.
        rest = rest % 5 + 1;
        co_await engine::WaitSeconds{FireFrameSeconds};
    }
}

void EventFireUI::OnClick_Close()
{
    // The action must equal the one Set passed to ScreenParts::Open.
    ScreenParts::Close(gameObject(), engine::Action<>(this, &EventFireUI::OnClick_Close), true);
}

void EventFireMsgCard::Set(eItem _item)
{
    gameObject().setActive(true);
    if (label_msg) {
        label_msg->setText(VoUtil::Get_eItemName(_item) + "을 획득하셨습니다.");
    }
}
