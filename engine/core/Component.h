#pragma once
// Behaviour attached to a scene object, driven by the world's hooks.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace engine {

class SceneObject;
class Transform;
class World;
class Collider;

/// The optional argument of a call by method name (clip events, SendMessage).
using MessageArg = std::variant<std::monostate, int, float, std::string, Object*>;

/// A component on a scene object. Derive from it and override the hooks you need.
///
/// Hook order: Awake (when added to an active object, or when the object first becomes active, before
/// the adding call returns), OnEnable, Start (once, before the first Update or FixedUpdate), then every
/// frame FixedUpdate (per physics step), Update, LateUpdate; OnDisable on deactivation; OnDestroy.
class Component : public Object {
public:
    Component() = default;
    Component(const Component& other);
    Component& operator=(const Component&) = delete;
    ~Component() override;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    // The base forms note that the class leaves the hook out, and the frame loop stops calling it.
    virtual void FixedUpdate() { leftHooks_ |= kLeavesFixedUpdate; }
    virtual void Update() { leftHooks_ |= kLeavesUpdate; }
    virtual void LateUpdate() { leftHooks_ |= kLeavesLateUpdate; }
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationQuit() {}
    // As with the frame hooks, the base forms note that the class leaves the hook out, so that trigger
    // events skip the component (and an object none of whose components takes the hook) from then on.
    virtual void OnTriggerEnter(Collider& /*other*/) { leaveTriggerHook(TriggerEnterHook); }
    virtual void OnTriggerStay(Collider& /*other*/) { leaveTriggerHook(TriggerStayHook); }
    virtual void OnTriggerExit(Collider& /*other*/) { leaveTriggerHook(TriggerExitHook); }
    virtual void OnParticleCollision(SceneObject& /*other*/) {}

    /// The trigger hooks, as bits of `takesTriggerHooks` and `SceneObject::triggerHooks`.
    static constexpr unsigned char TriggerEnterHook = 1;
    static constexpr unsigned char TriggerStayHook = 2;
    static constexpr unsigned char TriggerExitHook = 4;
    static constexpr unsigned char AllTriggerHooks = 7;
    /// The trigger hooks this component may take: all until its class is seen to leave one out.
    unsigned char takesTriggerHooks() const { return static_cast<unsigned char>(AllTriggerHooks & ~leftTriggerHooks_); }

    /// A copy of this component for a cloned object, or null when the class cannot be copied.
    /// Copyable classes return `std::make_unique<Self>(*this)`.
    virtual std::unique_ptr<Component> cloneComponent() const { return nullptr; }

    SceneObject& gameObject() const { return *owner_; }
    Transform& transform() const;
    World& world() const;

    /// A disabled component gets no Update, LateUpdate or FixedUpdate.
    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    /// Enabled and on an object that is active in the hierarchy.
    bool isActiveAndEnabled() const;

    /// Another component of the same object.
    template <class T>
    T* getComponent() const;

    /// Starts a routine on this component; its first step runs now. Logged and not started on an inactive object.
    RoutineHandle startRoutine(Routine routine);
    /// Stops one routine started on this component.
    void stopRoutine(const RoutineHandle& routine);
    /// Stops every routine started on this component.
    void stopAllRoutines();

    /// Calls the method `name` on every component of this object that registered it. No receiver is fine.
    void sendMessage(std::string_view name, const MessageArg& arg = {}) const;
    /// Calls method `name` of this component after `delaySeconds` of game time.
    void invoke(std::string_view name, float delaySeconds);
    /// Calls method `name` after `firstSeconds`, then every `periodSeconds` of game time.
    void invokeRepeating(std::string_view name, float firstSeconds, float periodSeconds);
    /// Cancels every pending call of method `name` (every repeat of it) on this component.
    void cancelInvoke(std::string_view name);
    /// Cancels every pending call on this component.
    void cancelInvoke();
    /// True when a call of method `name` is pending on this component.
    bool isInvoking(std::string_view name) const;

    /// Calls a registered method of this component; false when it has none by that name.
    bool callMethod(std::string_view name, const MessageArg& arg = {});
    /// True when this component registered a method by that name.
    bool hasMethod(std::string_view name) const;

protected:
    /// Called by the world the moment the component is marked destroyed (before OnDisable and OnDestroy,
    /// which a deferred destroy runs at the end of the frame), so that an area holding its own copy of the
    /// liveness can follow.
    virtual void destroyMarked() {}
    /// Records a change of state that the areas following changes must see (the widget layout): marks
    /// the object's transform changed without moving it. Nothing happens before the component is attached.
    void markChanged() const;
    /// Registers a method callable by name (SendMessage, Invoke, clip events).
    template <class T>
    void addMethod(std::string name, void (T::*method)());
    template <class T>
    void addMethod(std::string name, void (T::*method)(int));
    template <class T>
    void addMethod(std::string name, void (T::*method)(float));
    template <class T>
    void addMethod(std::string name, void (T::*method)(const std::string&));
    template <class T>
    void addMethod(std::string name, void (T::*method)(const MessageArg&));

private:
    friend class World;
    friend class SceneObject;
    friend class Scheduler;
    using Method = std::function<void(Component&, const MessageArg&)>;

    void addMethodImpl(std::string name, Method method);
    void leaveTriggerHook(unsigned char hook);

    // The flags first, so that they share the base's last word.
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enableDelivered_ = false;  // OnEnable ran and no OnDisable since
    bool destroyHooksRun_ = false;
    static constexpr unsigned char kLeavesFixedUpdate = 1;
    static constexpr unsigned char kLeavesUpdate = 2;
    static constexpr unsigned char kLeavesLateUpdate = 4;
    unsigned char leftHooks_ = 0;  // frame hooks this class does not override
    unsigned char leftTriggerHooks_ = 0;  // trigger hooks this class does not override
    SceneObject* owner_ = nullptr;
    int updateSlot_ = -1;
    std::vector<std::pair<std::string, Method>> methods_;
    std::vector<std::shared_ptr<RoutineState>> routines_;
};

namespace detail {
int argToInt(const MessageArg& arg);
float argToFloat(const MessageArg& arg);
std::string argToString(const MessageArg& arg);
}  // namespace detail

template <class T>
void Component::addMethod(std::string name, void (T::*method)())
{
    addMethodImpl(std::move(name), [method](Component& c, const MessageArg&) { (static_cast<T&>(c).*method)(); });
}

template <class T>
void Component::addMethod(std::string name, void (T::*method)(int))
{
    addMethodImpl(std::move(name),
                  [method](Component& c, const MessageArg& a) { (static_cast<T&>(c).*method)(detail::argToInt(a)); });
}

template <class T>
void Component::addMethod(std::string name, void (T::*method)(float))
{
    addMethodImpl(std::move(name),
                  [method](Component& c, const MessageArg& a) { (static_cast<T&>(c).*method)(detail::argToFloat(a)); });
}

template <class T>
void Component::addMethod(std::string name, void (T::*method)(const std::string&))
{
    addMethodImpl(std::move(name), [method](Component& c, const MessageArg& a) {
        (static_cast<T&>(c).*method)(detail::argToString(a));
    });
}

template <class T>
void Component::addMethod(std::string name, void (T::*method)(const MessageArg&))
{
    addMethodImpl(std::move(name), [method](Component& c, const MessageArg& a) { (static_cast<T&>(c).*method)(a); });
}

}  // namespace engine
