#pragma once
// The set of account sections changed since the last flush.

#include <vector>

#include "account/eServerSave.h"
#include "engine/core/Action.h"

/// The pending sections (static state, kept per engine world). Main thread only.
class ServerSaveBase {
public:
    ServerSaveBase() = delete;

    /// The pending sections, without duplicates, in the order of first marking; empty at start.
    static std::vector<eServerSave>& list_serversave();

    /// Marks one section: appends it unless it is already pending.
    static void Add_ServerSave(eServerSave _ss);
    /// Flush: hands the pending set to a save pass (ServerInfo::Set_UserInfo_byInGameMenu), then, while
    /// the in-game HUD exists, lets the chat announce the draws queued since the last flush.
    static void Send_ServerSave();
    /// The same, with an action the end of the next pass runs.
    static void Send_ServerSave(engine::Action<> actionSuccess);
    /// Empties the pending set.
    static void Clear_ServerSave();
    /// True while at least one section is pending.
    static bool ExistSave();
};
