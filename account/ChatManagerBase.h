#pragma once
// The part of the chat client that the account layer uses.
//
// ChatManager lives in social/, above the account layer; it derives from this class, so that the
// version gate can hand over the chat tips and a flush can announce the draws without naming it.
// Header-only.

#include <string>
#include <vector>

#include "data/eItem.h"
#include "framework/Registered.h"
#include "framework/WorldStatic.h"

namespace engine::ui {
class Label;
}

/// The chat client as the account layer sees it; registered when it wakes (Current() is null outside
/// the in-game scene).
class ChatManagerBase : public RegisteredBase<ChatManagerBase> {
public:
    /// The chat tips (static, kept per world); the version gate appends the title data's tips.
    static std::vector<std::string>& list_chattip()
    {
        static WorldStatic<std::vector<std::string>> tips;
        return tips.get();
    }

    /// Announces the draws queued since the last call in the chat and empties the queue.
    virtual void Send_Item() = 0;
    /// Queues a drawn weapon, symbol or hero for the next announcement (the draws of the shop and of box
    /// opening call it).
    virtual void Add_Item(eItem /*item*/, const std::string& /*id*/) {}
    /// Takes the HUD's one-line chat label and connects the chat. Here: nothing.
    virtual void Set(engine::ui::Label* label) { (void)label; }
    /// Opens the chat panel. Here: nothing.
    virtual void Set() {}
};
