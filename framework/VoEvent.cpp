/*
 * Keeps each subscription in two places: the chain that CallBack walks and the records that Add,
 * Del and IsAddEvent search. Add, Del and Clear must change both together, or a handler would run
 * without being findable. They put a new chain in place of the old one, because a running CallBack
 * may still be walking that one.
 */
#include "framework/VoEvent.h"

#include <algorithm>

VoEvent::VoEvent() : Handler(std::make_shared<const Chain>())
{
}

VoEvent::VoEvent(const VoEventHandler& handler) : VoEvent()
{
    Add(handler, false);
}

void VoEvent::Add(const VoEventHandler& pObserver, bool bCheckInstance)
{
    if (!pObserver) {
        return;
    }
    const bool present = std::any_of(dicHandler.begin(), dicHandler.end(), [&](const auto& entry) {
        return bCheckInstance ? entry.first == pObserver : entry.second == pObserver.signature();
    });
    if (present) {
        return;
    }
    auto chain = std::make_shared<Chain>(*Handler);
    chain->push_back(pObserver);
    Handler = std::move(chain);
    dicHandler.emplace_back(pObserver, pObserver.signature());
}

void VoEvent::Del(const VoEventHandler& pObserver)
{
    const auto recorded = std::find_if(dicHandler.begin(), dicHandler.end(),
                                       [&](const auto& entry) { return entry.first == pObserver; });
    if (recorded == dicHandler.end()) {
        return;
    }
    dicHandler.erase(recorded);
    auto chain = std::make_shared<Chain>(*Handler);
    const auto inChain = std::find(chain->rbegin(), chain->rend(), pObserver);
    if (inChain != chain->rend()) {
        // base() of a reverse iterator points one past its element, so it steps on once first: in
        // a chain of three whose last entry matches, this erases index 2.
        chain->erase(std::next(inChain).base());
    }
    Handler = std::move(chain);
}

void VoEvent::Clear()
{
    Handler = std::make_shared<const Chain>();
    dicHandler.clear();
}

bool VoEvent::IsAddEvent() const
{
    return !dicHandler.empty();
}

bool VoEvent::IsAddEvent(const VoEventHandler& pObserver) const
{
    return std::any_of(dicHandler.begin(), dicHandler.end(), [&](const auto& entry) { return entry.first == pObserver; });
}

void VoEvent::CallBack(engine::Object* pSender) const
{
    CallBack(pSender, EventArgsPtr());
}

void VoEvent::CallBack(engine::Object* pSender, const EventArgsPtr& pArgs) const
{
    // Holds the chain for the whole loop; a handler that subscribes or clears replaces Handler,
    // which could otherwise free the vector being walked.
    const std::shared_ptr<const Chain> chain = Handler;
    for (const VoEventHandler& handler : *chain) {
        handler(pSender, pArgs);
    }
}
