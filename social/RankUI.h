#pragma once
// The ranking screen: the stage board "Best Stage".

#include "social/RankBase.h"

/// One instance, made from "UI/Prefab/RankUI" at the scene root on first use.
class RankUI : public RankBase {
public:
    static constexpr const char* TemplatePath = "UI/Prefab/RankUI";

    static RankUI* Instance();

    /// Opens the screen (music lowered, close on the back key) and loads the stage board.
    void Set();
    void OnClick_Close();

    void Awake() override;
};
