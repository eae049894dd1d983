/*
 * Collects the account sections that changed and hands them to ServerInfo in one save pass.
 * Callers mark sections as they change them, and a flush passes on the shared list itself, by name
 * rather than as a copy. Nothing here empties that list except Clear_ServerSave.
 */
#include "account/ServerSaveBase.h"

#include <algorithm>

#include "account/ChatManagerBase.h"
#include "account/ServerInfo.h"
#include "framework/InGameUIMgrBase.h"
#include "framework/WorldStatic.h"

namespace {

void AnnounceDraws()
{
    if (InGameUIMgrBase::Current() == nullptr) {
        return;
    }
    if (ChatManagerBase* chat = ChatManagerBase::Current()) {
        chat->Send_Item();
    }
}

}  // namespace

std::vector<eServerSave>& ServerSaveBase::list_serversave()
{
    static WorldStatic<std::vector<eServerSave>> pending;
    return pending.get();
}

void ServerSaveBase::Add_ServerSave(eServerSave _ss)
{
    std::vector<eServerSave>& pending = list_serversave();
    if (std::find(pending.begin(), pending.end(), _ss) != pending.end()) {
        return;
    }
    pending.push_back(_ss);
}

void ServerSaveBase::Send_ServerSave()
{
    ServerInfo::Instance()->Set_UserInfo_byInGameMenu(list_serversave());
    // Runs after the save call has returned, and does nothing without the in-game HUD or a chat
    // manager.
    AnnounceDraws();
}

void ServerSaveBase::Send_ServerSave(engine::Action<> actionSuccess)
{
    ServerInfo::Instance()->Set_UserInfo_byInGameMenu(list_serversave(), std::move(actionSuccess));
    AnnounceDraws();
}

void ServerSaveBase::Clear_ServerSave()
{
    list_serversave().clear();
}

bool ServerSaveBase::ExistSave()
{
    return !list_serversave().empty();
}
