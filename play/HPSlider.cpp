/*
 * Builds and runs a floating HP bar made of two overlaid progress bars. BuildLayout creates the
 * named widgets, Awake finds them again by those names, and the names must therefore match in
 * both. Set with a target attaches the bar and refills it; Set with a value moves the front bar at
 * once and lets a routine pull the trailing bar after it. The speech bubble is independent:
 * SetTalk shows it and Update hides it when its time runs out.
 */
#include "play/HPSlider.h"

#include "engine/core/Clock.h"
#include "engine/core/World.h"
#include "engine/ui/TweenAlpha.h"
#include "framework/WindowParts.h"

namespace {

template <class T>
engine::Ref<T> Find(engine::SceneObject& root, const char* name)
{
    engine::SceneObject* object = root.findChild(name);
    // A missing object or component gives an empty reference, which the methods below check before
    // use.
    return engine::Ref<T>(object != nullptr ? object->getComponent<T>() : nullptr);
}

void AddBar(engine::SceneObject& root, const char* name, const char* fore, int depth)
{
    engine::World& world = root.world();
    engine::SceneObject& bar = world.createObject(name, &root);
    engine::SceneObject& fg = world.createObject("Foreground", &bar);
    engine::ui::Sprite& sprite = WindowParts::AddSprite(fg, fore, 80.0f, 10.0f, depth);
    sprite.setType(engine::ui::SpriteType::Filled);
    auto& progress = bar.addComponent<engine::ui::ProgressBar>();
    progress.setForeground(&sprite);
    progress.setValue(1.0f);
}

}  // namespace

void HPSlider::BuildLayout(engine::SceneObject& root, bool withTalk)
{
    engine::World& world = root.world();
    root.addComponent<engine::ui::ScreenFollower>();
    WindowParts::AddSprite(world.createObject("RealBack", &root), "Slider_Back", 88.0f, 16.0f, 20);
    WindowParts::AddSprite(world.createObject("Back", &root), "Slider_Back", 84.0f, 12.0f, 21);
    // The trailing bar lies one depth below the HP bar, so only the part reaching past the current
    // HP is visible.
    AddBar(root, "Middle", "Slider_Thumb", 22);
    AddBar(root, "Slider", "Slider_Fore", 23);
    if (withTalk) {
        engine::SceneObject& talk = world.createObject("Talk", &root);
        talk.transform().setLocalPosition({0.0f, 40.0f, 0.0f});
        WindowParts::AddSprite(talk, "Chat_Back", 180.0f, 44.0f, 24);
        talk.addComponent<engine::ui::TweenAlpha>();
        engine::SceneObject& text = world.createObject("Label_Talk", &talk);
        auto& label = text.addComponent<engine::ui::Label>();
        label.setDimensions(170.0f, 36.0f);
        label.setFontSize(20);
        label.setDepth(25);
        talk.setActive(false);
    }
    // Added after the widgets, because Awake looks them up by name.
    root.addComponent<HPSlider>();
}

void HPSlider::Awake()
{
    engine::SceneObject& root = gameObject();
    slider = Find<engine::ui::ProgressBar>(root, "Slider");
    slider_middle = Find<engine::ui::ProgressBar>(root, "Middle");
    uifollow = engine::Ref<engine::ui::ScreenFollower>(root.getComponent<engine::ui::ScreenFollower>());
    m_spriteRealBack = Find<engine::ui::Sprite>(root, "RealBack");
    m_spriteBack = Find<engine::ui::Sprite>(root, "Back");
    go_Talk = engine::Ref<engine::SceneObject>(root.findChild("Talk"));
    if (go_Talk) {
        engine::SceneObject* text = go_Talk->findChild("Label_Talk");
        label_Talk = engine::Ref<engine::ui::Label>(text != nullptr ? text->getComponent<engine::ui::Label>() : nullptr);
    }
}

void HPSlider::Set(engine::Transform* target)
{
    if (uifollow) {
        uifollow->setTarget(target != nullptr ? &target->gameObject() : nullptr);
    }
    // Both bars start full, so a reused bar does not show the loss of its former target.
    if (slider) {
        slider->setValue(1.0f);
    }
    if (slider_middle) {
        slider_middle->setValue(1.0f);
    }
}

void HPSlider::Set(float value)
{
    if (!slider || !slider_middle) {
        return;
    }
    slider->setValue(value);
    // Each call runs its own fall (hits in quick succession lower the trailing bar faster); a routine
    // started on this component ends with the bar, so a bar destroyed mid-fall is never written again.
    if (isActiveAndEnabled()) {
        startRoutine(Fall());
    }
}

// A drop from 1.0 to 0.7 is caught up in 0.6 seconds by one routine; a second hit meanwhile
// doubles the speed. A frame without game time ends the loop and leaves the trailing bar where it
// is until a later hit.
engine::Routine HPSlider::Fall()
{
    while (world().clock().deltaTime() > 0.0f) {
        co_await engine::WaitNextFrame{};
        // The widgets may have gone during the wait, so they are checked again after every resume.
        if (!slider || !slider_middle) {
            co_return;
        }
        slider_middle->setValue(slider_middle->value() - FallPerSecond * world().clock().deltaTime());
        // Stops exactly on the HP bar instead of below it. After healing, the trailing bar is
        // already lower, so the first step lifts it straight to the new value.
        if (slider_middle->value() <= slider->value()) {
            slider_middle->setValue(slider->value());
            co_return;
        }
    }
}

void HPSlider::SetTalk(const std::string& szTalk, float fOffTime)
{
    if (go_Talk) {
        go_Talk->setActive(true);
        // The fade restarts from its beginning, so a new line replacing one still on show fades in
        // again.
        if (auto* tween = go_Talk->getComponent<engine::ui::TweenAlpha>()) {
            tween->ResetToBeginning();
            tween->PlayForward();
        }
    }
    if (label_Talk) {
        label_Talk->setText(szTalk);
    }
    // Replaces the time left rather than adding to it, so a second line gets its full duration.
    fTime = fOffTime;
}

void HPSlider::Update()
{
    if (!go_Talk || !go_Talk->activeSelf()) {
        return;
    }
    // Counts game time, so the bubble stays up while the game is paused.
    fTime -= world().clock().deltaTime();
    if (fTime < 0.0f) {
        go_Talk->setActive(false);
    }
}
