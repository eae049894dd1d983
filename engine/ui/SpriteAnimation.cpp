/*
 * Collects the sprite names that share a prefix and steps through them on a clock, handing each to
 * the Sprite on the same object. Start and setNamePrefix fill the list, and Update feeds frame
 * time to advance, which moves the index and calls showFrame.
 */
#include "engine/ui/SpriteAnimation.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UiSystem.h"

namespace engine::ui {

void SpriteAnimation::setNamePrefix(std::string prefix)
{
    namePrefix_ = std::move(prefix);
    RebuildSpriteList();
}

void SpriteAnimation::setFrameIndex(int index)
{
    frameIndex_ = frames_.empty() ? 0 : std::clamp(index, 0, frameCount() - 1);
}

void SpriteAnimation::RebuildSpriteList()
{
    frames_.clear();
    const Sprite* sprite = getComponent<Sprite>();
    std::shared_ptr<Atlas> atlas = sprite != nullptr ? sprite->atlas() : nullptr;
    if (atlas) {
        frames_ = atlas->spriteNamesWithPrefix(namePrefix_);
    }
    if (frames_.empty()) {
        // The first atlas with a match supplies the whole list; frames are not mixed from several.
        for (const auto& a : world().system<UiSystem>().atlases().all()) {
            frames_ = a->spriteNamesWithPrefix(namePrefix_);
            if (!frames_.empty()) {
                break;
            }
        }
    }
    // The new list may be shorter, and showFrame indexes it unchecked, so the index is clamped
    // again.
    setFrameIndex(frameIndex_);
}

void SpriteAnimation::ResetToBeginning()
{
    active_ = true;
    frameIndex_ = 0;
    elapsed_ = 0.0;
    showFrame();
}

void SpriteAnimation::showFrame()
{
    Sprite* sprite = getComponent<Sprite>();
    if (sprite == nullptr || frames_.empty()) {
        return;
    }
    sprite->setSpriteName(frames_[static_cast<std::size_t>(frameIndex_)]);
    if (pixelSnap_) {
        sprite->MakePixelPerfect();
    }
}

void SpriteAnimation::advance(float seconds)
{
    if (!active_ || frames_.size() < 2 || framesPerSecond_ <= 0) {
        return;
    }
    elapsed_ += seconds;
    const double rate = 1.0 / framesPerSecond_;
    // A small tolerance keeps frame boundaries on whole frames of the hand-driven clock.
    while (elapsed_ >= rate - 1e-6) {
        // The remainder carries over: at 10 frames per second, 0.25 s steps two frames and keeps
        // 0.05.
        elapsed_ -= rate;
        if (++frameIndex_ >= frameCount()) {
            frameIndex_ = 0;
            // Without loop, active_ is cleared before frame 0 is shown, so the last frame stays
            // visible while the index is already 0.
            active_ = loop_;
        }
        if (active_) {
            showFrame();
        }
        if (!active_) {
            elapsed_ = 0.0;
            break;
        }
    }
}

void SpriteAnimation::Start()
{
    RebuildSpriteList();
}

void SpriteAnimation::Update()
{
    const Clock& clock = world().clock();
    advance(ignoreTimeScale_ ? clock.unscaledDeltaTime() : clock.deltaTime());
}

}  // namespace engine::ui
