/*
 * Sends a one-off event; the handler stays subscribed in pEvent afterwards.
 */
#include "framework/VoEventSGT.h"

void VoEventSGT::SendEvent(const VoEventHandler& pObserver)
{
    if (!pObserver) {
        return;
    }
    pEvent.Clear();
    pEvent.Add(pObserver, false);
    pEvent.CallBack(this);
}
