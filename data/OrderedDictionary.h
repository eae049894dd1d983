#pragma once
// A dictionary that keeps the order in which its keys were added.
//
// The game walks its dictionaries (owned-gear bonus sums, draw pools) in insertion order, and a
// sum of floats depends on its order, so a hashed map alone will not do. Values live in a deque:
// a reference to a value stays valid while further keys are added.

#include <cstddef>
#include <deque>
#include <functional>
#include <unordered_map>
#include <utility>

/// Keys in insertion order with hashed look-up. No removal. [Limit: Key hashable]
template <class Key, class Value>
class OrderedDictionary {
public:
    using Entry = std::pair<const Key, Value>;
    using iterator = typename std::deque<Entry>::iterator;
    using const_iterator = typename std::deque<Entry>::const_iterator;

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
    std::unordered_map<Key, std::size_t> index_;
};
