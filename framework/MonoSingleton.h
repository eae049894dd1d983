#pragma once
// Base of the framework services that exist once per run or per scene (the scheduler, the event
// service, the physics service, the object pools): finds or creates the one instance of its class on
// first use, groups the instances under two named parents, destroys duplicates, runs an
// initialisation hook and hands out nothing once the application is quitting.

#include <charconv>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <typeinfo>

#include <cxxabi.h>

#include "engine/core/Action.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "framework/WorldStatic.h"

/// Parent of every registered service; belongs to the scene it was created in.
inline constexpr std::string_view kSingletonsDestroyParent = "VoSingletons (Destroy)";
/// Parent that survives scene loads; services that outlive their scene move under it.
inline constexpr std::string_view kSingletonsDontDestroyParent = "VoSingletons (DontDestroy)";

/// A scene component of which class T keeps one registered instance. T derives from MonoSingleton<T>.
/// Each T has its own instance, lock and quit flag; they are kept per engine world (WorldStatic).
/// A derived class that overrides Awake, OnDestroy or OnApplicationQuit must call the base's.
template <class T>
class MonoSingleton : public engine::Component {
public:
    /// Set once this instance has been registered and its OnInitialize has run.
    bool m_bInitialized = false;
    /// The instance itself, stored at registration.
    engine::Ref<T> m_In;

    // --- static access ---

    /// The registered instance; found among the active objects of the loaded scenes or created as a
    /// new object named after the class. Null once the application is quitting (nothing is created).
    /// [Limit: a world must exist]
    static T* Instance();
    /// Registers `instance` when none is registered: parents it under "VoSingletons (Destroy)" and
    /// runs OnInitialize. A different candidate while one is registered is destroyed at once.
    static void Initialize(T* instance);
    /// Tears the registered instance down (OnFinalize, destroy its object) when `instance` is it.
    /// Identity is compared by liveness record, so this works inside the instance's own OnDestroy.
    static void Destroyed(T* instance);
    /// True when no live instance is registered; never creates one.
    static bool IsNull() { return !state().m_Instance; }
    /// The active object named `strName`, or a new empty root object of that name.
    static engine::SceneObject& GetParent(std::string_view strName);
    /// Runs `act` when Instance (found or created) is not null.
    static void SafeInvoke(const engine::Action<>& act)
    {
        if (Instance() != nullptr) {
            act();
        }
    }
    /// Creation on demand is allowed for every service.
    static bool IsCreatableSingleton(const std::type_info& /*type*/) { return true; }
    /// An empty hook.
    static void CreateSingleton() {}

    // --- instance operations ---

    /// Moves the registered instance under "VoSingletons (DontDestroy)", which survives scene loads.
    void SetDontDestroy();
    /// Destroys (end of frame) every instance of T that is not initialised, when one is.
    void CleanDuplicate();

    /// Runs once, when this instance is registered.
    virtual void OnInitialize() {}
    /// Runs when the registered instance is torn down.
    virtual void OnFinalize() {}
    /// The same tear-down as the destroy hook.
    virtual void DoDestroy();

    void Awake() override;
    void OnDestroy() override;
    void OnApplicationQuit() override;

    /// The class's name as the game spells it ("VoCoroutineSGT").
    static std::string ClassName();

private:
    struct State {
        engine::Ref<T> m_Instance;
        bool m_bApplicationQuit = false;
    };
    static State& state()
    {
        static WorldStatic<State> shared;
        return shared.get();
    }
    /// Re-entrant: creating the component wakes it at once, and its wake step asks for Instance again.
    static std::recursive_mutex& InstanceLocker()
    {
        static std::recursive_mutex locker;
        return locker;
    }
    /// Identity by liveness record, which stays exact even if a new object reuses a freed address.
    static bool isRegistered(const T* instance) { return state().m_Instance.controlBlock() == instance->control(); }
    std::string textForm() const { return gameObject().name() + " (" + ClassName() + ")"; }
};

template <class T>
std::string MonoSingleton<T>::ClassName()
{
    int status = 0;
    char* demangled = abi::__cxa_demangle(typeid(T).name(), nullptr, nullptr, &status);
    std::string name = status == 0 && demangled != nullptr ? demangled : typeid(T).name();
    std::free(demangled);
    return name;
}

template <class T>
T* MonoSingleton<T>::Instance()
{
    State& s = state();
    if (s.m_bApplicationQuit) {
        return nullptr;
    }
    // The registered instance needs no lock: only finding or creating one does.
    if (T* registered = s.m_Instance.get()) {
        return registered;
    }
    const std::lock_guard<std::recursive_mutex> lock(InstanceLocker());
    if (!state().m_Instance) {
        engine::World& world = engine::World::current();
        T* candidate = world.findObjectOfType<T>();
        if (candidate == nullptr) {
            const std::string name = ClassName();
            engine::SceneObject& object = world.createObject(name);
            const engine::Ref<T> made(&object.template addComponent<T>());
            if (!made) {
                world.log().error("Problem during the creation of " + name);
            }
            candidate = made.get();
        }
        if (candidate != nullptr) {
            Initialize(candidate);
        }
    }
    return state().m_Instance.get();
}

template <class T>
void MonoSingleton<T>::Initialize(T* instance)
{
    if (instance == nullptr) {
        return;
    }
    State& s = state();
    if (s.m_Instance) {
        // The re-entrant call during creation and the outer call after it meet the same instance.
        if (!isRegistered(instance)) {
            instance->world().destroyImmediate(instance->gameObject());
        }
        return;
    }
    engine::World& world = instance->world();
    const std::int64_t started = world.clock().wallUtcMilliseconds();
    s.m_Instance = engine::Ref<T>(instance);
    instance->m_In = engine::Ref<T>(instance);
    instance->transform().setParent(&GetParent(kSingletonsDestroyParent).transform());
    instance->OnInitialize();
    instance->m_bInitialized = true;
    const double elapsed = static_cast<double>(world.clock().wallUtcMilliseconds() - started) / 1000.0;
    if (elapsed > 1.0) {
        char seconds[32];
        const auto end = std::to_chars(seconds, seconds + sizeof seconds, elapsed, std::chars_format::fixed, 2).ptr;
        world.log().warning("Profile Warnning. VoSingletion {" + instance->textForm() + "} too long init time : " +
                            std::string(seconds, end) + "Seconds");
    }
}

template <class T>
void MonoSingleton<T>::Destroyed(T* instance)
{
    // Compared by identity: inside its own OnDestroy the instance's handle already reads null.
    if (instance == nullptr || !isRegistered(instance)) {
        return;
    }
    instance->OnFinalize();
    if (!instance->gameObject().isDestroyed()) {
        instance->world().destroy(instance->gameObject());
    }
    state().m_Instance.reset();
}

template <class T>
engine::SceneObject& MonoSingleton<T>::GetParent(std::string_view strName)
{
    engine::World& world = engine::World::current();
    if (engine::SceneObject* found = world.find(strName)) {
        return *found;
    }
    return world.createObject(std::string(strName));
}

template <class T>
void MonoSingleton<T>::SetDontDestroy()
{
    T* registered = state().m_Instance.get();
    if (registered == nullptr) {
        return;
    }
    engine::SceneObject& parent = GetParent(kSingletonsDontDestroyParent);
    registered->world().dontDestroyOnLoad(parent);
    registered->transform().setParent(&parent.transform());
}

template <class T>
void MonoSingleton<T>::CleanDuplicate()
{
    engine::World& world = this->world();
    const std::vector<T*> all = world.findObjectsOfType<T>();
    if (all.size() < 2) {
        return;
    }
    const T* kept = nullptr;
    for (const T* candidate : all) {
        if (candidate->m_bInitialized) {
            kept = candidate;
        }
    }
    if (kept == nullptr) {
        return;
    }
    for (T* candidate : all) {
        if (!candidate->m_bInitialized) {
            world.destroy(candidate->gameObject());
        }
    }
}

template <class T>
void MonoSingleton<T>::DoDestroy()
{
    world().log().info(ClassName() + " destroyed");
    Destroyed(static_cast<T*>(this));
}

template <class T>
void MonoSingleton<T>::Awake()
{
    if (T* instance = Instance()) {
        instance->CleanDuplicate();
    }
}

template <class T>
void MonoSingleton<T>::OnDestroy()
{
    DoDestroy();
}

template <class T>
void MonoSingleton<T>::OnApplicationQuit()
{
    state().m_bApplicationQuit = true;
    Destroyed(static_cast<T*>(this));
}
