#pragma once
// The engine world: every object, scene, clock and engine area of one run.
//
// Frame order (World::step):
//   input; main-thread posts; finished scene loads;
//   each physics step due: FixedUpdate of every component, then physics events, then routines waiting
//   for the step; Update of every component; invokes, delayed tasks and routine waits (next frame,
//   seconds, unscaled seconds, predicates, operations); before-late-update systems; LateUpdate;
//   drawing; end-of-frame waits; deferred destroys.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "engine/core/AsyncOperation.h"
#include "engine/core/Clock.h"
#include "engine/core/Device.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Preferences.h"
#include "engine/core/Resources.h"
#include "engine/core/Routine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Settings.h"
#include "engine/core/TransformMoves.h"
#include "engine/core/WorldSystem.h"

namespace engine {

class Scheduler;

/// How a world is set up.
struct WorldOptions {
    /// The user's data folder (preferences, log, device id); empty: Files::defaultDataFolder.
    std::filesystem::path dataFolder;
    /// The assets folder; empty: $GAME_ASSETS_DIR, else the source tree's assets.
    std::filesystem::path assetsFolder;
    ClockMode clockMode = ClockMode::Manual;
    /// Write log lines to stderr as well as to the log file.
    bool logToStderr = true;
    /// Keep log lines for tests to read.
    bool captureLog = false;
};

/// Told whenever the trigger hooks an object's components take may have changed (a component added or
/// destroyed, or seen to leave a hook out), for an area that keeps its own copy of them.
class TriggerHooksListener {
public:
    virtual void triggerHooksChanged(SceneObject& object) = 0;

protected:
    ~TriggerHooksListener() = default;
};

/// All engine state of one run. The newest live world is the current one.
class World {
public:
    explicit World(WorldOptions options = {});
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    /// The current world. [Limit: one must exist]
    static World& current();
    /// The current world, or null.
    static World* currentOrNull();
    /// A number unique to this world in the process; static game state compares it to notice a new world.
    std::uint64_t id() const { return id_; }

    // --- services ---
    Clock& clock() { return clock_; }
    Log& log() { return *log_; }
    Preferences& prefs() { return *prefs_; }
    Settings& settings() { return *settings_; }
    Device& device() { return device_; }
    Layers& layers() { return layers_; }
    Resources& resources() { return resources_; }
    const std::filesystem::path& dataFolder() const { return dataFolder_; }
    /// The transforms moved lately, for the areas that follow placements.
    TransformMoves& transformMoves() { return transformMoves_; }
    /// The one area told of changes of objects' trigger hooks (the collision world); null for none.
    void setTriggerHooksListener(TriggerHooksListener* listener) { triggerHooksListener_ = listener; }

    /// The engine area of type S, created on first use with S(World&).
    template <class S>
    S& system();
    /// The engine area of type S if it was created, else null.
    template <class S>
    S* findSystem() const;

    // --- objects ---
    /// A new empty object; without a parent it goes to the active scene (or the scene being built).
    SceneObject& createObject(std::string name, SceneObject* parent = nullptr);
    /// Makes a copy of a template's object tree. Awake runs before this returns. Null and one error line
    /// when the path has no template.
    SceneObject* instantiate(std::string_view path, SceneObject* parent = nullptr);
    /// As instantiate(), then places the copy at a world position and rotation.
    SceneObject* instantiate(std::string_view path, Vector3 position, Quaternion rotation,
                             SceneObject* parent = nullptr);
    /// Copies an object tree. A template's root is rebuilt by its template (keeping the root's name, layer,
    /// tag, active flag and local placement); any other tree is copied with Component::cloneComponent().
    SceneObject* clone(const SceneObject& original, SceneObject* parent = nullptr);
    /// Destroys an object (with its children) or a component at the end of the frame; handles read null at once.
    void destroy(Object& target);
    /// Destroys after `seconds` of game time.
    void destroy(Object& target, float seconds);
    /// Destroys now, running OnDisable and OnDestroy.
    void destroyImmediate(Object& target);
    /// Keeps an object's root across single scene loads.
    void dontDestroyOnLoad(SceneObject& object);

    // --- finding ---
    /// The first live component of type T in the loaded scenes (active objects unless asked).
    template <class T>
    T* findObjectOfType(bool includeInactive = false) const;
    /// Every live component of type T in the loaded scenes.
    template <class T>
    std::vector<T*> findObjectsOfType(bool includeInactive = false) const;
    /// An active object by name, or by a path from a root ("Root/Popup/Button_OK").
    SceneObject* find(std::string_view nameOrPath) const;
    /// Every live object below the scenes' roots (objects being built excluded).
    std::vector<SceneObject*> allObjects(bool includeInactive) const;
    /// The first object of allObjects() for which `fits` holds, or null; the walk stops there. `fits` may
    /// read the world but must not change its hierarchy.
    template <class Fits>
    SceneObject* firstObject(bool includeInactive, Fits&& fits) const
    {
        return firstObject(
            includeInactive, [](void* f, SceneObject& o) -> bool { return (*static_cast<std::remove_reference_t<Fits>*>(f))(o); },
            const_cast<void*>(static_cast<const void*>(&fits)));
    }

    // --- scenes ---
    /// Registers a scene by name.
    void registerScene(std::string name, SceneBuilder builder);
    bool hasScene(std::string_view name) const;
    /// Loads a scene now (its objects wake before this returns). False for an unknown name.
    bool loadScene(std::string_view name, LoadSceneMode mode = LoadSceneMode::Single);
    /// Loads a scene in a later frame; null and an error line for an unknown name.
    AsyncOperationPtr loadSceneAsync(std::string_view name, LoadSceneMode mode = LoadSceneMode::Single);
    /// Unloads a loaded scene in a later frame, destroying its objects; null when no such scene is loaded.
    AsyncOperationPtr unloadSceneAsync(std::string_view name);
    /// The scene new root objects go to.
    Scene* activeScene() const { return activeScene_; }
    void setActiveScene(Scene& scene) { activeScene_ = &scene; }
    /// A loaded scene by name, or null.
    Scene* sceneByName(std::string_view name) const;
    /// The loaded scenes in load order (the survive-loads scene excluded).
    std::vector<Scene*> loadedScenes() const;
    /// Called after each scene load, once its objects woke.
    int onSceneLoaded(std::function<void(Scene&, LoadSceneMode)> callback);
    void removeSceneLoaded(int id);
    /// Runs once, after the first scene has loaded and woken and before any of its Start hooks.
    void addStartupHook(std::function<void()> hook);

    // --- frames ---
    /// Runs one frame.
    void step();
    /// Runs n frames (stops early when quit was asked).
    void stepFrames(int n);
    /// Ends the loop after the current frame; OnApplicationQuit runs for every component.
    void quit();
    bool quitRequested() const { return quitRequested_; }
    /// Pauses or resumes the application (OnApplicationPause for every component).
    void setPaused(bool paused);
    bool paused() const { return paused_; }

    /// Queues work for the main thread; safe from any thread. Runs at the start of the next frame.
    void post(std::function<void()> work);
    /// Runs `work` on the main thread after `seconds` on the monotonic clock, unless `owner` was destroyed.
    void runAfter(const Object* owner, double seconds, std::function<void()> work);

    /// Number of live components that receive frame hooks.
    int componentCount() const { return liveComponents_; }

private:
    SceneObject* firstObject(bool includeInactive, bool (*fits)(void*, SceneObject&), void* context) const;
    // The object model's own entry points, for the core classes that forward to them.
    friend class Component;
    friend class SceneObject;
    friend class Transform;

    Scheduler& scheduler() { return *scheduler_; }
    void setComponentEnabled(Component& component, bool enabled);
    void setObjectActive(SceneObject& object, bool active);
    void reparent(Transform& child, Transform* parent, bool keepWorldPlacement);
    Component& attachComponent(SceneObject& object, std::unique_ptr<Component> component);
    std::vector<Transform*>& siblingsOf(Transform& t);

    struct DelayedDestroy {
        Ref<Object> target;
        double due = 0.0;
    };
    struct PendingSceneOp {
        bool load = true;
        std::string name;
        LoadSceneMode mode = LoadSceneMode::Single;
        AsyncOperationPtr operation;
    };

    void forEachSystem(void (WorldSystem::*hook)());
    void refreshActivation(SceneObject& root);
    void deliverEnable(SceneObject& object);
    void deliverDisable(SceneObject& object);
    void awakeAndEnable(Component& c);
    void disableComponent(Component& c);
    void flushStarts();
    void runFixedSteps();
    /// Calls a frame hook on every started, enabled, live component in update order, except those
    /// whose class leaves it out (`left`).
    void callFrameHook(void (Component::*hook)(), unsigned char left);
    /// Puts a slot back among the candidates of each hook it has not left (kept sorted, once each).
    void addHookCandidate(std::size_t slot);
    void runRoutinePhase();
    void processSceneOps();
    void processDelayedDestroys();
    void processPendingDestroys();
    void destroyNow(SceneObject& object);
    void destroyComponentNow(Component& component);
    void runDestroyHooks(SceneObject& object);
    void releaseObject(SceneObject& object);
    void markSubtreeDestroyed(SceneObject& object);
    void unloadScene(Scene& scene);
    Scene& buildScene(std::string_view name, LoadSceneMode mode);
    void compactComponents();
    SceneObject* buildFromTemplate(std::string_view path);
    SceneObject* finishInstantiate(SceneObject& staged, SceneObject* parent);
    SceneObject& makeObject(std::string name);
    void copyTree(const SceneObject& from, SceneObject& to);
    bool parentAwake(const SceneObject& object) const;
    static bool isStaging(const SceneObject& object);

    WorldOptions options_;
    std::uint64_t id_;
    World* previous_ = nullptr;
    std::filesystem::path dataFolder_;
    Clock clock_;
    std::unique_ptr<Log> log_;
    std::unique_ptr<Settings> settings_;
    std::unique_ptr<Preferences> prefs_;
    Device device_;
    Layers layers_;
    Resources resources_;

    TransformMoves transformMoves_;  // before the objects, whose transforms leave it as they go
    TriggerHooksListener* triggerHooksListener_ = nullptr;
    std::vector<std::unique_ptr<SceneObject>> objects_;
    std::vector<Component*> components_;  // update order; null holes until compaction
    // By slot of components_: the frame hooks its component has left (a copy of its flags taken after each
    // call), every bit for an empty slot.
    std::vector<unsigned char> hooksLeft_;
    static constexpr unsigned char kEmptySlot = 0xFF;
    /// A component found not running (disabled, under an inactive object, not started) is skipped by the
    /// frame hooks until wakeSlot clears this flag.
    static constexpr unsigned char kDormantSlot = 0x80;
    void wakeSlot(Component& c);
    /// Marks a component destroyed, and its slot dormant so that no frame pass calls it again.
    void markComponentDestroyed(Component& c);
    // By hook (FixedUpdate, Update, LateUpdate): the slots, in update order, that may still take it: neither
    // left, dormant nor empty when they were last looked at. A pass walks these only.
    std::vector<std::uint32_t> hookCandidates_[3];
    int passHook_ = -1;           // the hook whose candidates a pass walks now, else -1
    std::size_t passCursor_ = 0;  // the place of that pass in its candidates
    int liveComponents_ = 0;
    std::vector<Ref<Component>> pendingStart_;
    // Activation's working lists, kept so that switching objects allocates nothing. The walk's two are
    // used up before any hook runs; the two stacks below are shared by nested deliveries, each using the
    // part above where it found them.
    std::vector<Transform*> activationWalk_;  // the walk's stack of transforms, whose children are asked for early
    std::vector<SceneObject*> activationFound_;
    // The objects switched and not yet delivered; one freed meanwhile is set to null here (see releaseObject).
    std::vector<SceneObject*> switchedObjects_;
    // A component noted for a hook to come, by its place in the update order: cheaper than a handle, and
    // read back through liveTarget, null once the component was destroyed.
    struct HookTarget {
        Component* component;
        int slot;
    };
    static HookTarget hookTarget(Component& c);
    Component* liveTarget(const HookTarget& target) const;
    std::vector<HookTarget> hookTargets_;
    std::vector<Ref<Object>> pendingDestroy_;
    std::vector<DelayedDestroy> delayedDestroys_;

    std::vector<std::unique_ptr<Scene>> scenes_;
    Scene* activeScene_ = nullptr;
    Scene* persistentScene_ = nullptr;
    Scene* buildingScene_ = nullptr;
    SceneObject* staging_ = nullptr;
    int nextSceneHandle_ = 1;
    std::map<std::string, SceneBuilder, std::less<>> sceneBuilders_;
    std::vector<PendingSceneOp> sceneOps_;
    std::vector<std::pair<int, std::function<void(Scene&, LoadSceneMode)>>> sceneLoaded_;
    int nextCallbackId_ = 1;
    std::vector<std::function<void()>> startupHooks_;
    bool startupDone_ = false;

    std::unique_ptr<Scheduler> scheduler_;  // routines, invokes, delayed tasks, posts

    std::vector<std::pair<std::type_index, std::unique_ptr<WorldSystem>>> systems_;
    std::vector<WorldSystem*> systemSnapshot_;
    /// A new number for an area type (see findSystem()).
    static std::size_t nextSystemSlot();
    /// Keeps an area found by type under its type's number (not while the world is torn down).
    void rememberSystem(std::size_t slot, WorldSystem* system) const;
    mutable std::vector<WorldSystem*> systemBySlot_;
    bool tearingDown_ = false;

    bool quitRequested_ = false;
    bool quitDelivered_ = false;
    bool paused_ = false;
    bool inFrame_ = false;
    double lastPrefsSave_ = 0.0;
};

template <class S>
S* World::findSystem() const
{
    // Frame hooks ask for their areas every frame: a number per area type makes the asking an index.
    static const std::size_t slot = nextSystemSlot();
    if (slot < systemBySlot_.size() && systemBySlot_[slot] != nullptr) {
        return static_cast<S*>(systemBySlot_[slot]);
    }
    for (const auto& [type, sys] : systems_) {
        if (type == std::type_index(typeid(S))) {
            rememberSystem(slot, sys.get());
            return static_cast<S*>(sys.get());
        }
    }
    return nullptr;
}

template <class S>
S& World::system()
{
    if (S* found = findSystem<S>()) {
        return *found;
    }
    auto made = std::make_unique<S>(*this);
    S& ref = *made;
    const int priority = made->priority();
    auto it = systems_.begin();
    while (it != systems_.end() && it->second->priority() <= priority) {
        ++it;
    }
    systems_.emplace(it, std::type_index(typeid(S)), std::move(made));
    return ref;
}

template <class T>
std::vector<T*> World::findObjectsOfType(bool includeInactive) const
{
    std::vector<T*> out;
    for (const Component* c : components_) {
        if (c == nullptr || c->isDestroyed() || isStaging(c->gameObject())) {
            continue;
        }
        if (!includeInactive && !c->gameObject().activeInHierarchy()) {
            continue;
        }
        if (auto* typed = componentAs<T>(const_cast<Component*>(c))) {
            out.push_back(typed);
        }
    }
    return out;
}

template <class T>
T* World::findObjectOfType(bool includeInactive) const
{
    for (const Component* c : components_) {
        if (c == nullptr || c->isDestroyed() || isStaging(c->gameObject())) {
            continue;
        }
        if (!includeInactive && !c->gameObject().activeInHierarchy()) {
            continue;
        }
        if (auto* typed = componentAs<T>(const_cast<Component*>(c))) {
            return typed;
        }
    }
    return nullptr;
}

}  // namespace engine
