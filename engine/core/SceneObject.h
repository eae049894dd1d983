#pragma once
// A scene object: a named node of the scene hierarchy that carries components.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace engine {

class Scene;
class World;

/// dynamic_cast<T*>(c), remembered by the component's class: the lookups by type ask it over and over, and
/// each miss walks the class hierarchy. Without virtual bases the T part of a component of one class lies
/// at the same place in every one, so the class's answer is an offset. Each thread keeps its own, a few
/// classes per T. Null for null.
template <class T>
T* componentAs(Component* c)
{
    if constexpr (std::is_base_of_v<T, Component>) {
        return c;
    } else {
        if (c == nullptr) {
            return nullptr;
        }
        struct Memo {
            const std::type_info* type = nullptr;
            std::ptrdiff_t offset = 0;  // from the component to its T part; kNotA when it has none
        };
        static constexpr std::ptrdiff_t kNotA = PTRDIFF_MIN;
        static constexpr std::size_t kMemos = 16;
        static thread_local Memo memos[kMemos];
        const std::type_info& type = typeid(*c);
        Memo& memo = memos[(reinterpret_cast<std::uintptr_t>(&type) / alignof(std::type_info)) % kMemos];
        char* const at = reinterpret_cast<char*>(c);
        if (memo.type != &type) {
            T* const cast = dynamic_cast<T*>(c);
            memo.type = &type;
            memo.offset = cast == nullptr ? kNotA : reinterpret_cast<char*>(const_cast<std::remove_cv_t<T>*>(cast)) - at;
            return cast;
        }
        return memo.offset == kNotA ? nullptr : reinterpret_cast<T*>(at + memo.offset);
    }
}

/// A node of a scene: name, placement, activation, layer, tag and components.
class alignas(64) SceneObject : public Object {
public:
    SceneObject(World& world, std::string name);
    SceneObject(const SceneObject&) = delete;
    SceneObject& operator=(const SceneObject&) = delete;
    ~SceneObject() override;

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    World& world() const { return *world_; }

    /// The object's own active flag.
    bool activeSelf() const { return activeSelf_; }
    /// Active and every ancestor active (and its scene awake).
    bool activeInHierarchy() const { return activeInHierarchy_; }
    /// Activating wakes and enables components; deactivating disables them and stops their routines.
    void setActive(bool active);

    /// Collision layer number. [Limit: 0..31]
    int layer() const { return layer_; }
    void setLayer(int layer);
    const std::string& tag() const { return tag_; }
    void setTag(std::string tag) { tag_ = std::move(tag); }
    bool compareTag(std::string_view tag) const { return tag_ == tag; }

    /// The scene this object belongs to (its root's scene).
    Scene* scene() const;

    /// Adds a component; on an active object its Awake and OnEnable run before this returns.
    template <class T, class... A>
    T& addComponent(A&&... args);
    /// Adds an already made component (used by cloning).
    Component& addComponentInstance(std::unique_ptr<Component> component);

    /// The first live component of type T on this object, or null.
    template <class T>
    T* getComponent() const;
    /// Every live component of type T on this object.
    template <class T>
    std::vector<T*> getComponents() const;
    /// The first live T on this object or below it (depth first); inactive objects only when asked.
    template <class T>
    T* getComponentInChildren(bool includeInactive = false) const;
    /// Every live T on this object and below it; inactive objects only when asked.
    template <class T>
    std::vector<T*> getComponentsInChildren(bool includeInactive = false) const;
    /// The first live T on this object or above it.
    template <class T>
    T* getComponentInParent() const;

    /// A direct child with this name, or null.
    SceneObject* findChild(std::string_view name) const;
    /// A direct child with this tag, or null.
    SceneObject* findChildWithTag(std::string_view tag) const;

    /// Calls method `name` on every component of this object that registered it.
    void sendMessage(std::string_view name, const MessageArg& arg = {}) const;

    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    /// The trigger hooks (Component::TriggerEnterHook ...) that some live component of the object may take;
    /// trigger events pass the object by when it takes none of theirs.
    unsigned char triggerHooks() const { return triggerHooks_; }
    /// Bit i set: components()[i] may take a trigger hook (it is not destroyed); components past the 64th are
    /// always counted in.
    std::uint64_t triggerTakers() const { return triggerTakers_; }

private:
    friend class World;
    friend class Transform;
    friend class Component;

    /// Works out triggerHooks() again from the components.
    void refreshTriggerHooks();

    template <class T>
    void collectInChildren(std::vector<T*>& out, bool includeInactive, bool firstOnly) const;

    // Laid out by cache line (the object is aligned to one): what a move reads and writes in the first two
    // (the world, the activity, the transform's placement), what a trigger event reads in the fourth.
    // The flags in the base's last word.
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    // How many activation deliveries still hold it (saturates at kManySwitches, never counted down again),
    // so that freeing it tells only those that do.
    unsigned char switchesPending_ = 0;
    static constexpr unsigned char kManySwitches = 255;
    int layer_ = 0;
    World* world_;
    Transform transform_;
    std::string name_;
    Scene* scene_ = nullptr;  // set on root objects
    std::vector<std::unique_ptr<Component>> components_;
    // Next to the components, so that a trigger event reads one line.
    unsigned char triggerHooks_ = 0;
    std::uint64_t triggerTakers_ = 0;
    int slot_ = -1;
    std::string tag_ = "Untagged";
    std::string templatePath_;  // the template it was made from, for cloning
};

template <class T, class... A>
T& SceneObject::addComponent(A&&... args)
{
    auto component = std::make_unique<T>(std::forward<A>(args)...);
    T& ref = *component;
    addComponentInstance(std::move(component));
    return ref;
}

template <class T>
T* SceneObject::getComponent() const
{
    for (const auto& c : components_) {
        if (c->isDestroyed()) {
            continue;
        }
        if (auto* typed = componentAs<T>(c.get())) {
            return typed;
        }
    }
    return nullptr;
}

template <class T>
std::vector<T*> SceneObject::getComponents() const
{
    std::vector<T*> out;
    for (const auto& c : components_) {
        if (c->isDestroyed()) {
            continue;
        }
        if (auto* typed = componentAs<T>(c.get())) {
            out.push_back(typed);
        }
    }
    return out;
}

template <class T>
void SceneObject::collectInChildren(std::vector<T*>& out, bool includeInactive, bool firstOnly) const
{
    if (isDestroyed() || (!includeInactive && !activeInHierarchy_)) {
        return;
    }
    for (const auto& c : components_) {
        if (c->isDestroyed()) {
            continue;
        }
        if (auto* typed = componentAs<T>(c.get())) {
            out.push_back(typed);
            if (firstOnly) {
                return;
            }
        }
    }
    for (const Transform* child : transform_.children()) {
        child->gameObject().collectInChildren(out, includeInactive, firstOnly);
        if (firstOnly && !out.empty()) {
            return;
        }
    }
}

template <class T>
T* SceneObject::getComponentInChildren(bool includeInactive) const
{
    std::vector<T*> out;
    collectInChildren(out, includeInactive, true);
    return out.empty() ? nullptr : out.front();
}

template <class T>
std::vector<T*> SceneObject::getComponentsInChildren(bool includeInactive) const
{
    std::vector<T*> out;
    collectInChildren(out, includeInactive, false);
    return out;
}

template <class T>
T* SceneObject::getComponentInParent() const
{
    for (const Transform* t = &transform_; t != nullptr; t = t->parent()) {
        if (T* found = t->gameObject().getComponent<T>()) {
            return found;
        }
    }
    return nullptr;
}

template <class T>
T* Component::getComponent() const
{
    return owner_->getComponent<T>();
}

}  // namespace engine
