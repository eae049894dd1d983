/*
 * Builds and runs the popup in which held copies of a relic are staked on raising its
 * transcendence level. Set binds a relic and opens the popup, Set_UI draws it and decides whether
 * an attempt is allowed, and OnClick_Tanscend pays, rolls and shows one of two result overlays.
 * The next tap or back action takes that overlay away before anything else happens. The popup
 * works on the record it was given, so cost and gain are written straight into it and the redraw
 * reads them back.
 */
#include "growth/RelicTrancendence.h"

#include <string>

#include "account/SC_Relic.h"
#include "account/ServerSaveBase.h"
#include "data/RelicData.h"
#include "data/Table_Localization.h"
#include "engine/core/World.h"
#include "engine/ui/Panel.h"
#include "engine/ui/UiRoot.h"
#include "framework/BackKeyManager.h"
#include "framework/RandomSource.h"
#include "framework/Registered.h"
#include "framework/ToastManager.h"
#include "framework/VoUtil.h"
#include "growth/GrowthParts.h"
#include "growth/Menu_Relic.h"
#include "growth/RelicCard.h"

namespace {

void build(engine::SceneObject& root)
{
    root.addComponent<engine::ui::UiRoot>();
    root.addComponent<engine::ui::Panel>().setDepth(80);
    GrowthParts::AddSprite(root, "Black", "Dim", {}, 2000.0f, 3000.0f, 1).setAlpha(0.6f);
    GrowthParts::AddSprite(root, "relic_icon01", "Frame", {0.0f, 150.0f, 0.0f}, 160.0f, 160.0f, 2);
    GrowthParts::AddSprite(root, "", "Icon", {0.0f, 150.0f, 0.0f}, 130.0f, 130.0f, 3);
    GrowthParts::AddLabel(root, "Label_Name", {0.0f, 30.0f, 0.0f}, 400.0f);
    GrowthParts::AddBar(root, "Slider_CardAmount", {0.0f, -20.0f, 0.0f}, 300.0f, 24.0f);
    GrowthParts::AddLabel(root, "Label_CardAmount", {0.0f, -20.0f, 0.0f}, 300.0f, 5);
    GrowthParts::AddLabel(root, "Label_Before", {-120.0f, -70.0f, 0.0f}, 200.0f);
    GrowthParts::AddLabel(root, "Label_After", {120.0f, -70.0f, 0.0f}, 200.0f);
    GrowthParts::AddLabel(root, "Label_Probability", {0.0f, -120.0f, 0.0f}, 400.0f);
    GrowthParts::AddButton(root, "Button_Transcend", "ch_hero_button03", {0.0f, -200.0f, 0.0f}, 200.0f, 80.0f);
    GrowthParts::AddButton(root, "Button_Back", "ch_hero_button02_off", {260.0f, 300.0f, 0.0f}, 60.0f, 60.0f);
    GrowthParts::AddSprite(GrowthParts::AddObject(root, "Success", {}), "ch_hero_button02_on", "Panel", {}, 400.0f, 300.0f, 20);
    GrowthParts::AddSprite(GrowthParts::AddObject(root, "Fail", {}), "ch_hero_button02_off", "Panel", {}, 400.0f, 300.0f, 20);
    root.addComponent<RelicTrancendence>();
    // Left inactive so that the popup stays hidden until Set switches it on.
    root.setActive(false);
}

const engine::TemplateRegistration registration(RelicTrancendence::TemplatePath, &build);

void Write(const engine::Ref<engine::ui::Label>& label, const std::string& text)
{
    if (label) {
        label->setText(text);
    }
}

bool Showing(const engine::Ref<engine::SceneObject>& object)
{
    return object && object->activeSelf();
}

}  // namespace

// Makes the popup when none is registered and the template can be found. Without the template the
// result is null, so callers have to test it.
RelicTrancendence* RelicTrancendence::Instance()
{
    engine::Ref<RelicTrancendence>& ins = Registered<RelicTrancendence>::ref();
    if (!ins && engine::World::current().resources().findTemplate(TemplatePath) != nullptr) {
        ins = engine::Ref<RelicTrancendence>(VoUtil::Get_Clone<RelicTrancendence>(TemplatePath));
    }
    return ins.get();
}

// Level 0 gives 100, level 3 gives 68.5 cut to 68, and level 10 gives -5. Set_UI shows this number
// and the roll is compared with it, so the two agree.
int RelicTrancendence::Get_Probability(int t)
{
    return static_cast<int>(100.0f - 10.5f * static_cast<float>(t));
}

void RelicTrancendence::Awake()
{
    engine::SceneObject& root = gameObject();
    label_name = GrowthParts::Get<engine::ui::Label>(root, "Label_Name");
    label_cardamonut = GrowthParts::Get<engine::ui::Label>(root, "Label_CardAmount");
    label_before = GrowthParts::Get<engine::ui::Label>(root, "Label_Before");
    label_after = GrowthParts::Get<engine::ui::Label>(root, "Label_After");
    label_probability = GrowthParts::Get<engine::ui::Label>(root, "Label_Probability");
    slider_CardAmount = GrowthParts::Get<engine::ui::ProgressBar>(root, "Slider_CardAmount");
    sprite_frame = GrowthParts::Get<engine::ui::Sprite>(root, "Frame");
    sprite_icon = GrowthParts::Get<engine::ui::Sprite>(root, "Icon");
    go_success = engine::Ref<engine::SceneObject>(GrowthParts::Find(root, "Success"));
    go_fail = engine::Ref<engine::SceneObject>(GrowthParts::Find(root, "Fail"));
    // The overlays cover the attempt button; a tap on them is a tap on the attempt.
    GrowthParts::OnClick(root, "Button_Transcend", engine::Action<>(this, &RelicTrancendence::OnClick_Tanscend));
    GrowthParts::OnClick(root, "Success/Panel", engine::Action<>(this, &RelicTrancendence::OnClick_Tanscend));
    GrowthParts::OnClick(root, "Fail/Panel", engine::Action<>(this, &RelicTrancendence::OnClick_Tanscend));
    GrowthParts::OnClick(root, "Button_Back", engine::Action<>(this, &RelicTrancendence::OnClick_Back));
}

// The back-key action added here is taken off in OnClick_Back, so an opening should be matched by
// one close. The row and the record are kept by address and must outlive the open popup.
// LevelUpAmount has to be stored before Set_UI, which derives EnableLevelUp from it.
void RelicTrancendence::Set(const RelicData& _rd, SC_Relic& _screlic, int _levelupAmount)
{
    gameObject().setActive(true);
    if (BackKeyManager* keys = BackKeyManager::Instance()) {
        keys->Add_BackKeyAction(engine::Action<>(this, &RelicTrancendence::OnClick_Back));
    }
    GrowthParts::Show(go_success.get(), false);
    GrowthParts::Show(go_fail.get(), false);
    m_RelicData = &_rd;
    m_SC_Relic = &_screlic;
    LevelUpAmount = _levelupAmount;
    Set_UI();
}

void RelicTrancendence::Set_UI()
{
    if (m_RelicData == nullptr || m_SC_Relic == nullptr) {
        return;
    }
    const RelicData& rd = *m_RelicData;
    const int t = m_SC_Relic->TranscendenceLevel;
    const bool belowMax = t < rd.TranscendenceMaxLv;
    Write(label_name, "Lv. " + std::to_string(t) + " " + Table_Localization::GetStringOrMissing(rd.RelicName));
    const std::string unit = RelicCard::Get_Unit(rd.RelicID);
    Write(label_before, belowMax ? VoUtil::GetStringNum(rd.Get_CurValue(false), false) + unit : std::string());
    Write(label_after, belowMax ? VoUtil::GetStringNum(rd.Get_NextValue(false, true), false) + unit : std::string());
    Write(label_probability, belowMax ? VoUtil::Format("초월 확률 {0}%", Get_Probability(t)) : std::string("초월 만렙"));
    // OnClick_Tanscend relies on this flag and does not count the copies itself, so Set_UI must
    // run after a change of copies or level.
    EnableLevelUp = m_SC_Relic->Amount >= LevelUpAmount && belowMax;
    Write(label_cardamonut, std::to_string(m_SC_Relic->Amount) + "/" + std::to_string(LevelUpAmount));
    if (slider_CardAmount) {
        // The need comes from the caller and starts as 0, hence the guard against dividing by
        // zero.
        slider_CardAmount->setValue(LevelUpAmount > 0 ? static_cast<float>(m_SC_Relic->Amount) / static_cast<float>(LevelUpAmount)
                                                      : 0.0f);
    }
    if (sprite_icon) {
        sprite_icon->setSpriteName(rd.RelicName);
    }
    if (sprite_frame) {
        sprite_frame->setSpriteName(rd.Get_BGSpriteName());
    }
}

// True tells the caller that the tap was used up on closing an overlay and that it should do
// nothing more.
bool RelicTrancendence::HideResult()
{
    if (Showing(go_success)) {
        go_success->setActive(false);
        return true;
    }
    if (Showing(go_fail)) {
        go_fail->setActive(false);
        return true;
    }
    return false;
}

void RelicTrancendence::OnClick_Tanscend()
{
    if (HideResult() || m_RelicData == nullptr || m_SC_Relic == nullptr) {
        return;
    }
    const int t = m_SC_Relic->TranscendenceLevel;
    if (!EnableLevelUp) {
        if (ToastManager* toast = ToastManager::Instance()) {
            toast->Set_Toast(t < m_RelicData->TranscendenceMaxLv ? LackCards : MaxText);
        }
        return;
    }
    ServerSaveBase::Add_ServerSave(eServerSave::a5_Relic);
    // The copies go before the roll, so a failed attempt costs as much as a successful one.
    m_SC_Relic->Sub_Amount(LevelUpAmount);
    const int roll = static_cast<int>(RandomSource::RangeInt(0, 100));
    // t was read before the level rises, so the roll uses the chance that was on show. At level 2
    // the chance is 79: a roll of 78 succeeds and a roll of 79 fails.
    if (roll < Get_Probability(t)) {
        GrowthParts::Show(go_success.get(), true);
        m_SC_Relic->Add_TranscendenceLevel(1);
        if (Menu_Relic* page = Menu_Relic::Instance()) {
            page->Set();
        }
    } else {
        GrowthParts::Show(go_fail.get(), true);
    }
    // Both outcomes spent copies, so the counts and EnableLevelUp are worked out again before the
    // next attempt.
    Set_UI();
}

// With an overlay showing, the first call hides it and returns, leaving the popup open and the
// back-key action alone. The next call closes the popup and removes the action that Set added.
void RelicTrancendence::OnClick_Back()
{
    if (HideResult()) {
        return;
    }
    gameObject().setActive(false);
    if (BackKeyManager* keys = BackKeyManager::Instance()) {
        keys->Del_BackKeyAction(false);
    }
}
