#pragma once
// A parsed JSON text as a compact read-only document, for reading large texts
// (the save file) straight into records without building a tree of
// engine::Json values.
//
// It accepts exactly the texts engine::json::Parse accepts and reads them to
// the same values: the same grammar (a byte-order mark at the start, a NUL
// byte where a token may start ends the text), strictly valid UTF-8, \u
// escapes with surrogate pairs, integers as signed or unsigned 64 bits and
// beyond that as doubles, no non-finite numbers, at most json::MaxDepth levels
// of arrays and objects; a key repeated in an object keeps its first place and
// takes its last value (large objects are looked through for repeats when
// they are first read).
//
// JsonValue is a view into a document. Its query methods carry the JSON
// library's names (is_object, find, items, get, ...) so that one set of record
// readers (engine/Json.h) serves both kinds of value.
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace engine {

class JsonDocument;

namespace jsondoc {

enum class Kind : std::uint8_t { Null, Boolean, Integer, Unsigned, Float, String, Array, Object };

// One value of the document, in text order (16 bytes): a container is
// followed by its elements (an object by key, value, key, value, ...).
struct Node {
    Kind Type = Kind::Null;
    // Strings: the text lies in the document's own buffer (it had escapes).
    bool Owned = false;
    // Keys: an earlier member has the same key, so this member is not seen.
    bool Repeated = false;
    // Objects: not yet looked through for repeated keys (Count counts them).
    bool Unchecked = false;
    union {
        // Values: the nodes of the whole value.
        std::uint32_t Span = 1;
        // Keys: the node of the member's value when a later repeat of the
        // key gives it, else 0.
        std::uint32_t LastValue;
    };
    union {
        bool Boolean;
        std::int64_t Integer = 0;
        std::uint64_t Unsigned;
        double Float;
        struct {
            std::uint32_t Offset;
            std::uint32_t Length;
        } Text;
        // Containers: elements, or members with each key once.
        std::uint32_t Count;
    };
};
static_assert(sizeof(Node) == 16);

}  // namespace jsondoc

class JsonValue {
public:
    class Iterator;
    // One member of an object, for `for (auto [key, value] : v.items())`.
    struct Member;
    class Members;

    JsonValue(const JsonDocument* doc, std::uint32_t index) : doc(doc), index(index) {}

    bool is_null() const { return type() == jsondoc::Kind::Null; }
    bool is_boolean() const { return type() == jsondoc::Kind::Boolean; }
    // Signed or unsigned, as the JSON library answers.
    bool is_number_integer() const { return type() == jsondoc::Kind::Integer || is_number_unsigned(); }
    bool is_number_unsigned() const { return type() == jsondoc::Kind::Unsigned; }
    bool is_number_float() const { return type() == jsondoc::Kind::Float; }
    bool is_number() const { return is_number_integer() || is_number_float(); }
    bool is_string() const { return type() == jsondoc::Kind::String; }
    bool is_array() const { return type() == jsondoc::Kind::Array; }
    bool is_object() const { return type() == jsondoc::Kind::Object; }

    // The number converted as the JSON library converts it, or the boolean;
    // the caller checks the kind first.
    template <class T>
    T get() const;
    // The text of a string value (empty for any other value).
    std::string_view text() const;

    // Elements of an array, members of an object (each key once), else 0.
    std::size_t size() const;
    // Arrays: the elements; objects: the members' values.
    Iterator begin() const;
    Iterator end() const;
    // The value of a member (end() when there is none, or this is no object).
    Iterator find(std::string_view key) const;
    bool contains(std::string_view key) const;
    Members items() const;
    // For readers that handle repeated keys themselves: every member in text
    // order, a repeated key again where it was repeated, unless the object has
    // been looked through already (then as items()).
    Members membersAsWritten() const;
    std::size_t membersAsWrittenCount() const;

private:
    friend class JsonDocument;
    const jsondoc::Node& node() const;
    // The node, its object's repeated keys marked.
    const jsondoc::Node& checked() const;
    jsondoc::Kind type() const { return node().Type; }

    const JsonDocument* doc;
    std::uint32_t index;
};

struct JsonValue::Member {
    std::string_view Key;
    JsonValue Value;
};

class JsonValue::Iterator {
public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = JsonValue;
    using difference_type = std::ptrdiff_t;
    using pointer = const JsonValue*;
    using reference = JsonValue;

    JsonValue operator*() const { return value(); }
    // Points to a value held by the iterator: valid until it moves.
    const JsonValue* operator->() const {
        current = value();
        return &current;
    }
    Iterator& operator++();
    Iterator operator++(int) {
        Iterator before = *this;
        ++*this;
        return before;
    }
    bool operator==(const Iterator& other) const { return at == other.at; }

    // Object members only.
    std::string_view key() const;
    JsonValue value() const;

private:
    friend class JsonValue;
    Iterator(const JsonDocument* doc, std::uint32_t at, std::uint32_t last, bool members)
        : doc(doc), at(at), last(last), members(members), current(doc, at) {}

    const JsonDocument* doc;
    std::uint32_t at;    // the element, or the key of the member
    std::uint32_t last;  // the first node after the container
    bool members;
    mutable JsonValue current;
};

class JsonValue::Members {
public:
    class Iterator {
    public:
        Member operator*() const { return {inner.key(), inner.value()}; }
        Iterator& operator++() {
            ++inner;
            return *this;
        }
        bool operator==(const Iterator& other) const { return inner == other.inner; }

    private:
        friend class Members;
        explicit Iterator(JsonValue::Iterator inner) : inner(inner) {}
        JsonValue::Iterator inner;
    };
    Iterator begin() const { return Iterator(first); }
    Iterator end() const { return Iterator(last); }

private:
    friend class JsonValue;
    Members(JsonValue::Iterator first, JsonValue::Iterator last) : first(first), last(last) {}
    JsonValue::Iterator first;
    JsonValue::Iterator last;
};

class JsonDocument {
public:
    // Parses a whole text; nullopt with a readable reason when it is malformed
    // or nested too deep. The text must outlive the document: its strings are
    // read in place where they have no escapes.
    static std::optional<JsonDocument> Parse(std::string_view text, std::string* error = nullptr);

    JsonValue Root() const { return JsonValue(this, 0); }

    JsonDocument(JsonDocument&&) = default;
    JsonDocument& operator=(JsonDocument&&) = default;

private:
    friend class JsonValue;
    friend class JsonValue::Iterator;
    friend class JsonDocumentParser;
    JsonDocument() = default;

    std::string_view Text(const jsondoc::Node& n) const {
        return std::string_view((n.Owned ? owned.data() : source.data()) + n.Text.Offset, n.Text.Length);
    }

    // Marks the repeated keys of an object; answers how many there were.
    std::uint32_t markRepeatedKeys(std::uint32_t object) const;
    // Large objects are looked through on first use (a document is read by
    // one thread at a time).
    void checkRepeatedKeys(std::uint32_t object) const;

    std::string_view source;
    std::string owned;
    mutable std::vector<jsondoc::Node> nodes;
    // Where the next member lookup in the same object starts (a document is
    // read by one thread at a time).
    mutable std::uint32_t hintObject = 0;
    mutable std::uint32_t hintMember = 0;
};

// ---- inline parts of the view ------------------------------------------------------

inline const jsondoc::Node& JsonValue::node() const { return doc->nodes[index]; }

template <class T>
T JsonValue::get() const {
    const jsondoc::Node& n = node();
    if constexpr (std::is_same_v<T, bool>) {
        return n.Type == jsondoc::Kind::Boolean && n.Boolean;
    } else {
        switch (n.Type) {
            case jsondoc::Kind::Integer: return static_cast<T>(n.Integer);
            case jsondoc::Kind::Unsigned: return static_cast<T>(n.Unsigned);
            case jsondoc::Kind::Float: return static_cast<T>(n.Float);
            default: return T{};
        }
    }
}

inline std::string_view JsonValue::text() const {
    const jsondoc::Node& n = node();
    return n.Type == jsondoc::Kind::String ? doc->Text(n) : std::string_view();
}

}  // namespace engine
