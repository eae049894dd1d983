/*
 * Fills the service's settings from JSON text, either passed in directly or read from a file
 * first. Values are gathered in a copy of the current settings, and that copy replaces them only
 * after the last key has passed its check. A failure at any step returns false and leaves the
 * settings as they were.
 */
#include "server/ServiceConfig.h"

#include "server/SettingsJson.h"

#include <nlohmann/json.hpp>

namespace server {

namespace {

using Json = nlohmann::ordered_json;

}  // namespace

bool ServiceConfig::readJson(std::string_view text, std::string& error)
{
    // The false argument turns parse exceptions off, so malformed text comes back as a discarded
    // value and is refused below together with valid JSON of another kind, such as an array.
    const Json object = Json::parse(text, nullptr, false);
    if (object.is_discarded() || !object.is_object()) {
        error = "settings are not a JSON object";
        return false;
    }
    // Starting from the current values rather than fresh defaults lets a key that is absent keep
    // what an earlier read had set.
    ServiceConfig next = *this;
    // The && chain stops at the first key that fails, so error speaks of that key and later ones
    // are not looked at. Bounds are inclusive: WeeklyResetHour 23 passes and 24 fails. The top of
    // MaxBodyBytes, 64 << 20, is 67108864 bytes.
    const bool ok = SettingsJson::readInt(object, "WeeklyResetDay", 0, 6, next.weeklyResetDay, error) &&
                    SettingsJson::readInt(object, "WeeklyResetHour", 0, 23, next.weeklyResetHour, error) &&
                    SettingsJson::readInt(object, "SeasonPassDays", 1, 365, next.seasonPassDays, error) &&
                    SettingsJson::readInt(object, "SessionHours", 1, 8760, next.sessionHours, error) &&
                    SettingsJson::readInt(object, "MaxBodyBytes", std::int64_t{1024}, std::int64_t{64} << 20, next.maxBodyBytes,
                            error) &&
                    SettingsJson::readText(object, "CouponAccessKey", next.couponAccessKey, error) &&
                    SettingsJson::readText(object, "OutsideCouponUrl", next.outsideCouponUrl, error) &&
                    SettingsJson::readText(object, "OutsideCouponKey", next.outsideCouponKey, error) &&
                    SettingsJson::readInt(object, "OutsideCouponTimeoutSeconds", 1, 30, next.outsideCouponTimeoutSeconds, error) &&
                    SettingsJson::readText(object, "PurchaseReceiptKey", next.purchaseReceiptKey, error) &&
                    SettingsJson::readText(object, "MoneyProducts", next.moneyProducts, error) &&
                    SettingsJson::readText(object, "TitleDataSeed", next.titleDataSeed, error) &&
                    SettingsJson::readText(object, "Host", next.host, error) &&
                    SettingsJson::readInt(object, "Port", 0, 65535, next.port, error) &&
                    SettingsJson::readInt(object, "Threads", 1, 64, next.threads, error) &&
                    SettingsJson::readInt(object, "LoginThreads", 1, 64, next.loginThreads, error) &&
                    SettingsJson::readInt(object, "HeaderTimeoutMs", 10, 600'000, next.headerTimeoutMs, error) &&
                    SettingsJson::readInt(object, "BodyTimeoutMs", 10, 600'000, next.bodyTimeoutMs, error) &&
                    SettingsJson::readInt(object, "IdleTimeoutMs", 10, 3'600'000, next.idleTimeoutMs, error) &&
                    SettingsJson::readInt(object, "MaxConnectionsPerAddress", 1, 100'000, next.maxConnectionsPerAddress, error) &&
                    SettingsJson::readInt(object, "MaxConnections", 1, 1'000'000, next.maxConnections, error);
    if (!ok) {
        return false;
    }
    *this = next;
    return true;
}

// The text is parsed only if the file could be read; either step leaves its reason in error.
bool ServiceConfig::readFile(const std::filesystem::path& file, std::string& error)
{
    std::string text;
    return SettingsJson::readFile(file, text, error) && readJson(text, error);
}

}  // namespace server
