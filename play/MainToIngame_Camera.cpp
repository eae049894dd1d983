// The driver's camera, the drag over the screen and the network guard.

#include <algorithm>
#include <cmath>
#include <limits>

#include "account/NetworkWait.h"
#include "combat/monsters/MonsterInfo.h"
#include "data/ePurpose.h"
#include "engine/camera/Camera.h"
#include "engine/core/Clock.h"
#include "engine/core/World.h"
#include "play/InGameUIMgr.h"
#include "play/MainToIngame.h"
#include "play/MapInfo.h"
#include "services/NetworkReachability.h"
#include "services/Services.h"

namespace {

// Keeps the camera at a stored offset from the followed hero and stops the game clock during a
// long network outage. Each Update places the camera first, then advances the outage timer. The
// drag and framing methods do not move the camera: they change the offset or look height that the
// next CameraStep reads, though framing sets the field of view at once. NetworkStep does nothing
// until InternetConnected has found an outage and set NetworkChecking.
constexpr float GlideSpeed = 4.0f;
constexpr float MaxTurnDegrees = 6.5f;
constexpr float MaxStretch = 1.5f;
constexpr float HeightJump = 1.0f;

}  // namespace

void MainToIngame::Update()
{
    CameraStep();
    NetworkStep();
}

void MainToIngame::CameraStep()
{
    const PCActor* followed = Pc(m_iSelectPc);
    engine::SceneObject* camera = tf_camera.get();
    if (followed == nullptr || camera == nullptr) {
        return;
    }
    engine::Vector3 p = followed->transform().localPosition();
    // While a hero drops or is lifted the camera keeps the stage's start height.
    const MapInfo* map = MapInfo::Instance();
    const MonsterInfo* waves = MonsterInfo::Instance();
    if (map != nullptr && waves != nullptr && waves->m_iNextStage >= 0 &&
        waves->m_iNextStage < static_cast<int>(map->m_arrStartPoint.size())) {
        const engine::SceneObject* point = map->m_arrStartPoint[static_cast<std::size_t>(waves->m_iNextStage)].get();
        if (point != nullptr && std::fabs(p.y - followed->m_fBeforeY) > HeightJump) {
            p.y = point->transform().position().y;
        }
    }
    if (m_iSelectPc != m_iBeforeSelectPc) {
        // Progress grows by 4 per second of game time, so a full glide lasts a quarter of a
        // second. Both ends are read anew each frame, as either hero may be moving.
        m_fCameraPosTime += GlideSpeed * world().clock().deltaTime();
        if (const PCActor* before = Pc(m_iBeforeSelectPc)) {
            p = engine::Vector3::Lerp(before->transform().localPosition(), followed->transform().localPosition(),
                                      m_fCameraPosTime);
        }
        if (m_fCameraPosTime >= 1.0f) {
            m_iBeforeSelectPc = m_iSelectPc;
            m_fCameraPosTime = 1.0f;
        }
    }
    const engine::Vector3 position = p + engine::Vector3(m_fCameraX, m_fCameraY, m_fCameraZ);
    camera->transform().setLocalPosition(position);
    // p - position is the negated offset, so the camera aims m_fTargetY above p. With offset (20,
    // 20, 0) and height 2 the look vector is (-20, -18, 0).
    const engine::Vector3 look = (p - position) + engine::Vector3(0.0f, m_fTargetY, 0.0f);
    camera->transform().setLocalRotation(engine::Quaternion::LookRotation(look, engine::Vector3::up()));
}

void MainToIngame::CameraRotate(engine::Vector2 delta)
{
    if (InGameUIMgr* hud = InGameUIMgr::Instance()) {
        hud->Add_QuestCount(ePurpose::Tutorial03, 1);
    }
    engine::Vector3 o(m_fCameraX, m_fCameraY, m_fCameraZ);
    const float dx = std::clamp(delta.x, -MaxTurnDegrees, MaxTurnDegrees);
    const float dy = std::clamp(delta.y, -MaxStretch, MaxStretch);
    // The larger raw component decides. Sideways turns the offset about the vertical axis, keeping
    // its length and height; otherwise, ties included, it stretches along its own direction. From
    // (20, 20, 0), length about 28.3, a full step of 1.5 gives about 29.8.
    if (std::fabs(delta.x) > std::fabs(delta.y)) {
        o = engine::Quaternion::AngleAxis(dx, engine::Vector3::up()) * o;
    } else {
        o = o + o.normalized() * dy;
        const float length = o.magnitude();
        if (length > CameraMaxLength) {
            o = o.normalized() * CameraMaxLength;
        } else if (length < CameraMinLength) {
            o = o.normalized() * CameraMinLength;
        }
    }
    m_fCameraX = o.x;
    m_fCameraY = o.y;
    m_fCameraZ = o.z;
}

namespace {

void Framing(const engine::Ref<engine::SceneObject>& camera, float fov)
{
    if (engine::SceneObject* object = camera.get()) {
        if (engine::Camera* view = object->getComponent<engine::Camera>()) {
            view->setFieldOfView(fov);
        }
    }
}

}  // namespace

void MainToIngame::SetCamera(bool bChat)
{
    m_fTargetY = bChat ? -1.0f : 2.0f;
    Framing(tf_camera, bChat ? 34.0f : 27.0f);
}

void MainToIngame::SetAdventureCamera()
{
    m_fTargetY = -4.0f;
    Framing(tf_camera, 38.0f);
}

// ------------------------------------------------------------------------------------------ network

bool MainToIngame::NetworkReachable() const
{
    return services::Services::of(world()).reachability().reachability() != services::Reachability::NotReachable;
}

void MainToIngame::InternetConnected()
{
    // A repeated call during an outage must not restart the count: it would wipe the seconds
    // gathered, or the lowest value that marks a freeze already done.
    if (!NetworkReachable() && !NetworkChecking) {
        NetworkChecking = true;
        NetworkCheckingTime = 0.0f;
    }
}

void MainToIngame::NetworkStep()
{
    if (!NetworkChecking) {
        return;
    }
    engine::Clock& clock = world().clock();
    if (NetworkReachable()) {
        NetworkChecking = false;
        // Only a freeze of our own is undone, to the scale it found: a pause (0) or the raid's end
        // slow-down stays as another screen set it.
        if (m_bNetworkFrozen) {
            m_bNetworkFrozen = false;
            clock.setTimeScale(m_fNetworkFoundScale);
            if (NetworkWait* overlay = NetworkWait::Instance()) {
                overlay->Close();
            }
        }
    } else if (NetworkCheckingTime > NetworkFreezeSeconds) {
        // Read once per outage, as the timer drops to the lowest float below. A second pass would
        // store the frozen 0 as the scale to return to.
        m_fNetworkFoundScale = clock.timeScale();
        m_bNetworkFrozen = true;
        clock.setTimeScale(0.0f);
        NetworkCheckingTime = std::numeric_limits<float>::lowest();
        if (NetworkWait* overlay = NetworkWait::Instance()) {
            overlay->Open(NetworkWaitText);
        }
    }
    // Unscaled time keeps counting while the game is paused. After a freeze the sum stays at the
    // lowest float, since a frame's seconds are far below its precision.
    NetworkCheckingTime += clock.unscaledDeltaTime();
}
