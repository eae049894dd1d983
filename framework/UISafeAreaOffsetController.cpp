/*
 * Converts the device's safe area from pixels to the UI root's design units and writes the result
 * into two groups of anchors. All the work happens in Awake, so the anchor lists must be filled
 * before then; the measurements are logged along the way.
 */
#include "framework/UISafeAreaOffsetController.h"

#include "engine/core/World.h"
#include "framework/VoUtil.h"

namespace {

void setLocalY(const std::vector<engine::Ref<engine::SceneObject>>& anchors, float y)
{
    // Empty references are skipped, so one missing anchor does not stop the others.
    for (const engine::Ref<engine::SceneObject>& anchor : anchors) {
        if (engine::SceneObject* object = anchor.get()) {
            engine::Vector3 p = object->transform().localPosition();
            p.y = y;
            object->transform().setLocalPosition(p);
        }
    }
}

}  // namespace

void UISafeAreaOffsetController::Awake()
{
    if (!m_cUIRoot) {
        m_cUIRoot = gameObject().getComponentInParent<engine::ui::UiRoot>();
    }
    const engine::Device& device = world().device();
    const engine::Rect safe = device.safeArea();
    const float screenWidth = static_cast<float>(device.screenWidth());
    const float screenHeight = static_cast<float>(device.screenHeight());
    VoUtil::Log("SafeArea : {0}, {1}, {2}, {3}", safe.x, safe.y, safe.width, safe.height);
    VoUtil::Log("Screen : {0}, {1}", screenWidth, screenHeight);
    VoUtil::Log("SafeArea Ratio : {0}, {1}, {2}, {3}", safe.x / screenWidth, safe.y / screenHeight, safe.width / screenWidth,
                safe.height / screenHeight);
    const engine::ui::UiRoot* root = m_cUIRoot.get();
    if (root == nullptr) {
        return;
    }
    VoUtil::Log("UIRoot : {0}, {1}", root->designWidth(), root->designHeight());
    const float designHeight = static_cast<float>(root->designHeight());
    const float bottom = safe.y / screenHeight * designHeight;
    // Zero or negative when the safe area lies within the screen. With a screen 2400 high, a
    // design height of 1200 and a safe area of y 60 and height 2220, bottom is 30 and top is 30 +
    // 1110 - 1200 = -60.
    const float top = bottom + safe.height / screenHeight * designHeight - designHeight;
    VoUtil::Log("Offset : top {0}, bottom {1}", top, bottom);
    setLocalY(m_listOffsetList_Top, top);
    setLocalY(m_listOffsetList_Bottom, bottom);
}
