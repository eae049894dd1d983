/*
 * Forwards each accessor to the singleton or registered instance behind it, so that callers of the
 * header need only forward declarations of the service classes.
 */
#include "framework/Single.h"

#include "framework/InGameUIMgrBase.h"
#include "framework/VoCoroutineSGT.h"
#include "framework/VoEventSGT.h"
#include "framework/VoPhysicsSGT.h"

VoCoroutineSGT* Single::Coroutine()
{
    return MonoSingleton<VoCoroutineSGT>::Instance();
}

VoEventSGT* Single::Event()
{
    return MonoSingleton<VoEventSGT>::Instance();
}

VoPhysicsSGT* Single::Physics()
{
    return MonoSingleton<VoPhysicsSGT>::Instance();
}

InGameUIMgrBase* Single::InGameUI()
{
    return InGameUIMgrBase::Current();
}
