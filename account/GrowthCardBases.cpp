/*
 * Turns a hero row, an item id or a card index into a sprite name and a level text, and hands both
 * to the shared Draw. Missing data is passed on as empty strings instead of skipping the draw, so
 * a reused card does not go on showing its previous content.
 */
#include "account/GrowthCardBases.h"

#include "account/SC_PC.h"
#include "account/ServerInfo.h"
#include "data/PlayerData.h"
#include "data/Table_Player.h"
#include "data/VoUtil_Data.h"
#include "engine/core/SceneObject.h"
#include "framework/VoUtil.h"

void CardIconBase::Draw(const std::string& sprite, const std::string& level)
{
    // The search is repeated on each draw while the reference is empty; a card without this child
    // simply goes without an icon.
    if (!sprite_icon) {
        if (engine::SceneObject* icon = gameObject().findChild("Icon")) {
            sprite_icon = engine::Ref<engine::ui::Sprite>(icon->getComponent<engine::ui::Sprite>());
        }
    }
    if (!label_lv) {
        if (engine::SceneObject* lv = gameObject().findChild("Label_Lv")) {
            label_lv = engine::Ref<engine::ui::Label>(lv->getComponent<engine::ui::Label>());
        }
    }
    if (sprite_icon) {
        sprite_icon->setSpriteName(sprite);
    }
    if (label_lv) {
        label_lv->setText(level);
    }
}

std::unique_ptr<engine::Component> HeroCardBase::cloneComponent() const
{
    // The copy starts with empty widget references and finds its own children on its first draw,
    // instead of drawing into the card it was copied from.
    return std::make_unique<HeroCardBase>();
}

void HeroCardBase::Set(const PlayerData* row, const SC_PC* record)
{
    // The icon needs only the row; the level needs the record as well.
    Draw(row != nullptr ? row->Prefap : std::string(),
         row != nullptr && record != nullptr ? "Lv. " + std::to_string(record->Level) : std::string());
}

std::unique_ptr<engine::Component> ResultCardIconBase::cloneComponent() const
{
    return std::make_unique<ResultCardIconBase>();
}

void ResultCardIconBase::Set(eItem kind, const std::string& id, float scale)
{
    transform().setLocalScale({scale, scale, scale});
    Draw(id.empty() ? std::string() : VoUtil::Get_eItemSpriteName(kind, id), std::string());
}

std::unique_ptr<engine::Component> PCPrefabBase::cloneComponent() const
{
    return std::make_unique<PCPrefabBase>();
}

void PCPrefabBase::Set_PvPDeck(int _id)
{
    const ServerInfo* server = ServerInfo::Instance();
    const Table_Player* table = Table_Player::Instance();
    const SC_PC* hero = nullptr;
    if (server->m_UserInfo && server->m_UserInfo->PC) {
        for (const SC_PC& candidate : *server->m_UserInfo->PC) {
            if (candidate.CardIndex == _id) {
                hero = &candidate;
                break;
            }
        }
    }
    // The row is looked up only for a hero that was found, so a non-null row guarantees that hero
    // can be read below.
    const PlayerData* row = hero != nullptr && table != nullptr ? table->Get_PlayerData(_id) : nullptr;
    Draw(row != nullptr ? row->Prefap : std::string(), row != nullptr ? "Lv. " + std::to_string(hero->Level) : std::string());
}
