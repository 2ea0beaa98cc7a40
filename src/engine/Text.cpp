/*
 * Works byte by byte and changes the case of A to Z only, so the bytes of UTF-8 characters pass
 * through unchanged. Trim and SplitView copy nothing, so their results last only as long as the
 * caller's text.
 */
#include "engine/Text.h"

namespace engine {
namespace {

char lowered(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

std::string_view Trim(std::string_view text, std::string_view blanks) {
    const auto begin = text.find_first_not_of(blanks);
    if (begin == std::string_view::npos) return text.substr(text.size());
    // A last non-blank exists because a first one was found: " ab " gives begin 1, last 2, length
    // 2.
    return text.substr(begin, text.find_last_not_of(blanks) - begin + 1);
}

std::string ToLower(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = lowered(c);
    return out;
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (lowered(a[i]) != lowered(b[i])) return false;
    return true;
}

std::vector<std::string_view> SplitView(std::string_view text, char separator) {
    std::vector<std::string_view> fields;
    std::size_t from = 0;
    for (;;) {
        const std::size_t at = text.find(separator, from);
        if (at == std::string_view::npos) {
            fields.push_back(text.substr(from));
            return fields;
        }
        fields.push_back(text.substr(from, at - from));
        // After a final separator `from` equals the size, where substr is still valid and gives
        // the last, empty field.
        from = at + 1;
    }
}

std::vector<std::string> Split(std::string_view text, char separator) {
    std::vector<std::string> fields;
    for (std::string_view field : SplitView(text, separator)) fields.emplace_back(field);
    return fields;
}

void ReplaceAll(std::string& text, std::string_view from, std::string_view to) {
    // An empty `from` matches at every position, so the loop would never end.
    if (from.empty()) return;
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

}  // namespace engine
