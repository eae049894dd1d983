/*
 * Turns JSON into account records through a set of ReadValue overloads, chosen by the type of the
 * member being filled. A twin's overload walks AccountDocumentMembers, looks up each key and calls
 * ReadValue again for the member, so nesting in the data becomes recursion here. One Reading
 * travels along by reference and holds the current path for error lines. A value that does not fit
 * is logged and left alone, and reading goes on with the next member, so one bad value does not
 * cost the rest of the document.
 */
#include "account/AccountDocumentReader.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "account/AccountDocumentMembers.h"
#include "account/WireDateTime.h"
#include "framework/EnumNames.h"
#include "framework/VoUtil.h"

namespace {

using Json = nlohmann::ordered_json;

/// The path of the member being read, for the error lines.
class Reading {
public:
    // Stores a view, so the name must outlive its Pop. The callers pass string literals or keys
    // held by the JSON document, which stays alive during the read.
    void Push(std::string_view name) { path_.push_back(name); }
    // Must match each Push before the next member is read, or later error lines would name the
    // wrong path.
    void Pop() { path_.pop_back(); }

    /// One error line: the member keeps its initial value.
    void Fail(std::string_view expected) const
    {
        std::string path;
        // Joins the parts with dots: Weapons, 12 and Level give "Weapons.12.Level". List elements
        // push no index, so a bad level in the PC list is reported as "PC.Level" whichever hero
        // holds it.
        for (const std::string_view part : path_) {
            if (!path.empty()) {
                path += '.';
            }
            path += part;
        }
        VoUtil::LogError("Account document: {0} is not {1}; it keeps its initial value", path.empty() ? "the document" : path,
                         expected);
    }

private:
    std::vector<std::string_view> path_;
};

/// A whole number (an integral JSON number of any kind) within the 64-bit signed range, or nothing.
std::optional<std::int64_t> IntegerOf(const Json& v)
{
    // Tested first because is_number_integer is also true for unsigned numbers.
    // 9223372036854775808, one above the signed maximum, is refused here instead of wrapping to a
    // negative value.
    if (v.is_number_unsigned()) {
        const std::uint64_t u = v.get<std::uint64_t>();
        return u <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())
                   ? std::optional<std::int64_t>(static_cast<std::int64_t>(u))
                   : std::nullopt;
    }
    if (v.is_number_integer()) {
        return v.get<std::int64_t>();
    }
    if (v.is_number_float()) {
        const double d = v.get<double>();
        // 3.0 passes as 3 and 3.5 is refused. The limits lie just inside the signed 64-bit range,
        // because converting a double outside that range is undefined behaviour.
        if (std::isfinite(d) && std::trunc(d) == d && d >= -9.2e18 && d <= 9.2e18) {
            return static_cast<std::int64_t>(d);
        }
    }
    return std::nullopt;
}

/// A whole number within the unsigned 64-bit range, or nothing.
std::optional<std::uint64_t> UnsignedOf(const Json& v)
{
    // Separate from IntegerOf so that values above the signed maximum, up to 18446744073709551615,
    // are kept.
    if (v.is_number_unsigned()) {
        return v.get<std::uint64_t>();
    }
    if (v.is_number_integer()) {
        const std::int64_t i = v.get<std::int64_t>();
        return i >= 0 ? std::optional<std::uint64_t>(static_cast<std::uint64_t>(i)) : std::nullopt;
    }
    if (v.is_number_float()) {
        const double d = v.get<double>();
        // The upper bound is 2 to the power 64 and is excluded: a double can hold it exactly, but
        // the largest unsigned 64-bit value would round up to it.
        if (std::isfinite(d) && std::trunc(d) == d && d >= 0.0 && d < 18446744073709551616.0) {
            return static_cast<std::uint64_t>(d);
        }
    }
    return std::nullopt;
}

// Whole numbers are accepted too; beyond 2 to the power 53 they may be rounded.
void ReadValue(const Json& v, double& out, Reading& r)
{
    if (!v.is_number()) {
        r.Fail("a number");
        return;
    }
    out = v.get<double>();
}

void ReadValue(const Json& v, int& out, Reading& r)
{
    const auto value = IntegerOf(v);
    // Compared in 64 bits before narrowing: 3000000000 is refused, where a bare cast would give
    // -1294967296.
    if (!value || *value < std::numeric_limits<int>::min() || *value > std::numeric_limits<int>::max()) {
        r.Fail("a 32-bit integer");
        return;
    }
    out = static_cast<int>(*value);
}

void ReadValue(const Json& v, std::uint8_t& out, Reading& r)
{
    const auto value = IntegerOf(v);
    // Without this check 256 would wrap to 0.
    if (!value || *value < 0 || *value > 255) {
        r.Fail("an integer from 0 to 255");
        return;
    }
    out = static_cast<std::uint8_t>(*value);
}

void ReadValue(const Json& v, std::uint64_t& out, Reading& r)
{
    const auto value = UnsignedOf(v);
    if (!value) {
        r.Fail("an unsigned 64-bit integer");
        return;
    }
    out = *value;
}

void ReadValue(const Json& v, bool& out, Reading& r)
{
    // The numbers 0 and 1 are not taken as flags.
    if (!v.is_boolean()) {
        r.Fail("true or false");
        return;
    }
    out = v.get<bool>();
}

void ReadValue(const Json& v, std::string& out, Reading& r)
{
    if (!v.is_string()) {
        r.Fail("a text");
        return;
    }
    out = v.get_ref<const std::string&>();
}

void ReadValue(const Json& v, engine::DateTime& out, Reading& r)
{
    // A value that is not a string and a string that does not parse both end as an empty optional,
    // so they share one error line.
    const auto value = v.is_string() ? WireDateTime::Parse(v.get_ref<const std::string&>()) : std::nullopt;
    if (!value) {
        r.Fail("a date-time");
        return;
    }
    out = *value;
}

/// An enumeration by name, or by the number of a named value.
template <NamedEnum E>
void ReadValue(const Json& v, E& out, Reading& r)
{
    if (v.is_string()) {
        if (const auto value = EnumFromName<E>(v.get_ref<const std::string&>())) {
            out = *value;
            return;
        }
    } else if (const auto number = IntegerOf(v)) {
        if (*number >= std::numeric_limits<int>::min() && *number <= std::numeric_limits<int>::max()) {
            const E value = static_cast<E>(static_cast<int>(*number));
            // A number in range but without a name is refused, so a cast cannot put an unnamed
            // value into the twin.
            if (EnumToName(value)) {
                out = value;
                return;
            }
        }
    }
    r.Fail("a value's name");
}

template <WireTwin T>
void ReadValue(const Json& v, T& twin, Reading& r);

// A non-template overload wins over the WireTwin template for an equal match, so chapter rewards
// take this path, also as elements of a list.
void ReadValue(const Json& v, SC_ChapterRewardInfo_ServerRead& twin, Reading& r);

template <class T>
void ReadValue(const Json& v, std::vector<T>& list, Reading& r)
{
    if (!v.is_array()) {
        r.Fail("a list");
        return;
    }
    // Cleared after the kind check, so a value that is not an array leaves the list as it was.
    list.clear();
    list.reserve(v.size());
    for (const Json& element : v) {
        // A null or unreadable element still adds a default item, which keeps the positions:
        // [null, x] gives two items with x second.
        T item{};
        if (!element.is_null()) {
            ReadValue(element, item, r);
        }
        list.push_back(std::move(item));
    }
}

template <class T>
void ReadValue(const Json& v, OrderedDictionary<std::string, T>& map, Reading& r)
{
    if (!v.is_object()) {
        r.Fail("an object");
        return;
    }
    map = OrderedDictionary<std::string, T>();
    for (auto it = v.begin(); it != v.end(); ++it) {
        T item{};
        if (!it->is_null()) {
            r.Push(it.key());
            ReadValue(*it, item, r);
            r.Pop();
        }
        // An entry whose value is null is added with default contents, so its key is kept.
        map.TryAdd(it.key(), std::move(item));
    }
}

/// Lists are arrays in the document; maps and records are objects.
template <class T>
constexpr bool IsList = requires(T& t) { t.push_back(std::declval<typename T::value_type>()); };

/// A section: null stays null; a value of the wrong kind stays null with an error line.
template <class T>
void ReadValue(const Json& v, std::shared_ptr<T>& section, Reading& r)
{
    // Reset before the kind check, so a refused value leaves the section null and not an empty
    // record. Bad members inside an accepted section do not discard it.
    section.reset();
    if (IsList<T> ? !v.is_array() : !v.is_object()) {
        r.Fail(IsList<T> ? "a list" : "an object");
        return;
    }
    auto made = std::make_shared<T>();
    ReadValue(v, *made, r);
    section = std::move(made);
}

/// Each member of the twin that the object holds (null counts as absent).
template <WireTwin T>
void ReadMembers(const Json& v, T& twin, Reading& r)
{
    // Driven by the twin's members, not by the keys of the object, so unknown keys are ignored
    // without an error line.
    AccountDocumentMembers::Visit(twin, [&](const char* name, auto& member) {
        const auto it = v.find(name);
        if (it == v.end() || it->is_null()) {
            return;
        }
        r.Push(name);
        ReadValue(*it, member, r);
        r.Pop();
    });
}

template <WireTwin T>
void ReadValue(const Json& v, T& twin, Reading& r)
{
    if (!v.is_object()) {
        r.Fail("an object");
        return;
    }
    ReadMembers(v, twin, r);
}

// GetReward is set after ReadMembers because a stored false would otherwise overwrite it.
void ReadValue(const Json& v, SC_ChapterRewardInfo_ServerRead& twin, Reading& r)
{
    if (!v.is_object()) {
        r.Fail("an object");
        return;
    }
    ReadMembers(v, twin, r);
    // A stored chapter reward is a reward taken, whatever the flag says.
    twin.GetReward = true;
}

// Reads one section outside a whole document. The pushed name makes its error lines look as they
// do in a full read, such as "Mail.Msg". Null gives a default result without an error line; a
// wrong kind gives the same result with one.
template <class T>
T ReadSection(const Json& value, std::string_view member)
{
    T out{};
    Reading r;
    r.Push(member);
    if (!value.is_null()) {
        ReadValue(value, out, r);
    }
    return out;
}

}  // namespace

std::optional<SC_UserInfo_ServerRead> AccountDocumentReader::ReadText(std::string_view text)
{
    // The false argument makes malformed text return a discarded value instead of throwing.
    Json document = Json::parse(text, nullptr, false);
    if (document.is_discarded() || !document.is_object()) {
        VoUtil::LogError("Account document: the text is not a JSON object");
        return std::nullopt;
    }
    return Read(document);
}

SC_UserInfo_ServerRead AccountDocumentReader::Read(const Json& document)
{
    SC_UserInfo_ServerRead out;
    Reading r;
    // The path is empty at this level, so a value that is not an object is reported as "the
    // document".
    ReadValue(document, out, r);
    return out;
}

SC_Common_ServerRead AccountDocumentReader::ReadCommon(const Json& value)
{
    return ReadSection<SC_Common_ServerRead>(value, "Common");
}

SC_UserInfo_ServerRead::PCList AccountDocumentReader::ReadPC(const Json& value)
{
    return ReadSection<SC_UserInfo_ServerRead::PCList>(value, "PC");
}

SC_UserInfo_ServerRead::EquipmentMap AccountDocumentReader::ReadEquipment(const Json& value)
{
    // The one reader for weapons and symbols. "Equipment" is just the label in error lines, not a
    // key of the document.
    return ReadSection<SC_UserInfo_ServerRead::EquipmentMap>(value, "Equipment");
}

SC_UserInfo_ServerRead::RelicMap AccountDocumentReader::ReadRelics(const Json& value)
{
    return ReadSection<SC_UserInfo_ServerRead::RelicMap>(value, "Relics");
}

SC_Mission_ServerRead AccountDocumentReader::ReadMissions(const Json& value)
{
    return ReadSection<SC_Mission_ServerRead>(value, "Missions");
}

SC_UserInfo_ServerRead::MailList AccountDocumentReader::ReadMail(const Json& value)
{
    return ReadSection<SC_UserInfo_ServerRead::MailList>(value, "Mail");
}

SC_Inventory_ServerRead AccountDocumentReader::ReadInventory(const Json& value)
{
    return ReadSection<SC_Inventory_ServerRead>(value, "Inventory");
}

SC_UserInfo_ServerRead::AdventureMap AccountDocumentReader::ReadAdventure(const Json& value)
{
    return ReadSection<SC_UserInfo_ServerRead::AdventureMap>(value, "Adventure");
}

SC_SeasonPass_ServerRead AccountDocumentReader::ReadSeasonPass(const Json& value)
{
    return ReadSection<SC_SeasonPass_ServerRead>(value, "SeasonPass");
}

SC_UserInfo_ServerRead::ChapterRewardList AccountDocumentReader::ReadChapterRewardInfo(const Json& value)
{
    // Each object in the list goes through the chapter reward overload, so its GetReward comes out
    // true here as well.
    return ReadSection<SC_UserInfo_ServerRead::ChapterRewardList>(value, "ChapterRewardInfo");
}

SC_Shop_ServerRead AccountDocumentReader::ReadShop(const Json& value)
{
    return ReadSection<SC_Shop_ServerRead>(value, "Shop");
}
