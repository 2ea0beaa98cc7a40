#pragma once
// Reads a bound value, held as std::any, as the type a component wants:
// the same type, any number type as another (bool included), an optional as
// its value, a C string as a text. Contexts are read through
// Member::SharedContext instead (std::any cannot cast between context types).
#include <any>
#include <cstdint>
#include <optional>
#include <string>
#include <type_traits>

namespace engine::binding {

namespace detail {
template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {
    using Inner = T;
};

template <class N, class T>
bool tryNumber(const std::any& v, T& out) {
    if (const N* n = std::any_cast<N>(&v)) {
        out = static_cast<T>(*n);
        return true;
    }
    return false;
}
}  // namespace detail

// A number held in v, as a double; nullopt for anything else (bools too).
inline std::optional<double> AsNumber(const std::any& v) {
    double d = 0;
    if (detail::tryNumber<double>(v, d) || detail::tryNumber<float>(v, d) || detail::tryNumber<int>(v, d) ||
        detail::tryNumber<long>(v, d) || detail::tryNumber<long long>(v, d) ||
        detail::tryNumber<unsigned>(v, d) || detail::tryNumber<unsigned long>(v, d) ||
        detail::tryNumber<unsigned long long>(v, d) || detail::tryNumber<short>(v, d))
        return d;
    return std::nullopt;
}

template <class T>
std::optional<T> As(const std::any& v) {
    if constexpr (std::is_same_v<T, std::any>) {
        return v;
    } else {
        if (!v.has_value()) return std::nullopt;
        if (const T* exact = std::any_cast<T>(&v)) return *exact;
        if constexpr (std::is_arithmetic_v<T>) {
            if (const bool* b = std::any_cast<bool>(&v)) return static_cast<T>(*b);
            if (auto d = AsNumber(v)) {
                if constexpr (std::is_same_v<T, bool>) return *d != 0;
                else return static_cast<T>(*d);
            }
        }
        if constexpr (std::is_same_v<T, std::string>) {
            if (const char* const* c = std::any_cast<const char*>(&v)) return std::string(*c ? *c : "");
            if (const auto* o = std::any_cast<std::optional<std::string>>(&v)) return o->value_or(std::string());
        }
        if constexpr (detail::IsOptional<T>::value) {
            if (auto inner = As<typename detail::IsOptional<T>::Inner>(v)) return T(*inner);
        }
        return std::nullopt;
    }
}

}  // namespace engine::binding
