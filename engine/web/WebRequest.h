#pragma once
// Web requests: an HTTP GET or form POST answered with text, or a file of the build's streaming assets.
// The work runs on a worker thread; the result is handed to the main thread in a later frame.

#include <map>
#include <memory>
#include <string>

#include "engine/core/AsyncOperation.h"

namespace engine {

class World;

/// One web request and, once done, its reply.
class WebRequest {
public:
    /// Starts an HTTP GET of `url` ("http://host:port/path?query"; "file:" reads under the assets folder).
    static std::shared_ptr<WebRequest> get(World& world, std::string url);
    /// Starts an HTTP POST of `url` with the fields sent as a form body.
    static std::shared_ptr<WebRequest> postForm(World& world, std::string url, std::map<std::string, std::string> fields);

    /// True once the reply (or the failure) has reached the main thread.
    bool isDone() const { return operation_->isDone(); }
    /// The operation a routine can wait on (`engine::WaitAsync`).
    const AsyncOperationPtr& operation() const { return operation_; }
    /// The reply body (empty until done or on failure).
    const std::string& text() const { return text_; }
    /// HTTP status, or 0 when no reply came.
    int responseCode() const { return status_; }
    /// Empty on success (status 200..299); else what went wrong.
    const std::string& error() const { return error_; }
    const std::string& url() const { return url_; }

    /// Seconds a connection or a read may take before the request fails.
    static constexpr int TimeoutSeconds = 10;

private:
    friend class WebRequests;
    WebRequest() : operation_(std::make_shared<AsyncOperation>()) {}

    std::string url_;
    std::string method_;
    std::map<std::string, std::string> fields_;
    std::string text_;
    std::string error_;
    int status_ = 0;
    AsyncOperationPtr operation_;
};

}  // namespace engine
