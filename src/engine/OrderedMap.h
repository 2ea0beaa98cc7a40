#pragma once
// A map that iterates in insertion order. Lookups in a map of more than eight
// entries are hashed (an open-addressed index of positions, no copy of the
// keys), smaller maps compare the keys in order; erasing keeps the order of
// the remaining entries. Every map the game iterates uses this type,
// because iteration order decides tie-breaks in the simulation.
//
// Lookups say what they do with a missing key:
//   At(k)          must exist (throws std::out_of_range)
//   Find(k)        pointer or nullptr, never inserts
//   Get(k, def)    copy of the value or def, never inserts
//   GetOrInsert(k) inserts a default value at the end when missing
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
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

    // The position of the key, appending it with a default value when it is
    // missing (one lookup); whether it was appended.
    template <class Q>
    std::pair<size_t, bool> IndexOrAppend(const Q& key) {
        if (slots.empty()) {
            const std::ptrdiff_t at = locate(key);
            if (at >= 0) return {static_cast<size_t>(at), false};
            Append(K(key), V{});
            return {entries.size() - 1, true};
        }
        const std::uint64_t h = hashOf(key);
        const auto tag = static_cast<std::uint32_t>(h >> 32);
        const size_t mask = slots.size() - 1;
        size_t s = static_cast<size_t>(h) & mask;
        for (; slots[s].Entry != 0; s = (s + 1) & mask)
            if (slots[s].Tag == tag && entries[slots[s].Entry - 1].first == key) return {slots[s].Entry - 1, false};
        entries.emplace_back(K(key), V{});
        if (entries.size() * 2 > slots.size()) Reindex();
        else slots[s] = Slot{static_cast<std::uint32_t>(entries.size()), tag};
        return {entries.size() - 1, true};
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
        slots.clear();
    }

    // Room for n entries without growing (reading a map of known size).
    void Reserve(size_t n) {
        entries.reserve(n);
        if (n > SmallSize && slotCountFor(n) > slots.size()) {
            slots.assign(slotCountFor(n), Slot{});
            for (size_t i = 0; i < entries.size(); ++i) insertSlot(i);
        }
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

    // A slot of the index: the entry's position + 1 (0: free) and the upper
    // half of the key's hash, so most probes compare no key. Linear probing,
    // at most half full.
    struct Slot {
        std::uint32_t Entry = 0;
        std::uint32_t Tag = 0;
    };

    template <class Q>
    static std::uint64_t hashOf(const Q& key) {
        // Mixed, so that patterned hashes (small integers) spread over the slots.
        std::uint64_t x = detail::MapHash<K>{}(key);
        x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
        x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
        return x ^ (x >> 31);
    }
    static size_t slotCountFor(size_t n) {
        size_t size = 16;
        while (size < n * 2) size *= 2;
        return size;
    }

    template <class Q>
    std::ptrdiff_t locate(const Q& key) const {
        if (entries.size() <= SmallSize) {
            for (size_t i = 0; i < entries.size(); ++i)
                if (entries[i].first == key) return static_cast<std::ptrdiff_t>(i);
            return -1;
        }
        const std::uint64_t h = hashOf(key);
        const auto tag = static_cast<std::uint32_t>(h >> 32);
        const size_t mask = slots.size() - 1;
        for (size_t s = static_cast<size_t>(h) & mask;; s = (s + 1) & mask) {
            const Slot& slot = slots[s];
            if (slot.Entry == 0) return -1;
            if (slot.Tag == tag && entries[slot.Entry - 1].first == key)
                return static_cast<std::ptrdiff_t>(slot.Entry - 1);
        }
    }
    void insertSlot(size_t at) {
        const std::uint64_t h = hashOf(entries[at].first);
        const size_t mask = slots.size() - 1;
        size_t s = static_cast<size_t>(h) & mask;
        while (slots[s].Entry != 0) s = (s + 1) & mask;
        slots[s] = Slot{static_cast<std::uint32_t>(at + 1), static_cast<std::uint32_t>(h >> 32)};
    }
    V& Append(const K& key, V value) {
        entries.emplace_back(key, std::move(value));
        // An index, once there, holds every entry (a reserved one even for a small map).
        if (!slots.empty() || entries.size() > SmallSize) {
            if (entries.size() * 2 > slots.size()) Reindex();
            else insertSlot(entries.size() - 1);
        }
        return entries.back().second;
    }
    void Reindex() {
        slots.clear();
        if (entries.size() <= SmallSize) return;
        slots.assign(slotCountFor(entries.size()), Slot{});
        for (size_t i = 0; i < entries.size(); ++i) insertSlot(i);
    }

    Storage entries;
    std::vector<Slot> slots;
};

}  // namespace engine
