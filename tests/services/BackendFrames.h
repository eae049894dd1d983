#pragma once
// Stepping a test world so that its back-end's answers arrive in a known frame.

#include "engine/core/World.h"
#include "services/Backend.h"
#include "services/Services.h"

namespace services::testing {

/// `frames` times: lets the world's back-end answer every call made so far, then runs one frame
/// (which delivers the answers). Stepping only this way, every answer arrives in the frame after
/// its call, however fast the back-end's worker is.
inline void AnswerFrames(engine::World& world, int frames = 1)
{
    Backend& backend = Services::of(world).backend();
    for (int i = 0; i < frames; ++i) {
        backend.waitForTransport();
        world.stepFrames(1);
    }
}

/// AnswerFrames() frame by frame until `done` holds; false when it did not within `maxFrames`.
template <class F>
bool AnswerUntil(engine::World& world, F&& done, int maxFrames = 5000)
{
    for (int i = 0; i < maxFrames && !done(); ++i) {
        AnswerFrames(world);
    }
    return done();
}

}  // namespace services::testing
