#pragma once
// Small ASCII text helpers: the game's keys, codes, headers and command lines
// are ASCII, and these never depend on the machine's locale.
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The white space the runtime trims by default: space, tab, CR, LF, VT, FF.
inline constexpr std::string_view AsciiSpace = " \t\r\n\v\f";

// `text` without the leading and trailing characters of `blanks`.
std::string_view Trim(std::string_view text, std::string_view blanks = AsciiSpace);

// A copy with 'A'..'Z' lowered; every other byte unchanged.
std::string ToLower(std::string_view text);

// Equal when only the case of 'A'..'Z' differs.
bool EqualsIgnoreCase(std::string_view a, std::string_view b);

// Every field between separators, empty ones included: n separators give n + 1
// fields, so "" gives one empty field. The views point into `text`.
std::vector<std::string_view> SplitView(std::string_view text, char separator);
std::vector<std::string> Split(std::string_view text, char separator);

// Replaces every occurrence of `from` (not empty) in text, left to right;
// what was put in is not searched again.
void ReplaceAll(std::string& text, std::string_view from, std::string_view to);

}  // namespace engine
