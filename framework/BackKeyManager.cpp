/*
 * Answers a back key press with the newest action on a stack filled by open windows, or with a
 * quit question when that stack is empty. The manager does not pop what it runs; the action has to
 * remove itself, or the next press would run it again.
 */
#include "framework/BackKeyManager.h"

#include <algorithm>

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "framework/DontTouch.h"
#include "framework/PopupManager.h"
#include "framework/Registered.h"

BackKeyManager* BackKeyManager::Instance()
{
    engine::Ref<BackKeyManager>& ins = Registered<BackKeyManager>::ref();
    if (!ins) {
        engine::World& world = engine::World::current();
        engine::SceneObject& object = world.createObject("BackKeyManager");
        ins = engine::Ref<BackKeyManager>(&object.addComponent<BackKeyManager>());
        world.dontDestroyOnLoad(object);
    }
    return ins.get();
}

void BackKeyManager::Add_BackKeyAction(const engine::Action<>& _act)
{
    // An action already on the stack keeps its old place and does not move to the top.
    if (std::find(list_action.begin(), list_action.end(), _act) != list_action.end()) {
        return;
    }
    list_action.push_back(_act);
}

void BackKeyManager::Del_BackKeyAction(bool _alldelete)
{
    if (_alldelete) {
        list_action.clear();
        return;
    }
    if (!list_action.empty()) {
        list_action.pop_back();
    }
}

void BackKeyManager::Remove_BackKeyAction(const engine::Action<>& _act)
{
    const auto it = std::find(list_action.rbegin(), list_action.rend(), _act);
    if (it == list_action.rend()) {
        return;
    }
    // A reverse iterator's base() points one past its element, hence the step. With A, B, C on the
    // stack and B found, it.base() is at C and std::next(it).base() is at B.
    list_action.erase(std::next(it).base());
}

void BackKeyManager::Update()
{
    if (!world().system<engine::InputSystem>().backKeyWentDown() || CantBack) {
        return;
    }
    if (const DontTouch* blocker = DontTouch::Instance(); blocker != nullptr && blocker->IsActive()) {
        return;
    }
    if (!list_action.empty()) {
        // A copy: the action usually removes itself from the stack.
        const engine::Action<> newest = list_action.back();
        newest();
        return;
    }
    PopupManager::Instance()->Open_Popup(PopupManager::PopupType::a01_TwoButton, "게임을 종료하시겠습니까?",
                                         engine::Action<>(this, &BackKeyManager::quitNow), nullptr);
}

void BackKeyManager::quitNow()
{
    world().quit();
}
