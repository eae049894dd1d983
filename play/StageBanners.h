#pragma once
// The main road's short presentations on the HUD: the next-wave banner, the boss banner, and the
// resurrection offer when the party falls in a boss fight.

#include <memory>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/core/Action.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Label.h"

/// The banner before a stage's second wave: opens sideways over 0.3 s, the headline pops in at 0.4 s
/// with its sound 0.07 s later, gone at 1.5 s.
class NextWaveEffect : public engine::Component {
public:
    static constexpr float HeadlineAt = 0.4f;
    static constexpr float SoundAfter = 0.07f;
    static constexpr float CloseAt = 1.5f;

    std::shared_ptr<const engine::AudioClip> m_audioBoss;
    engine::Ref<engine::ui::Label> m_labelBoss;
    float m_fTime = 0.0f;
    float m_fTime2 = 0.3f;

    std::unique_ptr<engine::Component> cloneComponent() const override { return std::make_unique<NextWaveEffect>(); }
    void Update() override;
    void StartEffect();

    /// The banner opens from the closed state; the headline hidden.
    void Begin();
    void ShowHeadline();
    void PlaySound();
    void Close();
    /// Pops a label in (its scale tween restarted) and shows it.
    static void PopIn(engine::ui::Label* label);
};

/// The boss banner: as the next-wave banner, then the boss's name at 0.95 s with a second sound, gone
/// at 2 s.
class BossInfoEffect : public NextWaveEffect {
public:
    static constexpr float NameAt = 0.95f;
    static constexpr float BossCloseAt = 2.0f;

    engine::Ref<engine::ui::Label> m_labelName;
    engine::Ref<engine::ui::Label> m_labelName2;

    std::unique_ptr<engine::Component> cloneComponent() const override { return std::make_unique<BossInfoEffect>(); }
    void StartEffect(const std::string& szBoss);
    void ShowName();
};

/// The offer to spend a resurrection item within 5 seconds of game time.
class ResurrectionPopup : public engine::Component {
public:
    static constexpr int Seconds = 5;

    engine::Ref<engine::ui::Label> labelTime;
    engine::Ref<engine::ui::Label> labelCount;
    int iTime = Seconds;
    engine::Action<> Ok;
    engine::Action<> Cancel;

    ResurrectionPopup();
    std::unique_ptr<engine::Component> cloneComponent() const override { return std::make_unique<ResurrectionPopup>(); }

    void Open(engine::Action<> _Ok, engine::Action<> _Cancel);
    void ResurrectionOk();
    void ResurrectionCancel();
    void UpdateResurrectionTime();
    void Close();

private:
    /// Runs one of the two actions once: every way out stops the countdown first.
    void Finish(engine::Action<>& chosen);
};
