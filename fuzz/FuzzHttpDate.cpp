// The time source's "Date" header, read by the trusted clock.
#include <cstring>

#include "FuzzSupport.h"
#include "framework/TembricTime.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzsupport::Init();
    auto text = fuzzsupport::Text(data, size);
    std::int64_t now = 1767225600;  // 2026-01-01
    // The first eight bytes become the current time, so it can be any 64-bit value, negative ones
    // included. A shorter input keeps the default and is parsed whole as the date.
    if (text.size() >= sizeof(now)) {
        std::memcpy(&now, text.data(), sizeof(now));
        text.remove_prefix(sizeof(now));
    }
    (void)pryl::TembricTime::ParseHttpDate(text, now);
    (void)pryl::TembricTime::ParseHttpDate(text, 1767225600);
    return 0;
}
