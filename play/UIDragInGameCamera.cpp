/*
 * Forwards each drag step to MainToIngame, or drops it when there is none.
 */
#include "play/UIDragInGameCamera.h"

#include "play/MainToIngame.h"

void UIDragInGameCamera::OnDrag(engine::Vector2 delta)
{
    if (MainToIngame* driver = MainToIngame::Instance()) {
        driver->CameraRotate(delta);
    }
}
