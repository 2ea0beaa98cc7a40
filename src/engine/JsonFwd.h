#pragma once
// The JSON type by name, and the record macros, without the JSON library.
//
// A header that only names engine::Json, or declares a record with
// JSON_FIELDS / JSON_ENUM_NAMES, includes this one; the source that reads or
// writes JSON includes engine/Json.h. The functions the macros define are
// templates over the JSON type, so their bodies are only compiled where a
// record is read or written (and there the whole library is in view).
#include <nlohmann/json_fwd.hpp>

#include <stdexcept>
#include <string_view>
#include <type_traits>
#include <utility>

namespace engine {

using Json = nlohmann::ordered_json;
// A value of a parsed document (engine/JsonDocument.h); records read it as they read Json.
class JsonValue;

struct JsonError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Writes compact JSON text straight from records (engine/JsonWriter.h).
class JsonWriter;
// Overloads for the writer beside ones for Json are templates on this, so
// that a call with a Json never weighs converting it to the writer (which
// is incomplete where only this header is seen).
template <class W>
concept JsonTextWriter = std::is_same_v<W, JsonWriter>;

// Declared per enumeration by JSON_ENUM_NAMES.
template <class E>
struct EnumNames {
    static constexpr bool Declared = false;
};

namespace json {

// Member helpers of the record macros (defined in engine/Json.h).
template <class T>
void WriteMember(Json& j, const char* name, const T& value);
// The same member written straight to text (engine/JsonWriter.h).
template <JsonTextWriter Writer, class T>
void WriteMember(Writer& j, const char* name, const T& value);
// A missing member keeps its default. J is Json or JsonValue.
template <class J, class T>
void ReadMember(const J& j, const char* name, T& value);
// As ReadMember; a member not found by its exact name is read from the first
// key equal to it ignoring case (for peers that are not strict about case).
template <class J, class T>
void ReadMemberAnyCase(const J& j, const char* name, T& value);

}  // namespace json
}  // namespace engine

// ---- a for-each over macro arguments (up to 64) ----------------------------
#define ENGINE_PP_EXPAND(x) x
#define ENGINE_PP_GET_MACRO(_1, _2, _3, _4, _5, _6, _7, _8, _9, _10, _11, _12, _13, _14, _15, _16, _17, _18,  \
                            _19, _20, _21, _22, _23, _24, _25, _26, _27, _28, _29, _30, _31, _32, _33, _34, \
                            _35, _36, _37, _38, _39, _40, _41, _42, _43, _44, _45, _46, _47, _48, _49, _50, \
                            _51, _52, _53, _54, _55, _56, _57, _58, _59, _60, _61, _62, _63, _64, NAME, ...) \
    NAME
#define ENGINE_PP_E1(f, x) f(x)
#define ENGINE_PP_E2(f, x, ...) f(x) ENGINE_PP_EXPAND(ENGINE_PP_E1(f, __VA_ARGS__))
#define ENGINE_PP_E3(f, x, ...) f(x) ENGINE_PP_EXPAND(ENGINE_PP_E2(f, __VA_ARGS__))
#define ENGINE_PP_E4(f, x, ...) f(x) ENGINE_PP_EXPAND(ENGINE_PP_E3(f, __VA_ARGS__))
#define ENGINE_PP_E5(f, x, ...) f(x) ENGINE_PP_EXPAND(ENGINE_PP_E4(f, __VA_ARGS__))
#define ENGINE_PP_E6(f, x, ...) f(x) ENGINE_PP_EXPAND(ENGINE_PP_E5(f, __VA_ARGS__))
#define ENGINE_PP_E7(f, x, ...) f(x) ENGINE_PP_EXPAND(ENGINE_PP_E6(f, __VA_ARGS__))
#define ENGINE_PP_E8(f, x, ...) f(x) ENGINE_PP_EXPAND(ENGINE_PP_E7(f, __VA_ARGS__))
#define ENGINE_PP_E9(f, x, ...) f(x) ENGINE_PP_EXPAND(ENGINE_PP_E8(f, __VA_ARGS__))
#define ENGINE_PP_E10(f, x, ...) f(x) ENGINE_PP_EXPAND(ENGINE_PP_E9(f, __VA_ARGS__))
#define ENGINE_PP_E11(f, x, ...) f(x) ENGINE_PP_EXPAND(ENGINE_PP_E10(f, __VA_ARGS__))
#define ENGINE_PP_E12(f, x, ...) f(x) ENGINE_PP_EXPAND(ENGINE_PP_E11(f, __VA_ARGS__))
#define ENGINE_PP_E13(f, x, ...) f(x) ENGINE_PP_EXPAND(ENGINE_PP_E12(f, __VA_ARGS__))
#define ENGINE_PP_E14(f, x, ...) f(x) ENGINE_PP_EXPAND(ENGINE_PP_E13(f, __VA_ARGS__))
#define ENGINE_PP_E15(f, x, ...) f(x) ENGINE_PP_EXPAND(ENGINE_PP_E14(f, __VA_ARGS__))
#define ENGINE_PP_E16(f, x, ...) f(x) ENGINE_PP_EXPAND(ENGINE_PP_E15(f, __VA_ARGS__))
#define ENGINE_PP_E17(f, x, ...) f(x) ENGINE_PP_EXPAND(ENGINE_PP_E16(f, __VA_ARGS__))
#define ENGINE_PP_E18(f, x, ...) f(x) ENGINE_PP_EXPAND(ENGINE_PP_E17(f, __VA_ARGS__))
#define ENGINE_PP_E19(f, x, ...) f(x) ENGINE_PP_EXPAND(ENGINE_PP_E18(f, __VA_ARGS__))
#define ENGINE_PP_E20(f, x, ...) f(x) ENGINE_PP_EXPAND(ENGINE_PP_E19(f, __VA_ARGS__))
#define ENGINE_PP_E21(f, x, ...) f(x) ENGINE_PP_EXPAND(ENGINE_PP_E20(f, __VA_ARGS__))
#define ENGINE_PP_E22(f, x, ...) f(x) ENGINE_PP_EXPAND(ENGINE_PP_E21(f, __VA_ARGS__))
#define ENGINE_PP_E23(f, x, ...) f(x) ENGINE_PP_EXPAND(ENGINE_PP_E22(f, __VA_ARGS__))
#define ENGINE_PP_E24(f, x, ...) f(x) ENGINE_PP_EXPAND(ENGINE_PP_E23(f, __VA_ARGS__))
#define ENGINE_PP_E25(f, x, ...) f(x) ENGINE_PP_EXPAND(ENGINE_PP_E24(f, __VA_ARGS__))
#define ENGINE_PP_E26(f, x, ...) f(x) ENGINE_PP_EXPAND(ENGINE_PP_E25(f, __VA_ARGS__))
#define ENGINE_PP_E27(f, x, ...) f(x) ENGINE_PP_EXPAND(ENGINE_PP_E26(f, __VA_ARGS__))
#define ENGINE_PP_E28(f, x, ...) f(x) ENGINE_PP_EXPAND(ENGINE_PP_E27(f, __VA_ARGS__))
#define ENGINE_PP_E29(f, x, ...) f(x) ENGINE_PP_EXPAND(ENGINE_PP_E28(f, __VA_ARGS__))
#define ENGINE_PP_E30(f, x, ...) f(x) ENGINE_PP_EXPAND(ENGINE_PP_E29(f, __VA_ARGS__))
#define ENGINE_PP_E31(f, x, ...) f(x) ENGINE_PP_EXPAND(ENGINE_PP_E30(f, __VA_ARGS__))
#define ENGINE_PP_E32(f, x, ...) f(x) ENGINE_PP_EXPAND(ENGINE_PP_E31(f, __VA_ARGS__))
#define ENGINE_PP_E33(f, x, ...) f(x) ENGINE_PP_EXPAND(ENGINE_PP_E32(f, __VA_ARGS__))
#define ENGINE_PP_E34(f, x, ...) f(x) ENGINE_PP_EXPAND(ENGINE_PP_E33(f, __VA_ARGS__))
#define ENGINE_PP_E35(f, x, ...) f(x) ENGINE_PP_EXPAND(ENGINE_PP_E34(f, __VA_ARGS__))
#define ENGINE_PP_E36(f, x, ...) f(x) ENGINE_PP_EXPAND(ENGINE_PP_E35(f, __VA_ARGS__))
#define ENGINE_PP_E37(f, x, ...) f(x) ENGINE_PP_EXPAND(ENGINE_PP_E36(f, __VA_ARGS__))
#define ENGINE_PP_E38(f, x, ...) f(x) ENGINE_PP_EXPAND(ENGINE_PP_E37(f, __VA_ARGS__))
#define ENGINE_PP_E39(f, x, ...) f(x) ENGINE_PP_EXPAND(ENGINE_PP_E38(f, __VA_ARGS__))
#define ENGINE_PP_E40(f, x, ...) f(x) ENGINE_PP_EXPAND(ENGINE_PP_E39(f, __VA_ARGS__))
#define ENGINE_PP_E41(f, x, ...) f(x) ENGINE_PP_EXPAND(ENGINE_PP_E40(f, __VA_ARGS__))
#define ENGINE_PP_E42(f, x, ...) f(x) ENGINE_PP_EXPAND(ENGINE_PP_E41(f, __VA_ARGS__))
#define ENGINE_PP_E43(f, x, ...) f(x) ENGINE_PP_EXPAND(ENGINE_PP_E42(f, __VA_ARGS__))
#define ENGINE_PP_E44(f, x, ...) f(x) ENGINE_PP_EXPAND(ENGINE_PP_E43(f, __VA_ARGS__))
#define ENGINE_PP_E45(f, x, ...) f(x) ENGINE_PP_EXPAND(ENGINE_PP_E44(f, __VA_ARGS__))
#define ENGINE_PP_E46(f, x, ...) f(x) ENGINE_PP_EXPAND(ENGINE_PP_E45(f, __VA_ARGS__))
#define ENGINE_PP_E47(f, x, ...) f(x) ENGINE_PP_EXPAND(ENGINE_PP_E46(f, __VA_ARGS__))
#define ENGINE_PP_E48(f, x, ...) f(x) ENGINE_PP_EXPAND(ENGINE_PP_E47(f, __VA_ARGS__))
#define ENGINE_PP_E49(f, x, ...) f(x) ENGINE_PP_EXPAND(ENGINE_PP_E48(f, __VA_ARGS__))
#define ENGINE_PP_E50(f, x, ...) f(x) ENGINE_PP_EXPAND(ENGINE_PP_E49(f, __VA_ARGS__))
#define ENGINE_PP_E51(f, x, ...) f(x) ENGINE_PP_EXPAND(ENGINE_PP_E50(f, __VA_ARGS__))
#define ENGINE_PP_E52(f, x, ...) f(x) ENGINE_PP_EXPAND(ENGINE_PP_E51(f, __VA_ARGS__))
#define ENGINE_PP_E53(f, x, ...) f(x) ENGINE_PP_EXPAND(ENGINE_PP_E52(f, __VA_ARGS__))
#define ENGINE_PP_E54(f, x, ...) f(x) ENGINE_PP_EXPAND(ENGINE_PP_E53(f, __VA_ARGS__))
#define ENGINE_PP_E55(f, x, ...) f(x) ENGINE_PP_EXPAND(ENGINE_PP_E54(f, __VA_ARGS__))
#define ENGINE_PP_E56(f, x, ...) f(x) ENGINE_PP_EXPAND(ENGINE_PP_E55(f, __VA_ARGS__))
#define ENGINE_PP_E57(f, x, ...) f(x) ENGINE_PP_EXPAND(ENGINE_PP_E56(f, __VA_ARGS__))
#define ENGINE_PP_E58(f, x, ...) f(x) ENGINE_PP_EXPAND(ENGINE_PP_E57(f, __VA_ARGS__))
#define ENGINE_PP_E59(f, x, ...) f(x) ENGINE_PP_EXPAND(ENGINE_PP_E58(f, __VA_ARGS__))
#define ENGINE_PP_E60(f, x, ...) f(x) ENGINE_PP_EXPAND(ENGINE_PP_E59(f, __VA_ARGS__))
#define ENGINE_PP_E61(f, x, ...) f(x) ENGINE_PP_EXPAND(ENGINE_PP_E60(f, __VA_ARGS__))
#define ENGINE_PP_E62(f, x, ...) f(x) ENGINE_PP_EXPAND(ENGINE_PP_E61(f, __VA_ARGS__))
#define ENGINE_PP_E63(f, x, ...) f(x) ENGINE_PP_EXPAND(ENGINE_PP_E62(f, __VA_ARGS__))
#define ENGINE_PP_E64(f, x, ...) f(x) ENGINE_PP_EXPAND(ENGINE_PP_E63(f, __VA_ARGS__))
// Applies f to every argument.
#define ENGINE_PP_FOR_EACH(f, ...)                                                                             \
    ENGINE_PP_EXPAND(ENGINE_PP_GET_MACRO(                                                                      \
        __VA_ARGS__, ENGINE_PP_E64, ENGINE_PP_E63, ENGINE_PP_E62, ENGINE_PP_E61, ENGINE_PP_E60, ENGINE_PP_E59, \
        ENGINE_PP_E58, ENGINE_PP_E57, ENGINE_PP_E56, ENGINE_PP_E55, ENGINE_PP_E54, ENGINE_PP_E53, ENGINE_PP_E52, \
        ENGINE_PP_E51, ENGINE_PP_E50, ENGINE_PP_E49, ENGINE_PP_E48, ENGINE_PP_E47, ENGINE_PP_E46, ENGINE_PP_E45, \
        ENGINE_PP_E44, ENGINE_PP_E43, ENGINE_PP_E42, ENGINE_PP_E41, ENGINE_PP_E40, ENGINE_PP_E39, ENGINE_PP_E38, \
        ENGINE_PP_E37, ENGINE_PP_E36, ENGINE_PP_E35, ENGINE_PP_E34, ENGINE_PP_E33, ENGINE_PP_E32, ENGINE_PP_E31, \
        ENGINE_PP_E30, ENGINE_PP_E29, ENGINE_PP_E28, ENGINE_PP_E27, ENGINE_PP_E26, ENGINE_PP_E25, ENGINE_PP_E24, \
        ENGINE_PP_E23, ENGINE_PP_E22, ENGINE_PP_E21, ENGINE_PP_E20, ENGINE_PP_E19, ENGINE_PP_E18, ENGINE_PP_E17, \
        ENGINE_PP_E16, ENGINE_PP_E15, ENGINE_PP_E14, ENGINE_PP_E13, ENGINE_PP_E12, ENGINE_PP_E11, ENGINE_PP_E10, \
        ENGINE_PP_E9, ENGINE_PP_E8, ENGINE_PP_E7, ENGINE_PP_E6, ENGINE_PP_E5, ENGINE_PP_E4, ENGINE_PP_E3,        \
        ENGINE_PP_E2, ENGINE_PP_E1)(f, __VA_ARGS__))

// ---- records ----------------------------------------------------------------
#define ENGINE_JSON_WRITE_MEMBER(m) ::engine::json::WriteMember(j, #m, v.m);
#define ENGINE_JSON_READ_MEMBER(m) ::engine::json::ReadMember(j, #m, v.m);
#define ENGINE_JSON_READ_MEMBER_ANY_CASE(m) ::engine::json::ReadMemberAnyCase(j, #m, v.m);

// The two functions of a record's JSON form; Read is the member reader macro.
#define ENGINE_JSON_RECORD(Read, Type, ...)                                          \
    template <class JsonT>                                                           \
    void JsonWriteFields(JsonT& j, const Type& v) {                                  \
        ENGINE_PP_FOR_EACH(ENGINE_JSON_WRITE_MEMBER, __VA_ARGS__)                     \
    }                                                                                \
    template <class JsonT>                                                           \
    void JsonReadFields(const JsonT& j, Type& v) {                                   \
        ENGINE_PP_FOR_EACH(Read, __VA_ARGS__)                                         \
    }

// As ENGINE_JSON_RECORD, with the base record's members first.
#define ENGINE_JSON_RECORD_DERIVED(Read, Type, Base, ...)                            \
    template <class JsonT>                                                           \
    void JsonWriteFields(JsonT& j, const Type& v) {                                  \
        JsonWriteFields(j, static_cast<const Base&>(v));                             \
        ENGINE_PP_FOR_EACH(ENGINE_JSON_WRITE_MEMBER, __VA_ARGS__)                     \
    }                                                                                \
    template <class JsonT>                                                           \
    void JsonReadFields(const JsonT& j, Type& v) {                                   \
        JsonReadFields(j, static_cast<Base&>(v));                                    \
        ENGINE_PP_FOR_EACH(Read, __VA_ARGS__)                                         \
    }

// Declares the JSON form of a record: its members in file order. Use it in the
// record's namespace.
#define JSON_FIELDS(Type, ...) ENGINE_JSON_RECORD(ENGINE_JSON_READ_MEMBER, Type, __VA_ARGS__)

// As JSON_FIELDS, with the base record's members written first.
#define JSON_FIELDS_DERIVED(Type, Base, ...) \
    ENGINE_JSON_RECORD_DERIVED(ENGINE_JSON_READ_MEMBER, Type, Base, __VA_ARGS__)

// A record with no members of its own.
#define JSON_NO_FIELDS(Type)                       \
    template <class JsonT>                         \
    void JsonWriteFields(JsonT&, const Type&) {}   \
    template <class JsonT>                         \
    void JsonReadFields(const JsonT&, Type&) {}

#define ENGINE_ENUM_ENTRY(e) std::pair<EnumType, std::string_view>{EnumType::e, #e},

// Makes an enumeration write its member names. Use it at global namespace scope
// with the fully qualified type.
#define JSON_ENUM_NAMES(Type, ...)                                               \
    template <>                                                                  \
    struct engine::EnumNames<Type> {                                             \
        using EnumType = Type;                                                   \
        static constexpr bool Declared = true;                                   \
        static constexpr std::pair<EnumType, std::string_view> Entries[] = {     \
            ENGINE_PP_FOR_EACH(ENGINE_ENUM_ENTRY, __VA_ARGS__)};                  \
    };
