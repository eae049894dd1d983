// Connections that hold on without sending a request, or send it a byte at a time, cost no worker:
// another client is answered meanwhile. Connections per address are bounded and slow headers end.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

#include "ServerTestSupport.h"

namespace server::testing {
namespace {

/// A raw loopback connection from `source` (any 127.x.y.z) to the server; -1 when it failed.
int connectFrom(const char* source, int port)
{
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0) {
        return -1;
    }
    sockaddr_in local{};
    local.sin_family = AF_INET;
    inet_pton(AF_INET, source, &local.sin_addr);
    sockaddr_in remote{};
    remote.sin_family = AF_INET;
    remote.sin_port = htons(static_cast<std::uint16_t>(port));
    inet_pton(AF_INET, "127.0.0.1", &remote.sin_addr);
    if (bind(fd, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0 ||
        connect(fd, reinterpret_cast<sockaddr*>(&remote), sizeof remote) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

/// Whether the server closed `fd` within `millis` (reads until the end of the stream).
bool closedWithin(int fd, int millis)
{
    pollfd poller{fd, POLLIN, 0};
    while (poll(&poller, 1, millis) > 0) {
        char buffer[512];
        const ssize_t got = read(fd, buffer, sizeof buffer);
        if (got <= 0) {
            return true;
        }
    }
    return false;
}

void sendText(int fd, const std::string& text)
{
    ASSERT_EQ(write(fd, text.data(), text.size()), static_cast<ssize_t>(text.size()));
}

class HttpConnectionTest : public ServerFixture {
protected:
    void restart(int perAddress, int headerMillis, int otherMillis = ServiceConfig{}.bodyTimeoutMs)
    {
        stopServer();
        ServiceConfig config;
        config.maxConnectionsPerAddress = perAddress;
        config.headerTimeoutMs = headerMillis;
        config.bodyTimeoutMs = otherMillis;
        config.idleTimeoutMs = otherMillis;
        startServer(config);
        // Another client's calls must be answered well before any of these limits.
        client_->set_read_timeout(3, 0);
        client_->set_connection_timeout(3, 0);
    }

    ~HttpConnectionTest() override
    {
        for (const int fd : held_) {
            close(fd);
        }
    }

    std::vector<int> held_;
};

TEST_F(HttpConnectionTest, AThousandIdleAndTricklingConnectionsDoNotDelayAnotherClient)
{
    restart(2000, 60'000);
    for (int i = 0; i < 1000; ++i) {
        const int fd = connectFrom("127.0.0.2", port_);
        ASSERT_GE(fd, 0) << "connection " << i;
        held_.push_back(fd);
    }
    // Sixteen more send a header line and stop half-way, as a slow client trickling its header would.
    for (int i = 0; i < 16; ++i) {
        const int fd = connectFrom("127.0.0.3", port_);
        ASSERT_GE(fd, 0);
        sendText(fd, "POST /Client/GetTime HTTP/1.1\r\nHost: x\r\n");
        held_.push_back(fd);
    }
    const Player a = login("install-secret-busy-000001");
    for (int i = 0; i < 20; ++i) {
        ASSERT_EQ(post("/Client/GetTime", Json::object(), a.token).status, 200) << i;
        sendText(held_[1000 + i % 16], "X-Trickle: 1\r\n");
    }
    // The idle ones are still open: none was dropped to make room.
    for (int i = 0; i < 1000; i += 111) {
        EXPECT_FALSE(closedWithin(held_[static_cast<size_t>(i)], 0)) << i;
    }
}

TEST_F(HttpConnectionTest, ConnectionsBeyondTheLimitOfOneAddressAreClosedAndOthersServed)
{
    restart(3, 60'000);
    for (int i = 0; i < 3; ++i) {
        held_.push_back(connectFrom("127.0.0.2", port_));
        ASSERT_GE(held_.back(), 0);
    }
    const int fourth = connectFrom("127.0.0.2", port_);
    ASSERT_GE(fourth, 0);
    held_.push_back(fourth);
    EXPECT_TRUE(closedWithin(fourth, 5'000));
    EXPECT_EQ(post(Service::LoginRoute, Json{{"Credential", "install-secret-limit-000001"}}).status, 200);

    // A place freed by a closed connection can be taken again.
    close(held_[0]);
    held_.erase(held_.begin());
    const Player a = login("install-secret-limit-000001");
    int again = -1;
    for (int attempt = 0; attempt < 50 && again < 0; ++attempt) {
        post("/Client/GetTime", Json::object(), a.token);  // lets the server see the close
        const int fd = connectFrom("127.0.0.2", port_);
        sendText(fd, "POST /Client/GetTime HTTP/1.1\r\nHost: x\r\nContent-Length: 2\r\n\r\n{}");
        if (!closedWithin(fd, 200)) {
            again = fd;
        } else {
            close(fd);
        }
    }
    ASSERT_GE(again, 0);
    held_.push_back(again);
}

// A connection idle past its limit, a header or a body that does not arrive in time: each ends the
// connection, while a request of another connection after a short idle is still answered.
TEST_F(HttpConnectionTest, AHeaderABodyOrAnIdleConnectionThatRunsOutOfTimeEndsTheConnection)
{
    restart(64, 300, 300);
    const std::string header = "POST /Client/GetTime HTTP/1.1\r\nHost: x\r\nContent-Length: 10\r\n\r\n";
    for (const std::string& sent : {std::string(), std::string("POST /Client/GetTime HTTP/1.1\r\n"), header + "{}"}) {
        const int fd = connectFrom("127.0.0.2", port_);
        ASSERT_GE(fd, 0);
        held_.push_back(fd);
        if (!sent.empty()) {
            sendText(fd, sent);
        }
        EXPECT_TRUE(closedWithin(fd, 10'000)) << sent;
    }
    EXPECT_EQ(post("/Client/GetTime", Json::object()).status, 401);
}

// Requests sent back to back on one connection are answered in order, each after its own save
// committed; an HTTP/1.0 request without keep-alive gets the last answer and the close.
TEST_F(HttpConnectionTest, PipelinedRequestsAreAnsweredInOrder)
{
    const Player player = login("pipelined-credential-0001");
    const auto request = [&](const char* version, const std::string& body) {
        return std::string("POST /Client/ExecuteFunction ") + version + "\r\nHost: 127.0.0.1\r\n" +
               HttpServer::TokenHeader + ": " + player.token + "\r\nContent-Type: application/json\r\nContent-Length: " +
               std::to_string(body.size()) + "\r\n\r\n" + body;
    };
    const auto save = [](int revision) {
        return Json{{"FunctionName", "Set_UserInfo"},
                    {"FunctionParameter", {{"DataType", 7}, {"Revision", revision}, {"Data", Json::array({revision})}}}}
            .dump();
    };
    const int fd = connectFrom("127.0.0.1", port_);
    ASSERT_GE(fd, 0);
    held_.push_back(fd);
    sendText(fd, request("HTTP/1.1", save(2)) + request("HTTP/1.1", save(1)) +
                     request("HTTP/1.0", Json{{"FunctionName", "Get_UserInfo"}}.dump()));
    std::string received;
    pollfd poller{fd, POLLIN, 0};
    while (poll(&poller, 1, 10'000) > 0) {
        char buffer[4096];
        const ssize_t got = read(fd, buffer, sizeof buffer);
        if (got <= 0) {
            break;
        }
        received.append(buffer, static_cast<size_t>(got));
    }
    std::vector<std::pair<std::string, Json>> answers;
    for (size_t at = 0; at < received.size();) {
        const size_t headEnd = received.find("\r\n\r\n", at);
        ASSERT_NE(headEnd, std::string::npos) << received;
        const std::string head = received.substr(at, headEnd - at);
        const size_t field = head.find("Content-Length: ");
        ASSERT_NE(field, std::string::npos) << head;
        const size_t length = std::stoul(head.substr(field + 16));
        answers.emplace_back(head, Json::parse(received.substr(headEnd + 4, length), nullptr, false));
        at = headEnd + 4 + length;
    }
    ASSERT_EQ(answers.size(), 3u) << received;
    EXPECT_TRUE(answers[0].first.starts_with("HTTP/1.1 200 OK\r\n")) << answers[0].first;
    EXPECT_EQ(answers[0].second["data"]["FunctionResult"]["Saved"], true);
    // The second is older than the first, which committed before it was read.
    EXPECT_EQ(answers[1].second["data"]["FunctionResult"]["Saved"], false);
    EXPECT_TRUE(answers[2].first.starts_with("HTTP/1.0 200 OK\r\n")) << answers[2].first;
    EXPECT_EQ(answers[2].first.find("Connection: keep-alive"), std::string::npos);
    EXPECT_NE(answers[2].second.dump().find("[2]"), std::string::npos) << answers[2].second.dump();
}

/// A storage that commits every handed-over call on a thread of its own, so that each answer is sent
/// from a thread other than its connection's.
class HandOverStorage : public Storage {
public:
    explicit HandOverStorage(Storage& inner) : inner_(inner), thread_([this] { run(); }) {}
    ~HandOverStorage() override
    {
        {
            const std::lock_guard lock(mutex_);
            closing_ = true;
        }
        wake_.notify_one();
        thread_.join();
    }
    void transact(const std::function<void(StorageTransaction&)>& work) override { inner_.transact(work); }
    void transactThen(std::function<void(StorageTransaction&)> work,
                      std::function<void(std::exception_ptr)> done) override
    {
        {
            const std::lock_guard lock(mutex_);
            calls_.emplace_back(std::move(work), std::move(done));
        }
        wake_.notify_one();
    }
    std::int64_t sizeBytes() const override { return inner_.sizeBytes(); }

private:
    void run()
    {
        std::unique_lock lock(mutex_);
        while (true) {
            wake_.wait(lock, [this] { return closing_ || !calls_.empty(); });
            if (calls_.empty()) {
                return;
            }
            auto [work, done] = std::move(calls_.front());
            calls_.pop_front();
            lock.unlock();
            Storage::transactThen(std::move(work), std::move(done));
            lock.lock();
        }
    }

    Storage& inner_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::pair<std::function<void(StorageTransaction&)>, std::function<void(std::exception_ptr)>>> calls_;
    bool closing_ = false;
    std::thread thread_;
};

/// Reads one answer from `fd`: its head and body, or an empty head when the connection ended first.
std::pair<std::string, std::string> readAnswer(int fd, std::string& pending)
{
    while (true) {
        const size_t headEnd = pending.find("\r\n\r\n");
        if (headEnd != std::string::npos) {
            const size_t field = pending.find("Content-Length: ");
            const size_t length = field < headEnd ? std::stoul(pending.substr(field + 16)) : 0;
            if (pending.size() >= headEnd + 4 + length) {
                std::pair<std::string, std::string> answer{pending.substr(0, headEnd), pending.substr(headEnd + 4, length)};
                pending.erase(0, headEnd + 4 + length);
                return answer;
            }
        }
        pollfd poller{fd, POLLIN, 0};
        char buffer[65536];
        const ssize_t got = poll(&poller, 1, 10'000) > 0 ? read(fd, buffer, sizeof buffer) : 0;
        if (got <= 0) {
            return {};
        }
        pending.append(buffer, static_cast<size_t>(got));
    }
}

// An answer sent from the storage's thread reaches a client that takes it slowly (it is larger than
// what the socket holds), and the connection then goes on with pipelined requests in order.
TEST_F(HttpConnectionTest, AnswersSentFromTheStoragesThreadKeepTheConnectionGoing)
{
    HandOverStorage handOver(*storage_);
    Service service(handOver, ServiceConfig{});
    HttpServer http(service, "127.0.0.1", 2);
    const int port = http.bind(0);
    ASSERT_GT(port, 0);
    http.start();

    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    held_.push_back(fd);
    // A small receive window: the big answer cannot go out in one write.
    const int small = 4096;
    setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &small, sizeof small);
    sockaddr_in remote{};
    remote.sin_family = AF_INET;
    remote.sin_port = htons(static_cast<std::uint16_t>(port));
    inet_pton(AF_INET, "127.0.0.1", &remote.sin_addr);
    ASSERT_EQ(connect(fd, reinterpret_cast<sockaddr*>(&remote), sizeof remote), 0);
    const auto request = [](const std::string& route, const std::string& token, const Json& body) {
        const std::string text = body.dump();
        return "POST " + route + " HTTP/1.1\r\nHost: 127.0.0.1\r\n" + HttpServer::TokenHeader + ": " + token +
               "\r\nContent-Type: application/json\r\nContent-Length: " + std::to_string(text.size()) + "\r\n\r\n" +
               text;
    };
    std::string pending;
    sendText(fd, request(Service::LoginRoute, "", {{"Credential", "hand-over-credential-0001"}}));
    const auto [loginHead, loginBody] = readAnswer(fd, pending);
    ASSERT_TRUE(loginHead.starts_with("HTTP/1.1 200")) << loginHead;
    const std::string token = Json::parse(loginBody)["data"]["SessionToken"];

    const auto saveCall = [&](int dataType, const Json& data) {
        return request("/Client/ExecuteFunction", token,
                       {{"FunctionName", "Set_UserInfo"}, {"FunctionParameter", {{"DataType", dataType}, {"Data", data}}}});
    };
    // Larger in all than any socket buffer the kernel gives a loopback connection.
    for (const int dataType : {3, 4, 5, 6, 8, 9}) {
        sendText(fd, saveCall(dataType, {{"Blob", std::string(900'000, 'a' + static_cast<char>(dataType))}}));
        const auto [savedHead, savedBody] = readAnswer(fd, pending);
        ASSERT_TRUE(savedHead.starts_with("HTTP/1.1 200")) << savedHead << savedBody;
        EXPECT_EQ(Json::parse(savedBody)["data"]["FunctionResult"]["Saved"], true) << savedBody;
    }

    const std::string download = request("/Client/ExecuteFunction", token, {{"FunctionName", "Get_UserInfo"}});
    const std::string time = request("/Client/GetTime", token, Json::object());
    sendText(fd, download + saveCall(3, {{"Blob", "small"}}) + time);
    const auto [bigHead, bigBody] = readAnswer(fd, pending);
    ASSERT_TRUE(bigHead.starts_with("HTTP/1.1 200")) << bigHead;
    ASSERT_GT(bigBody.size(), 5'400'000u);
    const Json big = Json::parse(bigBody, nullptr, false);
    ASSERT_FALSE(big.is_discarded());
    for (const char letter : {'d', 'i'}) {
        EXPECT_NE(bigBody.find(std::string(900'000, letter)), std::string::npos) << letter;
    }
    const auto [againHead, againBody] = readAnswer(fd, pending);
    EXPECT_EQ(Json::parse(againBody)["data"]["FunctionResult"]["Saved"], true) << againBody;
    const auto [timeHead, timeBody] = readAnswer(fd, pending);
    ASSERT_TRUE(timeHead.starts_with("HTTP/1.1 200")) << timeHead;
    EXPECT_TRUE(Json::parse(timeBody)["data"].contains("Time")) << timeBody;
    http.stop();
}

}  // namespace
}  // namespace server::testing
