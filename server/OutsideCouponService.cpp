/*
 * Redeems a coupon code with one blocking HTTP POST and sorts whatever comes back into accepted,
 * refused or failed. The constructor splits the configured address into a base for the client and
 * a path prefix; use() builds the target from both and checks the reply step by step, from
 * transport and status to size, JSON shape and result. Trouble at a step becomes a Failed answer
 * with a reason for the log. Each call makes its own client and changes no member.
 */
#include "server/OutsideCouponService.h"

#include <httplib.h>

namespace server {

namespace {

using Json = nlohmann::ordered_json;

constexpr int ConnectSeconds = 2;
constexpr size_t MaxReplyBytes = 64 * 1024;

OutsideCouponAnswer failed(std::string why)
{
    OutsideCouponAnswer answer;
    answer.outcome = OutsideCouponAnswer::Outcome::Failed;
    answer.message = std::move(why);
    return answer;
}

}  // namespace

OutsideCouponService::OutsideCouponService(const ServiceConfig& config)
    : key_(config.outsideCouponKey), timeoutSeconds_(config.outsideCouponTimeoutSeconds)
{
    const std::string& url = config.outsideCouponUrl;
    const size_t scheme = url.find("://");
    if (url.empty() || scheme == std::string::npos) {
        // base_ stays empty here, so configured() is false and use() answers without touching the
        // network.
        return;
    }
    const size_t path = url.find('/', scheme + 3);
    base_ = url.substr(0, path);
    if (path != std::string::npos) {
        prefix_ = url.substr(path);
        while (!prefix_.empty() && prefix_.back() == '/') {
            prefix_.pop_back();
        }
    }
}

OutsideCouponAnswer OutsideCouponService::use(const std::string& code, const std::string& playerId) const
{
    if (!configured()) {
        return failed("no outside coupon service is configured");
    }
    httplib::Client client(base_);
    if (!client.is_valid()) {
        return failed("the outside coupon address is not usable");
    }
    client.set_connection_timeout(ConnectSeconds, 0);
    client.set_read_timeout(timeoutSeconds_, 0);
    client.set_write_timeout(timeoutSeconds_, 0);
    // A redirect is not followed, so the key in the query goes to no other address; a 302 then
    // ends as a failed status below.
    client.set_follow_location(false);
    const std::string target = prefix_ + UsePath + "?key=" + percentEncode(key_) + "&coupon=" + percentEncode(code) +
                               "&id=" + percentEncode(playerId);
    const httplib::Result result = client.Post(target, "", "application/x-www-form-urlencoded");
    if (!result) {
        // The target holds the key: only the transport's error goes to the log.
        return failed("no reply: " + httplib::to_string(result.error()));
    }
    if (result->status != 200) {
        return failed("HTTP status " + std::to_string(result->status));
    }
    // The limit is inclusive: 65536 bytes still pass on to the parser.
    if (result->body.size() > MaxReplyBytes) {
        return failed("reply larger than " + std::to_string(MaxReplyBytes) + " bytes");
    }
    // With exceptions turned off, malformed text gives a discarded value to test instead of a
    // throw.
    const Json reply = Json::parse(result->body, nullptr, false);
    if (reply.is_discarded() || !reply.is_object()) {
        return failed("reply is not a JSON object");
    }
    const auto resultCode = reply.find("result");
    // A result sent as "1" or 1.0 is not an integer to the parser and counts as Failed, not
    // Refused.
    if (resultCode == reply.end() || !resultCode->is_number_integer()) {
        return failed("reply has no whole-number result");
    }
    OutsideCouponAnswer answer;
    if (resultCode->get<std::int64_t>() != 1) {
        answer.outcome = OutsideCouponAnswer::Outcome::Refused;
        const auto message = reply.find("error_msg");
        answer.message = message != reply.end() && message->is_string() ? message->get<std::string>() : std::string();
        return answer;
    }
    const auto items = reply.find("items");
    if (items == reply.end() || !items->is_array()) {
        return failed("an accepted reply without an item list");
    }
    answer.outcome = OutsideCouponAnswer::Outcome::Accepted;
    answer.items = *items;
    return answer;
}

std::string OutsideCouponService::percentEncode(std::string_view text)
{
    static constexpr char Hex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size() * 3);
    for (const char c : text) {
        // Unsigned, so that a byte such as 0xC3 shifts to index 12 and gives "%C3"; a negative
        // char would index before the table.
        const auto byte = static_cast<unsigned char>(c);
        const bool unreserved = (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
                                (byte >= '0' && byte <= '9') || byte == '-' || byte == '.' || byte == '_' || byte == '~';
        if (unreserved) {
            out += c;
        } else {
            out += '%';
            out += Hex[byte >> 4];
            out += Hex[byte & 0x0F];
        }
    }
    return out;
}

}  // namespace server
