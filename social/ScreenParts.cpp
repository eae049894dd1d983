/*
 * Shows and hides windows as a matched pair, gates actions by guide quest and builds two compound
 * widgets. Open and Close mirror each other, so a caller hands both the same close action and the
 * same music flag; otherwise the back-key entry or the lowered volume outlives the window.
 * GuideQuestRefuses reads the purpose through GuideQuestPurpose and reports a refusal through
 * Toast. AddButton and AddList build on WindowParts and return references to components owned by
 * the scene.
 */
#include "social/ScreenParts.h"

#include "account/ServerInfo.h"
#include "account/ServerSaveBase.h"
#include "data/QuestTableData.h"
#include "data/Table_Quest.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Grid.h"
#include "engine/ui/Label.h"
#include "engine/ui/Panel.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Sprite.h"
#include "framework/BackKeyManager.h"
#include "framework/SoundManager.h"
#include "framework/ToastManager.h"
#include "framework/WindowParts.h"

namespace {

constexpr float kMenuVolume = 0.25f;
// Close sets this fixed level; the volume in force before Open is not remembered.
constexpr float kPlayVolume = 0.5f;

void Music(float volume)
{
    if (SoundManager* sound = SoundManager::Instance()) {
        sound->SetBGMVolum(volume);
    }
}

}  // namespace

void ScreenParts::Open(engine::SceneObject& window, const engine::Action<>& close, bool lowerMusic)
{
    if (lowerMusic) {
        Music(kMenuVolume);
    }
    window.setActive(true);
    BackKeyManager::Instance()->Add_BackKeyAction(close);
    // Sent, not emptied: a change marked before the window opened would otherwise wait for its section
    // to be marked again, and be lost with a restart.
    ServerSaveBase::Send_ServerSave();
}

void ScreenParts::Close(engine::SceneObject& window, const engine::Action<>& close, bool lowerMusic)
{
    if (lowerMusic) {
        Music(kPlayVolume);
    }
    window.setActive(false);
    BackKeyManager::Instance()->Remove_BackKeyAction(close);
    ServerSaveBase::Send_ServerSave();
}

std::optional<int> ScreenParts::GuideQuestPurpose()
{
    const ServerInfo* server = ServerInfo::Instance();
    const Table_Quest* quests = Table_Quest::Instance();
    // The order matters: each pointer is tested before the next is read through it. Data that has
    // not been loaded gives the same answer as having no quest.
    if (server == nullptr || quests == nullptr || !server->m_UserInfo || !server->m_UserInfo->Common) {
        return std::nullopt;
    }
    const QuestTableData* quest = quests->Get_QuestData(server->m_UserInfo->Common->QuestID);
    if (quest == nullptr) {
        return std::nullopt;
    }
    return static_cast<int>(quest->Purpose);
}

bool ScreenParts::GuideQuestRefuses(int from, int to, const std::string& text)
{
    const std::optional<int> purpose = GuideQuestPurpose();
    // Both ends are inclusive: with from 3 and to 5, purpose 5 refuses and 6 passes. Without a
    // known purpose nothing is refused and no toast appears.
    if (!purpose || *purpose < from || *purpose > to) {
        return false;
    }
    Toast(text);
    return true;
}

void ScreenParts::Toast(const std::string& text)
{
    if (ToastManager* toast = ToastManager::Instance()) {
        toast->Set_Toast(text);
    }
}

engine::ui::Button& ScreenParts::AddButton(engine::SceneObject& parent, const char* name, const char* sprite,
                                           engine::Vector3 position, float width, float height,
                                           const engine::Action<>& click)
{
    engine::ui::Sprite& image = WindowParts::AddImage(parent, name, sprite, position, width, height, 3);
    // The button sits on the image's own object, so the parent gains one child and the click area
    // belongs to the visible sprite.
    auto& button = image.gameObject().addComponent<engine::ui::Button>();
    button.setOnClick(click);
    return button;
}

engine::ui::ScrollView& ScreenParts::AddList(engine::SceneObject& parent, const char* name, engine::Vector3 position,
                                             float width, float height, int depth, float cellWidth, float cellHeight,
                                             int perLine, engine::ui::Grid** grid)
{
    engine::ui::ScrollView& scroll =
        WindowParts::AddScroll(parent, name, position, width, height, engine::ui::Movement::Vertical, depth);
    // Half a cell in from the left and top edges puts the first cell's centre inside the corner. A
    // 600 x 400 view with 100 x 80 cells starts at x = -300 + 50 = -250 and y = 200 - 40 = 160.
    engine::ui::Grid& made = WindowParts::AddGrid(
        scroll.gameObject(), {-width / 2.0f + cellWidth / 2.0f, height / 2.0f - cellHeight / 2.0f, 0.0f}, cellWidth,
        cellHeight, perLine);
    // Callers that do not fill the grid themselves may pass null.
    if (grid != nullptr) {
        *grid = &made;
    }
    return scroll;
}
