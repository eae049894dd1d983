/*
 * Adds a timed pause to the end of a frame animation. Update either counts the pause down or lets
 * the base class step the frames, and the public settings reach the base class only when Init,
 * ResetFramerate or OnEnable copies them.
 */
#include "framework/UISpriteAnimationEx.h"

#include "engine/core/World.h"

void UISpriteAnimationEx::Init()
{
    setFramesPerSecond(Framerate);
    setNamePrefix(NamePreFix);
    setLoop(Loop);
    setPixelSnap(PixelSnap);
    bStop = false;
    m_fLocalDelayTime = m_fDelayTime;
}

void UISpriteAnimationEx::ResetFramerate(int value, const std::string& szSpriteName)
{
    Framerate = value;
    setFramesPerSecond(value);
    NamePreFix = szSpriteName;
    setNamePrefix(szSpriteName);
    RebuildSpriteList();
}

void UISpriteAnimationEx::OnEnable()
{
    bStop = false;
    setFramesPerSecond(Framerate);
    // Frame 0, active, shown (pixel-perfect with pixel snap) when the frame list is not empty.
    ResetToBeginning();
}

void UISpriteAnimationEx::Start()
{
    Init();
    RebuildSpriteList();
}

void UISpriteAnimationEx::Update()
{
    if (bStop) {
        m_fLocalDelayTime -= static_cast<float>(world().clock().deltaTime());
        if (m_fLocalDelayTime <= 0.0f) {
            bStop = false;
            m_fLocalDelayTime = m_fDelayTime;
            setFrameIndex(0);
            setActive(Loop);
        }
    } else {
        engine::ui::SpriteAnimation::Update();
    }
    // Checked after both branches: with 8 frames the hold begins at index 7. A list of one frame
    // or none meets this on every update.
    if (frameIndex() >= frameCount() - 1) {
        bStop = true;
    }
}
