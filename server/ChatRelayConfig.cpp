#include "server/ChatRelayConfig.h"

#include "server/SettingsJson.h"

#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

namespace server {

namespace {

using Json = nlohmann::ordered_json;

}  // namespace

bool ChatRelayConfig::readJson(std::string_view text, std::string& error)
{
    const Json object = Json::parse(text, nullptr, false);
    if (object.is_discarded() || !object.is_object()) {
        error = "settings are not a JSON object";
        return false;
    }
    ChatRelayConfig next = *this;
    if (!(SettingsJson::readText(object, "ChatHost", next.host, error) && SettingsJson::readInt(object, "ChatPort", 0, 65535, next.port, error) &&
          SettingsJson::readInt(object, "ChatThreads", 1, 64, next.threads, error) &&
          SettingsJson::readText(object, "ChatOperatorKey", next.operatorKey, error) &&
          SettingsJson::readText(object, "ChatWordTable", next.wordTable, error))) {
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
