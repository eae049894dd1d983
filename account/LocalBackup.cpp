/*
 * Stores account values as tagged preference texts and gives a value back only when its tag can be
 * computed again from the key, the value and this install's key. Writes funnel into Write, which
 * appends what Tag returns. The typed reads go through Read and then Parse, so a missing, altered
 * or non-numeric backup ends as 0 or as no value.
 */
#include "account/LocalBackup.h"

#include <charconv>
#include <memory>
#include <set>
#include <string_view>

#include <openssl/crypto.h>

#include "data/MyValue.h"
#include "framework/VoUtil.h"
#include "framework/WorldStatic.h"
#include "server/Secrets.h"
#include "services/GamesSignIn.h"
#include "services/Services.h"

namespace {

constexpr char Separator = '|';
constexpr std::size_t TagLength = 64;
constexpr std::string_view KeyPurpose = "account-backups";

/// The keys whose bad tag has been logged in this run.
std::set<std::string>& Logged()
{
    static WorldStatic<std::set<std::string>> logged;
    return logged.get();
}

/// The install key of the backups, set up for tagging; rebuilt when the sign-in hands out another key.
struct TagKey {
    // The key that mac was built from, kept to notice when the sign-in returns a different one.
    std::string secret;
    std::unique_ptr<server::HmacKey> mac;
};

/// The hex HMAC of key and value; empty without an install key.
std::string Tag(const std::string& key, std::string_view value)
{
    static WorldStatic<TagKey> kept;
    TagKey& tagKey = kept.get();
    const std::string secret = services::Services::current().signIn().localDataKey(KeyPurpose);
    if (secret.empty()) {
        return {};
    }
    // The key is part of the message: a tag copied to another key does not match there.
    std::string message = key;
    message += '\n';
    message += value;
    try {
        // The hasher is reused while the key stays the same. The old one is dropped first and the
        // secret stored last, so if construction throws, mac stays null and the next call builds
        // it again.
        if (!tagKey.mac || tagKey.secret != secret) {
            tagKey.mac.reset();
            tagKey.mac = std::make_unique<server::HmacKey>(secret);
            tagKey.secret = secret;
        }
        return tagKey.mac->hex(message);
    } catch (const std::exception&) {
        return {};
    }
}

template <class T>
std::optional<T> Parse(const std::string& text)
{
    T value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops at the first character it cannot use, so the whole text must be consumed:
    // "12a" gives nothing, and so does "12.5" when T is int.
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

}  // namespace

void LocalBackup::Write(const std::string& key, const std::string& value)
{
    VoUtil::Set_Encrypt(key, value + Separator + Tag(key, value));
}

void LocalBackup::WriteNumber(const std::string& key, double value)
{
    Write(key, VoUtil::Format("{0:R}", value));
}

std::string LocalBackup::Read(const std::string& key)
{
    const std::string stored = VoUtil::Get_Decrypt(key);
    if (stored.empty()) {
        return {};
    }
    // Searching from the end lets the value itself contain the separator: "a|b|" followed by 64
    // hex digits is cut at the second bar and yields "a|b".
    const std::size_t cut = stored.rfind(Separator);
    if (cut != std::string::npos && stored.size() - cut - 1 == TagLength) {
        const std::string_view value = std::string_view(stored).substr(0, cut);
        const std::string expected = Tag(key, value);
        // The size test must come first: Tag returns an empty string when it has no key, and the
        // comparison reads 64 bytes from both sides.
        if (expected.size() == TagLength && CRYPTO_memcmp(expected.data(), stored.data() + cut + 1, TagLength) == 0) {
            return std::string(value);
        }
    }
    if (Logged().insert(key).second) {
        VoUtil::LogError("Local backup {0} failed its check and is ignored", key);
    }
    return {};
}

double LocalBackup::ReadDouble(const std::string& key)
{
    return Parse<double>(Read(key)).value_or(0.0);
}

int LocalBackup::ReadInt(const std::string& key)
{
    return Parse<int>(Read(key)).value_or(0);
}

std::optional<std::int64_t> LocalBackup::ReadInt64(const std::string& key)
{
    return Parse<std::int64_t>(Read(key));
}

std::string LocalBackup::PCLevelKey(int _cardindex)
{
    return VoUtil::Format(MyValue::PCLevelEncryptKey, _cardindex);
}

void LocalBackup::Write_PCLevel(int _cardindex, int _level)
{
    Write(PCLevelKey(_cardindex), std::to_string(_level));
}
