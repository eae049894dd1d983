#pragma once
// A dictionary that keeps the order in which its keys were added.
//
// The game walks its dictionaries (owned-gear bonus sums, draw pools) in insertion order, and a
// sum of floats depends on its order, so a hashed map alone will not do. Values live in a deque:
// a reference to a value stays valid while further keys are added.

#include <cstddef>
#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <utility>

namespace ordered_dictionary_detail {

// String keys hash as views, so a look-up by a view or a literal copies no key.
struct StringHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view key) const noexcept { return std::hash<std::string_view>{}(key); }
};

template <class Key>
struct IndexOf {
    using type = std::unordered_map<Key, std::size_t>;
};
template <>
struct IndexOf<std::string> {
    using type = std::unordered_map<std::string, std::size_t, StringHash, std::equal_to<>>;
};

}  // namespace ordered_dictionary_detail

/// Keys in insertion order with hashed look-up. No removal. [Limit: Key hashable]
template <class Key, class Value>
class OrderedDictionary {
public:
    using Entry = std::pair<const Key, Value>;
    using iterator = typename std::deque<Entry>::iterator;
    using const_iterator = typename std::deque<Entry>::const_iterator;

    /// Something other than the key itself that reads as a string key.
    template <class View>
    static constexpr bool IsViewOfKey = std::is_same_v<Key, std::string> && !std::is_same_v<View, std::string> &&
                                        std::is_convertible_v<const View&, std::string_view>;

    /// Adds a key; false (and nothing changes) when the key is already there.
    bool TryAdd(const Key& key, Value value)
    {
        if (index_.find(key) != index_.end()) {
            return false;
        }
        index_.emplace(key, entries_.size());
        entries_.emplace_back(key, std::move(value));
        return true;
    }

    /// The value of a key, or null.
    Value* Find(const Key& key)
    {
        const auto it = index_.find(key);
        return it == index_.end() ? nullptr : &entries_[it->second].second;
    }
    const Value* Find(const Key& key) const
    {
        const auto it = index_.find(key);
        return it == index_.end() ? nullptr : &entries_[it->second].second;
    }

    /// The value of a string key looked up by a view or a literal: copies no key.
    template <class View>
        requires IsViewOfKey<View>
    Value* Find(const View& key)
    {
        const auto it = index_.find(std::string_view(key));
        return it == index_.end() ? nullptr : &entries_[it->second].second;
    }
    template <class View>
        requires IsViewOfKey<View>
    const Value* Find(const View& key) const
    {
        const auto it = index_.find(std::string_view(key));
        return it == index_.end() ? nullptr : &entries_[it->second].second;
    }

    bool ContainsKey(const Key& key) const { return index_.find(key) != index_.end(); }
    std::size_t Count() const { return entries_.size(); }
    bool Empty() const { return entries_.empty(); }
    /// The newest entry, or null when empty.
    const Entry* Last() const { return entries_.empty() ? nullptr : &entries_.back(); }

    /// Entries in insertion order.
    iterator begin() { return entries_.begin(); }
    iterator end() { return entries_.end(); }
    const_iterator begin() const { return entries_.begin(); }
    const_iterator end() const { return entries_.end(); }

private:
    std::deque<Entry> entries_;
    typename ordered_dictionary_detail::IndexOf<Key>::type index_;
};
