/*
 * Parses JSON text into an ordered tree, writes trees back as text, and words the errors of the
 * record readers. Parse runs the library's event parser over OrderedBuilder, which keeps a stack
 * of open containers and puts each value into the innermost one. ToTree copies a parsed document's
 * value into the same kind of tree. The error helpers build a short preview of the offending value
 * and prefix the member path one level at a time as the exception travels outwards.
 */
#include "engine/Json.h"

#include "engine/Text.h"

#include <cctype>
#include <cstdio>
#include <memory>
#include <unordered_map>

namespace engine {

namespace json {

// With the keys "ID" and "id" in that order, asking for "id" finds the second by the exact search,
// while "Id" falls through to the loop and finds the first.
Json::const_iterator FindMemberAnyCase(const Json& object, std::string_view name) {
    auto exact = object.find(std::string(name));
    if (exact != object.end()) return exact;
    for (auto it = object.begin(); it != object.end(); ++it)
        if (EqualsIgnoreCase(it.key(), name)) return it;
    return object.end();
}

JsonValue::Iterator FindMemberAnyCase(const JsonValue& object, std::string_view name) {
    auto exact = object.find(name);
    if (exact != object.end()) return exact;
    for (auto it = object.begin(); it != object.end(); ++it)
        if (EqualsIgnoreCase(it.key(), name)) return it;
    return object.end();
}

Json ToTree(const JsonValue& value) {
    if (value.is_object()) {
        Json o = Json::object();
        // Each key once already: append without the ordered object's key search.
        auto& entries = static_cast<detail::ObjectEntries&>(o.get_ref<Json::object_t&>());
        // For an object size() leaves repeated keys out and items() skips them, so the plain
        // append below cannot create a duplicate.
        entries.reserve(value.size());
        for (auto [key, member] : value.items()) entries.emplace_back(std::string(key), ToTree(member));
        return o;
    }
    if (value.is_array()) {
        Json a = Json::array();
        auto& elements = a.get_ref<Json::array_t&>();
        elements.reserve(value.size());
        for (auto element : value) elements.push_back(ToTree(element));
        return a;
    }
    if (value.is_string()) return Json(std::string(value.text()));
    if (value.is_boolean()) return Json(value.get<bool>());
    if (value.is_number_unsigned()) return Json(value.get<std::uint64_t>());
    if (value.is_number_integer()) return Json(value.get<std::int64_t>());
    if (value.is_number_float()) return Json(value.get<double>());
    return Json(nullptr);
}

namespace {

// Builds an ordered value in one pass. The library's own builder looks every key
// up linearly in the ordered object, which makes large maps quadratic to read.
class OrderedBuilder {
public:
    explicit OrderedBuilder(Json& root) : root(root) {}

    bool null() { return Add(Json(nullptr)); }
    bool boolean(bool v) { return Add(Json(v)); }
    bool number_integer(Json::number_integer_t v) { return Add(Json(v)); }
    bool number_unsigned(Json::number_unsigned_t v) { return Add(Json(v)); }
    bool number_float(Json::number_float_t v, const std::string&) { return Add(Json(v)); }
    bool string(std::string& v) { return Add(Json(std::move(v))); }
    bool binary(Json::binary_t& v) { return Add(Json::binary(std::move(v))); }
    bool start_object(std::size_t) { return Open(Json::object()); }
    bool end_object() {
        stack.pop_back();
        return true;
    }
    bool start_array(std::size_t) { return Open(Json::array()); }
    bool end_array() {
        stack.pop_back();
        return true;
    }
    // Sets pending to the slot the next value goes into. Up to 16 entries are searched directly;
    // the 17th new key first builds an index of the 16 before it, and from then on each search is
    // one hash lookup.
    bool key(std::string& k) {
        Frame& f = stack.back();
        auto& entries = static_cast<detail::ObjectEntries&>(f.value->get_ref<Json::object_t&>());
        // A repeated key keeps its first place and takes the last value.
        if (f.index) {
            auto it = f.index->find(k);
            if (it != f.index->end()) {
                pending = &entries[it->second].second;
                return true;
            }
        } else {
            for (auto& e : entries)
                if (e.first == k) {
                    pending = &e.second;
                    return true;
                }
            if (entries.size() >= 16) {
                f.index = std::make_unique<std::unordered_map<std::string, size_t>>();
                for (size_t i = 0; i < entries.size(); ++i) f.index->emplace(entries[i].first, i);
            }
        }
        // The index takes its copy of the key before the next line moves the key away, and
        // entries.size() is the place the new entry is about to get.
        if (f.index) f.index->emplace(k, entries.size());
        entries.emplace_back(std::move(k), nullptr);
        pending = &entries.back().second;
        return true;
    }
    template <class Exception>
    bool parse_error(std::size_t, const std::string&, const Exception& ex) {
        message = ex.what();
        return false;
    }
    std::string message;

private:
    struct Frame {
        Json* value;
        std::unique_ptr<std::unordered_map<std::string, size_t>> index;
    };
    // Answers where the value now lives. Such a pointer stays good while it is on the stack,
    // because a vector grows only when its container is the innermost open one, that is after its
    // children have been popped.
    Json* Place(Json v) {
        if (stack.empty()) {
            root = std::move(v);
            return &root;
        }
        Json* top = stack.back().value;
        if (top->is_array()) {
            auto& a = top->get_ref<Json::array_t&>();
            a.push_back(std::move(v));
            return &a.back();
        }
        *pending = std::move(v);
        return pending;
    }
    bool Add(Json v) {
        Place(std::move(v));
        return true;
    }
    // A refusal here ends the parse without a call to parse_error, so the message is set by hand.
    // With 128 containers open the next one is refused.
    bool Open(Json v) {
        if (stack.size() >= MaxDepth) {
            message = "nested deeper than " + std::to_string(MaxDepth) + " levels";
            return false;
        }
        stack.push_back({Place(std::move(v)), nullptr});
        return true;
    }

    Json& root;
    std::vector<Frame> stack;
    Json* pending = nullptr;
};

}  // namespace

std::optional<Json> Parse(std::string_view text, std::string* error) {
    Json result;
    OrderedBuilder builder(result);
    bool ok = false;
    try {
        ok = Json::sax_parse(text.begin(), text.end(), &builder);
    } catch (const Json::exception& e) {
        builder.message = e.what();
    }
    if (!ok) {
        if (error) *error = builder.message.empty() ? "malformed JSON" : builder.message;
        return std::nullopt;
    }
    return result;
}

std::string Dump(const Json& j, bool pretty) {
    // Invalid UTF-8 is written as the replacement character instead of making dump throw.
    return j.dump(pretty ? 2 : -1, ' ', false, Json::error_handler_t::replace);
}

// Goes through text: 0.3f has the shortest text "0.3", which reads back as the double 0.3, while a
// plain cast would print as 0.30000001192092896.
double FloatToJsonNumber(float f) {
    char buf[64];
    auto [p, ec] = std::to_chars(buf, buf + sizeof buf, f);
    if (ec != std::errc()) return static_cast<double>(f);
    double d = 0;
    std::from_chars(buf, p, d);
    return d;
}

namespace detail {

namespace {

// At most `budget` characters of the compact text of j, without writing the
// rest (a value can be large, and deep).
void Preview(const Json& j, std::string& out, std::size_t budget) {
    // Each open bracket adds a character, so this test also bounds the recursion, however deep the
    // value is.
    if (out.size() >= budget) return;
    if (j.is_array()) {
        out += '[';
        bool first = true;
        for (const auto& e : j) {
            if (out.size() >= budget) return;
            if (!first) out += ',';
            first = false;
            Preview(e, out, budget);
        }
        out += ']';
    } else if (j.is_object()) {
        out += '{';
        bool first = true;
        for (const auto& [k, e] : j.items()) {
            if (out.size() >= budget) return;
            if (!first) out += ',';
            first = false;
            out += Dump(Json(k));
            out += ':';
            Preview(e, out, budget);
        }
        out += '}';
    } else if (j.is_string()) {
        // The cut may split a UTF-8 sequence; Dump then writes a replacement character for the
        // broken end.
        out += Dump(Json(j.get_ref<const std::string&>().substr(0, budget)));
    } else {
        out += Dump(j);
    }
}

}  // namespace

[[noreturn]] void TypeMismatch(const Json& j, const char* expected) {
    constexpr std::size_t shown = 40;
    std::string got;
    // One character more than is shown, so that a text of exactly 40 is told from a longer one and
    // only the longer gets the dots.
    Preview(j, got, shown + 1);
    if (got.size() > shown) got = got.substr(0, shown) + "...";
    throw JsonError(std::string("expected ") + expected + ", found " + got);
}

std::string WhereError(std::string_view member, const JsonError& e) {
    std::string inner = e.what();
    // For member x inside pos, "expected number, found true" becomes "x: expected number, found
    // true" and one level up "pos.x: expected number, found true".
    std::string out(member);
    // Nested errors already start with a member path ("a.b: ...").
    if (inner.rfind("expected", 0) == 0 || inner.rfind("bad key", 0) == 0) return out + ": " + inner;
    return out + "." + inner;
}

// Only on the way to an error: the preview is the tree's.
[[noreturn]] void TypeMismatch(const JsonValue& j, const char* expected) { TypeMismatch(ToTree(j), expected); }

}  // namespace detail
}  // namespace json
}  // namespace engine
