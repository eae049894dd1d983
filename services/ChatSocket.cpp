/*
 * Keeps a WebSocket connection to a chat relay alive and exchanges JSON frames of the form [event,
 * data]. All socket work runs in an io_context on the connection's own thread, and the public
 * methods reach it by posting handlers. Incoming frames and connection changes become events in a
 * list under the mutex, which take() empties. Reconnecting depends on the owner: a loss only sets
 * a flag, and poll() starts the next attempt when its clock allows.
 */
#include "services/ChatSocket.h"

#include <boost/asio/connect.hpp>
#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/websocket.hpp>

#include <algorithm>
#include <chrono>
#include <thread>

namespace services {

namespace {

namespace net = boost::asio;
namespace beast = boost::beast;
namespace websocket = beast::websocket;
using tcp = net::ip::tcp;
using Json = ChatSocket::Json;

// Builds a two-element array, such as ["auth",{...}]. Invalid UTF-8 is replaced instead of making
// dump() throw.
std::string frameText(std::string_view event, const Json& data)
{
    return Json::array({std::string(event), data}).dump(-1, ' ', false, Json::error_handler_t::replace);
}

}  // namespace

// Everything below runs on the connection's own thread except the event list, the loss flag and
// the counters, which the main thread reads under the mutex.
struct ChatSocket::Impl : std::enable_shared_from_this<ChatSocket::Impl> {
    Impl(std::string host, int port, Json auth)
        : host(std::move(host)), port(port), auth(std::move(auth)), work(net::make_work_guard(ioc))
    {
    }

    void push(ChatSocketEvent event)
    {
        {
            const std::lock_guard lock(mutex);
            events.push_back(std::move(event));
        }
        arrived.notify_all();
    }

    // A connection attempt: a new stream, resolve, connect, handshake, log-in frame.
    void connect()
    {
        // Gives this attempt its own number. Handlers carry it as `mine`, so those of an earlier
        // attempt see a mismatch and return without touching the new stream.
        ++generation;
        const int mine = generation;
        open = false;
        outbox.clear();
        ws = std::make_unique<websocket::stream<beast::tcp_stream>>(ioc);
        ws->set_option(websocket::stream_base::timeout::suggested(beast::role_type::client));
        ws->text(true);
        // The ten seconds count from here, so a slow name look-up leaves less time for the
        // connect.
        beast::get_lowest_layer(*ws).expires_after(std::chrono::seconds(10));
        auto self = shared_from_this();
        resolver.async_resolve(host, std::to_string(port),
                               [self, mine](beast::error_code ec, tcp::resolver::results_type results) {
                                   if (self->stale(mine)) {
                                       return;
                                   }
                                   if (ec) {
                                       self->failed(true);
                                       return;
                                   }
                                   beast::get_lowest_layer(*self->ws).async_connect(
                                       results, [self, mine](beast::error_code cec, const tcp::endpoint&) {
                                           if (self->stale(mine)) {
                                               return;
                                           }
                                           if (cec) {
                                               self->failed(true);
                                               return;
                                           }
                                           self->handshake(mine);
                                       });
                               });
    }

    void handshake(int mine)
    {
        // From here the WebSocket stream's own time-outs apply; the TCP stream's deadline must be
        // off or it would cut the connection later.
        beast::get_lowest_layer(*ws).expires_never();
        auto self = shared_from_this();
        ws->async_handshake(host + ":" + std::to_string(port), "/", [self, mine](beast::error_code ec) {
            if (self->stale(mine)) {
                return;
            }
            if (ec) {
                self->failed(true);
                return;
            }
            self->connected = true;
            // send() drops frames until the welcome arrives, so the queue is empty here and the
            // log-in frame is the first one out.
            self->outbox.push_front(frameText("auth", self->auth));
            if (self->outbox.size() == 1) {
                self->write(mine);
            }
            self->read(mine);
        });
    }

    void read(int mine)
    {
        auto self = shared_from_this();
        ws->async_read(buffer, [self, mine](beast::error_code ec, std::size_t) {
            if (self->stale(mine)) {
                return;
            }
            if (ec) {
                self->failed(false);
                return;
            }
            const std::string text = beast::buffers_to_string(self->buffer.data());
            // async_read appends to the buffer, so the finished message has to be removed before
            // the next read.
            self->buffer.consume(self->buffer.size());
            // Parses without exceptions. A frame that is not a [string, object] pair is skipped,
            // and reading goes on.
            Json value = Json::parse(text, nullptr, false);
            if (!value.is_discarded() && value.is_array() && value.size() == 2 && value[0].is_string() &&
                value[1].is_object()) {
                const std::string name = value[0].get<std::string>();
                // The connection counts as open only now, not at the handshake. The retry wait is
                // reset here too, so a server that accepts connections but never welcomes them
                // still meets growing waits.
                if (name == "welcome") {
                    self->open = true;
                    {
                        const std::lock_guard lock(self->mutex);
                        self->retrySeconds = FirstRetrySeconds;
                    }
                    self->push({"open", std::nullopt});
                } else {
                    self->push({name, std::move(value[1])});
                }
            }
            self->read(mine);
        });
    }

    void send(std::string frame)
    {
        if (!open) {
            return;
        }
        outbox.push_back(std::move(frame));
        // A size of 1 means no write is running, so this frame starts one. With more queued, the
        // running write's handler sends the rest in order, as the stream allows only one write at
        // a time.
        if (outbox.size() == 1) {
            write(generation);
        }
    }

    void write(int mine)
    {
        auto self = shared_from_this();
        // The write reads straight from the front string, so it stays queued until the handler
        // runs. Adding to the back of a deque does not move it.
        ws->async_write(net::buffer(outbox.front()), [self, mine](beast::error_code ec, std::size_t) {
            if (self->stale(mine)) {
                return;
            }
            if (ec) {
                self->failed(false);
                return;
            }
            self->outbox.pop_front();
            if (!self->outbox.empty()) {
                self->write(mine);
            }
        });
    }

    bool stale(int mine) const { return stopping || mine != generation; }

    // The connection is gone (or never came): one event, then a new attempt once the owner's clock
    // says so.
    void failed(bool neverOpened)
    {
        // Makes the other pending handlers stale, so one loss gives one event. If the read of
        // generation 3 fails, the number becomes 4, and the aborted write, still carrying 3,
        // returns quietly.
        ++generation;
        open = false;
        outbox.clear();
        if (ws) {
            beast::get_lowest_layer(*ws).close();
        }
        const bool wasConnected = connected;
        connected = false;
        {
            // Marked before the event is seen, so a poll right after the event already counts the loss.
            const std::lock_guard lock(mutex);
            lost = true;
        }
        // "error" means the attempt ended before the handshake succeeded; "close" means an
        // established connection was lost, even one that was never welcomed.
        push({neverOpened && !wasConnected ? "error" : "close", std::nullopt});
    }

    const std::string host;
    const int port;
    const Json auth;
    net::io_context ioc;
    // Keeps run() from returning while no operation is pending, as between a loss and the next
    // attempt.
    net::executor_work_guard<net::io_context::executor_type> work;
    tcp::resolver resolver{ioc};
    std::unique_ptr<websocket::stream<beast::tcp_stream>> ws;
    beast::flat_buffer buffer;
    std::deque<std::string> outbox;
    int generation = 0;
    bool open = false;
    bool connected = false;
    bool stopping = false;
    std::thread thread;

    std::mutex mutex;
    std::condition_variable arrived;
    std::deque<ChatSocketEvent> events;
    bool lost = false;
    // Due time on the clock passed to poll(); empty while no retry is scheduled.
    std::optional<double> retryAt;
    double retrySeconds = FirstRetrySeconds;
    int started = 0;
};

ChatSocket::ChatSocket(std::string host, int port, Json auth)
    : impl_(std::make_shared<Impl>(std::move(host), port, std::move(auth)))
{
    impl_->started = 1;
    // Posted here rather than called in Impl's constructor, because shared_from_this() works only
    // once a shared_ptr owns the object.
    net::post(impl_->ioc, [impl = impl_] { impl->connect(); });
    // A plain pointer is enough for the thread, since the destructor joins it before letting go of
    // impl_.
    impl_->thread = std::thread([impl = impl_.get()] { impl->ioc.run(); });
}

ChatSocket::~ChatSocket()
{
    net::post(impl_->ioc, [impl = impl_] {
        impl->stopping = true;
        // Every operation ends aborted and finds `stopping`; the loop then runs out by itself, so no
        // handler (each holds the state) is left behind.
        if (impl->ws) {
            beast::get_lowest_layer(*impl->ws).close();
        }
        impl->resolver.cancel();
        // Without this the loop would never run out of work, and the join below would block
        // forever.
        impl->work.reset();
    });
    if (impl_->thread.joinable()) {
        impl_->thread.join();
    }
}

void ChatSocket::emit(std::string_view event, const Json& data)
{
    // The text is built on the caller's thread, so `data` need not outlive the call. Whether the
    // connection is open is checked later, on the connection's thread, and a frame that finds it
    // closed is dropped.
    net::post(impl_->ioc, [impl = impl_, frame = frameText(event, data)]() mutable { impl->send(std::move(frame)); });
}

std::vector<ChatSocketEvent> ChatSocket::take()
{
    const std::lock_guard lock(impl_->mutex);
    std::vector<ChatSocketEvent> out(std::make_move_iterator(impl_->events.begin()),
                                     std::make_move_iterator(impl_->events.end()));
    impl_->events.clear();
    return out;
}

void ChatSocket::poll(double nowSeconds)
{
    bool reconnect = false;
    {
        const std::lock_guard lock(impl_->mutex);
        // The wait starts at the first poll that sees the loss, not at the loss itself. With a
        // wait of 2 s and a poll at 100, the retry is due at 102 and the next wait is 4 s, up to
        // LongestRetrySeconds. Later polls leave the due time alone because retryAt is already
        // set.
        if (impl_->lost && !impl_->retryAt) {
            impl_->retryAt = nowSeconds + impl_->retrySeconds;
            impl_->retrySeconds = std::min(impl_->retrySeconds * 2.0, LongestRetrySeconds);
        }
        if (impl_->retryAt && nowSeconds >= *impl_->retryAt) {
            impl_->lost = false;
            impl_->retryAt.reset();
            // Counts attempts rather than successes; the constructor's first attempt is already
            // included.
            ++impl_->started;
            reconnect = true;
        }
    }
    if (reconnect) {
        net::post(impl_->ioc, [impl = impl_] { impl->connect(); });
    }
}

int ChatSocket::connectionsStarted() const
{
    const std::lock_guard lock(impl_->mutex);
    return impl_->started;
}

bool ChatSocket::waitForEvent(double seconds)
{
    std::unique_lock lock(impl_->mutex);
    // Returns at once if events are already waiting and false when the time runs out. It removes
    // nothing and schedules no retry; take() and poll() do that.
    return impl_->arrived.wait_for(lock, std::chrono::duration<double>(seconds),
                                   [this] { return !impl_->events.empty(); });
}

}  // namespace services
