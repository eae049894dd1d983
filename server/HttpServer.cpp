#include "server/HttpServer.h"

#include <boost/asio/dispatch.hpp>
#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/strand.hpp>
#include <boost/asio/write.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>

#include <sys/resource.h>
#include <unistd.h>

#include <cctype>
#include <charconv>
#include <chrono>
#include <condition_variable>
#include <algorithm>
#include <atomic>
#include <map>
#include <unordered_set>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

namespace server {

namespace {

namespace net = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = net::ip::tcp;
using Millis = std::chrono::milliseconds;

constexpr std::uint32_t HeaderLimitBytes = 16 * 1024;
// The first read of a request takes up to this much: a whole section save in one call.
constexpr std::size_t FirstReadBytes = 16 * 1024;
// The log-in threads' niceness: about a third of a normal thread's share when both want a core.
constexpr int LoginNiceness = 5;
// After a refusal the rest of what the peer sends is read and dropped, up to this much, so that the
// answer reaches it instead of a reset.
constexpr std::size_t DrainLimitBytes = 4 * 1024 * 1024;

std::string errorBody(int status, const char* error, const char* message)
{
    const nlohmann::ordered_json body = {{"code", status}, {"status", error}, {"error", error}, {"errorMessage", message}};
    return body.dump();
}

// Percent-decoding; a '+' is a space only in query values. A broken escape stays as written.
std::string decode(std::string_view text, bool plusIsSpace)
{
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        unsigned int byte = 0;
        if (c == '%' && i + 2 < text.size() && std::isxdigit(static_cast<unsigned char>(text[i + 1])) &&
            std::from_chars(text.data() + i + 1, text.data() + i + 3, byte, 16).ptr == text.data() + i + 3) {
            out += static_cast<char>(byte);
            i += 2;
            continue;
        }
        out += plusIsSpace && c == '+' ? ' ' : c;
    }
    return out;
}

// Whether a read ended because the peer went, the time ran out or the network failed, rather than
// because the peer sent something that is not HTTP: nothing is answered then.
bool peerGone(const beast::error_code& ec)
{
    return ec == http::error::end_of_stream || ec == http::error::partial_message ||
           ec.category() != beast::error_code(http::error::bad_method).category();
}

std::map<std::string, std::string> parseQuery(std::string_view query)
{
    std::map<std::string, std::string> out;
    while (!query.empty()) {
        const size_t amp = query.find('&');
        const std::string_view pair = query.substr(0, amp);
        query = amp == std::string_view::npos ? std::string_view() : query.substr(amp + 1);
        if (pair.empty()) {
            continue;
        }
        const size_t eq = pair.find('=');
        const std::string key = decode(pair.substr(0, eq), true);
        const std::string value = eq == std::string_view::npos ? std::string() : decode(pair.substr(eq + 1), true);
        out.emplace(key, value);
    }
    return out;
}

using Clock = std::chrono::steady_clock;
class Session;

// The connections of one worker, whose time limits one timer of the worker's checks every
// sweepMillis: a timer of each connection's would cost system calls on every request.
struct Watch {
    void add(Session* session)
    {
        const std::lock_guard lock(mutex);
        sessions.insert(session);
    }
    void forget(Session* session)
    {
        const std::lock_guard lock(mutex);
        sessions.erase(session);
    }

    std::mutex mutex;
    std::unordered_set<Session*> sessions;
};

// The listening socket, the connection counts and the pools; lives as long as the HttpServer.
struct Server {
    Server(Service& service, std::string host, int threads)
        : service(service),
          config(service.config()),
          host(std::move(host)),
          workerCount(threads < 1 ? 1 : threads),
          contexts(makeContexts(workerCount)),
          loginKeepRunning(logins.get_executor()),
          acceptor(*contexts.front()),
          retry(*contexts.front())
    {
        for (const auto& context : contexts) {
            keepRunning.emplace_back(context->get_executor());
            watches.push_back(std::make_unique<Watch>());
            sweepTimers.push_back(std::make_unique<net::steady_timer>(*context));
        }
        const int shortest = std::min({config.idleTimeoutMs, config.headerTimeoutMs, config.bodyTimeoutMs});
        sweepMillis = std::clamp(shortest / 4, 5, 250);
    }

    static std::vector<std::unique_ptr<net::io_context>> makeContexts(int count)
    {
        std::vector<std::unique_ptr<net::io_context>> made;
        for (int i = 0; i < count; ++i) {
            made.push_back(std::make_unique<net::io_context>(1));
        }
        return made;
    }

    bool admit(const std::string& address)
    {
        const std::lock_guard lock(countsMutex);
        int& count = perAddress[address];
        if (count >= config.maxConnectionsPerAddress || open >= config.maxConnections) {
            if (count == 0) {
                perAddress.erase(address);
            }
            return false;
        }
        ++count;
        ++open;
        return true;
    }

    void release(const std::string& address)
    {
        const std::lock_guard lock(countsMutex);
        const auto it = perAddress.find(address);
        if (it != perAddress.end() && --it->second <= 0) {
            perAddress.erase(it);
        }
        --open;
    }

    void accept();
    /// Ends the waits of worker `index`'s connections whose time ran out, now and every sweepMillis.
    void sweep(size_t index);

    void startLogins()
    {
        for (int i = 0; i < (config.loginThreads < 1 ? 1 : config.loginThreads); ++i) {
            loginThreads.emplace_back([this] {
                // Per thread on Linux; should it be refused, the thread runs at the normal priority.
                setpriority(PRIO_PROCESS, static_cast<id_t>(::gettid()), LoginNiceness);
                Storage::markLowPriorityThread();
                logins.run();
            });
        }
    }

    Service& service;
    const ServiceConfig config;
    const std::string host;
    // Declared before the context and the pools: sessions they still hold release their counts here.
    std::mutex countsMutex;
    std::map<std::string, int> perAddress;
    int open = 0;
    std::vector<std::unique_ptr<Watch>> watches;
    // Workers run the connections' reads and writes and the service's calls; an idle connection is a
    // pending read and holds none of them. Each worker has its own context and the connections are
    // dealt out in turn, so that a request is read, answered and written on one thread without a
    // hand-over between threads.
    const int workerCount;
    std::vector<std::unique_ptr<net::io_context>> contexts;
    std::vector<net::executor_work_guard<net::io_context::executor_type>> keepRunning;
    std::vector<std::unique_ptr<net::steady_timer>> sweepTimers;
    int sweepMillis = 250;
    size_t nextContext = 0;
    // Log-ins hash their credential on threads of their own, at a lower CPU priority: under a burst
    // of log-ins the other calls' workers come first.
    net::io_context logins;
    net::executor_work_guard<net::io_context::executor_type> loginKeepRunning;
    std::vector<std::thread> loginThreads;
    tcp::acceptor acceptor;
    net::steady_timer retry;
    std::vector<std::thread> threads;
    std::atomic<bool> stopped{false};
    // Calls with the storage whose completion has not ended: their completions use this server, so
    // stop() waits for them.
    std::mutex storageMutex;
    std::condition_variable storageIdle;
    int inStorage = 0;
    void enterStorage()
    {
        const std::lock_guard lock(storageMutex);
        ++inStorage;
    }
    void leaveStorage()
    {
        const std::lock_guard lock(storageMutex);
        if (--inStorage == 0) {
            storageIdle.notify_all();
        }
    }
};

// One connection: waits for a request without holding any thread, reads it under its time limits,
// hands it to a worker and writes the answer.
class Session : public std::enable_shared_from_this<Session> {
public:
    Session(Server& server, Watch& watch, net::io_context& home, tcp::socket socket, std::string address)
        : server_(server), watch_(watch), home_(home), stream_(std::move(socket)), address_(std::move(address))
    {
    }
    ~Session()
    {
        watch_.forget(this);
        server_.release(address_);
    }

    void start()
    {
        watch_.add(this);
        // Answers are sent without waiting: a peer that stopped reading gets the rest asynchronously.
        beast::error_code ignored;
        stream_.non_blocking(true, ignored);
        net::dispatch(stream_.get_executor(), [self = shared_from_this()] { self->waitForRequest(); });
    }

    /// Ends what the connection waits for when its time ran out (on the connection's own thread).
    void expireBy(Clock::time_point now)
    {
        if (deadline_ <= now) {
            deadline_ = Clock::time_point::max();
            beast::error_code ignored;
            stream_.cancel(ignored);
        }
    }

private:
    void expireAfter(int millis) { deadline_ = Clock::now() + Millis(millis); }

    void waitForRequest()
    {
        parser_.emplace();
        parser_->header_limit(HeaderLimitBytes);
        parser_->body_limit(static_cast<std::uint64_t>(server_.config.maxBodyBytes));
        if (buffer_.size() > 0) {
            readHeader();
            return;
        }
        // Idle until the first byte; the header's own limit starts with it.
        expireAfter(server_.config.idleTimeoutMs);
        stream_.async_read_some(buffer_.prepare(FirstReadBytes), [self = shared_from_this()](beast::error_code ec, size_t got) {
            if (ec) {
                return;
            }
            self->buffer_.commit(got);
            self->readHeader();
        });
    }

    void readHeader()
    {
        // A request that came whole (the usual case) is parsed here, without a turn of the loop.
        if (buffer_.size() > 0) {
            beast::error_code ec;
            const size_t used = parser_->put(buffer_.data(), ec);
            buffer_.consume(used);
            if (ec != http::error::need_more) {
                onHeader(ec);
                return;
            }
        }
        expireAfter(server_.config.headerTimeoutMs);
        http::async_read_header(stream_, buffer_, *parser_, [self = shared_from_this()](beast::error_code ec, size_t) {
            self->onHeader(ec);
        });
    }

    void onHeader(beast::error_code ec)
    {
        if (ec == http::error::header_limit) {
            refuse(431, "HeaderTooLarge", "the request header is larger than the limit");
            return;
        }
        // A declared length above the limit ends the header already.
        if (ec == http::error::body_limit) {
            refuse(413, "RequestTooLarge", "request body is larger than the limit");
            return;
        }
        if (ec) {
            if (!peerGone(ec)) {
                refuse(400, "BadRequest", "the request is not valid HTTP");
            }
            return;
        }
        const auto& request = parser_->get();
        const auto encoding = request[http::field::content_encoding];
        // Compressed bodies could unpack far beyond the size limit; they are refused before reading.
        if (!encoding.empty() && !beast::iequals(encoding, "identity")) {
            refuse(415, "UnsupportedEncoding", "compressed request bodies are not accepted");
            return;
        }
        const auto length = parser_->content_length();
        if (length && *length > static_cast<std::uint64_t>(server_.config.maxBodyBytes)) {
            refuse(413, "RequestTooLarge", "request body is larger than the limit");
            return;
        }
        if (beast::iequals(request[http::field::expect], "100-continue")) {
            continued_.version(request.version());
            continued_.result(http::status::continue_);
            expireAfter(server_.config.bodyTimeoutMs);
            http::async_write(stream_, continued_, [self = shared_from_this()](beast::error_code error, size_t) {
                if (!error) {
                    self->readBody();
                }
            });
            return;
        }
        readBody();
    }

    void readBody()
    {
        parser_->eager(true);
        while (!parser_->is_done() && buffer_.size() > 0) {
            beast::error_code ec;
            const size_t used = parser_->put(buffer_.data(), ec);
            buffer_.consume(used);
            if (ec == http::error::need_more || (!ec && used == 0)) {
                break;
            }
            if (ec) {
                onBody(ec);
                return;
            }
        }
        if (parser_->is_done()) {
            dispatch();
            return;
        }
        expireAfter(server_.config.bodyTimeoutMs);
        http::async_read(stream_, buffer_, *parser_,
                         [self = shared_from_this()](beast::error_code ec, size_t) { self->onBody(ec); });
    }

    void onBody(beast::error_code ec)
    {
        if (ec == http::error::body_limit) {
            refuse(413, "RequestTooLarge", "request body is larger than the limit");
        } else if (ec && peerGone(ec)) {
            // Timed out or gone: nothing can be answered.
        } else if (ec) {
            refuse(400, "BadRequest", "the request is not valid HTTP");
        } else {
            dispatch();
        }
    }

    void dispatch()
    {
        deadline_ = Clock::time_point::max();
        http::request<http::string_body> request = parser_->release();
        const bool keepAlive = request.keep_alive();
        const unsigned version = request.version();
        if (request.method() != http::verb::post) {
            answer({404, errorBody(404, "NotFound", "no such route")}, keepAlive, version);
            return;
        }
        ServiceRequest call;
        const std::string_view target(request.target().data(), request.target().size());
        const size_t question = target.find('?');
        call.route = decode(target.substr(0, question), false);
        if (question != std::string_view::npos) {
            call.query = parseQuery(target.substr(question + 1));
        }
        const auto token = request[HttpServer::TokenHeader];
        call.sessionToken.assign(token.data(), token.size());
        call.body = std::move(request.body());
        if (call.route != Service::LoginRoute) {
            // Checked and parsed on this worker; while the call's transaction waits for the storage
            // the worker serves other connections, and the answer comes back to this one's thread:
            // at once when this worker committed the call itself (the storage was idle), without
            // another turn of its loop.
            Service& service = server_.service;
            Service::Begun begun = service.begin(call);
            if (begun.answered) {
                answer(std::move(*begun.answered), keepAlive, version);
                return;
            }
            server_.enterStorage();
            service.transactThen(begun.call, [self = shared_from_this(), done = begun.call, keepAlive,
                                              version](std::exception_ptr error) mutable {
                Server& server = self->server_;
                self->completed(*done, error, keepAlive, version);
                done.reset();
                // This may be the connection's last holder: it closes before the server may go.
                self.reset();
                server.leaveStorage();
            });
            return;
        }
        net::post(server_.logins, [self = shared_from_this(), call = std::move(call), keepAlive, version]() mutable {
            ServiceResponse response = self->handle(call);
            net::post(self->stream_.get_executor(), [self, response = std::move(response), keepAlive, version]() mutable {
                self->answer(std::move(response), keepAlive, version);
            });
        });
    }

    ServiceResponse handle(const ServiceRequest& call)
    {
        try {
            return server_.service.handle(call);
        } catch (const std::exception&) {
            return {500, errorBody(500, "InternalError", "the service failed; nothing was changed")};
        }
    }

    // A call's transaction ended, on whichever thread committed it. On another thread than the
    // connection's (the storage's writer, or another worker that led the group) the answer is sent
    // from there at once, rather than after the connection's worker woke; the rest (reading the next
    // request) goes back to the connection's thread. Until then nothing else touches the connection:
    // it reads nothing and waits for no time limit while its call is with the storage.
    void completed(Service::Call& call, std::exception_ptr error, bool keepAlive, unsigned version)
    {
        if (home_.get_executor().running_in_this_thread()) {
            answer(server_.service.finish(call, error), keepAlive, version);
            return;
        }
        if (server_.stopped.load()) {
            return;
        }
        beast::error_code ec;
        const size_t sent = send(server_.service.finish(call, error), keepAlive, version, ec);
        net::post(stream_.get_executor(),
                  [self = shared_from_this(), sent, ec, keepAlive] { self->afterSend(sent, ec, keepAlive); });
    }

    void answer(ServiceResponse response, bool keepAlive, unsigned version)
    {
        beast::error_code ec;
        const size_t sent = send(std::move(response), keepAlive, version, ec);
        afterSend(sent, ec, keepAlive);
    }

    // Writes the answer's text into out_ and sends what the socket takes at once (all of it, unless
    // the peer stopped reading); the bytes sent.
    size_t send(ServiceResponse response, bool keepAlive, unsigned version, beast::error_code& ec)
    {
        // The head written as the HTTP library writes it, and sent at once when the socket takes it
        // all (as it does unless the peer stopped reading): no further turn of the loop.
        const auto status = static_cast<unsigned>(response.status);
        const auto reason = http::obsolete_reason(http::int_to_status(status));
        out_.clear();
        out_.append(version == 10 ? "HTTP/1.0 " : "HTTP/1.1 ").append(std::to_string(status)).append(" ");
        out_.append(reason.data(), reason.size()).append("\r\nContent-Type: application/json\r\n");
        if (keepAlive != (version == 11)) {
            out_.append(keepAlive ? "Connection: keep-alive\r\n" : "Connection: close\r\n");
        }
        out_.append("Content-Length: ").append(std::to_string(response.body.size())).append("\r\n\r\n");
        out_.append(response.body);
        return stream_.write_some(net::buffer(out_), ec);
    }

    // The rest of an answer after send(), on the connection's thread.
    void afterSend(size_t sent, beast::error_code ec, bool keepAlive)
    {
        if (!ec && sent == out_.size()) {
            written(keepAlive);
            return;
        }
        if (ec && ec != net::error::would_block && ec != net::error::try_again) {
            return;
        }
        expireAfter(server_.config.bodyTimeoutMs);
        net::async_write(stream_, net::buffer(out_.data() + sent, out_.size() - sent),
                         [self = shared_from_this(), keepAlive](beast::error_code error, size_t) {
                             if (!error) {
                                 self->written(keepAlive);
                             }
                         });
    }

    void written(bool keepAlive)
    {
        if (!keepAlive) {
            beast::error_code ignored;
            stream_.shutdown(tcp::socket::shutdown_send, ignored);
            return;
        }
        if (buffer_.size() > 0) {
            // The next request is here already (pipelined): its turn comes after other connections'.
            net::post(stream_.get_executor(), [self = shared_from_this()] { self->waitForRequest(); });
            return;
        }
        waitForRequest();
    }

    // Answers with an error and closes; what the peer still sends is dropped first.
    void refuse(int status, const char* error, const char* message)
    {
        response_ = {};
        response_.version(11);
        response_.result(static_cast<unsigned>(status));
        response_.set(http::field::content_type, "application/json");
        response_.body() = errorBody(status, error, message);
        response_.keep_alive(false);
        response_.prepare_payload();
        expireAfter(server_.config.bodyTimeoutMs);
        http::async_write(stream_, response_, [self = shared_from_this()](beast::error_code ec, size_t) {
            if (ec) {
                return;
            }
            beast::error_code ignored;
            self->stream_.shutdown(tcp::socket::shutdown_send, ignored);
            self->buffer_.consume(self->buffer_.size());
            self->drain();
        });
    }

    void drain()
    {
        if (drained_ >= DrainLimitBytes) {
            return;
        }
        stream_.async_read_some(buffer_.prepare(64 * 1024), [self = shared_from_this()](beast::error_code ec, size_t got) {
            if (ec) {
                return;
            }
            self->drained_ += got;
            self->buffer_.consume(self->buffer_.size());
            self->drain();
        });
    }

    Server& server_;
    Watch& watch_;
    // The worker whose thread runs this connection.
    net::io_context& home_;
    tcp::socket stream_;
    beast::flat_buffer buffer_;
    std::optional<http::request_parser<http::string_body>> parser_;
    http::response<http::empty_body> continued_;
    http::response<http::string_body> response_;
    // The answer's text while it is written.
    std::string out_;
    std::string address_;
    size_t drained_ = 0;
    // When what the connection waits for (a request, the rest of one, a write) is given up.
    Clock::time_point deadline_ = Clock::time_point::max();
};

void Server::sweep(size_t index)
{
    sweepTimers[index]->expires_after(Millis(sweepMillis));
    sweepTimers[index]->async_wait([this, index](beast::error_code ec) {
        if (ec) {
            return;
        }
        const auto now = Clock::now();
        {
            Watch& watch = *watches[index];
            const std::lock_guard lock(watch.mutex);
            for (Session* session : watch.sessions) {
                session->expireBy(now);
            }
        }
        sweep(index);
    });
}

void Server::accept()
{
    const size_t index = nextContext++ % contexts.size();
    net::io_context& context = *contexts[index];
    Watch& watch = *watches[index];
    acceptor.async_accept(context, [this, &watch, &context](beast::error_code ec, tcp::socket socket) {
        if (!acceptor.is_open()) {
            return;
        }
        if (ec) {
            // Out of descriptors and the like: try again shortly rather than spin.
            retry.expires_after(Millis(50));
            retry.async_wait([this](beast::error_code) { accept(); });
            return;
        }
        beast::error_code peerError;
        const tcp::endpoint peer = socket.remote_endpoint(peerError);
        const std::string address = peerError ? std::string() : peer.address().to_string();
        if (!admit(address)) {
            beast::error_code ignored;
            socket.close(ignored);
        } else {
            beast::error_code ignored;
            socket.set_option(tcp::no_delay(true), ignored);
            std::make_shared<Session>(*this, watch, context, std::move(socket), address)->start();
        }
        accept();
    });
}

}  // namespace

struct HttpServer::Impl {
    Impl(Service& service, std::string host, int threads) : server(service, std::move(host), threads) {}
    Server server;
};

HttpServer::HttpServer(Service& service, std::string host, int threads)
    : impl_(std::make_unique<Impl>(service, std::move(host), threads))
{
}

HttpServer::~HttpServer()
{
    stop();
}

int HttpServer::bind(int port)
{
    Server& server = impl_->server;
    beast::error_code ec;
    tcp::endpoint endpoint;
    const auto address = net::ip::make_address(server.host, ec);
    if (!ec) {
        endpoint = tcp::endpoint(address, static_cast<unsigned short>(port));
    } else {
        tcp::resolver resolver(*server.contexts.front());
        const auto found = resolver.resolve(server.host, std::to_string(port), ec);
        if (ec || found.empty()) {
            return port_ = -1;
        }
        endpoint = found.begin()->endpoint();
    }
    server.acceptor.open(endpoint.protocol(), ec);
    if (!ec) {
        server.acceptor.set_option(net::socket_base::reuse_address(true), ec);
        server.acceptor.bind(endpoint, ec);
    }
    if (!ec) {
        server.acceptor.listen(net::socket_base::max_listen_connections, ec);
    }
    if (ec) {
        beast::error_code ignored;
        server.acceptor.close(ignored);
        return port_ = -1;
    }
    port_ = server.acceptor.local_endpoint().port();
    server.accept();
    for (size_t i = 0; i < server.sweepTimers.size(); ++i) {
        server.sweep(i);
    }
    return port_;
}

bool HttpServer::serve()
{
    if (port_ < 0) {
        return false;
    }
    Server& server = impl_->server;
    server.startLogins();
    for (size_t i = 1; i < server.contexts.size(); ++i) {
        server.threads.emplace_back([&server, i] { server.contexts[i]->run(); });
    }
    server.contexts.front()->run();
    return true;
}

void HttpServer::start()
{
    if (port_ < 0) {
        return;
    }
    Server& server = impl_->server;
    server.startLogins();
    for (size_t i = 0; i < server.contexts.size(); ++i) {
        server.threads.emplace_back([&server, i] { server.contexts[i]->run(); });
    }
}

void HttpServer::stop()
{
    Server& server = impl_->server;
    if (server.stopped) {
        return;
    }
    server.stopped = true;
    server.keepRunning.clear();
    for (const auto& context : server.contexts) {
        context->stop();
    }
    for (std::thread& thread : server.threads) {
        if (thread.joinable() && thread.get_id() != std::this_thread::get_id()) {
            thread.join();
        }
    }
    {
        std::unique_lock lock(server.storageMutex);
        server.storageIdle.wait(lock, [&server] { return server.inStorage == 0; });
    }
    beast::error_code ignored;
    server.acceptor.close(ignored);
    server.retry.cancel();
    // Calls already running finish; their answers are dropped with the connections.
    server.loginKeepRunning.reset();
    server.logins.stop();
    for (std::thread& thread : server.loginThreads) {
        thread.join();
    }
}

}  // namespace server
