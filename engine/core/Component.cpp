/*
 * Routes a component's calls to its scene object and, through that, to the world and its
 * scheduler. Most methods here reach through `owner_` and so need an attached component; changing
 * the enabled flag, asking whether it is active, noting a left-out trigger hook and marking a
 * change also work before that. Methods callable by name sit in a table on the component, where
 * each wrapper converts the message argument with the helpers at the end before calling the real
 * method.
 */
#include "engine/core/Component.h"

#include <algorithm>
#include <cstdlib>

#include "engine/core/SceneObject.h"
#include "engine/core/Scheduler.h"
#include "engine/core/World.h"

namespace engine {

// Only settings and the method table are copied, so a clone starts unattached, not yet awoken and
// with no routines. The table works for the copy because its wrappers take the component as a
// parameter.
Component::Component(const Component& other) : Object(other), enabled_(other.enabled_), leftTriggerHooks_(other.leftTriggerHooks_), methods_(other.methods_)
{
}

Component::~Component()
{
    // Routine states are shared and can outlive the component, so their link back to it is cut
    // here.
    for (auto& r : routines_) {
        r->owner.reset();
    }
}

void Component::markChanged() const
{
    if (owner_ != nullptr) {
        owner_->transform().markSubtreeChanged();
    }
}

void Component::leaveTriggerHook(unsigned char hook)
{
    leftTriggerHooks_ |= hook;
    if (owner_ != nullptr) {
        owner_->refreshTriggerHooks();
    }
}

Transform& Component::transform() const
{
    return owner_->transform();
}

World& Component::world() const
{
    return owner_->world();
}

void Component::setEnabled(bool enabled)
{
    if (owner_ == nullptr) {
        enabled_ = enabled;
        return;
    }
    owner_->world().setComponentEnabled(*this, enabled);
}

bool Component::isActiveAndEnabled() const
{
    return enabled_ && owner_ != nullptr && owner_->activeInHierarchy() && !isDestroyed();
}

RoutineHandle Component::startRoutine(Routine routine)
{
    return world().scheduler().startRoutine(this, std::move(routine));
}

void Component::stopRoutine(const RoutineHandle& routine)
{
    if (routine.state() && routine.state()->owner.is(this)) {
        world().scheduler().stopRoutine(routine.state());
    }
}

void Component::stopAllRoutines()
{
    // Iterates over a copy, since stopping a routine may change `routines_`. The copy also keeps
    // each state alive through the loop.
    auto running = routines_;
    for (auto& r : running) {
        world().scheduler().stopRoutine(r);
    }
}

void Component::sendMessage(std::string_view name, const MessageArg& arg) const
{
    owner_->sendMessage(name, arg);
}

void Component::invoke(std::string_view name, float delaySeconds)
{
    // The period -1 marks a single call. A repeating one cannot produce it, because negative
    // periods are raised to 0.
    world().scheduler().addInvoke(*this, name, delaySeconds, -1.0f);
}

void Component::invokeRepeating(std::string_view name, float firstSeconds, float periodSeconds)
{
    world().scheduler().addInvoke(*this, name, firstSeconds, std::max(0.0f, periodSeconds));
}

void Component::cancelInvoke(std::string_view name)
{
    world().scheduler().cancelInvoke(*this, name);
}

void Component::cancelInvoke()
{
    world().scheduler().cancelInvoke(*this, {});
}

bool Component::isInvoking(std::string_view name) const
{
    return world().scheduler().isInvoking(*this, name);
}

bool Component::callMethod(std::string_view name, const MessageArg& arg)
{
    for (const auto& [methodName, method] : methods_) {
        if (methodName == name) {
            method(*this, arg);
            return true;
        }
    }
    return false;
}

bool Component::hasMethod(std::string_view name) const
{
    return std::any_of(methods_.begin(), methods_.end(), [&](const auto& m) { return m.first == name; });
}

void Component::addMethodImpl(std::string name, Method method)
{
    // Registering a name again replaces the earlier method, so names stay unique and the first
    // match is the only one.
    for (auto& entry : methods_) {
        if (entry.first == name) {
            entry.second = std::move(method);
            return;
        }
    }
    methods_.emplace_back(std::move(name), std::move(method));
}

namespace detail {

// Floats are cut toward zero (2.9 gives 2) and strings are read up to the first non-digit ("12ab"
// gives 12). Text without a leading number, an object or no argument gives 0.
int argToInt(const MessageArg& arg)
{
    if (const int* i = std::get_if<int>(&arg)) {
        return *i;
    }
    if (const float* f = std::get_if<float>(&arg)) {
        return static_cast<int>(*f);
    }
    if (const std::string* s = std::get_if<std::string>(&arg)) {
        return std::atoi(s->c_str());
    }
    return 0;
}

float argToFloat(const MessageArg& arg)
{
    if (const float* f = std::get_if<float>(&arg)) {
        return *f;
    }
    if (const int* i = std::get_if<int>(&arg)) {
        return static_cast<float>(*i);
    }
    if (const std::string* s = std::get_if<std::string>(&arg)) {
        return std::strtof(s->c_str(), nullptr);
    }
    return 0.0f;
}

std::string argToString(const MessageArg& arg)
{
    if (const std::string* s = std::get_if<std::string>(&arg)) {
        return *s;
    }
    if (const int* i = std::get_if<int>(&arg)) {
        return std::to_string(*i);
    }
    return {};
}

}  // namespace detail

}  // namespace engine
