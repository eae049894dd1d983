// Web requests against a loopback server and the assets folder.

#include <gtest/gtest.h>

#include <httplib.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <fstream>
#include <thread>

#include "engine/testing/WorldTest.h"
#include "engine/web/WebRequest.h"

namespace {

// A loopback port that nobody listens on: bound once to learn a free number, then closed.
int closedLoopbackPort()
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    // The port stays zero from the braces, which asks bind to pick any free port; getsockname then
    // writes the chosen number into this same struct.
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    socklen_t len = sizeof addr;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    ::close(fd);
    // The socket address holds the port in network byte order, so it is turned round before it
    // goes into a URL.
    return ntohs(addr.sin_port);
}

class WebRequestTest : public engine::testing::WorldTest {
protected:
    // Frames until the reply is back; the worker answers over loopback, so this ends quickly.
    bool stepUntilDone(const engine::WebRequest& request)
    {
        // The frame limit turns a reply that never comes into a failed assertion instead of a
        // hang.
        for (int i = 0; i < 2000000 && !request.isDone(); ++i) {
            world().step();
            std::this_thread::yield();
        }
        return request.isDone();
    }
};

TEST_F(WebRequestTest, FormPostIsAnsweredOnTheMainThreadInALaterFrame)
{
    httplib::Server server;
    server.Post("/coupon", [](const httplib::Request& req, httplib::Response& res) {
        res.set_content("{\"result\":\"" + req.get_param_value("coupon") + "\"}", "application/json");
    });
    // Binding is done here and not in the thread, because the URL below needs the port number.
    const int port = server.bind_to_any_port("127.0.0.1");
    std::thread serving([&] { server.listen_after_bind(); });

    // The value holds & and =, which separate fields in a form body, so the echo matches only if
    // they are escaped on sending.
    auto request = engine::WebRequest::postForm(world(), "http://127.0.0.1:" + std::to_string(port) + "/coupon",
                                                {{"coupon", "A&B=C"}, {"key", "k"}});
    // No frame has been stepped yet, so the request must read as pending even if the worker
    // already has its answer.
    EXPECT_FALSE(request->isDone());  // never inside the call
    ASSERT_TRUE(stepUntilDone(*request));
    EXPECT_EQ(request->responseCode(), 200);
    EXPECT_EQ(request->text(), "{\"result\":\"A&B=C\"}");
    EXPECT_TRUE(request->error().empty());
    // Stopping makes listen_after_bind return, without which join would wait forever; the thread
    // uses server by reference, so it must end first.
    server.stop();
    serving.join();
}

TEST_F(WebRequestTest, RefusedConnectionReportsAnError)
{
    const int port = closedLoopbackPort();
    auto request = engine::WebRequest::get(world(), "http://127.0.0.1:" + std::to_string(port) + "/");
    ASSERT_TRUE(stepUntilDone(*request));
    // Zero means that no HTTP status was received, so the failure shows in error().
    EXPECT_EQ(request->responseCode(), 0);
    EXPECT_FALSE(request->error().empty());
}

TEST_F(WebRequestTest, FilesComeFromTheAssetsFolderOnly)
{
    engine::testing::TempFolder assets;
    world().resources().setAssetsFolder(assets.path());
    std::ofstream(assets.path() / "notice.txt") << "hello";
    auto ok = engine::WebRequest::get(world(), "file:notice.txt");
    auto outside = engine::WebRequest::get(world(), "file:../../etc/passwd");
    // Both requests are pending together, so frames stepped for the first also advance the second.
    ASSERT_TRUE(stepUntilDone(*ok));
    ASSERT_TRUE(stepUntilDone(*outside));
    EXPECT_EQ(ok->text(), "hello");
    EXPECT_TRUE(outside->text().empty());
    // The error is checked as well, since empty text alone could also come from an empty file.
    EXPECT_FALSE(outside->error().empty());
}

}  // namespace
