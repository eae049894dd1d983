/*
 * Runs each request on a thread of its own, which builds a private Reply from an asset file or an
 * HTTP exchange and posts it to the world. The posted action copies the reply into the request and
 * completes the operation last, so a waiting routine finds the whole reply in place. Threads that
 * are done are joined at the end of a frame, the others when the system is destroyed.
 */
#include "engine/web/WebRequests.h"

#include <httplib.h>

#include <algorithm>

#include "engine/core/Files.h"
#include "engine/core/World.h"
#include "engine/web/WebRequest.h"

namespace engine {

namespace {

struct Reply {
    std::string text;
    std::string error;
    int status = 0;
};

Reply readAssetFile(const std::string& url, const std::string& assetsFolder)
{
    Reply reply;
    std::string path = url.substr(5);  // after "file:"
    // Joining an absolute path would discard the assets folder, so leading slashes go first:
    // "file:/a/b.png" gives "a/b.png".
    while (!path.empty() && path.front() == '/') {
        path.erase(path.begin());
    }
    const std::filesystem::path file = std::filesystem::path(assetsFolder) / path;
    if (!Files::isInside(assetsFolder, file)) {
        reply.error = "path leaves the assets folder";
        return reply;
    }
    if (auto text = Files::readAll(file)) {
        reply.text = std::move(*text);
        reply.status = 200;
    } else {
        reply.error = "file not found";
        reply.status = 404;
    }
    return reply;
}

Reply performHttp(const std::string& method, const std::string& url, const std::map<std::string, std::string>& fields)
{
    Reply reply;
    const auto schemeEnd = url.find("://");
    if (schemeEnd == std::string::npos) {
        reply.error = "not an http address";
        return reply;
    }
    const auto pathStart = url.find('/', schemeEnd + 3);
    const std::string origin = url.substr(0, pathStart);
    const std::string path = pathStart == std::string::npos ? "/" : url.substr(pathStart);
    httplib::Client client(origin);
    if (!client.is_valid()) {
        reply.error = "not an http address";
        return reply;
    }
    client.set_connection_timeout(WebRequest::TimeoutSeconds, 0);
    client.set_read_timeout(WebRequest::TimeoutSeconds, 0);
    client.set_write_timeout(WebRequest::TimeoutSeconds, 0);
    const httplib::Params params(fields.begin(), fields.end());
    httplib::Result result = method == "POST" ? client.Post(path, params) : client.Get(path);
    if (!result) {
        reply.error = httplib::to_string(result.error());
        return reply;
    }
    reply.status = result->status;
    reply.text = result->body;
    // Such a status sets the error but keeps the body, so the page sent with a 404 still ends up
    // in the text.
    if (reply.status < 200 || reply.status > 299) {
        reply.error = "HTTP " + std::to_string(reply.status);
    }
    return reply;
}

}  // namespace

WebRequests::~WebRequests()
{
    // The threads use a raw World pointer and must not outlive it. This can block until a running
    // request answers or times out.
    for (auto& worker : workers_) {
        if (worker.thread.joinable()) {
            worker.thread.join();
        }
    }
}

void WebRequests::start(const std::shared_ptr<WebRequest>& request)
{
    // Shared by the posted action and the worker entry; the thread itself does not touch the
    // value.
    auto finished = std::make_shared<bool>(false);
    World* target = &world();
    const std::string assets = world().resources().assetsFolder().string();
    // The reply is copied into the request on the main thread, so the request is never shared while written.
    std::thread thread([request, target, assets, finished] {
        Reply reply = request->url_.rfind("file:", 0) == 0 ? readAssetFile(request->url_, assets)
                                                            : performHttp(request->method_, request->url_, request->fields_);
        target->post([request, reply = std::move(reply), finished] {
            request->text_ = reply.text;
            request->error_ = reply.error;
            request->status_ = reply.status;
            *finished = true;
            request->operation_->complete();
        });
    });
    workers_.push_back({std::move(thread), std::move(finished)});
}

void WebRequests::onEndOfFrame()
{
    for (auto& worker : workers_) {
        if (*worker.finished && worker.thread.joinable()) {
            // Posting the action that raises the flag is the thread's last step, so this join
            // hardly waits.
            worker.thread.join();
        }
    }
    // Joined threads are no longer joinable, which marks them for removal; destroying a joinable
    // std::thread would end the program.
    workers_.erase(std::remove_if(workers_.begin(), workers_.end(), [](const Worker& w) { return !w.thread.joinable(); }),
                   workers_.end());
}

}  // namespace engine
