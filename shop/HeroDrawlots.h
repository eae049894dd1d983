#pragma once
// The draw result screen: the results as face-down cards that turn one after another, the stone
// bonus, for heroes the best hero's model in a pillar of light, and the continue-drawing loop of
// paid shop draws.

#include <map>
#include <memory>
#include <vector>

#include "account/eServerSave.h"
#include "data/ObtainItem.h"
#include "data/eShopDrawlots.h"
#include "engine/anim/ClipPlayer.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "growth/HeroDrawlotsBase.h"

class DrawlotsHeroCard;
class PCActor;
class PlayerData;

/// The result screen; made once from "UI/Prefab/HeroDrawlots" with no parent and reused. Box opening
/// reaches it through HeroDrawlotsBase.
class HeroDrawlots : public HeroDrawlotsBase {
public:
    using HeroDrawlotsBase::TemplatePath;
    /// The screen's clip file (assets/clips/HeroDrawlots.json).
    static constexpr const char* ClipFile = "HeroDrawlots";
    static constexpr float FlipGapSeconds = 0.1f;
    static constexpr float FlipSoundDelaySeconds = 0.35f;
    /// The pause before a continued draw's saves.
    static constexpr float ContinueSaveDelaySeconds = 2.0f;
    /// The layer the hero model is put on.
    static constexpr int ModelLayer = 8;

    /// The screen, made on first use; null when its template is not registered.
    static HeroDrawlots* Instance();

    engine::Ref<engine::ClipPlayer> m_Animation;
    std::vector<engine::Ref<DrawlotsHeroCard>> Card1, Card5, Card10;
    engine::Ref<engine::SceneObject> trModel;
    engine::Ref<engine::SceneObject> tf_Card30;
    engine::Ref<engine::ui::Sprite> Sprite_beloweffect;
    engine::Ref<engine::ui::Sprite> sprite_stone;
    engine::Ref<engine::ui::Sprite> sprtie_root;
    engine::Ref<engine::ui::Label> labelstonecount;
    engine::Ref<engine::SceneObject> goBaseEffect;
    std::vector<engine::Ref<engine::SceneObject>> arrRoot;
    std::vector<engine::Ref<engine::SceneObject>> arrAgine;
    engine::Ref<engine::ui::Sprite> spriteIcon;
    engine::Ref<engine::ui::Label> labelCount;
    std::shared_ptr<const engine::AudioClip> CardOpen;
    std::shared_ptr<const engine::AudioClip> HeroEnter;

    std::map<int, std::vector<engine::Ref<DrawlotsHeroCard>>> Dic_DrawlotsHeroCard;
    engine::Ref<PCActor> actor;
    engine::Ref<engine::SceneObject> actorObject;
    int iCount = 0;
    int Type = 0;
    int Price = 0;
    int Count = 0;
    eShopDrawlots m_Type = eShopDrawlots::Weapon;
    const PlayerData* OpenHero = nullptr;
    int iStop = 0;
    double StoneAmount = 0.0;

    std::unique_ptr<engine::Component> cloneComponent() const override { return std::make_unique<HeroDrawlots>(); }
    void Awake() override;
    void Update() override;

    void Set(const std::vector<ObtainItem>& _list, double _stone, eServerSave _save, int _Type, int _Price) override;
    void OnClick_Close();
    void Click_StopContinue();
    void Pass_HeroAnim();
    void Pass_ItemAnim();
    /// Whether the continue offer is shown (its first object is active).
    bool OfferShown() const;

private:
    engine::Routine Co_ItemAnim(int _cardcount);
    engine::Routine Co_HeroAnim(int _cardcount, const PlayerData* _herodata);
    /// The reveal of `count` cards; with a hero, its entrance at the end.
    engine::Routine Reveal(int count, const PlayerData* hero);
    /// The skip sequence; with a hero, its entrance.
    engine::Routine Skip(const PlayerData* hero);
    void Buy();
    void BuyProcess();
    void ShowModel(const PlayerData& hero);
    void ColourGlow(const PlayerData& hero);
    void TurnAll();
    void PlayOnce(const std::shared_ptr<const engine::AudioClip>& clip);
    void StopReveal();
    /// Leaves state -1 for a closable state 2 when a continued draw cannot run.
    void AbandonContinue();
    const std::vector<engine::Ref<DrawlotsHeroCard>>& Cards() const;

    engine::RoutineHandle reveal_;
    engine::Ref<engine::AudioSource> source_;
    bool heroReveal_ = false;
};
