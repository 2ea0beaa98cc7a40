/*
 * Parses JSON text into one flat array of nodes and reads it back through light views. Each
 * container node comes directly before its contents, an object's as key and value in turn, and its
 * Span counts the nodes from itself to its last descendant, so a reader steps over a whole subtree
 * with one addition. The parser descends recursively over the bytes and appends nodes as it goes.
 * Repeated keys are marked rather than removed: at once in small objects, at the first read that
 * needs it in large ones. Reading through a const view can therefore still write to the document.
 */
#include "engine/JsonDocument.h"

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "engine/Json.h"

namespace engine {

// ---- the view ----------------------------------------------------------------------

std::size_t JsonValue::size() const {
    const jsondoc::Node& n = checked();
    return n.Type == jsondoc::Kind::Array || n.Type == jsondoc::Kind::Object ? n.Count : 0;
}

JsonValue::Iterator JsonValue::begin() const {
    const jsondoc::Node& n = checked();
    // For {"a":[1,2],"b":3} the nodes are 0 object, 1 key a, 2 array, 3 and 4 its numbers, 5 key
    // b, 6 the number 3. The array's Span is 3 and the object's 7, so the members run from node 1
    // up to node 7, which is one past the end.
    const std::uint32_t last = index + n.Span;
    if (n.Type == jsondoc::Kind::Array) return Iterator(doc, index + 1, last, false);
    if (n.Type == jsondoc::Kind::Object) return Iterator(doc, index + 1, last, true);
    return end();
}

JsonValue::Iterator JsonValue::end() const {
    // Marking repeats changes Count but not Span, so the end needs no check of the object first.
    const std::uint32_t last = index + node().Span;
    return Iterator(doc, last, last, node().Type == jsondoc::Kind::Object);
}

JsonValue::Iterator JsonValue::find(std::string_view key) const {
    if (!is_object()) return end();
    const std::uint32_t first = index + 1;
    // checked() has to run before the scan, which relies on the Repeated marks to pass over later
    // copies of a key.
    const std::uint32_t last = index + checked().Span;
    const auto& nodes = doc->nodes;
    auto scan = [&](std::uint32_t from, std::uint32_t to) -> std::uint32_t {
        // One for the key node and the Span of its value lead to the next key: with a key at node
        // 1 and an array of two numbers as its value, 1 + 1 + 3 = 5.
        for (std::uint32_t k = from; k < to; k += 1 + nodes[k + 1].Span)
            if (!nodes[k].Repeated && doc->Text(nodes[k]) == key) return k;
        return 0;  // a key is never node 0
    };
    // Records read their members in text order: start after the member found
    // last in this object and wrap around. Keys are unique, so where the
    // search starts does not change what it finds.
    std::uint32_t from = first;
    // The upper bound matters after the last member was found: the hint then equals last and the
    // search starts at the front again.
    if (doc->hintObject == index && doc->hintMember > index && doc->hintMember < last) from = doc->hintMember;
    std::uint32_t k = scan(from, last);
    if (k == 0 && from != first) k = scan(first, from);
    if (k == 0) return Iterator(doc, last, last, true);
    doc->hintObject = index;
    doc->hintMember = k + 1 + nodes[k + 1].Span;
    return Iterator(doc, k, last, true);
}

bool JsonValue::contains(std::string_view key) const { return find(key) != end(); }

JsonValue::Members JsonValue::items() const { return Members(begin(), end()); }

// Leaves an unchecked object unchecked, so its repeats are listed as separate members. In a
// checked object the iterator skips them and membersAsWrittenCount has shrunk to match, so the two
// agree in both states.
JsonValue::Members JsonValue::membersAsWritten() const {
    const std::uint32_t last = index + node().Span;
    if (!is_object()) return Members(end(), end());
    return Members(Iterator(doc, index + 1, last, true), Iterator(doc, last, last, true));
}

std::size_t JsonValue::membersAsWrittenCount() const { return is_object() ? node().Count : 0; }

// Readers that must see each key once come through here; the work is done on the first call for an
// object and later calls test one flag.
const jsondoc::Node& JsonValue::checked() const {
    doc->checkRepeatedKeys(index);
    return node();
}

JsonValue::Iterator& JsonValue::Iterator::operator++() {
    const auto& nodes = doc->nodes;
    if (!members) {
        at += nodes[at].Span;
        return *this;
    }
    // The bound is tested before the Repeated mark is read, since last may lie one past the whole
    // array.
    do at += 1 + nodes[at + 1].Span;
    while (at < last && nodes[at].Repeated);
    return *this;
}

std::string_view JsonValue::Iterator::key() const { return doc->Text(doc->nodes[at]); }

JsonValue JsonValue::Iterator::value() const {
    if (!members) return JsonValue(doc, at);
    const jsondoc::Node& k = doc->nodes[at];
    // 0 stands for no repeat, as node 0 is the root and never a member's value.
    return JsonValue(doc, k.LastValue ? k.LastValue : at + 1);
}

// ---- repeated keys -------------------------------------------------------------

namespace {

// Every byte counts, eight at a time, each step fully mixed.
std::uint64_t JsonDocumentKeyHash(std::string_view key) {
    auto mix = [](std::uint64_t x) {
        x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
        x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
        return x ^ (x >> 31);
    };
    // The length goes in first because the last block is padded with zero bytes: "a" and "a"
    // followed by a NUL byte would otherwise load the same block.
    std::uint64_t h = key.size();
    std::size_t at = 0;
    for (; at + 8 <= key.size(); at += 8) {
        std::uint64_t v;
        // Copied because the key may start at any address. The byte order affects the hash, which
        // is of no consequence as it lives no longer than one table.
        std::memcpy(&v, key.data() + at, 8);
        h = mix(h ^ v);
    }
    if (at < key.size()) {
        std::uint64_t v = 0;
        std::memcpy(&v, key.data() + at, key.size() - at);
        h = mix(h ^ v);
    }
    return h;
}

}  // namespace

// A key seen before in the same object: the first member takes this value,
// this one is skipped. Answers how many were repeats.
std::uint32_t JsonDocument::markRepeatedKeys(std::uint32_t object) const {
    // This must be the count as written, since the walk below visits that many members; a second
    // run on the reduced Count would stop short.
    const std::uint32_t count = nodes[object].Count;
    std::uint32_t repeats = 0;
    // In {"a":1,"b":2,"a":3} the keys are nodes 1, 3 and 5. Node 5 is marked Repeated and node 1
    // gets LastValue 6, so the object reads as a = 3, b = 2. A third a would overwrite LastValue
    // again, so the last value wins.
    auto repeat = [&](std::uint32_t first, std::uint32_t later) {
        nodes[later].Repeated = true;
        nodes[first].LastValue = later + 1;
        ++repeats;
    };
    auto forEachKey = [&](auto&& f) {
        std::uint32_t k = object + 1;
        for (std::uint32_t i = 0; i < count; ++i, k += 1 + nodes[k + 1].Span) f(i, k);
    };
    if (count <= 16) {
        std::uint32_t keys[16];
        forEachKey([&](std::uint32_t i, std::uint32_t k) { keys[i] = k; });
        for (std::uint32_t i = 1; i < count; ++i) {
            const std::string_view key = Text(nodes[keys[i]]);
            for (std::uint32_t j = 0; j < i; ++j)
                if (!nodes[keys[j]].Repeated && Text(nodes[keys[j]]) == key) {
                    repeat(keys[j], keys[i]);
                    break;
                }
        }
        return repeats;
    }
    // A power of two, so that a mask picks the slot, and at least twice the count, so that a free
    // slot ends each probe: 17 members give 64 slots.
    std::size_t size = 16;
    while (size < std::size_t{count} * 2) size *= 2;
    // A slot holds the upper half of the key's hash and its node (a key is
    // never node 0, so 0 is free): keys are compared only on equal hashes.
    std::vector<std::uint64_t> table(size, 0);
    forEachKey([&](std::uint32_t, std::uint32_t k) {
        const std::string_view key = Text(nodes[k]);
        const std::uint64_t h = JsonDocumentKeyHash(key);
        const std::uint64_t tag = h >> 32 << 32;
        for (std::size_t slot = h & (size - 1);; slot = (slot + 1) & (size - 1)) {
            const std::uint64_t entry = table[slot];
            if (entry == 0) {
                // Only first occurrences enter the table, so a match always names the first member
                // with that key.
                table[slot] = tag | k;
                return;
            }
            const auto other = static_cast<std::uint32_t>(entry);
            if ((entry ^ tag) >> 32 == 0 && Text(nodes[other]) == key) {
                repeat(other, k);
                return;
            }
        }
    });
    return repeats;
}

void JsonDocument::checkRepeatedKeys(std::uint32_t object) const {
    jsondoc::Node& n = nodes[object];
    if (!n.Unchecked) return;
    // Clearing the flag makes this a one-time step: subtracting the repeats twice would lose
    // members from Count.
    n.Unchecked = false;
    n.Count -= markRepeatedKeys(object);
}

// ---- the parser --------------------------------------------------------------------

class JsonDocumentParser {
public:
    // Up to this many members the parser marks repeats itself, by the pairwise path of
    // markRepeatedKeys; the hash table is built for larger objects when they are read.
    static constexpr std::uint32_t SmallObject = 16;

    JsonDocumentParser(std::string_view text, JsonDocument& doc)
        : begin(reinterpret_cast<const unsigned char*>(text.data())), p(begin), end(begin + text.size()), doc(doc) {}

    bool Run() {
        // Node indices, offsets and lengths are 32-bit. Each node takes at least one byte of text
        // and unescaping never lengthens it, so a text within this limit cannot overflow them.
        if (static_cast<std::size_t>(end - begin) > std::numeric_limits<std::uint32_t>::max() / 2)
            return Fail("the text is too large");
        // A guess at one node per six bytes: 6000 bytes reserve 1016 nodes. The array may still
        // grow, which moves the nodes, so the parser keeps indices and not references across calls
        // that add some.
        doc.nodes.reserve(static_cast<std::size_t>(end - begin) / 6 + 16);
        // A byte-order mark may stand before the text.
        if (p < end && *p == 0xEF) {
            if (end - p < 3 || p[1] != 0xBB || p[2] != 0xBF) return Fail("invalid byte-order mark");
            p += 3;
        }
        if (!Value(0)) return false;
        SkipBlanks();
        // A NUL byte ends the text, as it does for the tree reader.
        if (p != end && *p != 0) return Fail("unexpected text after the value");
        return true;
    }

    std::string Error() const { return error; }

private:
    bool Fail(const char* why) {
        // The first reason is kept. The position is wherever p stands, so some callers move p back
        // before they fail.
        if (error.empty()) error = "syntax error at byte " + std::to_string(p - begin) + ": " + why;
        return false;
    }

    void SkipBlanks() {
        while (p != end && (*p == ' ' || *p == '\n' || *p == '\r' || *p == '\t')) ++p;
    }

    std::uint32_t Add(jsondoc::Kind type) {
        doc.nodes.emplace_back();
        doc.nodes.back().Type = type;
        return static_cast<std::uint32_t>(doc.nodes.size() - 1);
    }

    bool Value(std::size_t depth) {
        SkipBlanks();
        if (p == end || *p == 0) return Fail("unexpected end of text");
        switch (*p) {
            case '{': return Object(depth + 1);
            case '[': return Array(depth + 1);
            case '"': return String();
            case 't': return Literal("true", jsondoc::Kind::Boolean, true);
            case 'f': return Literal("false", jsondoc::Kind::Boolean, false);
            case 'n': return Literal("null", jsondoc::Kind::Null, false);
            default:
                if (*p == '-' || (*p >= '0' && *p <= '9')) return Number();
                return Fail("invalid literal");
        }
    }

    bool Literal(std::string_view word, jsondoc::Kind type, bool value) {
        if (static_cast<std::size_t>(end - p) < word.size() || std::memcmp(p, word.data(), word.size()) != 0)
            return Fail("invalid literal");
        p += word.size();
        doc.nodes[Add(type)].Boolean = value;
        return true;
    }

    bool Open(std::size_t depth) {
        if (depth > json::MaxDepth) {
            error = "nested deeper than " + std::to_string(json::MaxDepth) + " levels";
            return false;
        }
        ++p;
        SkipBlanks();
        return true;
    }

    bool Array(std::size_t depth) {
        if (!Open(depth)) return false;
        // Added before its elements, so the container's node precedes them; Close fills in Span
        // and Count once they are all there.
        const std::uint32_t at = Add(jsondoc::Kind::Array);
        std::uint32_t count = 0;
        if (p != end && *p == ']') {
            ++p;
        } else {
            for (;;) {
                if (!Value(depth)) return false;
                ++count;
                SkipBlanks();
                if (p != end && *p == ',') {
                    ++p;
                    continue;
                }
                if (p != end && *p == ']') {
                    ++p;
                    break;
                }
                return Fail(p == end || *p == 0 ? "unexpected end of text" : "expected ',' or ']'");
            }
        }
        Close(at, count);
        return true;
    }

    bool Object(std::size_t depth) {
        if (!Open(depth)) return false;
        const std::uint32_t at = Add(jsondoc::Kind::Object);
        std::uint32_t count = 0;
        if (p != end && *p == '}') {
            ++p;
        } else {
            for (;;) {
                SkipBlanks();
                if (p == end || *p != '"') return Fail(p == end || *p == 0 ? "unexpected end of text" : "expected a key");
                if (!String()) return false;
                // String has just added the key, so back() is its node; 0 means that no later
                // member replaces its value.
                doc.nodes.back().LastValue = 0;
                SkipBlanks();
                if (p == end || *p != ':') return Fail("expected ':'");
                ++p;
                if (!Value(depth)) return false;
                ++count;
                SkipBlanks();
                if (p != end && *p == ',') {
                    ++p;
                    continue;
                }
                if (p != end && *p == '}') {
                    ++p;
                    break;
                }
                return Fail(p == end || *p == 0 ? "unexpected end of text" : "expected ',' or '}'");
            }
        }
        // Has to come before the marking below, which reads Count to know how far to walk.
        Close(at, count);
        // Large objects (maps, mostly) are looked through for repeated keys
        // only when a reader needs it; map readers handle repeats themselves.
        if (count > SmallObject) doc.nodes[at].Unchecked = true;
        else if (count > 1) doc.nodes[at].Count = count - doc.markRepeatedKeys(at);
        return true;
    }

    void Close(std::uint32_t at, std::uint32_t count) {
        jsondoc::Node& n = doc.nodes[at];
        n.Span = static_cast<std::uint32_t>(doc.nodes.size() - at);
        n.Count = count;
    }

    // ---- strings ---------------------------------------------------------------

    bool String() {
        // The caller has seen the opening quote. A string without escapes is recorded as a stretch
        // of the source text; the first escape switches to a decoded copy in owned.
        const unsigned char* start = ++p;
        // Fast path: no escapes, the text is read in place, eight bytes at a
        // time up to the first quote, backslash, control or non-ASCII byte
        // (the lowest flagged byte is exact: borrows only run upwards).
        constexpr std::uint64_t ones = 0x0101010101010101ull;
        constexpr std::uint64_t highs = 0x8080808080808080ull;
        // Needs the first byte in the lowest bits, hence little-endian only; elsewhere, and for
        // the last few bytes, the plain loop below does the work.
        while (std::endian::native == std::endian::little && end - p >= 8) {
            std::uint64_t v;
            std::memcpy(&v, p, 8);
            // The xor turns a matching byte into zero, and (x - 1) & ~x sets the top bit of a zero
            // byte. The first term flags bytes below 0x20 the same way, and v itself those from
            // 0x80 up.
            const std::uint64_t quote = v ^ (ones * '"');
            const std::uint64_t backslash = v ^ (ones * '\\');
            const std::uint64_t flagged = ((v - ones * 0x20) & ~v) | ((quote - ones) & ~quote) |
                                          ((backslash - ones) & ~backslash) | v;
            if (const std::uint64_t mask = flagged & highs) {
                // A quote as the fourth byte sets bit 31, and 31 / 8 moves p past the three
                // ordinary bytes before it.
                p += __builtin_ctzll(mask) / 8;
                break;
            }
            p += 8;
        }
        while (p != end && *p >= 0x20 && *p < 0x80 && *p != '"' && *p != '\\') ++p;
        bool escaped = false;
        std::size_t ownedStart = 0;
        for (;;) {
            if (p == end) return Fail("unterminated string");
            const unsigned char c = *p;
            if (c == '"') break;
            if (c < 0x20) return Fail("control character in a string");
            if (c == '\\') {
                if (!escaped) {
                    escaped = true;
                    // In a\nb, the a is copied here, Escape appends the line feed, and the loop
                    // appends b. Nothing else writes to owned meanwhile, so the decoded string is
                    // one unbroken stretch.
                    ownedStart = doc.owned.size();
                    doc.owned.append(reinterpret_cast<const char*>(start), static_cast<std::size_t>(p - start));
                }
                if (!Escape()) return false;
                continue;
            }
            const unsigned char* from = p;
            if (c < 0x80) ++p;
            else if (!Utf8()) return false;
            if (escaped) doc.owned.append(reinterpret_cast<const char*>(from), static_cast<std::size_t>(p - from));
        }
        jsondoc::Node& n = doc.nodes[Add(jsondoc::Kind::String)];
        if (escaped) {
            n.Owned = true;
            n.Text.Offset = static_cast<std::uint32_t>(ownedStart);
            n.Text.Length = static_cast<std::uint32_t>(doc.owned.size() - ownedStart);
        } else {
            n.Text.Offset = static_cast<std::uint32_t>(start - begin);
            n.Text.Length = static_cast<std::uint32_t>(p - start);
        }
        ++p;  // the closing quote
        return true;
    }

    // One UTF-8 sequence of two to four bytes, as RFC 3629 allows them (no
    // overlong forms, no surrogates, nothing above U+10FFFF).
    bool Utf8() {
        const unsigned char c = *p;
        // Only the second byte has a narrower range for some leads: after 0xE0 it starts at 0xA0,
        // since a smaller one would encode a value that fits in two bytes, and after 0xED it ends
        // at 0x9F, since 0xA0 begins the surrogates.
        unsigned char low = 0x80, high = 0xBF;
        int more = 0;
        if (c >= 0xC2 && c <= 0xDF) more = 1;
        else if (c == 0xE0) more = 2, low = 0xA0;
        else if (c == 0xED) more = 2, high = 0x9F;
        else if (c >= 0xE1 && c <= 0xEF) more = 2;
        else if (c == 0xF0) more = 3, low = 0x90;
        else if (c >= 0xF1 && c <= 0xF3) more = 3;
        else if (c == 0xF4) more = 3, high = 0x8F;
        else return Fail("invalid UTF-8 in a string");
        if (end - p <= more) return Fail("invalid UTF-8 in a string");
        if (p[1] < low || p[1] > high) return Fail("invalid UTF-8 in a string");
        for (int i = 2; i <= more; ++i)
            if (p[i] < 0x80 || p[i] > 0xBF) return Fail("invalid UTF-8 in a string");
        p += 1 + more;
        return true;
    }

    int Hex4() {
        if (end - p < 4) return -1;
        int v = 0;
        for (int i = 0; i < 4; ++i) {
            const unsigned char c = p[i];
            int d;
            if (c >= '0' && c <= '9') d = c - '0';
            else if (c >= 'a' && c <= 'f') d = c - 'a' + 10;
            else if (c >= 'A' && c <= 'F') d = c - 'A' + 10;
            else return -1;
            v = v * 16 + d;
        }
        p += 4;
        return v;
    }

    bool Escape() {
        ++p;  // the backslash
        if (p == end) return Fail("unterminated string");
        std::string& out = doc.owned;
        switch (*p++) {
            case '"': out += '"'; return true;
            case '\\': out += '\\'; return true;
            case '/': out += '/'; return true;
            case 'b': out += '\b'; return true;
            case 'f': out += '\f'; return true;
            case 'n': out += '\n'; return true;
            case 'r': out += '\r'; return true;
            case 't': out += '\t'; return true;
            case 'u': break;
            default: --p; return Fail("invalid escape in a string");
        }
        int code = Hex4();
        if (code < 0) return Fail("\\u must be followed by four hexadecimal digits");
        if (code >= 0xDC00 && code <= 0xDFFF) return Fail("a low surrogate without a high one");
        if (code >= 0xD800 && code <= 0xDBFF) {
            if (end - p < 2 || p[0] != '\\' || p[1] != 'u') return Fail("a high surrogate without a low one");
            p += 2;
            const int low = Hex4();
            if (low < 0) return Fail("\\u must be followed by four hexadecimal digits");
            if (low < 0xDC00 || low > 0xDFFF) return Fail("a high surrogate without a low one");
            code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
        }
        // Written as UTF-8 in one to four bytes: 0xE9 becomes 0xC3 0xA9. Surrogates were dealt
        // with above, so the three-byte form cannot hold one.
        if (code < 0x80) {
            out += static_cast<char>(code);
        } else if (code < 0x800) {
            out += static_cast<char>(0xC0 | (code >> 6));
            out += static_cast<char>(0x80 | (code & 0x3F));
        } else if (code < 0x10000) {
            out += static_cast<char>(0xE0 | (code >> 12));
            out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (code & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (code >> 18));
            out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (code & 0x3F));
        }
        return true;
    }

    // ---- numbers ---------------------------------------------------------------

    static bool Digit(unsigned char c) { return c >= '0' && c <= '9'; }

    // -?(0|[1-9][0-9]*)(\.[0-9]+)?([eE][+-]?[0-9]+)? ; integers as 64 bits
    // where they fit (unsigned unless negative), every other number a double.
    bool Number() {
        const unsigned char* start = p;
        bool negative = false;
        if (*p == '-') {
            negative = true;
            ++p;
        }
        if (p == end || !Digit(*p)) return Fail("invalid number");
        // The digits as one integer while they fit in 19 (cannot overflow).
        std::uint64_t mantissa = 0;
        int digits = 0;
        auto take = [&] {
            // The count goes on past 19, and that is how the code below knows that mantissa is
            // incomplete.
            if (++digits <= 19) mantissa = mantissa * 10 + static_cast<std::uint64_t>(*p - '0');
            ++p;
        };
        if (*p == '0') take();
        else
            while (p != end && Digit(*p)) take();
        int fraction = 0;
        bool integral = true;
        if (p != end && *p == '.') {
            integral = false;
            ++p;
            if (p == end || !Digit(*p)) return Fail("invalid number: a digit must follow '.'");
            while (p != end && Digit(*p)) {
                take();
                ++fraction;
            }
        }
        long exponent = 0;
        if (p != end && (*p == 'e' || *p == 'E')) {
            integral = false;
            ++p;
            bool negativeExponent = false;
            if (p != end && (*p == '+' || *p == '-')) negativeExponent = *p++ == '-';
            if (p == end || !Digit(*p)) return Fail("invalid number: a digit must follow the exponent");
            // All digits are consumed, but the value stops growing at six digits, so a long
            // exponent cannot overflow.
            for (; p != end && Digit(*p); ++p)
                if (exponent < 100000) exponent = exponent * 10 + (*p - '0');
            if (negativeExponent) exponent = -exponent;
        }
        if (integral && digits <= 19) {
            if (!negative) {
                doc.nodes[Add(jsondoc::Kind::Unsigned)].Unsigned = mantissa;
                return true;
            }
            if (mantissa <= std::uint64_t{1} << 63) {
                // The subtraction wraps, so 5 becomes -5 when read as signed, and 2^63 gives the
                // smallest 64-bit integer, which has no positive counterpart.
                doc.nodes[Add(jsondoc::Kind::Integer)].Integer = static_cast<std::int64_t>(0 - mantissa);
                return true;
            }
        }
        const char* first = reinterpret_cast<const char*>(start);
        const char* last = reinterpret_cast<const char*>(p);
        // Whole numbers that the quick path left. 18446744073709551615 has 20 digits and still
        // fits; one more does not and becomes a double below.
        if (integral) {
            if (negative) {
                std::int64_t v = 0;
                if (auto r = std::from_chars(first, last, v); r.ec == std::errc() && r.ptr == last) {
                    doc.nodes[Add(jsondoc::Kind::Integer)].Integer = v;
                    return true;
                }
            } else {
                std::uint64_t v = 0;
                if (auto r = std::from_chars(first, last, v); r.ec == std::errc() && r.ptr == last) {
                    doc.nodes[Add(jsondoc::Kind::Unsigned)].Unsigned = v;
                    return true;
                }
            }
        }
        // Digits and a power of ten both exact as doubles: one correctly
        // rounded operation gives the nearest double, as a full reader does.
        const long power = exponent - fraction;
        if (digits <= 19 && mantissa <= std::uint64_t{1} << 53 && power >= -22 && power <= 22) {
            static constexpr double powers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                                1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                                1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
            const auto m = static_cast<double>(mantissa);
            // Divides for negative powers because 0.1 and its like are not exact doubles, while 10
            // is.
            const double d = power < 0 ? m / powers[-power] : m * powers[power];
            doc.nodes[Add(jsondoc::Kind::Float)].Float = negative ? -d : d;
            return true;
        }
        double d = 0;
        auto r = std::from_chars(first, last, d);
        if (r.ec == std::errc::result_out_of_range) {
            // Beyond the double's range: as strtod reads it (0 or a
            // subnormal for tiny numbers, infinity for huge ones).
            const std::string token(first, last);
            d = std::strtod(token.c_str(), nullptr);
        } else if (r.ec != std::errc() || r.ptr != last) {
            return Fail("invalid number");
        }
        if (!std::isfinite(d)) {
            p = start;
            return Fail("number overflow");
        }
        doc.nodes[Add(jsondoc::Kind::Float)].Float = d;
        return true;
    }

    const unsigned char* begin;
    const unsigned char* p;
    const unsigned char* end;
    JsonDocument& doc;
    std::string error;
};

std::optional<JsonDocument> JsonDocument::Parse(std::string_view text, std::string* error) {
    JsonDocument doc;
    // Set before the parser runs: marking repeated keys during the parse compares their text,
    // which for strings without escapes lies in the source.
    doc.source = text;
    JsonDocumentParser parser(text, doc);
    if (!parser.Run()) {
        if (error) *error = parser.Error();
        return std::nullopt;
    }
    return doc;
}

}  // namespace engine
