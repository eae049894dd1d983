/*
 * Decides for each call whether it should fail on purpose, and how. The setters store counts, a
 * probability and a delay. take() then checks them in a fixed order and uses up at most one
 * counted fault per call.
 */
#include "services/BackendFaults.h"

namespace services {

void BackendFaults::failNextCalls(int count, std::string report)
{
    failCalls_ = count < 0 ? 0 : count;
    failReport_ = std::move(report);
}

void BackendFaults::scriptErrorNextFunctions(int count, std::string error, std::string message)
{
    scriptErrors_ = count < 0 ? 0 : count;
    scriptError_ = std::move(error);
    scriptMessage_ = std::move(message);
}

void BackendFaults::setDelay(double seconds)
{
    delaySeconds_ = seconds > 0.0 ? seconds : 0.0;
}

void BackendFaults::failShareOfCalls(double share, std::uint32_t seed)
{
    // Clamps to 0..1, so 1.7 becomes 1.0; a negative or NaN share turns the fault off.
    failShare_ = share > 0.0 ? (share < 1.0 ? share : 1.0) : 0.0;
    shareDraws_.seed(seed);
}

void BackendFaults::clear()
{
    failShare_ = 0.0;
    failCalls_ = 0;
    scriptErrors_ = 0;
    delaySeconds_ = 0.0;
}

BackendFaults::Taken BackendFaults::take(bool isFunction)
{
    Taken taken;
    // Counted failures come first and make no random draw, so they do not shift the seeded
    // sequence. They also leave script errors untouched: with one of each pending, the first
    // function call fails in transport and the second gets the script error.
    if (failCalls_ > 0) {
        --failCalls_;
        taken.transportFailure = true;
        taken.report = failReport_;
        return taken;
    }
    if (failShare_ > 0.0 && std::uniform_real_distribution<double>(0.0, 1.0)(shareDraws_) < failShare_) {
        taken.transportFailure = true;
        taken.report = "simulated transport failure";
        return taken;
    }
    if (isFunction && scriptErrors_ > 0) {
        --scriptErrors_;
        taken.scriptError = true;
        taken.error = scriptError_;
        taken.message = scriptMessage_;
    }
    return taken;
}

}  // namespace services
