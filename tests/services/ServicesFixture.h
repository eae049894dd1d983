#pragma once
// A test world with its outside services hub.

#include <functional>
#include <string>

#include "engine/testing/WorldTest.h"
#include "services/Services.h"

namespace services::testing {

class ServicesFixture : public engine::testing::WorldTest {
protected:
    Services& hub() { return Services::of(world()); }

    /// Steps frames until `done` holds; false when it never did within `maxFrames`.
    bool stepUntil(const std::function<bool()>& done, int maxFrames = 2000)
    {
        for (int i = 0; i < maxFrames; ++i) {
            if (done()) {
                return true;
            }
            stepFrames(1);
        }
        return done();
    }

    /// True when a captured log line of any kind holds `text`.
    bool logMentions(const std::string& text) const
    {
        for (const auto& line : world_->log().lines()) {
            if (line.text.find(text) != std::string::npos) {
                return true;
            }
        }
        return false;
    }
};

}  // namespace services::testing
