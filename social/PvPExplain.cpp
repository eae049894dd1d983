/*
 * Shows and hides a single rules window whose seven league lines share one localized text. The
 * template builder makes the window hidden and gives the component its labels, and Instance clones
 * that template when no copy is held. Set then activates the window, registers its close action
 * and fills the labels; OnClick_Close undoes the first two steps.
 */
#include "social/PvPExplain.h"

#include "data/Table_Localization.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"
#include "framework/BackKeyManager.h"
#include "framework/VoUtil.h"
#include "framework/WindowParts.h"
#include "framework/WorldStatic.h"
#include "social/LobbyParts.h"

namespace {

WorldStatic<engine::Ref<PvPExplain>>& instance()
{
    // Constructed on the first call, so it does not depend on the order in which namespace-scope
    // objects are initialised.
    static WorldStatic<engine::Ref<PvPExplain>> ins;
    return ins;
}

void build(engine::SceneObject& root)
{
    WindowParts::AddWindow(root, 70, 600.0f, 900.0f);
    auto& rules = root.addComponent<PvPExplain>();
    for (int i = 0; i < 7; ++i) {
        const std::string name = "Label_League" + std::to_string(i);
        rules.labels_league.emplace_back(
            &LobbyParts::AddLabel(root, name.c_str(), {0.0f, 300.0f - 70.0f * static_cast<float>(i), 0.0f}, 400.0f, 24, 3));
    }
    LobbyParts::AddButton(root, "Button_Close", "Popup_Button_Close", 64.0f, 64.0f, {260.0f, 410.0f, 0.0f},
                          engine::Action<>(&rules, &PvPExplain::OnClick_Close));
    root.setActive(false);
}

// Constructing this object ties the builder to the path that Instance later clones from.
const engine::TemplateRegistration registration(PvPExplain::TemplatePath, &build);

}  // namespace

PvPExplain* PvPExplain::Instance()
{
    engine::Ref<PvPExplain>& ins = instance().get();
    if (!ins) {
        ins = engine::Ref<PvPExplain>(
            VoUtil::Get_Clone<PvPExplain>(TemplatePath, nullptr, engine::Vector3(0.0f, 10000.0f, 0.0f)));
    }
    return ins.get();
}

void PvPExplain::Awake()
{
    instance().get() = engine::Ref<PvPExplain>(this);
}

void PvPExplain::Set()
{
    gameObject().setActive(true);
    BackKeyManager::Instance()->Add_BackKeyAction(engine::Action<>(this, &PvPExplain::OnClick_Close));
    const std::string text = Table_Localization::GetStringOrMissing("League_Count");
    for (std::size_t i = 0; i < labels_league.size(); ++i) {
        if (labels_league[i]) {
            // The numbers run down as the index runs up: label 0 gets 7 and label 6 gets 1.
            labels_league[i]->setText(VoUtil::Format(text, 7 - static_cast<int>(i)));
        }
    }
}

void PvPExplain::OnClick_Close()
{
    gameObject().setActive(false);
    // Names the same object and method as the action added in Set, so the two calls pair up.
    BackKeyManager::Instance()->Remove_BackKeyAction(engine::Action<>(this, &PvPExplain::OnClick_Close));
}
