/*
 * Turns the time away into rewards and offers them in a popup. Build describes the popup, Instance
 * clones it once, and Set clears the last reward and lets Compute work out the new one. Compute
 * pays experience and season points itself and leaves the rest in dicGetItem, which Grant pays
 * when the player takes it. Each way out, early or by button, goes through OnClick_Back, which
 * hides the popup, frees the back key and stamps the time.
 */
#include "account/RejoinReward.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "account/AdManagerBase.h"
#include "account/ObtainCardBase.h"
#include "account/ObtainPopupBase.h"
#include "account/RejoinPartyBase.h"
#include "account/ServerInfo.h"
#include "account/ServerSaveBase.h"
#include "account/WireDateTime.h"
#include "data/MyValue.h"
#include "data/RelicStat.h"
#include "data/Table_MonsterLeveling.h"
#include "data/VoUtil_Data.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Panel.h"
#include "engine/ui/Sprite.h"
#include "framework/BackKeyManager.h"
#include "framework/MainToIngameBase.h"
#include "framework/Registered.h"
#include "framework/VoUtil.h"
#include "framework/WindowParts.h"

namespace {

// The reward's shares are single-precision constants used in double arithmetic.
constexpr double GoldShare = static_cast<double>(0.2f);
constexpr double ExpShare = static_cast<double>(0.3f);
constexpr double SeasonShare = static_cast<double>(0.2f);
constexpr double LayoutDelaySeconds = 0.02;
// Below the message popup, above the HUD.
constexpr int PanelDepth = 50;

engine::ui::Button& AddButton(engine::SceneObject& root, const char* name, const char* sprite, engine::Vector3 position)
{
    engine::SceneObject& object = WindowParts::AddObject(root, name, position);
    WindowParts::AddSprite(object, sprite, 200.0f, 72.0f, 3, false);
    return object.addComponent<engine::ui::Button>();
}

void Build(engine::SceneObject& root)
{
    engine::World& world = root.world();
    root.addComponent<engine::ui::Panel>().setDepth(PanelDepth);

    engine::SceneObject& dim = world.createObject("Dim", &root);
    auto& dimSprite = WindowParts::AddSprite(dim, "Dim", 8.0f, 8.0f, 0, false);
    dimSprite.setColor(engine::Color(0.0f, 0.0f, 0.0f, 0.6f));
    dimSprite.setAnchors(engine::ui::AnchorTarget::Root, 0.0f, 0.0f, 0.0f, 0.0f);
    // The dimmed area spans the whole root and takes touches, so that they do not reach what lies
    // behind the popup.
    dimSprite.setTouchable(true);

    engine::SceneObject& frame = world.createObject("Window", &root);
    WindowParts::AddSprite(frame, "Popup_Frame", 640.0f, 720.0f, 1, false).setTouchable(true);

    auto& timeLabel = WindowParts::AddLabel(root, "Label_Time", {0.0f, 290.0f, 0.0f}, 400.0f, 60.0f, 36, 2, true);

    // The list gets a depth one above the popup's own panel, so the cards draw over the window
    // frame.
    auto& scrollView = WindowParts::AddScroll(root, "Scroll", {0.0f, 40.0f, 0.0f}, 560.0f, 380.0f,
                                              engine::ui::Movement::Horizontal, PanelDepth + 1);
    auto& grid = WindowParts::AddGrid(scrollView.gameObject(), {-220.0f, 150.0f, 0.0f}, 140.0f, 150.0f, 4);

    engine::SceneObject& card = world.createObject("Card", &root);
    WindowParts::AddSprite(card, "Card_Frame", 120.0f, 130.0f, 2, false);
    // ObtainCardBase::Set searches for this exact name, and for "Label_Amount", in each copied
    // card; renaming either child leaves that part of the copies blank.
    engine::SceneObject& icon = world.createObject("Icon", &card);
    auto& iconSprite = WindowParts::AddSprite(icon, "", 80.0f, 80.0f, 3, false);
    auto& amountLabel = WindowParts::AddLabel(card, "Label_Amount", {0.0f, -50.0f, 0.0f}, 120.0f, 30.0f, 22, 4, true);
    auto& cardComponent = card.addComponent<ObtainCardBase>();
    cardComponent.sprite_icon = engine::Ref<engine::ui::Sprite>(&iconSprite);
    cardComponent.label_amount = engine::Ref<engine::ui::Label>(&amountLabel);
    // The template card stays hidden; Compute switches on each copy it makes.
    card.setActive(false);

    auto& get = AddButton(root, "Button_Get", "Button_Get", {-120.0f, -280.0f, 0.0f});
    auto& getAd = AddButton(root, "Button_GetAD", "Button_GetAD", {120.0f, -280.0f, 0.0f});
    auto& back = AddButton(root, "Button_Back", "Popup_Button_Close", {280.0f, 320.0f, 0.0f});

    auto& reward = root.addComponent<RejoinReward>();
    reward.label_time = engine::Ref<engine::ui::Label>(&timeLabel);
    reward.m_Scroll = engine::Ref<engine::ui::ScrollView>(&scrollView);
    reward.m_Grid = engine::Ref<engine::ui::Grid>(&grid);
    reward.go_card = engine::Ref<engine::SceneObject>(&card);
    get.addOnClick(engine::Action<>(&reward, &RejoinReward::OnClick_Get));
    getAd.addOnClick(engine::Action<>(&reward, &RejoinReward::OnClick_Get_throughAD));
    back.addOnClick(engine::Action<>(&reward, &RejoinReward::OnClick_Back));
    root.setActive(false);
}

const engine::TemplateRegistration registration(RejoinReward::TemplatePath, &Build);

/// "hh:mm" of an offline time of at most ten hours.
std::string HoursMinutes(double minutes)
{
    // The fraction is cut, not rounded: 125.7 minutes become 125 and show as "02:05".
    const auto whole = static_cast<long long>(minutes);
    char text[16];
    std::snprintf(text, sizeof text, "%02lld:%02lld", whole / 60 % 24, whole % 60);
    return text;
}

/// The levelling row that the offline reward pays from: the first wave of the stage after the
/// current one, held to the table (the road's last stage has no stage after it).
const MonsterLevelingData* RewardRow(const SC_Common& common)
{
    const Table_MonsterLeveling* table = Table_MonsterLeveling::Instance();
    if (table == nullptr || table->Get_list_LevelingData().empty()) {
        return nullptr;
    }
    const long long last = static_cast<long long>(table->Get_list_LevelingData().size()) - 1;
    // A stage has three rows, a chapter 45 and a repeat 225. With all three counted from 1,
    // subtracting 270 removes the first chapter and repeat but not the first stage, which gives
    // the step to the next stage: stage 1 of chapter 1 in repeat 1 yields 3 + 45 + 225 - 270 = 3,
    // just past its own rows 0 to 2.
    const long long index = static_cast<long long>(common.Stage) * 3 + static_cast<long long>(common.Chapter) * 45 +
                            static_cast<long long>(common.Repeat) * 225 - 270;
    return &table->Get_list_LevelingData()[static_cast<std::size_t>(std::clamp(index, 0LL, last))];
}

/// Kills in `minutes`: one per max(1, row HP / party attack / attack speed) seconds; none without
/// attack or speed.
double Kills(double minutes, const MonsterLevelingData& row)
{
    // A missing driver, or one that does not implement the interface, gives a null pointer and so
    // zero strength.
    const auto* party = dynamic_cast<const RejoinPartyBase*>(MainToIngameBase::Current());
    const double attack = party != nullptr ? party->Get_RejoinPartyAttack() : 0.0;
    const double speed = party != nullptr ? party->Get_RejoinAttackSpeed() : 0.0;
    // The negated comparisons also turn away NaN, which a plain "<= 0" would let through.
    if (!(attack > 0.0) || !(speed > 0.0)) {
        return 0.0;
    }
    // With 1000 HP, attack 100 and speed 2 a kill takes 5 seconds, so 60 minutes give 3600 / 5 =
    // 720 kills. The floor of one second caps a strong party at 60 kills a minute.
    return minutes * 60.0 / std::max(1.0, row.HP / attack / speed);
}

double WithRelic(double value, eRelic relic)
{
    // The relic's value is a percentage on top: 200 with a stat of 50 becomes 300.
    return value + value * RelicStat::Get_RelicStat(false, relic) / 100.0;
}

void AddReward(ObtainRewards& rewards, eItem kind, double amount)
{
    ObtainItem item;
    item.ItemType = kind;
    item.Amount = amount;
    rewards.TryAdd(kind, item);
}

}  // namespace

RejoinReward* RejoinReward::Instance()
{
    // This is a reference to the shared registration, so the assignment below also registers the
    // new popup for later calls.
    engine::Ref<RejoinReward>& ins = Registered<RejoinReward>::ref();
    if (!ins) {
        ins = engine::Ref<RejoinReward>(VoUtil::Get_Clone<RejoinReward>(TemplatePath));
        if (ins) {
            ins->world().dontDestroyOnLoad(ins->gameObject());
        }
    }
    return ins.get();
}

void RejoinReward::Set()
{
    // A layout still waiting from an earlier call is stopped before its cards are destroyed.
    m_hLayout.stop();
    gameObject().setActive(true);
    BackKeyManager::Instance()->CantBack = true;
    dicGetItem = ObtainRewards();
    // Raised even when Compute then finds nothing, so an advert begun for the earlier reward can
    // no longer match.
    ++m_iRewardSerial;
    if (m_Grid) {
        // The children are copied into a list first, so destroying them cannot disturb the loop.
        const std::vector<engine::Transform*> cards = m_Grid->transform().children();
        for (engine::Transform* child : cards) {
            world().destroy(child->gameObject());
        }
    }
    if (Compute()) {
        m_hLayout = startRoutine(LayoutLater());
    }
}

bool RejoinReward::Compute()
{
    const std::string stored = VoUtil::Get_Decrypt(MyValue::Rejoin_Time);
    std::optional<engine::DateTime> start = WireDateTime::Parse(stored);
    // An unreadable stamp pays nothing, but closing writes a new one from which the next return
    // can be measured.
    if (stored.empty() || !start) {
        OnClick_Back();
        return false;
    }
    // The first pass with the flag clear measures from OneChekTime instead of the stored stamp,
    // which still had to be readable to get here. Later passes use the stored stamp.
    if (!MyValue::OneCheckReJoin()) {
        MyValue::OneCheckReJoin() = true;
        start = MyValue::OneChekTime();
    }
    // A stamp of the clock before its first server-time reply (or no Common stamp at all) lies in
    // the zero date's year: measured from it, every return would pay the full ten hours.
    if (start->Year() <= engine::DateTime::MinValue.Year()) {
        OnClick_Back();
        return false;
    }

    double minutes = (ServerInfo::ServerTime() - *start).TotalMinutes();
    // Exactly 600 minutes takes the other branch and also shows "10:00".
    if (minutes > MaxMinutes) {
        if (label_time) {
            label_time->setText("10:00");
        }
        minutes = MaxMinutes;
    } else {
        if (label_time) {
            // A start later than the server clock gives negative minutes; the label shows them as
            // "00:00" and the test below closes the popup.
            label_time->setText(HoursMinutes(std::max(0.0, minutes)));
        }
        if (minutes < 1.0) {
            OnClick_Back();
            return false;
        }
    }

    const std::shared_ptr<SC_UserInfo> account = ServerInfo::Instance()->m_UserInfo;
    const MonsterLevelingData* row = account && account->Common ? RewardRow(*account->Common) : nullptr;
    if (row == nullptr) {
        OnClick_Back();
        return false;
    }
    const double kills = Kills(minutes, *row);
    if (account->SeasonPass) {
        // Paid here and not through dicGetItem, so an advert does not double it and closing the
        // popup does not lose it. The fraction is dropped: 720 kills give 144 points.
        account->SeasonPass->Add_Point(static_cast<int>(std::trunc(kills * SeasonShare)));
    }
    const double gold = kills * row->DropGold;
    // Experience is derived from the gold, not from a row value of its own: 720 kills at 10 gold
    // make 7200, and without a relic bonus about 2160 experience. Like the season points, it is
    // paid at once.
    account->Common->Add_Exp(WithRelic(gold, eRelic::Relic_UserEXP) * ExpShare);
    Gold = WithRelic(gold, eRelic::Relic_GoldDrop) * GoldShare;
    AddReward(dicGetItem, eItem::Gold, Gold);
    // Volts start from the same raw gold, before the gold relic, so the two bonuses do not
    // compound. Without relics both amounts are equal.
    Volt = WithRelic(gold, eRelic::Relic_VoltDrop) * GoldShare;
    AddReward(dicGetItem, eItem::Volt, Volt);

    const double diamondMinutes = static_cast<double>(MyValue::MinItemDiaTime + MyValue::MaxItemDiaTime) * 0.5;
    // The average interval is stretched fivefold. If the bounds were 10 and 20 minutes, 600
    // minutes would give 600 / 15 / 5 = 8 rolls, each drawing its own count.
    const auto rolls = static_cast<long long>(std::trunc(minutes / diamondMinutes / 5.0));
    double diamonds = 0.0;
    for (long long i = 0; i < rolls; ++i) {
        diamonds += VoUtil::GetDiaCount();
    }
    // Unlike gold and volts, diamonds get an entry only when there are some, so no card shows zero
    // diamonds.
    if (diamonds > 0.0) {
        AddReward(dicGetItem, eItem::Diamond, diamonds);
    }
    const double itemMinutes = static_cast<double>(MyValue::MinItemTime + MyValue::MaxItemTime) * 0.5;
    // A quarter of the average rate is paid: with bounds of 4 and 6 minutes, 600 minutes would
    // give 600 / 5 * 0.25 = 30 items.
    const auto items = static_cast<long long>(std::trunc(minutes / itemMinutes * 0.25));
    // Diamonds alone do not keep the popup open.
    if (Gold <= 0.0 && items <= 0 && Volt <= 0.0) {
        OnClick_Back();
        return false;
    }
    for (long long i = 0; i < items; ++i) {
        const eItem kind = VoUtil::GetDropItem(true);
        // Adding with amount 0 and then counting up handles first and repeated drops alike: three
        // drops of one new kind end as a single entry of 3.
        AddReward(dicGetItem, kind, 0.0);
        dicGetItem.Find(kind)->Amount += 1.0;
    }

    if (m_Grid && go_card) {
        for (const auto& entry : dicGetItem) {
            if (auto* card = VoUtil::Get_Clone<ObtainCardBase>(*go_card, &m_Grid->transform())) {
                card->gameObject().setActive(true);
                card->Set(entry.second);
            }
        }
    }
    return true;
}

engine::Routine RejoinReward::LayoutLater()
{
    co_await engine::WaitRealSeconds{LayoutDelaySeconds};
    if (m_Grid) {
        // The grid comes first, so the scroll view is reset with the cards already in place.
        m_Grid->Reposition();
    }
    if (m_Scroll) {
        m_Scroll->ResetPosition();
    }
}

void RejoinReward::OnClick_Get()
{
    // Closing leaves dicGetItem intact, so Grant can still read it; only the next Set empties it.
    OnClick_Back();
    Grant(false);
}

void RejoinReward::OnClick_Get_throughAD()
{
    AdManagerBase* ads = AdManagerBase::Current();
    // Without an advert manager the popup stays open and the plain reward can still be taken.
    if (ads == nullptr) {
        return;
    }
    const engine::Ref<RejoinReward> self(this);
    const std::uint64_t serial = m_iRewardSerial;
    ads->Show_Ad([self, serial] {
        // The reward it was for only, and only while it is still on offer: a popup closed or
        // computed again in the meantime has been taken or replaced.
        if (!self || !self->gameObject().activeSelf() || self->m_iRewardSerial != serial) {
            return;
        }
        self->OnClick_Back();
        self->Grant(true);
    });
}

void RejoinReward::OnClick_Back()
{
    gameObject().setActive(false);
    // Set blocks the back key before Compute runs, so each early exit there must come through here
    // to release it.
    BackKeyManager::Instance()->CantBack = false;
    ServerInfo::Instance()->WriteRejoinTime();
}

void RejoinReward::Grant(bool bAD)
{
    // This must precede the loop: the doubling happens inside the call, in dicGetItem itself. For
    // an advert on 100 gold the loop then adds 200; in the other order the popup would show 200
    // while 100 was granted.
    ObtainPopupBase::Set(dicGetItem, bAD, nullptr);
    for (const auto& entry : dicGetItem) {
        VoUtil::Add_eItem(entry.first, "", entry.second.Amount);
    }
    // The save is sent after the loop so that it covers all the entries.
    ServerSaveBase::Send_ServerSave();
}
