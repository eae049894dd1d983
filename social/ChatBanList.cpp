/*
 * Builds the block-list screen as a template and keeps its single instance. Set shows the screen,
 * registers the back key and calls Set_UI, which discards the old rows and clones one BanListCard
 * for each entry the chat manager returns. Closing only hides the screen, so the next Set starts
 * from the same object and rebuilds its rows.
 */
#include "social/ChatBanList.h"

#include "engine/core/Resources.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Panel.h"
#include "engine/ui/Sprite.h"
#include "framework/BackKeyManager.h"
#include "framework/VoUtil.h"
#include "framework/WorldStatic.h"
#include "social/BanListCard.h"
#include "social/ChatManager.h"

namespace {

WorldStatic<engine::Ref<ChatBanList>>& instance()
{
    static WorldStatic<engine::Ref<ChatBanList>> ins;
    return ins;
}

void build(engine::SceneObject& root)
{
    engine::World& world = root.world();
    root.addComponent<engine::ui::Panel>().setDepth(45);
    auto& screen = root.addComponent<ChatBanList>();
    engine::SceneObject& back = world.createObject("Sprite_Back", &root);
    auto& backSprite = back.addComponent<engine::ui::Sprite>();
    backSprite.setSpriteName("Popup_Frame");
    backSprite.setDimensions(620.0f, 900.0f);
    backSprite.setTouchable(true);

    engine::SceneObject& view = world.createObject("ScrollView", &root);
    auto& panel = view.addComponent<engine::ui::Panel>();
    panel.setDepth(46);
    panel.setClipping(engine::ui::Clipping::Clip);
    panel.setBaseClipRegion({0.0f, 0.0f, 580.0f, 760.0f});
    auto& scroll = view.addComponent<engine::ui::ScrollView>();
    scroll.movement = engine::ui::Movement::Vertical;
    screen.scrollView = engine::Ref<engine::ui::ScrollView>(&scroll);
    engine::SceneObject& gridObject = world.createObject("Grid", &view);
    gridObject.transform().setLocalPosition({0.0f, 330.0f, 0.0f});
    auto& grid = gridObject.addComponent<engine::ui::Grid>();
    grid.cellWidth = 560.0f;
    grid.cellHeight = 100.0f;
    screen.grid = engine::Ref<engine::ui::Grid>(&grid);

    engine::SceneObject& close = world.createObject("Button_Close", &root);
    close.transform().setLocalPosition({270.0f, 410.0f, 0.0f});
    auto& closeSprite = close.addComponent<engine::ui::Sprite>();
    closeSprite.setSpriteName("Popup_Button_Close");
    closeSprite.setDimensions(64.0f, 64.0f);
    closeSprite.setDepth(3);
    close.addComponent<engine::ui::Button>().setOnClick(engine::Action<>(&screen, &ChatBanList::OnClick_Close));
    root.setActive(false);
}

const engine::TemplateRegistration registration(ChatBanList::TemplatePath, &build);

}  // namespace

// The clone is made only while the stored Ref is empty, so later calls return the same screen. A
// failed clone leaves it empty, and the next call tries again.
ChatBanList* ChatBanList::Instance()
{
    engine::Ref<ChatBanList>& ins = instance().get();
    if (!ins) {
        ins = engine::Ref<ChatBanList>(VoUtil::Get_Clone<ChatBanList>(TemplatePath));
    }
    return ins.get();
}

// Stores this object as the instance too, so a screen that was not made through Instance is still
// found by it.
void ChatBanList::Awake()
{
    instance().get() = engine::Ref<ChatBanList>(this);
}

void ChatBanList::Set()
{
    gameObject().setActive(true);
    // Paired with the removal in OnClick_Close, which names the same object and method.
    BackKeyManager::Instance()->Add_BackKeyAction(engine::Action<>(this, &ChatBanList::OnClick_Close));
    Set_UI();
}

void ChatBanList::Set_UI()
{
    for (const engine::Ref<BanListCard>& row : rows) {
        if (row) {
            // The old rows are destroyed at once, so that none is left in the grid when Reposition
            // lays out the new ones.
            world().destroyImmediate(row->gameObject());
        }
    }
    rows.clear();
    ChatManager* chat = ChatManager::Instance();
    // The old rows are already gone by now, so without a chat manager the list stays empty.
    if (chat == nullptr || !grid) {
        return;
    }
    int index = 0;
    for (const ChatBanData& entry : chat->Get_ChatBanList()) {
        auto* row = VoUtil::Get_Clone<BanListCard>(BanListCard::TemplatePath, &grid->transform());
        if (row == nullptr) {
            // A failed clone is skipped without using up a number, so the names run on from Row_0
            // without gaps.
            continue;
        }
        // Distinct names keep every row reachable by its path.
        row->gameObject().setName("Row_" + std::to_string(index++));
        row->Set(entry);
        rows.emplace_back(row);
    }
    grid->Reposition();
    if (scrollView) {
        scrollView->ResetPosition();
    }
}

void ChatBanList::OnClick_Close()
{
    gameObject().setActive(false);
    BackKeyManager::Instance()->Remove_BackKeyAction(engine::Action<>(this, &ChatBanList::OnClick_Close));
}
