/*
 * Picks, at compile time and by type, how a bound value becomes inspector JSON. The traits
 * recognise raw and shared pointers to Context or its subclasses; AsContext and AsSharedContext
 * use them to reach the context behind a value. InspectValue hands contexts to InspectContext and
 * calls itself for the contents of optionals and vectors.
 */
#pragma once
// How the inspector writes a bound value: plain values as JSON, contexts as
// their own member tree, a sprite by its name (null for none), anything else
// by a short marker.
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/Json.h"
#include "engine/Sprite.h"

namespace engine::binding {

class Context;
Json InspectContext(const Context* ctx, int depth);

template <class T>
struct IsContextPointer : std::false_type {};
template <class C>
struct IsContextPointer<std::shared_ptr<C>> : std::is_base_of<Context, C> {};
template <class C>
struct IsContextPointer<C*> : std::is_base_of<Context, C> {};

template <class T>
Context* AsContext(const T& v) {
    if constexpr (IsContextPointer<T>::value) {
        if constexpr (std::is_pointer_v<T>) return v;
        else return v.get();
    } else {
        // Lets callers ask for the context of a value of any type: an int or a string compiles and
        // gives null.
        return nullptr;
    }
}

template <class T>
std::shared_ptr<Context> AsSharedContext(const T& v) {
    if constexpr (IsContextPointer<T>::value && !std::is_pointer_v<T>) return v;
    else return nullptr;
}

template <class T>
Json InspectValue(const T& v, int depth) {
    if constexpr (IsContextPointer<T>::value) {
        return InspectContext(AsContext(v), depth);
    } else if constexpr (std::is_same_v<T, SpriteHandle>) {
        return v ? Json(v->Name) : Json(nullptr);
    } else if constexpr (std::is_enum_v<T>) {
        return Json(EnumName(v));
    } else if constexpr (std::is_arithmetic_v<T> || std::is_convertible_v<const T&, std::string_view>) {
        return json::ToJson(v);
    } else if constexpr (json::detail::IsOptional<T>::value) {
        return v ? InspectValue(*v, depth) : Json(nullptr);
    } else if constexpr (json::detail::IsVector<T>::value) {
        Json a = Json::array();
        // Depth is passed on unchanged, as a vector uses up no level. With depth 0, a vector of
        // two contexts gives two objects holding just "$type".
        for (const auto& e : v) a.push_back(InspectValue(e, depth));
        return a;
    } else if constexpr (json::detail::HasFields<T>) {
        return json::ToJson(v);
    } else if constexpr (std::is_same_v<T, Json>) {
        return v;
    } else {
        return Json("<object>");
    }
}

}  // namespace engine::binding
