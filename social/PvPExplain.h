#pragma once
// The duel rules window: the seven leagues, top to bottom.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Label.h"

/// One instance, made from "UI/InGamePrefab/PvPExplain" at (0, 10,000, 0) on first use.
class PvPExplain : public engine::Component {
public:
    static constexpr const char* TemplatePath = "UI/InGamePrefab/PvPExplain";

    std::vector<engine::Ref<engine::ui::Label>> labels_league;

    static PvPExplain* Instance();
    void Set();
    void OnClick_Close();

    void Awake() override;
};
