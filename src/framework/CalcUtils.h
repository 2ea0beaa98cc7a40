#pragma once
// Sums over maps keyed by currency or product id, a linear remap, the short
// money text with thousand suffixes, and a deep copy through JSON.
#include <stdexcept>
#include <string>

#include "engine/Json.h"
#include "engine/OrderedMap.h"

namespace pryl {

class CalcUtils {
public:
    // Adds every entry of `right` into `left`: values of keys in both are
    // summed, missing keys are appended in `right`'s order. A null `right`
    // leaves `left` as it is; a null `left` throws std::invalid_argument
    // "Can't merge into a null dictionary". Returns `left`.
    template <class Map>
    static Map* UnionDict(Map* left, const Map* right) {
        if (!left) throw std::invalid_argument("Can't merge into a null dictionary");
        if (!right) return left;
        for (const auto& [key, value] : *right) AddValue(*left, key, value);
        return left;
    }
    template <class Map>
    static Map& UnionDict(Map& left, const Map& right) {
        return *UnionDict(&left, &right);
    }

    // dict[key] += value, appending the key with `value` when it is missing.
    template <class Map, class K, class V>
    static void AddValue(Map& dict, const K& key, V value) {
        if (auto* existing = dict.Find(key)) *existing = *existing + value;
        else dict.Set(key, value);
    }
    // dict[key] -= value; a missing key is appended with `value` itself, not
    // its negation.
    template <class Map, class K, class V>
    static void SubValue(Map& dict, const K& key, V value) {
        if (auto* existing = dict.Find(key)) *existing = *existing - value;
        else dict.Set(key, value);
    }

    // (value - from1) / (to1 - from1) x (to2 - from2) + from2, without clamping;
    // from1 == to1 gives an infinity or NaN.
    static float Remap(float value, float from1, float to1, float from2, float to2);

    // Short number text: "999", "1.23K", "1000K", "1.5M", "2.5T", "2e15";
    // "$" in front for money. Two decimals are cut (rounded down) unless
    // `noExtraRounding`. NaN and infinities give the culture's symbols
    // ("NaN", "Infinity", "-Infinity") after the "$".
    static std::string FormatNumber(double value, bool isMoney, bool noExtraRounding);

    // A new T read back from `other`'s JSON text (the record's JSON_FIELDS).
    template <class T>
    static T DeepCopy(const T& other) {
        std::string text = engine::json::Dump(engine::json::ToJson(other));
        T copy{};
        engine::json::FromJson(*engine::json::Parse(text), copy);
        return copy;
    }
};

}  // namespace pryl
