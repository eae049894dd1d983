/*
 * Keeps the shared state of the widget area: the lists of live components, the font metric, the
 * localizer and the atlases. Components add themselves to the registries, and most of those
 * changes only raise flags, which the layout and anchor passes read later to decide what to do
 * again. Widgets are held as raw pointers with their list position stored in the widget, so they
 * must be removed before they die; toggles and localized labels are held through handles that read
 * as null once the object is gone.
 */
#include "engine/ui/UiSystem.h"

#include <algorithm>

#include "engine/audio/AudioSystem.h"
#include "engine/camera/Camera.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/LocalizedLabel.h"
#include "engine/ui/Panel.h"
#include "engine/ui/ScreenFollower.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiRoot.h"
#include "engine/ui/Widget.h"

namespace engine::ui {

UiSystem::UiSystem(World& world)
    : WorldSystem(world), fontMetric_(std::make_shared<FontMetric>()), sound_(world)
{
    // The areas the widgets use exist from here on, so no frame hook has to create one.
    world.system<InputSystem>();
    world.system<AudioSystem>();
}

UiSystem::~UiSystem() = default;

// Layout and the hook before LateUpdate are in UiLayout.cpp; pointer dispatch and onInput in UiPointer.cpp.

// --- followers, text, sprites ---

void UiSystem::updateFollowers()
{
    // A follower whose target, camera and tree stayed put since the last pass keeps its place.
    Camera* camera = Camera::main(world());
    // Taken once before the loop, so every follower of this pass gets the same stamp.
    const std::uint64_t stamp = Transform::takeChangeStamp();
    // A follower switched on for the first time during the pass joins in the next one.
    followers_.forEachBefore(nextFollowerNumber_,
                             [camera, stamp](ScreenFollower& follower) { follower.followIfMoved(camera, stamp); });
}

void UiSystem::setFontMetric(std::shared_ptr<const FontMetric> metric)
{
    // A null metric brings back the default one, so fontMetric() can dereference the pointer
    // without a check.
    fontMetric_ = metric ? std::move(metric) : std::make_shared<FontMetric>();
    // The serial is shared by all worlds, so labels elsewhere measure again too.
    ++s_fontSerial;
    fontChanged_ = true;
    anchorsChanged_ = true;
}

void UiSystem::setLocalizer(std::function<std::string(const std::string& key)> localizer)
{
    localizer_ = std::move(localizer);
    std::erase_if(localizedLabels_, [](const Ref<LocalizedLabel>& l) { return !l; });
    // Setting a label's text may register further labels, so the loop walks a copy of the list.
    const std::vector<Ref<LocalizedLabel>> list = localizedLabels_;
    for (const Ref<LocalizedLabel>& l : list) {
        // Labels that are inactive or have not started are left as they are.
        if (LocalizedLabel* label = l.get(); label != nullptr && label->isActiveAndEnabled() && label->started()) {
            label->localize();
        }
    }
}

std::string UiSystem::localize(const std::string& key) const
{
    return localizer_ ? localizer_(key) : key;
}

AtlasLibrary& UiSystem::atlases()
{
    if (!atlases_) {
        // Created before the file is read, so when the file is missing the library stays empty and
        // the load is not tried again.
        atlases_ = std::make_unique<AtlasLibrary>();
        if (const auto text = world().resources().loadText(AtlasLibrary::AtlasFile)) {
            atlases_->loadJson(*text, world().log());
        }
    }
    return *atlases_;
}

void UiSystem::reportMissingSprite(const std::string& name)
{
    if (missingSprites_.insert(name).second) {
        world().log().warning("UI sprite \"" + name + "\" is in no atlas; drawn as a placeholder");
    }
}

// --- registries ---

void UiSystem::addWidget(Widget& widget)
{
    const int i = widget.registryIndex_;
    // The stored index counts only when its slot points back at this widget, so a leftover index
    // cannot pass for a registration. This avoids searching the list.
    if (i >= 0 && i < static_cast<int>(widgets_.size()) && widgets_[static_cast<std::size_t>(i)] == &widget) {
        return;
    }
    widget.registryIndex_ = static_cast<int>(widgets_.size());
    widgets_.push_back(&widget);
    // Runs parallel to widgets_: both lists must change together, at the same index.
    widgetObjects_.push_back(&widget.gameObject());
    // Must follow the setting of registryIndex_, since noteAnchors() takes a negative index as not
    // registered.
    noteAnchors(widget);
    stale_ = true;
    lookupChanged_ = true;
    anchorsChanged_ = true;
}

// Brings the anchored list in line with the widget's present state, so calling it again without a
// change does nothing.
void UiSystem::noteAnchors(Widget& widget)
{
    const int i = widget.anchoredIndex_;
    const bool listed = i >= 0 && i < static_cast<int>(anchoredWidgets_.size()) &&
                        anchoredWidgets_[static_cast<std::size_t>(i)] == &widget;
    const bool anchored = widget.registryIndex_ >= 0 && widget.isAnchored();
    if (anchored && !listed) {
        widget.anchoredIndex_ = static_cast<int>(anchoredWidgets_.size());
        anchoredWidgets_.push_back(&widget);
        anchorsChanged_ = true;
    } else if (!anchored && listed) {
        // The last entry fills the gap: dropping B from A, B, C leaves A, C with C now at index 1.
        // When the widget is itself the last entry, the next line writes its own index, so the
        // reset to -1 has to come at the end.
        anchoredWidgets_[static_cast<std::size_t>(i)] = anchoredWidgets_.back();
        anchoredWidgets_[static_cast<std::size_t>(i)]->anchoredIndex_ = i;
        anchoredWidgets_.pop_back();
        widget.anchoredIndex_ = -1;
    }
}

void UiSystem::removeWidget(Widget& widget)
{
    const int i = widget.registryIndex_;
    // Cleared before noteAnchors(), which then sees the widget as unregistered and takes it off
    // the anchored list.
    widget.registryIndex_ = -1;
    noteAnchors(widget);
    if (i < 0 || i >= static_cast<int>(widgets_.size()) || widgets_[static_cast<std::size_t>(i)] != &widget) {
        return;
    }
    // Removal takes constant time but does not keep the order: taking slot 1 out of four moves the
    // widget from slot 3 into it, and its stored index follows.
    widgets_[static_cast<std::size_t>(i)] = widgets_.back();
    widgets_[static_cast<std::size_t>(i)]->registryIndex_ = i;
    widgets_.pop_back();
    widgetObjects_[static_cast<std::size_t>(i)] = widgetObjects_.back();
    widgetObjects_.pop_back();
    stale_ = true;
    lookupChanged_ = true;
}

void UiSystem::addPanel(Panel& panel)
{
    if (std::find(panels_.begin(), panels_.end(), &panel) == panels_.end()) {
        panels_.push_back(&panel);
        stale_ = true;
        lookupChanged_ = true;
    }
}

void UiSystem::removePanel(Panel& panel)
{
    std::erase(panels_, &panel);
    stale_ = true;
    lookupChanged_ = true;
}

void UiSystem::addRoot(UiRoot& root)
{
    if (std::find(uiRoots_.begin(), uiRoots_.end(), &root) == uiRoots_.end()) {
        uiRoots_.push_back(&root);
        rootsChanged_ = true;
        lookupChanged_ = true;
        // Anchored widgets are placed in the space of their topmost root, so a new root can move
        // widgets that did not change themselves.
        anchorsChanged_ = true;
    }
}

void UiSystem::removeRoot(UiRoot& root)
{
    std::erase(uiRoots_, &root);
    rootsChanged_ = true;
    lookupChanged_ = true;
    anchorsChanged_ = true;
}

void UiSystem::setFollowerOn(ScreenFollower& follower, bool on)
{
    // Zero means never switched on. The number is given once and kept when the follower is
    // switched off and on again, so it reflects the order of first use.
    if (on && follower.number_ == 0) {
        follower.number_ = nextFollowerNumber_++;
    }
    followers_.setOn(follower, follower.number_, on);
}

void UiSystem::addToggle(Toggle& toggle)
{
    for (const Ref<Toggle>& t : toggles_) {
        if (t.get() == &toggle) {
            return;
        }
    }
    toggles_.emplace_back(&toggle);
}

std::vector<Toggle*> UiSystem::togglesInGroup(int group) const
{
    std::vector<Toggle*> out;
    for (const Ref<Toggle>& t : toggles_) {
        // Toggles destroyed since they registered read as null here and are skipped. The result
        // holds raw pointers, so it is meant for use at once.
        if (Toggle* toggle = t.get(); toggle != nullptr && toggle->group() == group && toggle->isActiveAndEnabled()) {
            out.push_back(toggle);
        }
    }
    return out;
}

// Adding the same label twice has no effect; entries of destroyed labels are dropped at the next
// setLocalizer().
void UiSystem::addLocalizedLabel(LocalizedLabel& label)
{
    for (const Ref<LocalizedLabel>& l : localizedLabels_) {
        if (l.get() == &label) {
            return;
        }
    }
    localizedLabels_.emplace_back(&label);
}

}  // namespace engine::ui
