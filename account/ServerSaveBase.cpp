#include "account/ServerSaveBase.h"

#include <algorithm>

#include "framework/WorldStatic.h"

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

void ServerSaveBase::Clear_ServerSave()
{
    list_serversave().clear();
}

bool ServerSaveBase::ExistSave()
{
    return !list_serversave().empty();
}
