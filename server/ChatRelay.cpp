/*
 * Runs the websocket chat server: accepts connections, logs each one in by its first frame, then
 * passes its lines through ChatLine::relay and publishes the results to the hub. The hub calls
 * deliver on each peer, which queues the frame for that peer's socket. Each session works on its
 * own strand, so its buffers and queue need no lock, while the log, the session list and the mute
 * flag are shared between threads. bind comes before start, and stop ends the relay for good.
 */
#include "server/ChatRelay.h"

#include <boost/asio/dispatch.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/strand.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/websocket.hpp>

#include <atomic>
#include <deque>
#include <mutex>
#include <thread>

#include <openssl/crypto.h>

#include "server/ChatLine.h"
#include "server/Secrets.h"
#include "server/WireTime.h"

namespace server {

namespace {

namespace net = boost::asio;
namespace beast = boost::beast;
namespace websocket = beast::websocket;
using tcp = net::ip::tcp;
using Json = ChatLine::Json;

// Frames waiting for a slow reader before its connection is given up.
constexpr std::size_t MaxQueuedFrames = 4096;

bool sameSecret(const std::string& given, const std::string& expected)
{
    // An empty configured key matches nothing, which turns the operator log-in off. The sizes must
    // agree first, because CRYPTO_memcmp reads the same number of bytes from both; its running
    // time does not depend on where they differ.
    return !expected.empty() && given.size() == expected.size() &&
           CRYPTO_memcmp(given.data(), expected.data(), expected.size()) == 0;
}

}  // namespace

class RelaySession;

struct ChatRelay::Impl {
    Impl(Storage& storage, ChatRelayConfig config, std::vector<std::u16string> words, std::shared_ptr<ChatHub> hub)
        : storage(storage), config(std::move(config)), words(std::move(words)),
          hub(hub ? std::move(hub) : std::make_shared<LocalChatHub>()), acceptor(ioc)
    {
    }

    void log(const std::string& line)
    {
        // The sink runs under the lock, so lines from several threads arrive one at a time. It
        // must not call back into log or setLog, which would lock the same mutex again.
        const std::lock_guard lock(logMutex);
        if (sink) {
            sink(line);
        }
    }

    void accept();

    // Held by reference, so the storage has to outlive the relay.
    Storage& storage;
    ChatRelayConfig config;
    const std::vector<std::u16string> words;
    // Declared before ioc and so destroyed after it: handlers still pending in ioc may own the
    // last reference to a session, and that session's destructor calls the hub.
    std::shared_ptr<ChatHub> hub;
    net::io_context ioc;
    tcp::acceptor acceptor;
    std::vector<std::thread> threads;
    std::mutex logMutex;
    LogSink sink;
    bool stopped = false;
    std::mutex sessionsMutex;
    // Weak, because a session is kept alive by its own pending handlers. The list exists only so
    // that stop can reach open connections.
    std::vector<std::weak_ptr<RelaySession>> sessions;
};

class RelaySession final : public ChatPeer, public std::enable_shared_from_this<RelaySession> {
public:
    RelaySession(ChatRelay::Impl& relay, tcp::socket socket) : relay_(relay), ws_(std::move(socket)) {}
    // The hub may be told of the same peer more than once, since end, a failed read and a full
    // queue also call leave. It may also hear of a peer that never joined.
    ~RelaySession() override { relay_.hub->leave(this); }

    void start()
    {
        ws_.set_option(websocket::stream_base::timeout::suggested(beast::role_type::server));
        ws_.read_message_max(ChatLine::MaxFrameBytes);
        ws_.text(true);
        // Each handler holds a shared pointer to the session. If the handshake fails no read
        // follows, and the session goes away with its last handler.
        ws_.async_accept([self = shared_from_this()](beast::error_code ec) {
            if (!ec) {
                self->read();
            }
        });
    }

    void deliver(std::shared_ptr<const std::string> frame) override
    {
        // The hub calls this from other sessions' threads. Posting moves the work to this
        // session's strand, the only place where outbox_ is touched.
        net::post(ws_.get_executor(), [self = shared_from_this(), frame = std::move(frame)]() mutable {
            self->queue(std::move(frame));
        });
    }

    const std::string& peerId() const override { return sender_.playerId; }
    void mute() override { muted_ = true; }

    void close()
    {
        net::post(ws_.get_executor(), [self = shared_from_this()] {
            beast::error_code ignored;
            // Closes the socket without a websocket goodbye. Pending reads and writes then
            // complete with an error and release the session.
            beast::get_lowest_layer(self->ws_).socket().close(ignored);
        });
    }

private:
    void read()
    {
        ws_.async_read(buffer_, [self = shared_from_this()](beast::error_code ec, std::size_t) {
            if (ec) {
                if (ec == websocket::error::message_too_big) {
                    self->relay_.log("chat: a frame above " + std::to_string(ChatLine::MaxFrameBytes) +
                                     " bytes closed the connection of " + self->describe());
                }
                // No further read is started, so the session ends once its other handlers finish.
                self->relay_.hub->leave(self.get());
                return;
            }
            self->onFrame();
        });
    }

    std::string describe() const { return joined_ ? sender_.playerId : std::string("a connection not logged in"); }

    void onFrame()
    {
        if (!ws_.got_text()) {
            end("a binary frame");
            return;
        }
        const std::string text = beast::buffers_to_string(buffer_.data());
        // Emptied before the next read, which would otherwise append its message to this one.
        buffer_.consume(buffer_.size());
        const auto parsed = ChatLine::parse(text);
        if (!joined_) {
            if (!parsed || parsed->first != "auth" || !authenticate(parsed->second)) {
                end("a refused log-in");
                return;
            }
            // sender_ is complete before the hub learns of this peer, because the hub may then ask
            // for peerId from another thread.
            joined_ = true;
            relay_.hub->join(shared_from_this());
            // Queued directly while published frames arrive through a post, so the welcome is
            // first in the queue even though join came before it.
            queue(std::make_shared<const std::string>(ChatLine::frame("welcome", Json{{"PlayerId", sender_.playerId}})));
        } else if (!parsed || parsed->first != "say") {
            relay_.log("chat: a frame that is no say from " + sender_.playerId + " dropped");
        } else {
            // A copy carries the mute flag as it stands now, since a ChatStop can arrive at any
            // time after log-in.
            ChatSender sender = sender_;
            sender.muted = muted_;
            const ChatVerdict verdict = ChatLine::relay(sender, parsed->second, relay_.words);
            if (!verdict.dropped.empty()) {
                relay_.log("chat: dropped " + verdict.dropped);
            } else {
                if (!verdict.mute.empty()) {
                    relay_.hub->mute(verdict.mute);
                }
                relay_.hub->publish(std::make_shared<const std::string>(verdict.frame));
            }
        }
        // The next frame is read only after this one is handled, which keeps a player's lines in
        // order. The paths that call end return earlier and read nothing more.
        read();
    }

    bool authenticate(const Json& data)
    {
        // A text OperatorKey settles the matter alone: a wrong one is refused without trying a
        // Token beside it.
        if (const auto key = data.find("OperatorKey"); key != data.end() && key->is_string()) {
            if (!sameSecret(key->get<std::string>(), relay_.config.operatorKey)) {
                return false;
            }
            sender_.playerId = ChatLine::OperatorName;
            sender_.isOperator = true;
            return true;
        }
        const auto token = data.find("Token");
        if (token == data.end() || !token->is_string() || token->get_ref<const std::string&>().empty() ||
            token->get_ref<const std::string&>().size() > 256) {
            return false;
        }
        bool found = false;
        try {
            relay_.storage.transact([&](StorageTransaction& tx) {
                // Storage is asked for the SHA-256 of the token, not the token itself, along with
                // the current time.
                const auto playerId = tx.sessionPlayer(Secrets::sha256Hex(token->get<std::string>()), WireTime::systemNow());
                if (!playerId) {
                    return;
                }
                const auto player = tx.player(*playerId);
                if (!player) {
                    return;
                }
                // Name and ban are read once here and hold for as long as the connection lasts.
                sender_.playerId = player->id;
                sender_.displayName = player->displayName;
                sender_.chatBanned = player->chatBan.has_value();
                found = true;
            });
        } catch (const std::exception& error) {
            // A storage failure counts as a refused log-in and does not leave this handler as an
            // exception.
            relay_.log(std::string("chat: the session check failed: ") + error.what());
            return false;
        }
        return found;
    }

    void end(const std::string& why)
    {
        relay_.log("chat: " + why + " closed the connection of " + describe());
        // Leaves the hub first, so no new lines are sent here during the closing handshake.
        relay_.hub->leave(this);
        ws_.async_close(websocket::close_code::policy_error, [self = shared_from_this()](beast::error_code) {});
    }

    void queue(std::shared_ptr<const std::string> frame)
    {
        if (closing_) {
            return;
        }
        // The limit includes the frame being written. The queue is not cleared here, because the
        // pending write still refers to the front frame; the closed socket makes that write fail,
        // and its handler clears the queue.
        if (outbox_.size() >= MaxQueuedFrames) {
            closing_ = true;
            relay_.log("chat: " + describe() + " fell too far behind; its connection is closed");
            relay_.hub->leave(this);
            beast::error_code ignored;
            beast::get_lowest_layer(ws_).socket().close(ignored);
            return;
        }
        outbox_.push_back(std::move(frame));
        // A size of one means no write was under way. With more, the running write's handler goes
        // on to the next frame, as a websocket stream allows one write at a time.
        if (outbox_.size() == 1) {
            write();
        }
    }

    void write()
    {
        // The buffer only refers to the string, so the frame stays at the front until the write
        // completes.
        ws_.async_write(net::buffer(*outbox_.front()), [self = shared_from_this()](beast::error_code ec, std::size_t) {
            if (ec) {
                self->closing_ = true;
                self->outbox_.clear();
                return;
            }
            self->outbox_.pop_front();
            if (!self->outbox_.empty()) {
                self->write();
            }
        });
    }

    ChatRelay::Impl& relay_;
    websocket::stream<beast::tcp_stream> ws_;
    beast::flat_buffer buffer_;
    std::deque<std::shared_ptr<const std::string>> outbox_;
    ChatSender sender_;
    bool joined_ = false;
    bool closing_ = false;
    // Atomic because mute sets it directly from whatever thread the hub is called on, without a
    // post.
    std::atomic<bool> muted_ = false;
};

void ChatRelay::Impl::accept()
{
    // Each socket gets a strand of its own, which keeps its handlers from overlapping although
    // several threads run ioc.
    acceptor.async_accept(net::make_strand(ioc), [this](beast::error_code ec, tcp::socket socket) {
        if (stopped || !acceptor.is_open()) {
            return;
        }
        if (!ec) {
            // Frames are small and each is due at once: no waiting to fill a segment.
            beast::error_code ignored;
            socket.set_option(tcp::no_delay(true), ignored);
            auto session = std::make_shared<RelaySession>(*this, std::move(socket));
            {
                const std::lock_guard lock(sessionsMutex);
                // Ended sessions are swept out at each new connection, so the list does not grow
                // with every one ever made.
                std::erase_if(sessions, [](const auto& weak) { return weak.expired(); });
                sessions.push_back(session);
            }
            session->start();
        }
        // Re-armed after a failed accept too, so one bad connection does not stop the listening.
        accept();
    });
}

ChatRelay::ChatRelay(Storage& storage, ChatRelayConfig config, std::vector<std::u16string> words,
                     std::shared_ptr<ChatHub> hub)
    : impl_(std::make_unique<Impl>(storage, std::move(config), std::move(words), std::move(hub)))
{
}

ChatRelay::~ChatRelay()
{
    stop();
}

void ChatRelay::setLog(LogSink log)
{
    const std::lock_guard lock(impl_->logMutex);
    impl_->sink = std::move(log);
}

int ChatRelay::bind(int port)
{
    beast::error_code ec;
    const auto address = net::ip::make_address(impl_->config.host, ec);
    if (ec) {
        return port_ = -1;
    }
    const tcp::endpoint endpoint(address, static_cast<unsigned short>(port));
    tcp::acceptor& acceptor = impl_->acceptor;
    acceptor.open(endpoint.protocol(), ec);
    if (!ec) {
        acceptor.set_option(net::socket_base::reuse_address(true), ec);
        acceptor.bind(endpoint, ec);
    }
    if (!ec) {
        acceptor.listen(net::socket_base::max_listen_connections, ec);
    }
    if (ec) {
        beast::error_code ignored;
        acceptor.close(ignored);
        return port_ = -1;
    }
    // Read back from the socket, because port 0 lets the system choose a free one.
    port_ = acceptor.local_endpoint().port();
    // Only registers the first accept; its handler waits until start runs the threads. This
    // pending accept also gives ioc.run work, so the threads do not return at once.
    impl_->accept();
    return port_;
}

void ChatRelay::start()
{
    // Does nothing after a failed bind or while threads are running.
    if (port_ < 0 || !impl_->threads.empty()) {
        return;
    }
    const int count = impl_->config.threads < 1 ? 1 : impl_->config.threads;
    for (int i = 0; i < count; ++i) {
        impl_->threads.emplace_back([this] { impl_->ioc.run(); });
    }
}

void ChatRelay::stop()
{
    if (impl_->stopped) {
        return;
    }
    // Never reset, so a stopped relay cannot be started again. stop must not be called from a
    // relay thread, the log sink included, because it would join itself.
    impl_->stopped = true;
    net::post(impl_->ioc, [this] {
        beast::error_code ignored;
        impl_->acceptor.close(ignored);
    });
    {
        const std::lock_guard lock(impl_->sessionsMutex);
        for (const auto& weak : impl_->sessions) {
            if (auto session = weak.lock()) {
                session->close();
            }
        }
    }
    // Without threads nobody runs the posted close, so the acceptor is closed here directly.
    if (impl_->threads.empty()) {
        beast::error_code ignored;
        impl_->acceptor.close(ignored);
        return;
    }
    // The closes above run first; then the loop ends with its threads.
    net::post(impl_->ioc, [this] { impl_->ioc.stop(); });
    for (std::thread& thread : impl_->threads) {
        if (thread.joinable()) {
            thread.join();
        }
    }
    impl_->threads.clear();
}

std::size_t ChatRelay::connections() const
{
    // Counts peers that have joined the hub, so a connection still logging in is left out. With a
    // hub shared between relays this is the hub's whole count.
    return impl_->hub->size();
}

}  // namespace server
