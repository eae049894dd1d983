#include "server/ChatRelayConfig.h"

#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

namespace server {

namespace {

using Json = nlohmann::ordered_json;

bool readPort(const Json& object, const char* key, int low, int high, int& out, std::string& error)
{
    const auto it = object.find(key);
    if (it == object.end()) {
        return true;
    }
    if (!it->is_number_integer() || it->get<std::int64_t>() < low || it->get<std::int64_t>() > high) {
        error = std::string("setting ") + key + " is not a whole number from " + std::to_string(low) + " to " +
                std::to_string(high);
        return false;
    }
    out = it->get<int>();
    return true;
}

bool readText(const Json& object, const char* key, std::string& out, std::string& error)
{
    const auto it = object.find(key);
    if (it == object.end()) {
        return true;
    }
    if (!it->is_string()) {
        error = std::string("setting ") + key + " is not a text";
        return false;
    }
    out = it->get<std::string>();
    return true;
}

}  // namespace

bool ChatRelayConfig::readJson(std::string_view text, std::string& error)
{
    const Json object = Json::parse(text, nullptr, false);
    if (object.is_discarded() || !object.is_object()) {
        error = "settings are not a JSON object";
        return false;
    }
    ChatRelayConfig next = *this;
    if (!(readText(object, "ChatHost", next.host, error) && readPort(object, "ChatPort", 0, 65535, next.port, error) &&
          readPort(object, "ChatThreads", 1, 64, next.threads, error) &&
          readText(object, "ChatOperatorKey", next.operatorKey, error) &&
          readText(object, "ChatWordTable", next.wordTable, error))) {
        return false;
    }
    *this = next;
    return true;
}

bool ChatRelayConfig::readFile(const std::filesystem::path& file, std::string& error)
{
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = "cannot read settings file " + file.string();
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return readJson(text.str(), error);
}

}  // namespace server
