#pragma once
// Short static access to the most used framework services.

class VoCoroutineSGT;
class VoEventSGT;
class VoPhysicsSGT;
class InGameUIMgrBase;

/// Static accessors; each is a plain read with the semantics of the call it forwards to.
class Single {
public:
    Single() = delete;

    /// The scheduler (MonoSingleton<VoCoroutineSGT>::Instance): created on first use, null once quitting.
    static VoCoroutineSGT* Coroutine();
    /// The event service (MonoSingleton<VoEventSGT>::Instance): created on first use in each scene.
    static VoEventSGT* Event();
    /// The physics service (MonoSingleton<VoPhysicsSGT>::Instance): created on first use in each scene.
    static VoPhysicsSGT* Physics();
    /// The in-game HUD (InGameUIMgr::Instance); never created here, null outside the in-game scene.
    static InGameUIMgrBase* InGameUI();
};
