/*
 * Plays the stage banners and runs the resurrection prompt, both driven by delayed calls. A banner
 * begins at zero width, Update stretches it, and timers bring in the text and sound and finally
 * hide it. BossInfoEffect reuses those steps and adds a name between headline and close. The
 * prompt counts down once a second and ends through Finish, with a timeout treated as a cancel.
 */
#include "play/StageBanners.h"

#include "account/SC_UserInfo.h"
#include "account/ServerInfo.h"
#include "engine/core/Clock.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/ui/TweenScale.h"
#include "framework/Single.h"
#include "framework/SoundManager.h"
#include "framework/VoCoroutineSGT.h"

namespace {

// The cast is unchecked, so the owner must really be a NextWaveEffect or derive from it.
void After(engine::Component& owner, void (NextWaveEffect::*method)(), float seconds)
{
    Single::Coroutine()->WaitTime(engine::Action<>(static_cast<NextWaveEffect*>(&owner), method), seconds);
}

}  // namespace

void NextWaveEffect::PopIn(engine::ui::Label* label)
{
    if (label == nullptr) {
        return;
    }
    // The tween is rewound while the label is still hidden, so the label does not appear at its
    // old scale first.
    if (auto* tween = label->gameObject().getComponent<engine::ui::TweenScale>()) {
        tween->setEnabled(true);
        tween->ResetToBeginning();
        tween->PlayForward();
    }
    label->gameObject().setActive(true);
}

void NextWaveEffect::Begin()
{
    gameObject().setActive(true);
    transform().setLocalScale({0.0f, 1.0f, 1.0f});
    m_fTime = 0.0f;
    if (m_labelBoss) {
        m_labelBoss->gameObject().setActive(false);
    }
}

void NextWaveEffect::StartEffect()
{
    Begin();
    After(*this, &NextWaveEffect::ShowHeadline, HeadlineAt);
    After(*this, &NextWaveEffect::Close, CloseAt);
}

void NextWaveEffect::Update()
{
    // Width follows elapsed time over 0.3, so 0.15 s gives half width. The cap m_fTime2 therefore
    // also sets the final width.
    m_fTime = std::min(m_fTime + world().clock().deltaTime(), m_fTime2);
    transform().setLocalScale({m_fTime / 0.3f, 1.0f, 1.0f});
}

void NextWaveEffect::ShowHeadline()
{
    PopIn(m_labelBoss.get());
    After(*this, &NextWaveEffect::PlaySound, SoundAfter);
}

void NextWaveEffect::PlaySound()
{
    if (SoundManager* sound = SoundManager::Instance()) {
        sound->InGameUISoundPlay(m_audioBoss);
    }
}

void NextWaveEffect::Close() { gameObject().setActive(false); }

void BossInfoEffect::StartEffect(const std::string& szBoss)
{
    if (m_labelName) {
        m_labelName->setText(szBoss);
    }
    if (m_labelName2) {
        m_labelName2->setText(szBoss);
    }
    Begin();
    // Begin hides only the headline label, so the name label is hidden here until ShowName. The
    // second name label is not touched and can show from the start.
    if (m_labelName) {
        m_labelName->gameObject().setActive(false);
    }
    After(*this, &NextWaveEffect::ShowHeadline, HeadlineAt);
    // The cast lets a method of the derived class pass as one of the base; it holds because this
    // object is a BossInfoEffect.
    After(*this, static_cast<void (NextWaveEffect::*)()>(&BossInfoEffect::ShowName), NameAt);
    After(*this, &NextWaveEffect::Close, BossCloseAt);
}

void BossInfoEffect::ShowName()
{
    PopIn(m_labelName.get());
    After(*this, &NextWaveEffect::PlaySound, SoundAfter);
}

// The timer calls refer to the method by this text, so the strings must stay identical.
ResurrectionPopup::ResurrectionPopup() { addMethod("UpdateResurrectionTime", &ResurrectionPopup::UpdateResurrectionTime); }

void ResurrectionPopup::Open(engine::Action<> _Ok, engine::Action<> _Cancel)
{
    double held = 0.0;
    if (ServerInfo* server = ServerInfo::Instance(); server != nullptr && server->m_UserInfo && server->m_UserInfo->Common) {
        held = server->m_UserInfo->Common->Money_Resurrection;
    }
    if (labelCount) {
        labelCount->setText(std::to_string(static_cast<long long>(held)));
    }
    Ok = std::move(_Ok);
    Cancel = std::move(_Cancel);
    iTime = Seconds;
    if (labelTime) {
        labelTime->setText(std::to_string(iTime));
    }
    gameObject().setActive(true);
    // Opening the prompt again while it is counting would otherwise leave two timers, each taking
    // a second off.
    cancelInvoke("UpdateResurrectionTime");
    invokeRepeating("UpdateResurrectionTime", 1.0f, 1.0f);
}

void ResurrectionPopup::UpdateResurrectionTime()
{
    iTime -= 1;
    if (labelTime) {
        labelTime->setText(std::to_string(iTime));
    }
    if (iTime <= 0) {
        ResurrectionCancel();
    }
}

// `chosen` refers to Ok or Cancel itself, so it is moved out before both are cleared. The callback
// runs last, which lets it open the prompt again without its new actions being wiped. A second
// press finds an empty action and runs nothing.
void ResurrectionPopup::Finish(engine::Action<>& chosen)
{
    cancelInvoke("UpdateResurrectionTime");
    engine::Action<> run = std::move(chosen);
    Ok = {};
    Cancel = {};
    Close();
    if (run) {
        run();
    }
}

void ResurrectionPopup::ResurrectionOk() { Finish(Ok); }
void ResurrectionPopup::ResurrectionCancel() { Finish(Cancel); }
void ResurrectionPopup::Close() { gameObject().setActive(false); }
