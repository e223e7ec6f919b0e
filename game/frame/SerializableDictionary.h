#pragma once
// A hash map that the save file can hold: before it is written it copies itself into two
// parallel lists, "keys" and "values", and after it is read it rebuilds itself from them.
// Entries enumerate in insertion order, so the same map always gives the same text. As in a
// hash map, a reference to a value stays good until its own key is removed.

#include <algorithm>
#include <cstddef>
#include <list>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/io/JsonHelpers.h"

namespace DataPersistance::SerializableTypes {

template <class TKey, class TValue>
class SerializableDictionary {
public:
    using Pair = std::pair<TKey, TValue>;

    SerializableDictionary() = default;
    // The index points into the entries, so a copy builds its own.
    SerializableDictionary(const SerializableDictionary& o)
        : keys(o.keys), values(o.values), unreadable_(o.unreadable_), entries_(o.entries_) {
        Reindex();
    }
    SerializableDictionary& operator=(const SerializableDictionary& o) {
        if (this != &o) {
            SerializableDictionary copy(o);
            *this = std::move(copy);
        }
        return *this;
    }
    SerializableDictionary(SerializableDictionary&&) = default;
    SerializableDictionary& operator=(SerializableDictionary&&) = default;

    /// Adds `key` with `value`; false, and nothing changes, when the key is already there.
    bool Add(const TKey& key, TValue value) {
        if (index_.count(key)) return false;
        entries_.emplace_back(key, std::move(value));
        index_.emplace(key, std::prev(entries_.end()));
        return true;
    }
    /// The value under `key`, added as a default value first when the key is absent.
    TValue& operator[](const TKey& key) {
        auto it = index_.find(key);
        if (it != index_.end()) return it->second->second;
        entries_.emplace_back(key, TValue{});
        index_.emplace(key, std::prev(entries_.end()));
        return entries_.back().second;
    }
    /// Removes `key`; false when it was not there.
    bool Remove(const TKey& key) {
        auto it = index_.find(key);
        if (it == index_.end()) return false;
        entries_.erase(it->second);
        index_.erase(it);
        return true;
    }
    bool ContainsKey(const TKey& key) const { return index_.count(key) != 0; }
    /// Copies the value under `key` into `value`; false (and `value` untouched) when absent.
    bool TryGetValue(const TKey& key, TValue& value) const {
        auto it = index_.find(key);
        if (it == index_.end()) return false;
        value = it->second->second;
        return true;
    }
    int Count() const { return static_cast<int>(entries_.size()); }
    void Clear() {
        entries_.clear();
        index_.clear();
    }
    /// The entries, in insertion order.
    typename std::list<Pair>::const_iterator begin() const { return entries_.begin(); }
    typename std::list<Pair>::const_iterator end() const { return entries_.end(); }

    /// Same entries, whatever their order.
    bool operator==(const SerializableDictionary& o) const {
        if (entries_.size() != o.entries_.size()) return false;
        for (const Pair& p : entries_) {
            auto it = o.index_.find(p.first);
            if (it == o.index_.end() || !(it->second->second == p.second)) return false;
        }
        return true;
    }

    /// The hook before writing: the two lists become the map's keys and values, in
    /// enumeration order.
    void OnBeforeSerialize() const {
        keys.clear();
        values.clear();
        for (const Pair& p : entries_) {
            keys.push_back(p.first);
            values.push_back(p.second);
        }
    }

    /// The hook after reading: the map is rebuilt from the two lists. Lists of different
    /// lengths are an error: the pairs that both lists have are kept, the rest is dropped.
    void OnAfterDeserialize() {
        Clear();
        if (keys.size() != values.size())
            engine::Debug::LogError("Tried to deserialize a SerializableDictionary, but the amount of keys (" +
                                    std::to_string(keys.size()) + ") does not match the number of values (" +
                                    std::to_string(values.size()) + ") which indicates that something went wrong");
        const std::size_t n = std::min(keys.size(), values.size());
        std::size_t bad = 0;
        for (std::size_t i = 0; i < n; ++i) {
            if (bad < unreadable_.size() && unreadable_[bad] == i) {
                ++bad;
                continue;
            }
            (*this)[keys[i]] = values[i];  // a repeated key keeps its later value
        }
        unreadable_.clear();
    }

    /// The map's JSON form, {"keys": [...], "values": [...]} (runs OnBeforeSerialize).
    engine::OrderedJson ToJson() const {
        OnBeforeSerialize();
        return engine::KeysValuesJson(engine::ToJsonArray(keys), engine::ToJsonArray(values));
    }

    /// Reads the map from its JSON form (then runs OnAfterDeserialize). An element of the
    /// wrong kind drops only its pair, with a warning. False, and the map unchanged, when
    /// `j` is not of that form at all.
    bool FromJson(const engine::Json& j) {
        const engine::Json* keyArray = nullptr;
        const engine::Json* valueArray = nullptr;
        if (!engine::KeysValuesArrays(j, keyArray, valueArray)) return false;
        unreadable_.clear();
        ReadList(*keyArray, keys, "key");
        ReadList(*valueArray, values, "value");
        std::sort(unreadable_.begin(), unreadable_.end());
        unreadable_.erase(std::unique(unreadable_.begin(), unreadable_.end()), unreadable_.end());
        OnAfterDeserialize();
        return true;
    }

private:
    template <class T>
    void ReadList(const engine::Json& array, std::vector<T>& list, const char* what) {
        list.clear();
        list.reserve(array.size());
        for (std::size_t i = 0; i < array.size(); ++i) {
            T item{};
            if (!engine::JsonRead(array[i], item)) {
                engine::Debug::LogWarning(std::string("A saved map ") + what +
                                          " of the wrong kind was dropped with its pair: " + array[i].dump());
                unreadable_.push_back(i);
            }
            list.push_back(std::move(item));
        }
    }

    // Serialized form: as last written or read.
    mutable std::vector<TKey> keys;
    mutable std::vector<TValue> values;
    // Positions in the lists whose element could not be read.
    std::vector<std::size_t> unreadable_;
    void Reindex() {
        index_.clear();
        for (auto it = entries_.begin(); it != entries_.end(); ++it) index_.emplace(it->first, it);
    }

    std::list<Pair> entries_;
    std::unordered_map<TKey, typename std::list<Pair>::iterator> index_;
};

}  // namespace DataPersistance::SerializableTypes
