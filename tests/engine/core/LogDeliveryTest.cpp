// Log listeners of a world run on the main thread, also for lines logged on other threads.

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/testing/WorldTest.h"

namespace {

// The thread id is taken inside the listener, so a test can prove where the call ran and not
// merely that it happened.
struct Call {
    std::string text;
    std::thread::id thread;
};

// Listens through a liveness handle and never unsubscribes, as the worst game listener would.
class Listening : public engine::Component {
public:
    // Keeps a reference to the test's vector, so recorded calls outlive the component.
    explicit Listening(std::vector<Call>& calls) : calls(calls) {}
    void OnEnable() override
    {
        // The handle is captured instead of this because the subscription outlasts the component.
        // Once the component is destroyed, get() returns null and the line is ignored.
        const engine::Ref<Listening> self(this);
        world().log().subscribe([self](const std::string& text, const std::string&, engine::LogKind) {
            if (Listening* listening = self.get()) {
                listening->calls.push_back({text, std::this_thread::get_id()});
            }
        });
    }
    std::vector<Call>& calls;
};

class LogDeliveryTest : public engine::testing::WorldTest {
protected:
    void logOnWorker(const std::string& text)
    {
        // Joining before the return means the log call has finished, so the tests can look at
        // calls without racing the worker.
        std::thread worker([this, text] { world().log().error(text); });
        worker.join();
    }
    std::vector<Call> calls;
};

TEST_F(LogDeliveryTest, ALineFromAWorkerReachesTheListenerOnTheMainThreadInTheNextFrame)
{
    world().createObject("Listener").addComponent<Listening>(calls);
    logOnWorker("from the worker");
    // The worker is done, yet nothing has arrived: its line waits for the main thread.
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(errorLines(), (std::vector<std::string>{"from the worker"}));  // written at once

    // A line from the main thread is delivered within the call and so overtakes the worker's
    // earlier one.
    world().log().info("from the main thread");
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].text, "from the main thread");

    stepFrames(1);
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[1].text, "from the worker");
    EXPECT_EQ(calls[1].thread, std::this_thread::get_id());
}

TEST_F(LogDeliveryTest, AListenerDestroyedBeforeTheDeliveryIsNotCalled)
{
    engine::SceneObject& object = world().createObject("Listener");
    object.addComponent<Listening>(calls);
    logOnWorker("late line");
    // The worker's line is still waiting here, which leaves the subscription alive with its target
    // gone.
    world().destroyImmediate(object);
    stepFrames(1);
    EXPECT_TRUE(calls.empty());
}

}  // namespace
