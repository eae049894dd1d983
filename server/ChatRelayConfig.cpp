/*
 * Reads the settings from JSON text into a copy and replaces the current values only once all
 * reads succeed, so a failed read leaves the settings as they were.
 */
#include "server/ChatRelayConfig.h"

#include "server/SettingsJson.h"

#include <nlohmann/json.hpp>

namespace server {

namespace {

using Json = nlohmann::ordered_json;

}  // namespace

bool ChatRelayConfig::readJson(std::string_view text, std::string& error)
{
    // With exceptions off, malformed text yields a discarded value, which the next test turns into
    // an error.
    const Json object = Json::parse(text, nullptr, false);
    if (object.is_discarded() || !object.is_object()) {
        error = "settings are not a JSON object";
        return false;
    }
    ChatRelayConfig next = *this;
    // The chain stops at the first key that fails, so a later one cannot overwrite its reason.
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
    std::string text;
    return SettingsJson::readFile(file, text, error) && readJson(text, error);
}

}  // namespace server
