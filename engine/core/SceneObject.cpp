/*
 * Implements the parts of a scene object that reach beyond its own fields. Activation and
 * attaching components are handed to the world, while child look-ups go through the transform
 * hierarchy and pass over destroyed objects. The trigger masks are a summary of the component list
 * and must be refreshed when that list or a component's state changes.
 */
#include "engine/core/SceneObject.h"

#include "engine/core/World.h"

namespace engine {

SceneObject::SceneObject(World& world, std::string name) : world_(&world), transform_(*this), name_(std::move(name))
{
}

SceneObject::~SceneObject() = default;

void SceneObject::setActive(bool active)
{
    world_->setObjectActive(*this, active);
}

void SceneObject::setLayer(int layer)
{
    // A number out of range is ignored and the old layer stays.
    if (layer >= 0 && layer < Layers::Count) {
        layer_ = layer;
    }
}

Scene* SceneObject::scene() const
{
    // Only root objects store their scene, so the walk has to reach the top.
    const Transform* t = &transform_;
    while (t->parent() != nullptr) {
        t = t->parent();
    }
    return t->gameObject().scene_;
}

Component& SceneObject::addComponentInstance(std::unique_ptr<Component> component)
{
    return world_->attachComponent(*this, std::move(component));
}

SceneObject* SceneObject::findChild(std::string_view name) const
{
    for (const Transform* child : transform_.children()) {
        SceneObject& o = child->gameObject();
        if (!o.isDestroyed() && o.name() == name) {
            return &o;
        }
    }
    return nullptr;
}

SceneObject* SceneObject::findChildWithTag(std::string_view tag) const
{
    for (const Transform* child : transform_.children()) {
        SceneObject& o = child->gameObject();
        if (!o.isDestroyed() && o.compareTag(tag)) {
            return &o;
        }
    }
    return nullptr;
}

void SceneObject::refreshTriggerHooks()
{
    unsigned char hooks = 0;
    std::uint64_t takers = 0;
    for (std::size_t i = 0; i < components_.size(); ++i) {
        const Component& c = *components_[i];
        const unsigned char taken = c.isDestroyed() ? 0 : c.takesTriggerHooks();
        hooks |= taken;
        // Shifting by 64 or more is undefined. A later component still adds to hooks but gets no
        // bit.
        if (taken != 0 && i < 64) {
            takers |= std::uint64_t{1} << i;
        }
    }
    triggerHooks_ = hooks;
    triggerTakers_ = takers;
    if (TriggerHooksListener* listener = world_->triggerHooksListener_) {
        listener->triggerHooksChanged(*this);
    }
}

void SceneObject::sendMessage(std::string_view name, const MessageArg& arg) const
{
    // References are collected first because a called method may add or destroy components. One
    // that is gone by its turn yields null and is skipped; one added meanwhile gets no call.
    std::vector<Ref<Component>> receivers;
    receivers.reserve(components_.size());
    for (const auto& c : components_) {
        receivers.emplace_back(c.get());
    }
    for (const auto& r : receivers) {
        if (Component* c = r.get()) {
            c->callMethod(name, arg);
        }
    }
}

}  // namespace engine
