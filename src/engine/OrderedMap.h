#pragma once
// A map that iterates in insertion order. Lookups in a map of more than eight
// entries are hashed, smaller maps compare the keys in order; erasing keeps
// the order of the remaining entries. Every map the game iterates uses this type,
// because iteration order decides tie-breaks in the simulation.
//
// Lookups say what they do with a missing key:
//   At(k)          must exist (throws std::out_of_range)
//   Find(k)        pointer or nullptr, never inserts
//   Get(k, def)    copy of the value or def, never inserts
//   GetOrInsert(k) inserts a default value at the end when missing
#include <algorithm>
#include <cstddef>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace engine {

namespace detail {
template <class K>
struct MapHash {
    using is_transparent = void;
    size_t operator()(const K& k) const { return std::hash<K>{}(k); }
};
template <>
struct MapHash<std::string> {
    using is_transparent = void;
    size_t operator()(std::string_view k) const { return std::hash<std::string_view>{}(k); }
    size_t operator()(const std::string& k) const { return std::hash<std::string_view>{}(k); }
    size_t operator()(const char* k) const { return std::hash<std::string_view>{}(k); }
};
}  // namespace detail

template <class K, class V>
class OrderedMap {
public:
    using key_type = K;
    using mapped_type = V;
    using value_type = std::pair<K, V>;
    using Storage = std::vector<value_type>;
    // Iterators give access to the values; never change a key through them.
    using iterator = typename Storage::iterator;
    using const_iterator = typename Storage::const_iterator;

    OrderedMap() = default;
    OrderedMap(std::initializer_list<value_type> init) {
        for (auto& e : init) Set(e.first, e.second);
    }

    size_t size() const { return entries.size(); }
    bool empty() const { return entries.empty(); }
    iterator begin() { return entries.begin(); }
    iterator end() { return entries.end(); }
    const_iterator begin() const { return entries.begin(); }
    const_iterator end() const { return entries.end(); }

    template <class Q>
    bool Contains(const Q& key) const { return locate(key) >= 0; }

    template <class Q>
    V* Find(const Q& key) {
        const std::ptrdiff_t at = locate(key);
        return at < 0 ? nullptr : &entries[static_cast<size_t>(at)].second;
    }
    template <class Q>
    const V* Find(const Q& key) const {
        const std::ptrdiff_t at = locate(key);
        return at < 0 ? nullptr : &entries[static_cast<size_t>(at)].second;
    }

    template <class Q>
    V& At(const Q& key) {
        if (V* v = Find(key)) return *v;
        throw std::out_of_range("OrderedMap: missing key");
    }
    template <class Q>
    const V& At(const Q& key) const {
        if (const V* v = Find(key)) return *v;
        throw std::out_of_range("OrderedMap: missing key");
    }

    template <class Q>
    V Get(const Q& key, V fallback = V{}) const {
        const V* v = Find(key);
        return v ? *v : std::move(fallback);
    }

    V& GetOrInsert(const K& key) {
        if (V* v = Find(key)) return *v;
        return Append(key, V{});
    }

    // Assigns in place when the key exists (its position stays), appends otherwise.
    V& Set(const K& key, V value) {
        if (V* v = Find(key)) {
            *v = std::move(value);
            return *v;
        }
        return Append(key, std::move(value));
    }

    // Adds only a new key; answers false and changes nothing when it exists.
    bool Add(const K& key, V value) {
        if (Contains(key)) return false;
        Append(key, std::move(value));
        return true;
    }

    template <class Q>
    bool Remove(const Q& key) {
        const std::ptrdiff_t at = locate(key);
        if (at < 0) return false;
        entries.erase(entries.begin() + at);
        Reindex();
        return true;
    }

    void Clear() {
        entries.clear();
        index.clear();
    }

    template <class Q>
    std::ptrdiff_t IndexOf(const Q& key) const { return locate(key); }

    value_type& ElementAt(size_t i) { return entries.at(i); }
    const value_type& ElementAt(size_t i) const { return entries.at(i); }

    std::vector<K> Keys() const {
        std::vector<K> keys;
        keys.reserve(entries.size());
        for (auto& e : entries) keys.push_back(e.first);
        return keys;
    }

    // Reorders the entries; keys stay unique.
    template <class Less>
    void SortBy(Less less) {
        std::stable_sort(entries.begin(), entries.end(), less);
        Reindex();
    }

    bool operator==(const OrderedMap& other) const { return entries == other.entries; }

private:
    // Up to this many entries a key is found by comparing keys in order,
    // without hashing it or keeping an index (most maps of the game are this
    // small and are looked up every frame).
    static constexpr size_t SmallSize = 8;

    template <class Q>
    std::ptrdiff_t locate(const Q& key) const {
        if (entries.size() <= SmallSize) {
            for (size_t i = 0; i < entries.size(); ++i)
                if (entries[i].first == key) return static_cast<std::ptrdiff_t>(i);
            return -1;
        }
        auto it = index.find(key);
        return it == index.end() ? -1 : static_cast<std::ptrdiff_t>(it->second);
    }
    V& Append(const K& key, V value) {
        entries.emplace_back(key, std::move(value));
        if (entries.size() == SmallSize + 1) Reindex();
        else if (entries.size() > SmallSize) index.emplace(key, entries.size() - 1);
        return entries.back().second;
    }
    void Reindex() {
        index.clear();
        if (entries.size() <= SmallSize) return;
        for (size_t i = 0; i < entries.size(); ++i) index.emplace(entries[i].first, i);
    }

    Storage entries;
    std::unordered_map<K, size_t, detail::MapHash<K>, std::equal_to<>> index;
};

}  // namespace engine
