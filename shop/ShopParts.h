#pragma once
// Small helpers the shop's screens share: button wiring, label texts, the live account and toasts.

#include <string>
#include <string_view>

#include "account/SC_UserInfo.h"
#include "account/ServerInfo.h"
#include "engine/core/Action.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/EventListener.h"
#include "engine/ui/Label.h"
#include "framework/ToastManager.h"
#include "growth/GrowthParts.h"

namespace ShopParts {

/// Runs `act` on each click of the object at `path` below `root`; nothing when there is none.
inline void OnClick(engine::SceneObject& root, std::string_view path, engine::Action<> act)
{
    if (engine::SceneObject* button = GrowthParts::Find(root, path)) {
        engine::ui::EventListener::Get(*button).onClick.push_back(
            engine::Action<engine::SceneObject&>([act](engine::SceneObject&) { act(); }));
    }
}

inline void SetText(const engine::Ref<engine::ui::Label>& label, const std::string& text)
{
    if (label) {
        label->setText(text);
    }
}

/// Shows or hides the group a label sits on.
inline void ShowParent(const engine::Ref<engine::ui::Label>& label, bool show)
{
    if (label) {
        if (engine::Transform* parent = label->transform().parent()) {
            parent->gameObject().setActive(show);
        }
    }
}

inline void Toast(const std::string& text)
{
    if (ToastManager* toast = ToastManager::Instance()) {
        toast->Set_Toast(text);
    }
}

}  // namespace ShopParts
