#pragma once
// The chapter window: pick a reached repeat of the main road, see its five-stage blocks as cards,
// claim each block's one-time reward per repeat, and jump to an unlocked stage.

#include <string>
#include <vector>

#include "engine/core/Action.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Grid.h"
#include "engine/ui/Label.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Sprite.h"

class ChapterBtnCard;
class ChapterUICard;

/// The chapter window; one per run, hidden when closed.
class ChapterUI : public engine::Component {
public:
    static constexpr const char* TemplatePath = "UI/InGamePrefab/ChapterUI";
    /// The HUD's gate: refused while the guide quest's purpose lies in 14..44.
    static constexpr const char* GuideQuestToast = "31번 가이드 퀘스트까지 진행 해주세요.";

    /// The selected repeat button, kept across openings (null before the first opening).
    static engine::Ref<ChapterBtnCard>& SelectButton();

    std::vector<engine::Ref<engine::ui::ScrollView>> ScollViews;
    std::vector<engine::Ref<engine::ui::Grid>> Grids;
    /// Templates: [0] repeat button, [1] chapter card (resource paths).
    std::vector<std::string> gos_card;
    engine::Ref<engine::SceneObject> go_StageSelectPopup;
    engine::Ref<engine::ui::Label> label_ChapterName;
    std::vector<engine::Ref<engine::ui::Sprite>> sprites_stage;
    std::vector<engine::Ref<engine::ui::Label>> labels_stage;
    std::vector<engine::Ref<ChapterBtnCard>> list_ChapterBtnCard;
    std::vector<engine::Ref<ChapterUICard>> list_ChapterUICard;
    int FirstStage = 0;
    int MaxStage = 0;
    engine::Action<int> m_act_gostage;

    /// The window, made from its template on first use and kept.
    static ChapterUI* Instance();
    /// The HUD button: opens the window unless the guide quest refuses (toast).
    static void Open();

    /// Opens the window on the remembered repeat (else the furthest one).
    void Set();
    /// Makes the cards on the first call, then refreshes every card from its row.
    void Set_CardUI();
    /// Opens the stage popup for one block: buttons first .. first + 4, those above `_maxstage` off.
    void Show_StageSelect(const std::string& _chaptername, int _firststage, int _maxstage,
                          engine::Action<int> _act_gostage);
    /// A stage button (named "1" .. "5") was pressed.
    void OnClick_Stage(engine::SceneObject& button);
    /// Close button and back key: hides the stage popup when it shows, else closes the window.
    void OnClick_Close();
};

/// One repeat button.
class ChapterBtnCard : public engine::Component {
public:
    static constexpr const char* TemplatePath = "UI/InGamePrefab/ChapterBtnCard";
    std::vector<engine::Ref<engine::ui::Label>> labels_repeat;
    /// Looks: [0] selected, [1] not selected.
    std::vector<engine::Ref<engine::SceneObject>> go_onoff;
    engine::Ref<engine::SceneObject> go_lock;
    int Repeat = 0;
    bool Active = false;

    void Set(int repeat);
    void Select_This();
    void DeSelect_This();
    /// Nothing while locked; else Select_This.
    void OnClick_This();
};

/// One block card.
class ChapterUICard : public engine::Component {
public:
    static constexpr const char* TemplatePath = "UI/InGamePrefab/ChapterUICard";
    engine::Ref<engine::ui::Sprite> sprite_bg;
    engine::Ref<engine::ui::Sprite> sprite_icon;
    engine::Ref<engine::ui::Label> label_name;
    engine::Ref<engine::ui::Label> label_stage;
    /// The reward's card (child "Reward").
    engine::Ref<engine::SceneObject> m_ObtainCard;
    engine::Ref<engine::SceneObject> go_lock;
    engine::Ref<engine::SceneObject> go_gray;
    engine::Ref<engine::SceneObject> go_repeat;
    engine::Ref<engine::SceneObject> go_rewardcheck;
    engine::Ref<engine::SceneObject> go_Get;
    engine::Ref<engine::SceneObject> go_Play;
    /// Index of its row in Table_Chapter (-1: none).
    int m_iRow = -1;
    bool ActiveUI = false;
    bool GetUI = false;

    /// Shows row `_row` of Table_Chapter for the selected repeat.
    void Set(int _row);
    /// The block's fixed name by chapter and first stage ("" for any other pair).
    std::string Get_ChapterName() const;
    /// The block's first stage (StageMax - 4).
    int Get_Stage() const;
    /// Claims the selected repeat's reward of a completed, unclaimed block.
    void OnClick_Reward();
    /// Opens the stage popup for this block.
    void OnClick_Recycle();
    /// Moves play to `stage` of this block in the selected repeat and closes the window.
    void Go_Stage(int stage);

private:
    /// The selected repeat (1 when none is selected).
    static int SelectedRepeat();
};
