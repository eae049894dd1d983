#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace server {

/// The service's settings. Read from a flat JSON object (the server's settings file); keys that
/// are absent keep the defaults below. Secrets held here are never logged.
struct ServiceConfig {
    /// "WeeklyResetDay": day of the weekly duel reset, 0 = Sunday. [0, 6]
    int weeklyResetDay = 1;
    /// "WeeklyResetHour": hour of the weekly duel reset, UTC. [0, 23]
    int weeklyResetHour = 0;
    /// "SeasonPassDays": length of a season-pass season in days. [1, 365]
    int seasonPassDays = 28;
    /// "SessionHours": how long a log-in's session token stays valid, in hours; the game logs in once
    /// per run, so the default outlasts any run. [1, 8760]
    int sessionHours = 720;
    /// "MaxBodyBytes": largest request body accepted, in bytes. [1024, 64 MiB]
    std::int64_t maxBodyBytes = 1'048'576;
    /// "CouponAccessKey": the access key of the outside coupon route; empty refuses every request.
    std::string couponAccessKey;
    /// "OutsideCouponUrl": scheme, host and optional port (and path prefix) of the outside coupon
    /// service that "Use_Coupon" asks for codes its own table does not know; empty: none is asked.
    std::string outsideCouponUrl;
    /// "OutsideCouponKey": the access key sent to that service (a secret: never logged or replied).
    std::string outsideCouponKey;
    /// "OutsideCouponTimeoutSeconds": how long to wait for that service's reply. [1, 30]
    int outsideCouponTimeoutSeconds = 5;
    /// "PurchaseReceiptKey": the key the store signs its purchase receipts with (HMAC-SHA256); a secret,
    /// never logged or replied. Empty: "Verify_Purchase" refuses every receipt.
    std::string purchaseReceiptKey;
    /// "MoneyProducts": the store identifiers of the products sold for real money, comma-separated;
    /// "Verify_Purchase" refuses a receipt of any other product.
    std::string moneyProducts;
    /// "TitleDataSeed": the title-data seed file, relative to the settings file's folder; empty: none.
    std::string titleDataSeed = "title_data.json";
    /// "Host": the address the HTTP interface binds; loopback unless set.
    std::string host = "127.0.0.1";
    /// "Port": the HTTP port. [0 = any free port, 65535]
    int port = 8470;
    /// "Threads": HTTP worker threads that run the service's calls; connections waiting for a
    /// request cost none of them. [1, 64]
    int threads = 8;
    /// "LoginThreads": threads that run log-ins, whose slow credential hash must not hold up the
    /// other calls. [1, 64]
    int loginThreads = 2;
    /// "HeaderTimeoutMs": time from a request's first byte until its whole header must be in. [10, 600000]
    int headerTimeoutMs = 10'000;
    /// "BodyTimeoutMs": time for a request's body to arrive and for the answer to be taken. [10, 600000]
    int bodyTimeoutMs = 30'000;
    /// "IdleTimeoutMs": how long a kept-alive connection may wait for its next request. [10, 3600000]
    int idleTimeoutMs = 60'000;
    /// "MaxConnectionsPerAddress": open connections allowed from one peer address. [1, 100000]
    int maxConnectionsPerAddress = 64;
    /// "MaxConnections": open connections allowed in all. [1, 1000000]
    int maxConnections = 10'000;

    /// The settings of a JSON text (flat object of key to string, number or bool). False with a
    /// readable reason in `error` when the text is no such object or a value is out of range.
    bool readJson(std::string_view text, std::string& error);
    /// As readJson() on a file's content; false when the file cannot be read.
    bool readFile(const std::filesystem::path& file, std::string& error);
};

}  // namespace server
