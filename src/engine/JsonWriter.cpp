#include "engine/JsonWriter.h"

#include <charconv>

namespace engine {

namespace {

// Whether the library would write the bytes as they are: printable ASCII
// other than the quote and the backslash.
bool jsonWriterPlain(std::string_view text) {
    for (unsigned char c : text)
        if (c < 0x20 || c == '"' || c == '\\' || c >= 0x80) return false;
    return true;
}

bool jsonWriterAscii(std::string_view text) {
    for (unsigned char c : text)
        if (c >= 0x80) return false;
    return true;
}

// The library's escapes for ASCII text: the short forms, else \u00xx in
// lower-case hex for the other control characters.
void jsonWriterEscapeAscii(std::string& out, std::string_view text) {
    static constexpr char hex[] = "0123456789abcdef";
    for (char c : text) {
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\b': out += "\\b"; break;
            case '\t': out += "\\t"; break;
            case '\n': out += "\\n"; break;
            case '\f': out += "\\f"; break;
            case '\r': out += "\\r"; break;
            default:
                if (static_cast<unsigned char>(c) < 0x20) {
                    out += "\\u00";
                    out += hex[(c >> 4) & 0x0F];
                    out += hex[c & 0x0F];
                } else {
                    out += c;
                }
        }
    }
}

}  // namespace

void JsonWriter::quoted(std::string_view text) {
    if (jsonWriterPlain(text)) {
        out += '"';
        out += text;
        out += '"';
    } else if (jsonWriterAscii(text)) {
        out += '"';
        jsonWriterEscapeAscii(out, text);
        out += '"';
    } else {
        // Text beyond ASCII, possibly not valid UTF-8: the library's own
        // escaping and replacement, so both ways agree on every byte.
        out += json::Dump(Json(std::string(text)));
    }
}

void JsonWriter::Key(std::string_view name) {
    separate();
    quoted(name);
    out += ':';
    needComma = false;
}

void JsonWriter::Integer(std::int64_t value) {
    char buffer[24];
    auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
    scalar(std::string_view(buffer, static_cast<std::size_t>(end - buffer)));
}

void JsonWriter::Unsigned(std::uint64_t value) {
    char buffer[24];
    auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
    scalar(std::string_view(buffer, static_cast<std::size_t>(end - buffer)));
}

void JsonWriter::Double(double value) {
    if (!std::isfinite(value)) {
        Null();
        return;
    }
    // The library's own shortest form, so the text matches its dump.
    char buffer[64];
    char* end = nlohmann::detail::to_chars(buffer, buffer + sizeof buffer, value);
    scalar(std::string_view(buffer, static_cast<std::size_t>(end - buffer)));
}

void JsonWriter::String(std::string_view value) {
    separate();
    quoted(value);
    needComma = true;
}

void JsonWriter::Value(const Json& value) {
    separate();
    out += json::Dump(value);
    needComma = true;
}

}  // namespace engine
