#include "server/ServiceConfig.h"

#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

namespace server {

namespace {

using Json = nlohmann::ordered_json;

// A setting as an integer: a JSON integer or a text holding one.
bool readInt(const Json& object, const char* key, std::int64_t low, std::int64_t high, std::int64_t& out,
             std::string& error)
{
    const auto it = object.find(key);
    if (it == object.end()) {
        return true;
    }
    std::int64_t value = 0;
    if (it->is_number_integer()) {
        value = it->get<std::int64_t>();
    } else if (it->is_string()) {
        const std::string text = it->get<std::string>();
        size_t used = 0;
        try {
            value = std::stoll(text, &used);
        } catch (const std::exception&) {
            used = 0;
        }
        if (used == 0 || used != text.size()) {
            error = std::string("setting ") + key + " is not a whole number";
            return false;
        }
    } else {
        error = std::string("setting ") + key + " is not a whole number";
        return false;
    }
    if (value < low || value > high) {
        error = std::string("setting ") + key + " is out of range";
        return false;
    }
    out = value;
    return true;
}

bool readInt(const Json& object, const char* key, int low, int high, int& out, std::string& error)
{
    std::int64_t wide = out;
    if (!readInt(object, key, static_cast<std::int64_t>(low), static_cast<std::int64_t>(high), wide, error)) {
        return false;
    }
    out = static_cast<int>(wide);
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

bool ServiceConfig::readJson(std::string_view text, std::string& error)
{
    const Json object = Json::parse(text, nullptr, false);
    if (object.is_discarded() || !object.is_object()) {
        error = "settings are not a JSON object";
        return false;
    }
    ServiceConfig next = *this;
    const bool ok = readInt(object, "WeeklyResetDay", 0, 6, next.weeklyResetDay, error) &&
                    readInt(object, "WeeklyResetHour", 0, 23, next.weeklyResetHour, error) &&
                    readInt(object, "SeasonPassDays", 1, 365, next.seasonPassDays, error) &&
                    readInt(object, "SessionHours", 1, 8760, next.sessionHours, error) &&
                    readInt(object, "MaxBodyBytes", std::int64_t{1024}, std::int64_t{64} << 20, next.maxBodyBytes,
                            error) &&
                    readText(object, "CouponAccessKey", next.couponAccessKey, error) &&
                    readText(object, "OutsideCouponUrl", next.outsideCouponUrl, error) &&
                    readText(object, "OutsideCouponKey", next.outsideCouponKey, error) &&
                    readInt(object, "OutsideCouponTimeoutSeconds", 1, 30, next.outsideCouponTimeoutSeconds, error) &&
                    readText(object, "TitleDataSeed", next.titleDataSeed, error) &&
                    readText(object, "Host", next.host, error) &&
                    readInt(object, "Port", 0, 65535, next.port, error) &&
                    readInt(object, "Threads", 1, 64, next.threads, error) &&
                    readInt(object, "LoginThreads", 1, 64, next.loginThreads, error) &&
                    readInt(object, "HeaderTimeoutMs", 10, 600'000, next.headerTimeoutMs, error) &&
                    readInt(object, "BodyTimeoutMs", 10, 600'000, next.bodyTimeoutMs, error) &&
                    readInt(object, "IdleTimeoutMs", 10, 3'600'000, next.idleTimeoutMs, error) &&
                    readInt(object, "MaxConnectionsPerAddress", 1, 100'000, next.maxConnectionsPerAddress, error) &&
                    readInt(object, "MaxConnections", 1, 1'000'000, next.maxConnections, error);
    if (!ok) {
        return false;
    }
    *this = next;
    return true;
}

bool ServiceConfig::readFile(const std::filesystem::path& file, std::string& error)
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
