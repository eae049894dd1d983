/*
 * Runs one game world: it builds objects and scenes, delivers component hooks, frees what was
 * destroyed and advances the frame in step(). New copies are built under an inactive staging
 * object and then reparented, which is when their hooks start; refreshActivation turns a changed
 * active state into Awake, OnEnable or OnDisable. Destruction marks at once and frees later in the
 * frame, unless asked for immediately. Components have a numbered slot shared by components_,
 * hooksLeft_ and the sorted hookCandidates_ lists, so these must change together. Hooks may
 * create, switch or destroy objects, which is why loops here use indexes, copies and handles.
 */
#include "engine/core/World.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <random>
#include <thread>

#include "engine/core/Files.h"
#include "engine/core/Scheduler.h"

#ifndef GAME_PRODUCT_NAME
#define GAME_PRODUCT_NAME "Game"
#endif
#ifndef GAME_IDENTIFIER
#define GAME_IDENTIFIER "game"
#endif
#ifndef GAME_VERSION_TEXT
#define GAME_VERSION_TEXT "0.0.0"
#endif
#ifndef GAME_ASSETS_DIR
#define GAME_ASSETS_DIR "assets"
#endif

namespace engine {

namespace {

// The constructor puts its world here and remembers the one before; the destructor puts that one
// back. Nested worlds therefore have to end in the reverse order of their creation.
World* g_current = nullptr;
std::atomic<std::uint64_t> g_nextWorldId{1};

// The folder given in the options wins, then the environment variable, then the build-time
// default. An environment variable that is set but empty counts as not set.
std::filesystem::path resolveAssetsFolder(const std::filesystem::path& given)
{
    if (!given.empty()) {
        return given;
    }
    if (const char* env = std::getenv("GAME_ASSETS_DIR"); env != nullptr && *env != '\0') {
        return env;
    }
    return GAME_ASSETS_DIR;
}

std::string randomHex(int bytes)
{
    std::random_device rd;
    static const char* digits = "0123456789abcdef";
    std::string out;
    // One byte gives two digits, high half first: 0xAF becomes "af". Sixteen bytes therefore make
    // the 32 characters that loadOrCreateDeviceId expects.
    for (int i = 0; i < bytes; ++i) {
        const unsigned v = rd() & 0xffu;
        out += digits[v >> 4];
        out += digits[v & 0xfu];
    }
    return out;
}

std::string loadOrCreateDeviceId(const std::filesystem::path& folder, Log& log)
{
    const auto file = folder / "device_id";
    // A file that cannot be read, or whose text is not 32 characters long, is replaced by a new
    // id. When saving fails the new id is still returned, so this run has one, but the next run
    // will not find it on disk.
    if (auto text = Files::readAll(file); text && text->size() == 32) {
        return *text;
    }
    std::string id = randomHex(16);
    std::string error;
    if (!Files::writeAtomic(file, id, &error)) {
        log.error("device id not saved: " + error);
    }
    return id;
}

// Pushes a transform's children on a depth-first walk's stack, the first child on top. Each child is read
// when its turn comes, and the objects lie apart in memory: the line of its owner and flags and the line of
// its own children are asked for now, so that the siblings' reads overlap.
void pushChildren(const Transform& parent, std::vector<Transform*>& stack)
{
    const std::vector<Transform*>& children = parent.children();
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        Transform* child = *it;
        __builtin_prefetch(child);
        __builtin_prefetch(&child->children());
        stack.push_back(child);
    }
}

}  // namespace

World::World(WorldOptions options) : options_(std::move(options)), id_(g_nextWorldId++), clock_(options_.clockMode)
{
    previous_ = g_current;
    g_current = this;

    // The folder comes first because the log, settings, preferences and device id below are kept
    // in it. The error code form of create_directories keeps a failure from throwing; the code is
    // not looked at here.
    dataFolder_ = options_.dataFolder.empty() ? Files::defaultDataFolder(GAME_IDENTIFIER) : options_.dataFolder;
    std::error_code ec;
    std::filesystem::create_directories(dataFolder_, ec);

    // The log is made before the scheduler, settings and preferences, which are all handed a
    // reference to it.
    log_ = std::make_unique<Log>();
    log_->setEchoToStderr(options_.logToStderr);
    log_->setCapture(options_.captureLog);
    log_->setFile(dataFolder_ / "log.txt");
    scheduler_ = std::make_unique<Scheduler>(clock_, *log_);
    // Log listeners read engine handles: lines logged on other threads reach them in the frame loop.
    log_->deliverOnMainThread(std::this_thread::get_id(), [this](std::function<void()> work) { post(std::move(work)); });

    resources_.setAssetsFolder(resolveAssetsFolder(options_.assetsFolder));
    settings_ = std::make_unique<Settings>(resources_.assetsFolder() / "settings.json", dataFolder_ / "settings.json", *log_);
    prefs_ = std::make_unique<Preferences>(dataFolder_ / "prefs.json", *log_);

    device_.setBuildFacts(GAME_PRODUCT_NAME, GAME_IDENTIFIER, GAME_VERSION_TEXT);
    device_.setScreenSize(settings_->getInt("ScreenWidth", 1080), settings_->getInt("ScreenHeight", 2340));
    // LC_ALL overrides LANG, as in POSIX locales, and an empty value counts as unset. With neither
    // set, the language is derived from an empty locale name.
    const char* lang = std::getenv("LC_ALL");
    if (lang == nullptr || *lang == '\0') {
        lang = std::getenv("LANG");
    }
    device_.setSystemLanguage(Device::languageFromLocale(lang != nullptr ? lang : ""));
    device_.setDeviceId(loadOrCreateDeviceId(dataFolder_, *log_));

    // This scene is awake from the start, so a root put in it is active at once. Its persistent_
    // flag keeps it out of sceneByName and loadedScenes and makes unloadScene leave it alone.
    // Being first in scenes_, it is also searched first.
    auto persistent = std::make_unique<Scene>("DontDestroyOnLoad", 0);
    persistent->awake_ = true;
    persistent->loaded_ = true;
    persistent->persistent_ = true;
    persistentScene_ = persistent.get();
    scenes_.push_back(std::move(persistent));

    // Gives createObject an active scene before anything has been loaded. It counts as an ordinary
    // loaded scene, so the first load in Single mode unloads it.
    auto untitled = std::make_unique<Scene>("Untitled", nextSceneHandle_++);
    untitled->awake_ = true;
    untitled->loaded_ = true;
    activeScene_ = untitled.get();
    scenes_.push_back(std::move(untitled));

    // Templates are built under this inactive object, so nothing in them wakes until placed.
    staging_ = &makeObject("(staging)");
    // The staging object comes from makeObject, not createObject, so it has neither parent nor
    // scene. The walks over scene roots therefore do not meet it or the templates under it, and
    // isStaging can tell a staged object by the null scene at its root.
    staging_->activeSelf_ = false;
}

// Tears the world down in a fixed order: coroutine frames, then the objects of the scenes with
// their hooks, then the engine areas, then the objects left over, such as the staging object. The
// world remains the current one until the end, so hooks can still reach it through current().
World::~World()
{
    // Routines first, so no coroutine frame outlives the objects it points at.
    scheduler_->dropWaits();
    for (auto& object : objects_) {
        for (auto& c : object->components_) {
            for (auto& r : c->routines_) {
                // The status is set before the frame goes, so whoever still shares the routine
                // state sees it as stopped, and the handle is cleared so that the frame cannot be
                // destroyed twice.
                r->status = RoutineState::Status::Stopped;
                if (r->handle) {
                    r->handle.destroy();
                    r->handle = nullptr;
                }
            }
            c->routines_.clear();
        }
    }
    // Every scene goes, with OnDisable and OnDestroy of its objects.
    for (auto& scene : scenes_) {
        // Objects of every scene are marked before the first hook runs, so an OnDestroy already
        // sees objects in other scenes as destroyed.
        for (Transform* root : std::vector<Transform*>(scene->roots_)) {
            markSubtreeDestroyed(root->gameObject());
        }
    }
    std::vector<Scene*> scenes;
    for (auto& scene : scenes_) {
        scenes.push_back(scene.get());
    }
    for (Scene* scene : scenes) {
        // The roots are copied because destroyNow takes each root out of the scene's own list.
        for (Transform* root : std::vector<Transform*>(scene->roots_)) {
            if (root->owner_ != nullptr) {
                destroyNow(root->gameObject());
            }
        }
    }
    // From here rememberSystem ignores calls, so destructors that ask for an area cannot put a
    // pointer back into the cleared table.
    tearingDown_ = true;
    systemBySlot_.clear();
    systems_.clear();
    objects_.clear();
    // Saved after the hooks have run, so that preferences they changed are kept.
    if (prefs_ && prefs_->isDirty()) {
        prefs_->save();
    }
    g_current = previous_;
}

// Needs a living world, since the pointer is dereferenced unchecked; currentOrNull is for callers
// that may run without one.
World& World::current()
{
    return *g_current;
}

World* World::currentOrNull()
{
    return g_current;
}

// ---------------------------------------------------------------- objects

SceneObject& World::makeObject(std::string name)
{
    auto object = std::make_unique<SceneObject>(*this, std::move(name));
    // slot_ must equal the object's index in objects_: releaseObject finds the owning pointer by
    // it. The vector holds pointers, so the returned reference stays good when it grows.
    object->slot_ = static_cast<int>(objects_.size());
    SceneObject& ref = *object;
    objects_.push_back(std::move(object));
    return ref;
}

// Climbs to the topmost transform and looks at its scene. Only roots carry a scene; for a child
// scene_ is null even when its tree is in one, so testing the object itself would be wrong.
bool World::isStaging(const SceneObject& object)
{
    const Transform* t = &object.transform();
    while (t->parent() != nullptr) {
        t = t->parent();
    }
    return t->gameObject().scene_ == nullptr;
}

// Whether the surroundings allow the object to be active. For a child that is the parent's
// effective state; for a root it is the scene's awake_ flag, which buildScene sets after its
// builder has finished. A root without a scene counts as not awake.
bool World::parentAwake(const SceneObject& object) const
{
    const Transform* parent = object.transform_.parent_;
    if (parent != nullptr) {
        return parent->owner_->activeInHierarchy_;
    }
    return object.scene_ != nullptr && object.scene_->awake_;
}

SceneObject& World::createObject(std::string name, SceneObject* parent)
{
    SceneObject& object = makeObject(std::move(name));
    if (parent != nullptr) {
        object.transform_.parent_ = &parent->transform_;
        parent->transform_.children_.push_back(&object.transform_);
    } else {
        // While a scene is being built its objects go there, even when another scene is active.
        // The persistent scene is the last resort, for the moments when no scene is active.
        Scene* target = buildingScene_ != nullptr ? buildingScene_ : activeScene_;
        if (target == nullptr) {
            target = persistentScene_;
        }
        object.scene_ = target;
        target->roots_.push_back(&object.transform_);
    }
    // Active first: a moved transform is listed only while active.
    object.activeInHierarchy_ = object.activeSelf_ && parentAwake(object);
    object.transform_.relinked();
    return object;
}

SceneObject* World::buildFromTemplate(std::string_view path)
{
    // An unknown path is logged and gives null, which both instantiate functions pass on.
    const TemplateBuilder* builder = resources_.findTemplate(path);
    if (builder == nullptr) {
        log_->error("Resource not found: " + std::string(path));
        return nullptr;
    }
    // The object is named after the last part of the path: "Effects/Spark" gives "Spark", and a
    // path without a slash is used whole.
    const auto slash = path.rfind('/');
    const std::string leaf(slash == std::string_view::npos ? path : path.substr(slash + 1));
    SceneObject& staged = createObject(leaf, staging_);
    staged.templatePath_ = std::string(path);
    const TemplateBuilder build = *builder;  // the builder may register templates
    build(staged);
    return &staged;
}

SceneObject* World::instantiate(std::string_view path, SceneObject* parent)
{
    SceneObject* staged = buildFromTemplate(path);
    return staged != nullptr ? finishInstantiate(*staged, parent) : nullptr;
}

// The pose is written while the copy is still staged, so Awake already sees it. Without a parent
// the copy becomes a root, where local and world pose are the same; with one, reparent is told to
// keep the world pose and works out the local one.
SceneObject* World::instantiate(std::string_view path, Vector3 position, Quaternion rotation, SceneObject* parent)
{
    SceneObject* staged = buildFromTemplate(path);
    if (staged == nullptr) {
        return nullptr;
    }
    staged->transform_.localPosition_ = position;
    staged->transform_.localRotation_ = rotation;
    // The local fields were written directly, not through the setters, so the transform has to be
    // told that its placement changed.
    staged->transform_.placementChanged();
    if (parent != nullptr) {
        // Place in world space under the parent.
        const Ref<SceneObject> ref(staged);
        reparent(staged->transform_, &parent->transform_, true);
        return ref.get();
    }
    return finishInstantiate(*staged, nullptr);
}

// Moves the finished copy out of staging, which makes it active and runs Awake and OnEnable before
// this returns. Those hooks may destroy the copy, so the result is read back through a handle and
// can be null.
SceneObject* World::finishInstantiate(SceneObject& staged, SceneObject* parent)
{
    const Ref<SceneObject> ref(staged);
    reparent(staged.transform_, parent != nullptr ? &parent->transform_ : nullptr, false);
    return ref.get();
}

// Copies state, components and children from the top down. The target must lie under the staging
// object: activeSelf_ is written without refreshing activation, and attachComponent would
// otherwise wake a component before its siblings and children exist.
void World::copyTree(const SceneObject& from, SceneObject& to)
{
    to.name_ = from.name_;
    to.layer_ = from.layer_;
    to.tag_ = from.tag_;
    to.activeSelf_ = from.activeSelf_;
    to.templatePath_ = from.templatePath_;
    to.transform_.localPosition_ = from.transform_.localPosition_;
    to.transform_.localRotation_ = from.transform_.localRotation_;
    to.transform_.localScale_ = from.transform_.localScale_;
    to.transform_.placementChanged();
    for (const auto& c : from.components_) {
        if (c->isDestroyed()) {
            continue;
        }
        auto copy = c->cloneComponent();
        // A component that gives no copy is logged and left out; the rest of the tree is still
        // cloned.
        if (!copy) {
            log_->error("Component of " + from.name_ + " cannot be copied; left out of the clone");
            continue;
        }
        attachComponent(to, std::move(copy));
    }
    for (const Transform* child : from.transform_.children_) {
        if (child->owner_->isDestroyed()) {
            continue;
        }
        SceneObject& made = createObject(child->owner_->name_, &to);
        copyTree(*child->owner_, made);
    }
}

// Copies an object in one of two ways. If its template is still registered, the builder runs
// again, so changes made since to its components or children are not carried over, only the root
// fields set below. Otherwise copyTree duplicates the object as it stands.
SceneObject* World::clone(const SceneObject& original, SceneObject* parent)
{
    if (original.isDestroyed()) {
        log_->error("Cannot clone a destroyed object");
        return nullptr;
    }
    const TemplateBuilder* builder =
        original.templatePath_.empty() ? nullptr : resources_.findTemplate(original.templatePath_);
    SceneObject& staged = createObject(original.name_, staging_);
    if (builder != nullptr) {
        // A template's copy is made by its builder; the root keeps the original's own state.
        const TemplateBuilder build = *builder;
        build(staged);
        staged.templatePath_ = original.templatePath_;
        staged.layer_ = original.layer_;
        staged.tag_ = original.tag_;
        staged.activeSelf_ = original.activeSelf_;
        staged.transform_.localPosition_ = original.transform_.localPosition_;
        staged.transform_.localRotation_ = original.transform_.localRotation_;
        staged.transform_.localScale_ = original.transform_.localScale_;
        staged.transform_.placementChanged();
    } else {
        copyTree(original, staged);
    }
    return finishInstantiate(staged, parent);
}

// Marks the object, its components and everything below as destroyed and stops their routines, but
// runs no OnDisable or OnDestroy and frees nothing. destroyNow does that later, so a whole tree
// reads as destroyed before its first hook runs.
void World::markSubtreeDestroyed(SceneObject& object)
{
    if (!object.isDestroyed()) {
        object.markDestroyed();
    }
    for (auto& c : object.components_) {
        if (!c->isDestroyed()) {
            markComponentDestroyed(*c);
        }
        // Stopping a routine can resume others that wait on it, and those may change this
        // component's list, so a copy is walked.
        auto routines = c->routines_;
        for (auto& r : routines) {
            scheduler_->stopRoutine(r);
        }
    }
    for (Transform* child : object.transform_.children_) {
        markSubtreeDestroyed(*child->owner_);
    }
}

void World::markComponentDestroyed(Component& c)
{
    c.markDestroyed();
    c.destroyMarked();
    if (c.owner_ != nullptr) {
        // The owner's trigger hooks are worked out again without this component, right away and
        // not at the end of the frame.
        c.owner_->refreshTriggerHooks();
    }
    // Dormant for good, so that the frame passes skip it without a look at its liveness.
    if (c.updateSlot_ >= 0 && hooksLeft_[static_cast<size_t>(c.updateSlot_)] != kEmptySlot) {
        hooksLeft_[static_cast<size_t>(c.updateSlot_)] |= kDormantSlot;
    }
}

// Marks the target now and queues it for the end of the frame, where processPendingDestroys runs
// the hooks and frees it. A second call finds the mark and does nothing, so a target is queued
// once. An object that is neither a scene object nor a component is only marked.
void World::destroy(Object& target)
{
    if (target.isDestroyed()) {
        return;
    }
    if (auto* object = dynamic_cast<SceneObject*>(&target)) {
        object->transform_.markSubtreeChanged();
        markSubtreeDestroyed(*object);
    } else if (auto* component = dynamic_cast<Component*>(&target)) {
        component->owner_->transform_.markSubtreeChanged();
        markComponentDestroyed(*component);
        auto routines = component->routines_;
        for (auto& r : routines) {
            scheduler_->stopRoutine(r);
        }
    } else {
        target.markDestroyed();
        return;
    }
    pendingDestroy_.emplace_back(&target);
}

void World::destroy(Object& target, float seconds)
{
    if (seconds <= 0.0f) {
        destroy(target);
        return;
    }
    // Due times are in clock time: asked for at 10.0 with 0.5 seconds, the target is due at 10.5.
    // The handle lets it be freed earlier by other means without leaving a stale entry.
    delayedDestroys_.push_back({Ref<Object>(&target), clock_.time() + seconds});
}

// Runs the hooks and frees the target before returning. A target already marked by destroy is
// accepted: it is freed here, and its entry in the queue is passed over later because its control
// block no longer points to an object.
void World::destroyImmediate(Object& target)
{
    if (auto* object = dynamic_cast<SceneObject*>(&target)) {
        if (object->world_ != this) {
            return;
        }
        markSubtreeDestroyed(*object);
        destroyNow(*object);
    } else if (auto* component = dynamic_cast<Component*>(&target)) {
        component->owner_->transform_.markSubtreeChanged();
        component->markDestroyed();
        component->destroyMarked();
        destroyComponentNow(*component);
    }
}

void World::runDestroyHooks(SceneObject& object)
{
    // OnDisable over the whole tree first, then OnDestroy, as on deactivation followed by teardown.
    std::vector<SceneObject*> tree;
    std::vector<SceneObject*> stack{&object};
    while (!stack.empty()) {
        SceneObject* o = stack.back();
        stack.pop_back();
        tree.push_back(o);
        // Children go on the stack in reverse, so the first child is taken first and the tree is
        // listed parents before children, in sibling order.
        for (auto it = o->transform_.children_.rbegin(); it != o->transform_.children_.rend(); ++it) {
            stack.push_back((*it)->owner_);
        }
    }
    for (SceneObject* o : tree) {
        for (size_t i = 0; i < o->components_.size(); ++i) {
            Component* c = o->components_[i].get();
            if (c->enableDelivered_) {
                // The flag is cleared before the call, so a hook that leads back here does not get
                // a second OnDisable. OnDestroy below is guarded in the same way.
                c->enableDelivered_ = false;
                c->OnDisable();
            }
        }
    }
    for (SceneObject* o : tree) {
        for (size_t i = 0; i < o->components_.size(); ++i) {
            Component* c = o->components_[i].get();
            // A component that never had Awake gets no OnDestroy either.
            if (c->awoken_ && !c->destroyHooksRun_) {
                c->destroyHooksRun_ = true;
                c->OnDestroy();
            }
        }
    }
}

void World::destroyNow(SceneObject& object)
{
    const Ref<SceneObject> guard(object);
    // Kept aside because the control block outlives the object: after the hooks it tells whether
    // the object is still there without touching the object's memory.
    const auto control = object.control();
    runDestroyHooks(object);
    if (control->object == nullptr) {
        return;  // freed by a hook
    }
    auto& siblings = siblingsOf(object.transform_);
    siblings.erase(std::remove(siblings.begin(), siblings.end(), &object.transform_), siblings.end());
    if (object.transform_.parent_ != nullptr) {
        object.transform_.parent_->markSubtreeChanged();
    }
    // The followed count has to come off the ancestors while parent_ still leads to them, so this
    // precedes the unlinking.
    object.transform_.addFollowedAbove(-object.transform_.followedBelow_);
    object.transform_.parent_ = nullptr;
    object.scene_ = nullptr;
    releaseObject(object);
}

// Frees a detached tree, children first. Component slots are emptied, not removed, because slot
// numbers are in use elsewhere; compactComponents closes the gaps.
void World::releaseObject(SceneObject& object)
{
    // A refreshActivation in progress may still have this object in its list. The counter spares
    // the search for objects that are in no such list.
    if (object.switchesPending_ != 0) {
        std::replace(switchedObjects_.begin(), switchedObjects_.end(), &object, static_cast<SceneObject*>(nullptr));
    }
    for (Transform* child : std::vector<Transform*>(object.transform_.children_)) {
        child->parent_ = nullptr;
        releaseObject(*child->owner_);
    }
    for (auto& c : object.components_) {
        if (!c->isDestroyed()) {
            c->markDestroyed();
            c->destroyMarked();
        }
        if (c->updateSlot_ >= 0) {
            components_[static_cast<size_t>(c->updateSlot_)] = nullptr;
            hooksLeft_[static_cast<size_t>(c->updateSlot_)] = kEmptySlot;
            c->updateSlot_ = -1;
            --liveComponents_;
        }
        scheduler_->cancelInvoke(*c, {});
    }
    const int slot = object.slot_;
    // An object that no longer owns its slot has been released already.
    if (slot < 0 || static_cast<size_t>(slot) >= objects_.size() || objects_[static_cast<size_t>(slot)].get() != &object) {
        return;
    }
    std::unique_ptr<SceneObject> owned = std::move(objects_[static_cast<size_t>(slot)]);
    // The last object fills the gap, so removal needs no shifting: with five objects and slot 1
    // freed, the one from slot 4 moves to 1, is renumbered, and the list shrinks to four.
    if (static_cast<size_t>(slot) != objects_.size() - 1) {
        objects_[static_cast<size_t>(slot)] = std::move(objects_.back());
        objects_[static_cast<size_t>(slot)]->slot_ = slot;
    }
    objects_.pop_back();
    // The object itself dies when `owned` leaves scope, after objects_ is consistent again, so
    // code run by its destructor sees a valid list.
    owned->slot_ = -1;
}

// Stops routines, delivers the outstanding OnDisable and OnDestroy, empties the slot and then
// removes the component from its owner, which frees it. The slot is emptied before the memory
// goes, because liveTarget relies on a filled slot meaning a living component.
void World::destroyComponentNow(Component& component)
{
    SceneObject* owner = component.owner_;
    if (owner == nullptr) {
        return;
    }
    const auto control = component.control();
    auto routines = component.routines_;
    for (auto& r : routines) {
        scheduler_->stopRoutine(r);
    }
    if (component.enableDelivered_) {
        component.enableDelivered_ = false;
        component.OnDisable();
    }
    if (component.awoken_ && !component.destroyHooksRun_) {
        component.destroyHooksRun_ = true;
        component.OnDestroy();
    }
    // One of the hooks may have freed the component already, and then nothing of it may be
    // touched.
    if (control->object == nullptr) {
        return;
    }
    if (component.updateSlot_ >= 0) {
        components_[static_cast<size_t>(component.updateSlot_)] = nullptr;
        hooksLeft_[static_cast<size_t>(component.updateSlot_)] = kEmptySlot;
        component.updateSlot_ = -1;
        --liveComponents_;
    }
    scheduler_->cancelInvoke(component, {});
    auto& list = owner->components_;
    const auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == &component; });
    if (it != list.end()) {
        list.erase(it);
    }
    owner->refreshTriggerHooks();
}

void World::processPendingDestroys()
{
    // Destroys asked for by OnDestroy hooks are handled in the same pass.
    for (size_t i = 0; i < pendingDestroy_.size(); ++i) {
        // The control block is read instead of the handle because each entry here is already
        // marked destroyed; what counts is whether its memory is still there.
        const auto control = pendingDestroy_[i].controlBlock();
        Object* target = control ? control->object : nullptr;
        if (target == nullptr) {
            continue;
        }
        if (auto* object = dynamic_cast<SceneObject*>(target)) {
            destroyNow(*object);
        } else if (auto* component = dynamic_cast<Component*>(target)) {
            destroyComponentNow(*component);
        }
    }
    pendingDestroy_.clear();
}

void World::processDelayedDestroys()
{
    if (delayedDestroys_.empty()) {
        return;
    }
    const double now = clock_.time();
    std::vector<DelayedDestroy> due;
    // Entries not yet due are moved to the front and the rest taken out before destroying starts,
    // so work set off by a destroy can add new delays without disturbing the loop. An entry due
    // exactly now is taken. std::partition does not keep the order, so the due ones may go in any
    // order.
    auto keep = std::partition(delayedDestroys_.begin(), delayedDestroys_.end(),
                               [&](const DelayedDestroy& d) { return d.due > now; });
    due.assign(keep, delayedDestroys_.end());
    delayedDestroys_.erase(keep, delayedDestroys_.end());
    for (auto& d : due) {
        if (Object* target = d.target.get()) {
            destroy(*target);
        }
    }
}

void World::dontDestroyOnLoad(SceneObject& object)
{
    // The whole tree is moved, even when the object given is a child, because scene membership is
    // held by the root. A staged tree has no scene and is left as it is.
    Transform& root = object.transform_.root();
    SceneObject& top = *root.owner_;
    if (top.scene_ == persistentScene_ || top.scene_ == nullptr) {
        return;
    }
    auto& roots = top.scene_->roots_;
    roots.erase(std::remove(roots.begin(), roots.end(), &root), roots.end());
    top.scene_ = persistentScene_;
    persistentScene_->roots_.push_back(&root);
}

// The list that holds the transform: its parent's children or its scene's roots. For one with
// neither, such as a detached object, an emptied shared list is returned, so callers can erase
// from the result without a special case.
std::vector<Transform*>& World::siblingsOf(Transform& t)
{
    if (t.parent_ != nullptr) {
        return t.parent_->children_;
    }
    if (t.owner_->scene_ != nullptr) {
        return t.owner_->scene_->roots_;
    }
    static std::vector<Transform*> none;
    none.clear();
    return none;
}

// Moves a transform under a new parent, or to the roots of a scene when the parent is null. It
// unlinks, relinks, restores the world pose if asked, and refreshes activation last, because that
// step runs hooks which may destroy the child.
void World::reparent(Transform& child, Transform* parent, bool keepWorldPlacement)
{
    // A loop of parents would make every climb to the root endless, so such a request is logged
    // and refused before anything is changed.
    if (parent == &child || (parent != nullptr && parent->isChildOf(child))) {
        log_->error("Cannot parent " + child.owner_->name_ + " under itself");
        return;
    }
    // Read before unlinking, since the world pose depends on the old ancestors.
    const Vector3 worldPosition = child.position();
    const Quaternion worldRotation = child.rotation();
    const Vector3 worldScale = child.lossyScale();

    // The scene a root lands in: the one it was in, or for a fresh copy the scene being built or active.
    Scene* oldScene = child.owner_->scene();
    auto& oldSiblings = siblingsOf(child);
    oldSiblings.erase(std::remove(oldSiblings.begin(), oldSiblings.end(), &child), oldSiblings.end());
    if (child.parent_ != nullptr) {
        child.parent_->markSubtreeChanged();
    }
    child.owner_->scene_ = nullptr;
    // The old ancestors lose the child's followed count and the new ones gain it, so one call must
    // come before and the other after parent_ changes.
    child.addFollowedAbove(-child.followedBelow_);
    child.parent_ = parent;
    child.addFollowedAbove(child.followedBelow_);
    if (parent != nullptr) {
        parent->children_.push_back(&child);
    } else {
        Scene* target = oldScene;
        if (target == nullptr) {
            target = buildingScene_ != nullptr ? buildingScene_ : activeScene_;
        }
        if (target == nullptr) {
            target = persistentScene_;
        }
        child.owner_->scene_ = target;
        target->roots_.push_back(&child);
    }
    if (keepWorldPlacement) {
        child.setPosition(worldPosition);
        child.setRotation(worldRotation);
        const Vector3 parentScale = parent != nullptr ? parent->lossyScale() : Vector3::one();
        // Each axis is divided by the new parent's world scale: a world scale of 6 under a parent
        // of scale 2 becomes 3 locally. An axis on which the parent has scale 0 gets 0, which
        // avoids dividing by zero.
        child.localScale_ = {parentScale.x != 0 ? worldScale.x / parentScale.x : 0,
                             parentScale.y != 0 ? worldScale.y / parentScale.y : 0,
                             parentScale.z != 0 ? worldScale.z / parentScale.z : 0};
    }
    child.relinked();
    refreshActivation(*child.owner_);
}

// ---------------------------------------------------------------- components and activation

Component& World::attachComponent(SceneObject& object, std::unique_ptr<Component> component)
{
    Component& c = *component;
    c.owner_ = &object;
    object.components_.push_back(std::move(component));
    object.refreshTriggerHooks();
    // New components take the last slot, so update order is the order of attaching. The slot
    // number is taken before the push and must be the index in both components_ and hooksLeft_.
    c.updateSlot_ = static_cast<int>(components_.size());
    components_.push_back(&c);
    hooksLeft_.push_back(c.leftHooks_);
    addHookCandidate(hooksLeft_.size() - 1);
    ++liveComponents_;
    object.transform_.markSubtreeChanged();
    // Under an inactive object, such as a staged copy, the component just waits; refreshActivation
    // delivers its Awake when the object is switched on.
    if (object.activeInHierarchy_ && !object.isDestroyed()) {
        awakeAndEnable(c);
    }
    return c;
}

// Brings a component as far as it can go now: Awake once in its life, OnEnable if it is enabled
// and not yet told, and a place in the queue for Start. Flags are set before the hook they stand
// for, so a hook that leads back here does not repeat it.
void World::awakeAndEnable(Component& c)
{
    // Its hooks may destroy or free it: read back through its slot, which needs no handle.
    const HookTarget self = hookTarget(c);
    if (!c.awoken_) {
        c.awoken_ = true;
        c.Awake();
        // Awake may have destroyed the component or switched its object off. In the second case
        // OnEnable comes with the next activation.
        if (liveTarget(self) == nullptr || !c.owner_->activeInHierarchy_) {
            return;
        }
    }
    if (c.enabled_ && !c.enableDelivered_) {
        c.enableDelivered_ = true;
        wakeSlot(c);
        c.OnEnable();
        if (liveTarget(self) == nullptr) {
            return;
        }
    }
    if (!c.started_ && c.enableDelivered_) {
        // A component switched off and on before its Start can be queued twice; flushStarts passes
        // over the second entry because started_ is set by then.
        pendingStart_.emplace_back(&c);
    }
}

void World::disableComponent(Component& c)
{
    // OnDisable answers a delivered OnEnable, so a component that was not enabled hears nothing.
    // Its slot is left alone: the next pass sees enableDelivered_ false and marks it dormant.
    if (c.enableDelivered_) {
        c.enableDelivered_ = false;
        c.OnDisable();
    }
}

void World::setComponentEnabled(Component& c, bool enabled)
{
    if (c.enabled_ == enabled) {
        return;
    }
    c.enabled_ = enabled;
    if (c.isDestroyed()) {
        return;
    }
    c.owner_->transform_.markSubtreeChanged();
    if (enabled) {
        // Before Awake, or under an inactive object, the new flag is just recorded and takes
        // effect at the next activation.
        if (c.awoken_ && c.owner_->activeInHierarchy_) {
            awakeAndEnable(c);
        }
    } else {
        disableComponent(c);
    }
}

void World::setObjectActive(SceneObject& object, bool active)
{
    if (object.activeSelf_ == active) {
        return;
    }
    object.activeSelf_ = active;
    object.transform_.markSubtreeChanged();
    refreshActivation(object);
}

// Compares the state the object should have with the one it has, switches the whole affected
// subtree first and delivers the hooks afterwards, so a hook sees the final state of the tree.
// Parents come before children, since parentAwake reads the parent's new state.
void World::refreshActivation(SceneObject& root)
{
    const bool newState = root.activeSelf_ && parentAwake(root);
    if (newState == root.activeInHierarchy_) {
        return;
    }
    // The walk runs no hooks, so it works in the world's own lists; the hooks delivered after it may switch
    // other objects and come back here.
    std::vector<Transform*>& stack = activationWalk_;
    std::vector<SceneObject*>& found = activationFound_;
    stack.assign(1, &root.transform_);
    found.clear();
    while (!stack.empty()) {
        SceneObject* o = stack.back()->owner_;
        stack.pop_back();
        const bool state = o->activeSelf_ && parentAwake(*o);
        if (state == o->activeInHierarchy_) {
            // Nothing below can change either. With P switched on over a child A whose own
            // activeSelf_ is false, A stays off and its children are not visited.
            continue;
        }
        o->activeInHierarchy_ = state;
        found.push_back(o);
        if (state) {
            // Its moves while switched off were passed over.
            transformMoves().noteSwitchedOn(o->transform_);
        }
        pushChildren(o->transform_, stack);
    }
    const auto deliver = [&](SceneObject& o) { newState ? deliverEnable(o) : deliverDisable(o); };
    if (found.size() == 1) {
        deliver(*found.front());  // nothing ran since it was switched, so it needs no handle
        return;
    }
    // A hook may destroy or free objects switched with it: each waits in the world's list, which a freed
    // object leaves, until its turn.
    const size_t base = switchedObjects_.size();
    switchedObjects_.insert(switchedObjects_.end(), found.begin(), found.end());
    for (SceneObject* o : found) {
        // At kManySwitches the counter stays put and is not lowered again either. releaseObject
        // then searches the list each time, which costs a little but cannot miss an entry.
        if (o->switchesPending_ != SceneObject::kManySwitches) {
            ++o->switchesPending_;
        }
    }
    const size_t end = switchedObjects_.size();
    for (size_t i = base; i < end; ++i) {
        // A delivery reads the object's components, which lie apart in memory, through their list: the
        // list's place in the object, the list and the first component are asked for a few turns ahead.
        // Only objects still in the list are read (those freed left it).
        if (i + 6 < end && switchedObjects_[i + 6] != nullptr) {
            __builtin_prefetch(&switchedObjects_[i + 6]->components_);
        }
        if (i + 4 < end && switchedObjects_[i + 4] != nullptr) {
            __builtin_prefetch(switchedObjects_[i + 4]->components_.data());
        }
        if (i + 2 < end && switchedObjects_[i + 2] != nullptr && !switchedObjects_[i + 2]->components_.empty()) {
            __builtin_prefetch(switchedObjects_[i + 2]->components_.front().get());
        }
        SceneObject* o = switchedObjects_[i];
        if (o == nullptr) {
            continue;
        }
        if (o->switchesPending_ != SceneObject::kManySwitches) {
            --o->switchesPending_;
        }
        if (!o->isDestroyed()) {
            deliver(*o);
        }
    }
    switchedObjects_.resize(base);
}

void World::deliverEnable(SceneObject& object)
{
    const auto& components = object.components_;
    if (components.size() == 1) {
        // A lone component needs no handle: no hook runs before its own.
        if (Component& c = *components.front(); !c.isDestroyed() && object.activeInHierarchy_) {
            awakeAndEnable(c);
        }
        return;
    }
    // The components there now, for a hook may destroy or add components.
    const size_t base = hookTargets_.size();
    for (const auto& c : components) {
        hookTargets_.push_back(hookTarget(*c));
    }
    const size_t end = hookTargets_.size();
    for (size_t i = base; i < end; ++i) {
        Component* c = liveTarget(hookTargets_[i]);
        // Asked again before each component, because an earlier one's hook may have switched the
        // object off.
        if (c == nullptr || !object.activeInHierarchy_) {
            continue;
        }
        awakeAndEnable(*c);
    }
    hookTargets_.resize(base);
}

void World::deliverDisable(SceneObject& object)
{
    // The routines of every component stop before the first OnDisable. Stopping one resumes the routines
    // waiting on it, which may destroy or add components: the components there now are noted first.
    const size_t base = hookTargets_.size();
    const size_t count = object.components_.size();
    // Both limits are needed: components added meanwhile lie beyond count, and removed ones make
    // the list shorter than count.
    for (size_t i = 0; i < count && i < object.components_.size(); ++i) {
        Component* c = object.components_[i].get();
        hookTargets_.push_back(hookTarget(*c));
        if (!c->routines_.empty()) {
            auto routines = c->routines_;
            for (auto& r : routines) {
                scheduler_->stopRoutine(r);
            }
        }
    }
    const size_t end = hookTargets_.size();
    for (size_t i = base; i < end; ++i) {
        Component* c = liveTarget(hookTargets_[i]);
        // If a hook switched the object on again, the remaining components must not be told that
        // they are disabled.
        if (c == nullptr || object.activeInHierarchy_) {
            continue;
        }
        disableComponent(*c);
    }
    hookTargets_.resize(base);
}

World::HookTarget World::hookTarget(Component& c)
{
    return {&c, c.updateSlot_};
}

// Tests the slot before reading the component, so a pointer to freed memory is compared but not
// followed.
Component* World::liveTarget(const HookTarget& target) const
{
    // A freed component leaves an empty slot, and slots are given out anew only by the sweep after the
    // frame: a component still in its slot is there, and its flag says whether it was destroyed.
    if (target.slot < 0 || static_cast<size_t>(target.slot) >= components_.size() ||
        components_[static_cast<size_t>(target.slot)] != target.component || target.component->isDestroyed()) {
        return nullptr;
    }
    return target.component;
}

// Runs before each fixed step and before Update, so a component has its Start ahead of its first
// frame hook. The index loop also serves components that a Start adds. One that is disabled at its
// turn is passed over, and awakeAndEnable queues it again when it is next enabled.
void World::flushStarts()
{
    for (size_t i = 0; i < pendingStart_.size(); ++i) {
        Component* c = pendingStart_[i].get();
        if (c == nullptr || c->started_ || !c->enableDelivered_) {
            continue;
        }
        c->started_ = true;
        // Needed although enabling woke the slot already: a component enabled during Update is met
        // unstarted by LateUpdate, which marks it dormant and drops it from that list.
        wakeSlot(*c);
        c->Start();
    }
    pendingStart_.clear();
}

void World::wakeSlot(Component& c)
{
    if (c.updateSlot_ >= 0 && static_cast<size_t>(c.updateSlot_) < hooksLeft_.size() &&
        hooksLeft_[static_cast<size_t>(c.updateSlot_)] != kEmptySlot && !c.isDestroyed()) {
        hooksLeft_[static_cast<size_t>(c.updateSlot_)] &= static_cast<unsigned char>(~kDormantSlot);
        addHookCandidate(static_cast<size_t>(c.updateSlot_));
    }
}

// Puts a slot on the list of each frame hook it still takes part in, unless it is dormant. The
// lists are sorted by slot and free of duplicates, which gives update order and lets the pass stop
// early. The order of HookBits must match the numbering in callFrameHook.
void World::addHookCandidate(size_t slot)
{
    static constexpr unsigned char HookBits[3] = {Component::kLeavesFixedUpdate, Component::kLeavesUpdate,
                                                  Component::kLeavesLateUpdate};
    const unsigned char flags = hooksLeft_[slot];
    for (int h = 0; h < 3; ++h) {
        if ((flags & (HookBits[h] | kDormantSlot)) != 0) {
            continue;
        }
        std::vector<std::uint32_t>& list = hookCandidates_[h];
        const auto value = static_cast<std::uint32_t>(slot);
        const auto at = std::lower_bound(list.begin(), list.end(), value);
        if (at != list.end() && *at == value) {
            continue;
        }
        const auto place = static_cast<size_t>(at - list.begin());
        list.insert(at, value);
        // A slot put back behind the running pass waits for the next one, as the flags would have it.
        if (h == passHook_ && place <= passCursor_) {
            ++passCursor_;
        }
    }
}

void World::compactComponents()
{
    // Passes skip empty slots, so they are swept only once they are many: pooled effects and pickups free a
    // few components nearly every frame, and a sweep walks every component.
    const size_t empty = components_.size() - static_cast<size_t>(liveComponents_);
    // With 1000 slots, 200 empty ones wait and 250 are swept, being a quarter; from 256 empty ones
    // on, the sweep runs whatever the size.
    if (empty == 0 || (empty < 256 && empty * 4 < components_.size())) {
        return;
    }
    // Living components move down in order. For slots A, empty, C with candidates 0, 1, 2, C
    // becomes slot 1 and the candidates 0, 1. Writing cannot overtake reading, so it is done in
    // place. Slot numbers held by a HookTarget become invalid, so this belongs after the hooks of
    // the frame.
    size_t out = 0;
    // The candidates follow their slots to the new numbers (both in update order); empty ones go.
    size_t read[3] = {0, 0, 0};
    size_t write[3] = {0, 0, 0};
    for (size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i];
        for (int h = 0; h < 3; ++h) {
            std::vector<std::uint32_t>& list = hookCandidates_[h];
            if (read[h] < list.size() && list[read[h]] == i) {
                ++read[h];
                if (c != nullptr) {
                    list[write[h]++] = static_cast<std::uint32_t>(out);
                }
            }
        }
        if (c == nullptr) {
            continue;
        }
        c->updateSlot_ = static_cast<int>(out);
        hooksLeft_[out] = hooksLeft_[i];
        components_[out++] = c;
    }
    components_.resize(out);
    hooksLeft_.resize(out);
    for (int h = 0; h < 3; ++h) {
        hookCandidates_[h].resize(write[h]);
    }
}

// ---------------------------------------------------------------- finding

std::vector<SceneObject*> World::allObjects(bool includeInactive) const
{
    std::vector<SceneObject*> out;
    firstObject(includeInactive, [&out](SceneObject& o) {
        out.push_back(&o);
        // Returning false means "not this one", so the walk goes through everything and the
        // callback collects it.
        return false;
    });
    return out;
}

// Walks the scenes in order and each tree depth first, and returns the first object the callback
// accepts, or null. An object that is destroyed, or inactive when those are not wanted, is skipped
// together with everything below it.
SceneObject* World::firstObject(bool includeInactive, bool (*fits)(void*, SceneObject&), void* context) const
{
    std::vector<Transform*> stack;
    for (const auto& scene : scenes_) {
        for (auto it = scene->roots_.rbegin(); it != scene->roots_.rend(); ++it) {
            stack.push_back(*it);
        }
        while (!stack.empty()) {
            SceneObject* o = stack.back()->owner_;
            stack.pop_back();
            if (o->isDestroyed() || (!includeInactive && !o->activeInHierarchy_)) {
                continue;
            }
            if (fits(context, *o)) {
                return o;
            }
            pushChildren(o->transform_, stack);
        }
    }
    return nullptr;
}

// A plain name matches the first active object in walk order. In a path the first part names a
// root and the rest is searched below it: "UI/Panel/Title" looks for "Panel/Title" under a root
// "UI". When several roots share the name, the next is tried if one has no active match.
SceneObject* World::find(std::string_view nameOrPath) const
{
    const auto slash = nameOrPath.find('/');
    if (slash == std::string_view::npos) {
        for (SceneObject* o : allObjects(false)) {
            if (o->name_ == nameOrPath) {
                return o;
            }
        }
        return nullptr;
    }
    const std::string_view head = nameOrPath.substr(0, slash);
    for (const auto& scene : scenes_) {
        for (Transform* root : scene->roots_) {
            if (root->owner_->isDestroyed() || root->owner_->name_ != head) {
                continue;
            }
            Transform* found = root->find(nameOrPath.substr(slash + 1));
            if (found != nullptr && found->owner_->activeInHierarchy_) {
                return found->owner_;
            }
        }
    }
    return nullptr;
}

// ---------------------------------------------------------------- scenes

void World::registerScene(std::string name, SceneBuilder builder)
{
    // Registering a name again replaces its builder.
    sceneBuilders_[std::move(name)] = std::move(builder);
}

bool World::hasScene(std::string_view name) const
{
    return sceneBuilders_.find(name) != sceneBuilders_.end();
}

Scene* World::sceneByName(std::string_view name) const
{
    for (const auto& scene : scenes_) {
        if (!scene->persistent_ && scene->loaded_ && scene->name_ == name) {
            return scene.get();
        }
    }
    return nullptr;
}

std::vector<Scene*> World::loadedScenes() const
{
    std::vector<Scene*> out;
    for (const auto& scene : scenes_) {
        if (!scene->persistent_ && scene->loaded_) {
            out.push_back(scene.get());
        }
    }
    return out;
}

int World::onSceneLoaded(std::function<void(Scene&, LoadSceneMode)> callback)
{
    // The id, not the position, identifies a callback, so removing one leaves the ids of the
    // others valid.
    const int id = nextCallbackId_++;
    sceneLoaded_.emplace_back(id, std::move(callback));
    return id;
}

void World::removeSceneLoaded(int id)
{
    sceneLoaded_.erase(std::remove_if(sceneLoaded_.begin(), sceneLoaded_.end(), [&](const auto& e) { return e.first == id; }),
                       sceneLoaded_.end());
}

void World::addStartupHook(std::function<void()> hook)
{
    startupHooks_.push_back(std::move(hook));
}

void World::unloadScene(Scene& scene)
{
    if (scene.persistent_) {
        return;
    }
    // Cleared first, so sceneByName does not offer the scene to hooks that run while it goes.
    scene.loaded_ = false;
    for (Transform* root : std::vector<Transform*>(scene.roots_)) {
        markSubtreeDestroyed(*root->owner_);
    }
    for (Transform* root : std::vector<Transform*>(scene.roots_)) {
        // An earlier root's hooks may have freed or moved this one, so the copied pointer is
        // looked up in the current list before it is used.
        if (std::find(scene.roots_.begin(), scene.roots_.end(), root) != scene.roots_.end()) {
            destroyNow(*root->owner_);
        }
    }
    if (activeScene_ == &scene) {
        activeScene_ = nullptr;
        // The loop has no early exit, so the scene added last becomes active. With no other scene
        // loaded, activeScene_ stays null and createObject falls back to the persistent scene.
        for (const auto& s : scenes_) {
            if (s.get() != &scene && !s->persistent_ && s->loaded_) {
                activeScene_ = s.get();
            }
        }
    }
    // Objects that unload hooks created in this scene go to the survive-loads scene rather than vanish.
    for (Transform* root : scene.roots_) {
        root->owner_->scene_ = persistentScene_;
        persistentScene_->roots_.push_back(root);
    }
    scene.roots_.clear();
    // This frees the scene, so the caller's reference must not be used afterwards.
    scenes_.erase(std::remove_if(scenes_.begin(), scenes_.end(), [&](const auto& p) { return p.get() == &scene; }),
                  scenes_.end());
}

// Builds a scene in three stages: the builder creates the objects while the scene is not yet
// awake, then the scene is marked awake and loaded and its roots are activated, then the callbacks
// run. A component's Awake can therefore find the other objects of its scene. The name must be
// registered, since the lookup result is used unchecked; the load functions test that first.
Scene& World::buildScene(std::string_view name, LoadSceneMode mode)
{
    if (mode == LoadSceneMode::Single) {
        for (Scene* s : loadedScenes()) {
            unloadScene(*s);
        }
    }
    auto made = std::make_unique<Scene>(std::string(name), nextSceneHandle_++);
    Scene& scene = *made;
    scenes_.push_back(std::move(made));
    if (mode == LoadSceneMode::Single || activeScene_ == nullptr) {
        activeScene_ = &scene;
    }
    // Copied, so the builder may register a scene under the same name while it is running.
    const SceneBuilder builder = sceneBuilders_.find(name)->second;
    // Remembered because a builder may load another scene, and objects made after that belong to
    // the outer one again.
    Scene* previousBuilding = buildingScene_;
    buildingScene_ = &scene;
    builder(scene);
    buildingScene_ = previousBuilding;
    scene.awake_ = true;
    scene.loaded_ = true;
    for (Transform* root : std::vector<Transform*>(scene.roots_)) {
        refreshActivation(*root->owner_);
    }
    // A copy, so callbacks can be added or removed while they run; such changes count from the
    // next load.
    auto callbacks = sceneLoaded_;
    for (auto& [id, callback] : callbacks) {
        callback(scene, mode);
    }
    if (!startupDone_) {
        // Set before the hooks run, so a startup hook that loads a scene does not start them a
        // second time.
        startupDone_ = true;
        auto hooks = std::move(startupHooks_);
        startupHooks_.clear();
        for (auto& hook : hooks) {
            hook();
        }
    }
    return scene;
}

bool World::loadScene(std::string_view name, LoadSceneMode mode)
{
    if (!hasScene(name)) {
        log_->error("Scene '" + std::string(name) + "' couldn't be loaded because it has not been registered");
        return false;
    }
    buildScene(name, mode);
    return true;
}

AsyncOperationPtr World::loadSceneAsync(std::string_view name, LoadSceneMode mode)
{
    if (!hasScene(name)) {
        log_->error("Scene '" + std::string(name) + "' couldn't be loaded because it has not been registered");
        return nullptr;
    }
    auto op = std::make_shared<AsyncOperation>();
    // Queued, not built here: processSceneOps carries it out near the start of a later frame,
    // before any component hook of that frame.
    sceneOps_.push_back({true, std::string(name), mode, op});
    return op;
}

AsyncOperationPtr World::unloadSceneAsync(std::string_view name)
{
    if (sceneByName(name) == nullptr) {
        log_->error("Scene '" + std::string(name) + "' is not loaded");
        return nullptr;
    }
    auto op = std::make_shared<AsyncOperation>();
    // The mode is just a filler, since processSceneOps does not read it when unloading.
    sceneOps_.push_back({false, std::string(name), LoadSceneMode::Additive, op});
    return op;
}

void World::processSceneOps()
{
    if (sceneOps_.empty()) {
        return;
    }
    // The queue is taken over first, so requests made by builders or hooks during this pass wait
    // for the next one.
    auto ops = std::move(sceneOps_);
    sceneOps_.clear();
    for (auto& op : ops) {
        if (op.load) {
            buildScene(op.name, op.mode);
        } else if (Scene* scene = sceneByName(op.name)) {
            unloadScene(*scene);
        }
        // Reported complete even when the scene to unload had already gone, so nobody waits on it
        // forever.
        op.operation->complete();
    }
}

// ---------------------------------------------------------------- routines, invokes and tasks

void World::runRoutinePhase()
{
    // Delayed destroys come before the frame waits, so a routine resumed in this phase already
    // sees targets whose time ran out as destroyed.
    scheduler_->runInvokes();
    scheduler_->runDelayedTasks();
    processDelayedDestroys();
    scheduler_->resumeFrameWaits();
}

void World::post(std::function<void()> work)
{
    scheduler_->post(std::move(work));
}

void World::runAfter(const Object* owner, double seconds, std::function<void()> work)
{
    scheduler_->runAfter(owner, seconds, std::move(work));
}

std::size_t World::nextSystemSlot()
{
    // The counter is shared by all worlds in the process, so a slot number means the same in each
    // world's table, and being atomic it can be drawn from any thread.
    static std::atomic<std::size_t> next{0};
    return next++;
}

void World::rememberSystem(std::size_t slot, WorldSystem* system) const
{
    if (tearingDown_) {
        return;
    }
    if (systemBySlot_.size() <= slot) {
        systemBySlot_.resize(slot + 1, nullptr);
    }
    systemBySlot_[slot] = system;
}

// ---------------------------------------------------------------- frame loop

void World::forEachSystem(void (WorldSystem::*hook)())
{
    // A hook may create another area; areas are never removed, so a snapshot of pointers stays valid, and
    // it is taken again only once there are more areas. An area made during the pass waits for the next.
    std::vector<WorldSystem*> snapshot;
    // The kept snapshot is taken out while in use, so a nested call finds an empty one and builds
    // its own instead of changing this one.
    snapshot.swap(systemSnapshot_);
    if (snapshot.size() != systems_.size()) {
        snapshot.clear();
        for (auto& entry : systems_) {
            snapshot.push_back(entry.second.get());
        }
    }
    for (WorldSystem* sys : snapshot) {
        (sys->*hook)();
    }
    snapshot.swap(systemSnapshot_);
}

void World::callFrameHook(void (Component::*hook)(), unsigned char left)
{
    // Components added during the pass wait for the next one.
    const size_t n = components_.size();
    // `left` is the bit a component carries once it has left this hook; it also selects the
    // candidate list, in the order addHookCandidate uses.
    const int h = left == Component::kLeavesFixedUpdate ? 0 : (left == Component::kLeavesUpdate ? 1 : 2);
    std::vector<std::uint32_t>& list = hookCandidates_[h];
    // Only the candidates are walked: a slot whose component left the hook (or that is empty) is dropped
    // after the pass, and so is a dormant one (disabled, under an inactive object or not started yet: the
    // pools and hidden windows) until wakeSlot puts it back.
    passHook_ = h;
    // The components lie apart in memory: each is asked for a few turns ahead of its own.
    constexpr size_t Ahead = 8;
    // The cursor is a member so that addHookCandidate can correct it during the pass. As the list
    // is sorted, the first slot at or beyond n ends the walk, with the components added meanwhile
    // behind it.
    for (passCursor_ = 0; passCursor_ < list.size() && list[passCursor_] < n; ++passCursor_) {
        if (passCursor_ + Ahead < list.size() && list[passCursor_ + Ahead] < components_.size()) {
            // Its first two lines: the base's flags and the first of a derived class's own.
            const auto* ahead = reinterpret_cast<const char*>(components_[list[passCursor_ + Ahead]]);
            __builtin_prefetch(ahead);
            __builtin_prefetch(ahead + 64);
        }
        // Copied before the hook runs, since the list may shift under the cursor while the slot
        // number stays the same.
        const size_t i = list[passCursor_];
        const unsigned char flags = hooksLeft_[i];
        if ((flags & (left | kDormantSlot)) != 0) {
            continue;
        }
        // A destroyed component's slot is dormant (markComponentDestroyed), so only live ones get here.
        Component* c = components_[i];
        if (c == nullptr || (c->leftHooks_ & left) != 0) {
            continue;
        }
        if (!(c->started_ && c->enableDelivered_)) {
            // Not started or not enabled: the mark takes it off the list after the pass, and
            // wakeSlot clears it when the component is enabled or started.
            hooksLeft_[i] |= kDormantSlot;
        } else {
            (c->*hook)();
            if (components_[i] != c) {
                continue;  // destroyed and released by its own hook
            }
            // Keeps the dormant mark of a component that destroyed or disabled itself in its hook.
            hooksLeft_[i] = static_cast<unsigned char>(c->leftHooks_ | (hooksLeft_[i] & kDormantSlot));
        }
    }
    // Reset before the list is cleaned, so that later insertions no longer move a cursor that is
    // not in use.
    passHook_ = -1;
    std::erase_if(list, [&](std::uint32_t slot) { return (hooksLeft_[slot] & (left | kDormantSlot)) != 0; });
}

// Runs as many fixed steps as the clock says are due, which may be none or several in one frame.
// Inside a step, FixedUpdate comes before the physics step of the engine areas, and routines
// waiting for that step resume after it.
void World::runFixedSteps()
{
    while (clock_.fixedStepDue()) {
        clock_.takeFixedStep();
        clock_.setInFixedStep(true);
        flushStarts();
        callFrameHook(&Component::FixedUpdate, Component::kLeavesFixedUpdate);
        forEachSystem(&WorldSystem::onPhysicsStep);
        scheduler_->resumePhysicsStepWaits();
        clock_.setInFixedStep(false);
    }
}

// Advances one frame. Input, posted work and scene changes come first, then fixed steps, Update,
// routines, LateUpdate and drawing. Destroyed objects are freed after drawing and the end-of-frame
// waits, so whatever was marked during the frame stays in memory until then, and slots are
// renumbered once those hooks are done.
void World::step()
{
    inFrame_ = true;
    clock_.beginFrame();
    forEachSystem(&WorldSystem::onInput);
    scheduler_->drainPosts();
    processSceneOps();
    runFixedSteps();

    flushStarts();
    callFrameHook(&Component::Update, Component::kLeavesUpdate);
    runRoutinePhase();
    forEachSystem(&WorldSystem::onBeforeLateUpdate);
    callFrameHook(&Component::LateUpdate, Component::kLeavesLateUpdate);
    forEachSystem(&WorldSystem::onDraw);
    scheduler_->resumeEndOfFrameWaits();
    processPendingDestroys();
    forEachSystem(&WorldSystem::onEndOfFrame);
    compactComponents();

    const double mono = clock_.monotonicSeconds();
    if (prefs_->isDirty() && mono - lastPrefsSave_ >= 1.0) {
        // Once a second at most while values change: safe against a killed process without waiting for the
        // disk; a quit or a pause flushes.
        prefs_->save(Files::Durability::ProcessSafe);
        lastPrefsSave_ = mono;
    }
    if (quitRequested_ && !quitDelivered_) {
        // Set before the calls, so OnApplicationQuit is delivered once even if further frames are
        // run. The save follows the hooks to include what they store.
        quitDelivered_ = true;
        for (size_t i = 0; i < components_.size(); ++i) {
            if (Component* c = components_[i]; c != nullptr && !c->isDestroyed() && c->awoken_) {
                c->OnApplicationQuit();
            }
        }
        prefs_->save();
    }
    inFrame_ = false;
}

void World::stepFrames(int n)
{
    // A quit asked for in the third of ten frames lets that frame finish, with its quit hooks, and
    // skips the other seven.
    for (int i = 0; i < n && !quitRequested_; ++i) {
        step();
    }
}

void World::quit()
{
    // Just a request: step delivers it at the end of the frame.
    quitRequested_ = true;
}

void World::setPaused(bool paused)
{
    if (paused_ == paused) {
        return;
    }
    paused_ = paused;
    for (size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i];
        // Components that are not enabled at the moment are not told, neither of the pause nor of
        // the return.
        if (c != nullptr && !c->isDestroyed() && c->enableDelivered_) {
            c->OnApplicationPause(paused);
        }
    }
    // Saved after the hooks, so that values they wrote on pausing reach the disk too.
    if (paused) {
        prefs_->save();
    }
}

}  // namespace engine
