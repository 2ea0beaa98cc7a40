// Shared set-up of the fuzz harnesses: a quiet log, the shipped assets, and a
// scratch profile so a harness that touches files stays in its own folder.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace fuzzsupport {

// Once per process: log to nowhere, assets from the repository, a profile in
// a fresh temporary folder.
void Init();

inline std::string_view Text(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

// Splits off the first byte as a selector (0 when the input is empty).
inline std::uint8_t TakeSelector(std::string_view& text) {
    if (text.empty()) return 0;
    auto selector = static_cast<std::uint8_t>(text.front());
    text.remove_prefix(1);
    return selector;
}

}  // namespace fuzzsupport
