/*
 * Keeps typed values in memory and moves them to and from a JSON file. entries_ holds the pairs in
 * insertion order, and index_ maps each key to its position there, so the two must change
 * together. Construction loads the file through setValue(), the same path the setters use, and
 * save() writes entries_ back in order. dirty_ records whether memory differs from what was last
 * loaded or written, which lets save() return early when there is nothing to write.
 */
#include "engine/core/Preferences.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <system_error>

#include <nlohmann/json.hpp>

#include "engine/core/Files.h"
#include "engine/core/JsonString.h"
#include "engine/core/Log.h"
#include "engine/core/SourceJson.h"

namespace engine {

namespace {

// Succeeds only when the whole text is one int in range. For "1.5" from_chars stops at the point,
// so the end test fails; "3000000000" is rejected as out of range where int has 32 bits. Use
// `value` only after a true result.
bool parseInt(const std::string& text, int& value) {
    const char* const last = text.data() + text.size();
    const auto result = std::from_chars(text.data(), last, value);
    return result.ec == std::errc() && result.ptr == last;
}

bool parseFloat(const SourceJson& node, float& value) {
    // JSON has no number form for NaN or the infinities, so save() writes them as these three
    // exact texts. Another text, even one with digits such as "1.5", is refused.
    if (node.isString()) {
        const std::string& text = node.text();
        if (text == "nan") {
            value = std::numeric_limits<float>::quiet_NaN();
            return true;
        }
        if (text == "inf" || text == "-inf") {
            value = text == "inf" ? std::numeric_limits<float>::infinity() : -std::numeric_limits<float>::infinity();
            return true;
        }
        return false;
    }
    if (!node.isNumber()) {
        return false;
    }
    const std::string& text = node.text();
    const char* const last = text.data() + text.size();
    double wide = 0;
    const auto result = std::from_chars(text.data(), last, wide);
    // The bound is checked before narrowing, because converting a double beyond float's range is
    // undefined. 1e39 is a valid double but exceeds the float maximum of about 3.4e38, so it
    // fails. Writing the test as a negated <= also rejects a NaN, for which each ordered
    // comparison is false.
    if (result.ec != std::errc() || result.ptr != last || !(std::fabs(wide) <= std::numeric_limits<float>::max())) {
        return false;
    }
    // The file holds the float's exact value as a double, so this conversion is exact.
    value = static_cast<float>(wide);
    return true;
}

// Decides whether a set is a real change. A different type counts as one, so int 1 and float 1
// differ. Floats are compared by their bits: storing the same NaN again is no change, though NaN
// != NaN, while going from 0.0 to -0.0 is one, though == calls them equal.
bool sameValue(const std::variant<int, float, std::string>& a, const std::variant<int, float, std::string>& b) {
    if (a.index() != b.index()) {
        return false;
    }
    if (const float* const x = std::get_if<float>(&a)) {
        const float y = std::get<float>(b);
        return std::memcmp(x, &y, sizeof y) == 0;
    }
    return a == b;
}

// Texts are UTF-8; a stray invalid byte is saved as U+FFFD rather than losing the whole save.
constexpr auto Replace = nlohmann::json::error_handler_t::replace;

} // namespace

Preferences::Preferences(std::filesystem::path file, Log& log) : file_(std::move(file)), log_(log) { load(); }

int Preferences::getInt(const std::string& key, int def) const {
    const Value* const value = findValue(key);
    // No conversion between types takes place: get_if gives null when the variant holds another
    // alternative, and the default is returned just as for an absent key. The other two getters
    // work the same way.
    const int* const stored = value == nullptr ? nullptr : std::get_if<int>(value);
    return stored == nullptr ? def : *stored;
}

float Preferences::getFloat(const std::string& key, float def) const {
    const Value* const value = findValue(key);
    const float* const stored = value == nullptr ? nullptr : std::get_if<float>(value);
    return stored == nullptr ? def : *stored;
}

std::string Preferences::getString(const std::string& key, const std::string& def) const {
    const Value* const value = findValue(key);
    const std::string* const stored = value == nullptr ? nullptr : std::get_if<std::string>(value);
    return stored == nullptr ? def : *stored;
}

void Preferences::setInt(const std::string& key, int value) { setValue(key, Value(value)); }

void Preferences::setFloat(const std::string& key, float value) { setValue(key, Value(value)); }

void Preferences::setString(const std::string& key, const std::string& value) { setValue(key, Value(value)); }

bool Preferences::hasKey(const std::string& key) const { return findValue(key) != nullptr; }

void Preferences::deleteKey(const std::string& key) {
    const auto found = index_.find(key);
    if (found == index_.end()) {
        return;
    }
    // Copied first, because erasing from index_ invalidates `found`.
    const std::size_t position = found->second;
    index_.erase(found);
    entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(position));
    // Erasing moves the later entries down by one, so their positions are written again. With a,
    // b, c stored, deleting a changes b from 1 to 0 and c from 2 to 1. The cost grows with the
    // number of entries behind the deleted one.
    for (std::size_t i = position; i < entries_.size(); ++i) {
        index_[entries_[i].first] = i;
    }
    dirty_ = true;
}

void Preferences::deleteAll() {
    if (entries_.empty()) {
        return;
    }
    entries_.clear();
    index_.clear();
    dirty_ = true;
}

bool Preferences::save(Files::Durability durability) {
    if (!dirty_) {
        return true;
    }
    std::string text;
    // Only a size guess to save reallocations; longer keys or texts still fit, since the string
    // grows as needed.
    text.reserve(64 * entries_.size() + 4);
    if (entries_.empty()) {
        text = "{}\n";
    } else {
        text += "{\n";
        for (std::size_t i = 0; i < entries_.size(); ++i) {
            const auto& [key, value] = entries_[i];
            text += '\t';
            appendJsonString(text, key, Replace);
            if (const int* const n = std::get_if<int>(&value)) {
                text += ": {\n\t\t\"t\": \"i\",\n\t\t\"v\": ";
                char digits[16];
                // to_chars writes no terminating zero, so the text ends at the returned pointer.
                // The longest 32-bit int, -2147483648, takes 11 of the 16 characters.
                text.append(digits, std::to_chars(digits, digits + sizeof digits, *n).ptr);
            } else if (const float* const f = std::get_if<float>(&value)) {
                text += ": {\n\t\t\"t\": \"f\",\n\t\t\"v\": ";
                // These cases must come before the number branch, as its to_chars accepts finite
                // values only. parseFloat() reads the same three texts back.
                if (std::isnan(*f)) {
                    text += "\"nan\"";
                } else if (std::isinf(*f)) {
                    text += *f > 0 ? "\"inf\"" : "\"-inf\"";
                } else {
                    // A double holds every float exactly and its shortest JSON text round-trips.
                    char digits[64];
                    text.append(digits, nlohmann::detail::to_chars(digits, digits + sizeof digits,
                                                                   static_cast<double>(*f)));
                }
            } else {
                text += ": {\n\t\t\"t\": \"s\",\n\t\t\"v\": ";
                appendJsonString(text, std::get<std::string>(value), Replace);
            }
            // JSON allows no comma after the last member, so the last entry closes without one.
            text += i + 1 < entries_.size() ? "\n\t},\n" : "\n\t}\n";
        }
        text += "}\n";
    }
    std::string error;
    // The whole text is built before the file is touched. On failure dirty_ stays true, so a later
    // save() tries again instead of returning early.
    if (!Files::replaceThroughSpare(file_, text, durability, &error)) {
        log_.error("Preferences: cannot save " + file_.string() + ": " + error);
        return false;
    }
    dirty_ = false;
    return true;
}

void Preferences::load() {
    std::error_code ec;
    if (!std::filesystem::exists(file_, ec)) {
        return;
    }
    const std::optional<std::string> text = Files::readAll(file_);
    if (!text.has_value()) {
        log_.error("Preferences: cannot read " + file_.string() + "; starting empty");
        return;
    }
    std::string reason;
    if (!parse(*text, reason)) {
        // parse() stores entries as it goes, so a failure at the third entry leaves the first two
        // behind, with dirty_ set by setValue(). Clearing all three members gives a store that is
        // empty and has nothing to save.
        entries_.clear();
        index_.clear();
        dirty_ = false;
        moveAside(reason);
    }
}

// Fills the store entry by entry and stops at the first bad one, with `reason` set for the log
// line. One bad entry makes the whole file count as damaged, and the caller has to drop what was
// already stored.
bool Preferences::parse(const std::string& text, std::string& reason) {
    const std::optional<SourceJson> root = SourceJson::parse(text, &reason);
    if (!root.has_value()) {
        return false;
    }
    if (!root->isObject()) {
        reason = "not a JSON object";
        return false;
    }
    for (const auto& [key, entry] : root->members()) {
        const SourceJson* const type = entry.find("t");
        const SourceJson* const value = entry.find("v");
        if (type == nullptr || !type->isString() || value == nullptr) {
            reason = "entry \"" + key + "\" has no type or value";
            return false;
        }
        const std::string& t = type->text();
        if (t == "i") {
            int number = 0;
            if (!value->isNumber() || !parseInt(value->text(), number)) {
                reason = "entry \"" + key + "\" is not an int";
                return false;
            }
            setValue(key, Value(number));
        } else if (t == "f") {
            float number = 0;
            if (!parseFloat(*value, number)) {
                reason = "entry \"" + key + "\" is not a float";
                return false;
            }
            setValue(key, Value(number));
        } else if (t == "s" && value->isString()) {
            setValue(key, Value(value->text()));
        } else {
            reason = "entry \"" + key + "\" has an unknown type or a wrong value";
            return false;
        }
    }
    // setValue() marked the store dirty for each new key, but memory now matches the file. Without
    // this, the first save() would rewrite an unchanged file.
    dirty_ = false;
    return true;
}

void Preferences::moveAside(const std::string& reason) {
    const std::string base = file_.filename().string() + ".damaged-";
    std::filesystem::path target;
    std::error_code ec;
    for (int n = 1; n <= 10'000; ++n) {
        const std::filesystem::path name = file_.parent_path() / (base + std::to_string(n));
        // A name counts as free only if the check itself worked; an error there moves on to the
        // next number. With ".damaged-1" and ".damaged-2" present, the file becomes ".damaged-3".
        // If all 10,000 numbers fail, target stays empty and the file stays where it is.
        if (!std::filesystem::exists(name, ec) && !ec) {
            target = name;
            break;
        }
    }
    const std::string what = "Preferences: " + file_.string() + " is damaged (" + reason + ")";
    if (target.empty()) {
        log_.error(what + "; found no free name to move it aside; starting empty");
        return;
    }
    std::filesystem::rename(file_, target, ec);
    if (ec) {
        log_.error(what + "; cannot move it aside: " + ec.message() + "; starting empty");
        return;
    }
    log_.error(what + "; moved to " + target.string() + "; starting empty");
}

// The pointer leads into entries_, so adding or deleting a key can invalidate it. Use it at once
// and don't keep it.
const Preferences::Value* Preferences::findValue(const std::string& key) const {
    const auto found = index_.find(key);
    return found == index_.end() ? nullptr : &entries_[found->second].second;
}

void Preferences::setValue(const std::string& key, Value value) {
    const auto found = index_.find(key);
    if (found == index_.end()) {
        // The size before the append is the position the new entry gets: with two entries stored,
        // the third goes to 2. Swapping these two lines would index one past the entry.
        index_.emplace(key, entries_.size());
        entries_.emplace_back(key, std::move(value));
        dirty_ = true;
        return;
    }
    // An existing key is overwritten in place, so its position and index_ stay valid.
    Value& stored = entries_[found->second].second;
    if (sameValue(stored, value)) {
        return;
    }
    stored = std::move(value);
    dirty_ = true;
}

} // namespace engine
