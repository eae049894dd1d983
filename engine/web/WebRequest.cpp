/*
 * Both factories fill a fresh request and hand it to the world's WebRequests system, so the object
 * they return is still pending.
 */
#include "engine/web/WebRequest.h"

#include "engine/core/World.h"
#include "engine/web/WebRequests.h"

namespace engine {

std::shared_ptr<WebRequest> WebRequest::get(World& world, std::string url)
{
    // The private constructor is out of reach for std::make_shared, hence the plain new.
    std::shared_ptr<WebRequest> request(new WebRequest());
    request->url_ = std::move(url);
    request->method_ = "GET";
    world.system<WebRequests>().start(request);
    return request;
}

std::shared_ptr<WebRequest> WebRequest::postForm(World& world, std::string url, std::map<std::string, std::string> fields)
{
    std::shared_ptr<WebRequest> request(new WebRequest());
    request->url_ = std::move(url);
    request->method_ = "POST";
    request->fields_ = std::move(fields);
    world.system<WebRequests>().start(request);
    return request;
}

}  // namespace engine
