#pragma once
// The season pass screen: the season and its time left, the points towards the next step, the three
// reward tracks with their step pillars, and the ways to the point top-up and the pass purchase.

#include <array>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "data/SeasonPassTableData.h"
#include "engine/core/Component.h"
#include "engine/core/DateTime.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Label.h"
#include "engine/ui/ProgressBar.h"

class PilarCard;
class SC_SeasonPass;
class SeasonPassCard;

/// Made from "UI/Prefab/SeaonPassUI" on first use and kept. Points become steps only while it is
/// open, one step per frame.
class SeaonPassUI : public engine::Component {
public:
    static constexpr const char* TemplatePath = "UI/Prefab/SeaonPassUI";

    /// The screen, made on first use.
    static SeaonPassUI* Instance();

    std::map<int, std::vector<engine::Ref<SeasonPassCard>>> dic_SeasonPassCard;
    std::vector<engine::Ref<PilarCard>> list_leftpilarcard;
    std::vector<engine::Ref<PilarCard>> list_rightpilarcard;
    std::array<engine::Ref<engine::SceneObject>, 5> m_Grids;
    std::array<engine::Ref<engine::SceneObject>, 2> gos_button;
    engine::Ref<engine::ui::Label> label_season;
    engine::Ref<engine::ui::Label> label_remaintime;
    engine::Ref<engine::ui::Label> label_point;
    engine::Ref<engine::ui::Label> label_maxstep;
    engine::Ref<engine::ui::Label> label_goldeffect;
    engine::Ref<engine::ui::Label> label_stareffect;
    engine::Ref<engine::ui::ProgressBar> slider_point;
    /// The row of the current step; null past the last row.
    const SeasonPassTableData* m_CurTableData = nullptr;
    engine::DateTime EndTime;
    /// The "RemainTimeSpan" pattern, read when the screen is made.
    std::string remaintimestring;

    std::unique_ptr<engine::Component> cloneComponent() const override { return std::make_unique<SeaonPassUI>(); }
    void Awake() override;
    void Update() override;

    /// Opens the screen: music lowered, the pending sections sent, the back key pushed, labels,
    /// points and (made once) the cards drawn.
    void Set();
    void Refresh_UI();
    void Set_Point();
    void Set_RemainTime();
    void OnClick_Charge();
    void OnClick_Buy();
    /// The close button and the back key: closes and sends the pending sections.
    void OnClick_Close();
    /// Closes without sending.
    void Close();

private:
    SC_SeasonPass* Pass() const;
    void Set_Buttons();
};
