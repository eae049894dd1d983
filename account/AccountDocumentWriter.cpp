#include "account/AccountDocumentWriter.h"

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "account/AccountDocumentMembers.h"
#include "account/WireDateTime.h"
#include "framework/EnumNames.h"

namespace {

using Json = nlohmann::ordered_json;

Json Value(double value)
{
    return value;
}
Json Value(int value)
{
    return value;
}
Json Value(std::uint8_t value)
{
    return value;
}
Json Value(std::uint64_t value)
{
    return value;
}
Json Value(bool value)
{
    return value;
}
Json Value(const std::string& value)
{
    return value;
}
Json Value(const engine::DateTime& value)
{
    return WireDateTime::Format(value);
}

/// An enumeration by its name; a value without a name as its number.
template <NamedEnum E>
Json Value(E value)
{
    if (const auto name = EnumToName(value)) {
        return std::string(*name);
    }
    return static_cast<int>(value);
}

template <WireTwin T>
Json Value(const T& twin);

// Keys that are unique by construction (a twin's members, a dictionary's keys) go straight to the
// end of the object: its emplace would first search every earlier key for a duplicate. Objects are
// given room for all their members first, as a full object that grows copies the members it holds
// (their keys are const), whole subtrees included.
template <class Name>
void Append(Json& object, Name&& name, Json value)
{
    object.get_ref<Json::object_t&>().emplace_back(std::forward<Name>(name), std::move(value));
}

template <class T>
Json Value(const std::vector<T>& list)
{
    Json out = Json::array();
    out.get_ref<Json::array_t&>().reserve(list.size());
    for (const T& item : list) {
        out.push_back(Value(item));
    }
    return out;
}

template <class T>
Json Value(const OrderedDictionary<std::string, T>& map)
{
    Json out = Json::object();
    out.get_ref<Json::object_t&>().reserve(map.Count());
    for (const auto& [key, item] : map) {
        Append(out, key, Value(item));
    }
    return out;
}

template <class T>
Json Value(const std::shared_ptr<T>& section)
{
    return section ? Value(*section) : Json(nullptr);
}

template <WireTwin T>
Json Value(const T& twin)
{
    Json out = Json::object();
    std::size_t members = 0;
    AccountDocumentMembers::Visit(twin, [&members](const char*, const auto&) { ++members; });
    out.get_ref<Json::object_t&>().reserve(members);
    AccountDocumentMembers::Visit(twin, [&out](const char* name, const auto& member) { Append(out, name, Value(member)); });
    return out;
}

}  // namespace

Json AccountDocumentWriter::Write(const SC_UserInfo_ServerRead& document)
{
    return Value(document);
}

Json AccountDocumentWriter::Write(const SC_Common_ServerRead& common)
{
    return Value(common);
}

Json AccountDocumentWriter::Write(const SC_UserInfo_ServerRead::PCList& heroes)
{
    return Value(heroes);
}

Json AccountDocumentWriter::Write(const SC_UserInfo_ServerRead::EquipmentMap& equipment)
{
    return Value(equipment);
}

Json AccountDocumentWriter::Write(const SC_UserInfo_ServerRead::RelicMap& relics)
{
    return Value(relics);
}

Json AccountDocumentWriter::Write(const SC_Mission_ServerRead& missions)
{
    return Value(missions);
}

Json AccountDocumentWriter::Write(const SC_UserInfo_ServerRead::MailList& mail)
{
    return Value(mail);
}

Json AccountDocumentWriter::Write(const SC_Inventory_ServerRead& inventory)
{
    return Value(inventory);
}

Json AccountDocumentWriter::Write(const SC_UserInfo_ServerRead::AdventureMap& adventure)
{
    return Value(adventure);
}

Json AccountDocumentWriter::Write(const SC_SeasonPass_ServerRead& seasonPass)
{
    return Value(seasonPass);
}

Json AccountDocumentWriter::Write(const SC_UserInfo_ServerRead::ChapterRewardList& rewards)
{
    return Value(rewards);
}

Json AccountDocumentWriter::Write(const SC_Shop_ServerRead& shop)
{
    return Value(shop);
}
