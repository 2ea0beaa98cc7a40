/*
 * Tries the PNG layout, then the JPEG one, and accepts a size only when both sides lie between 1
 * and MaxSide. The two readers check the length before they call bigEndian, which does no bounds
 * check itself.
 */
#include "engine/TextureDecoder.h"

#include <cstdint>
#include <memory>

namespace engine {

namespace {

// The bytes 0x01 0x2C give 300. The result holds at most four bytes.
std::uint32_t bigEndian(std::string_view bytes, std::size_t at, std::size_t count) {
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < count; ++i) value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
    return value;
}

bool pngSize(std::string_view bytes, std::uint32_t& width, std::uint32_t& height) {
    static constexpr std::string_view Signature("\x89PNG\r\n\x1a\n", 8);
    // Signature, then the header chunk: length, "IHDR", width, height.
    if (bytes.size() < 24 || bytes.substr(0, 8) != Signature || bytes.substr(12, 4) != "IHDR") return false;
    width = bigEndian(bytes, 16, 4);
    height = bigEndian(bytes, 20, 4);
    return true;
}

bool jpegSize(std::string_view bytes, std::uint32_t& width, std::uint32_t& height) {
    if (bytes.size() < 4 || static_cast<unsigned char>(bytes[0]) != 0xFF || static_cast<unsigned char>(bytes[1]) != 0xD8)
        return false;
    std::size_t at = 2;
    // Segment by segment up to the frame header; each step moves forward.
    while (at + 4 <= bytes.size()) {
        if (static_cast<unsigned char>(bytes[at]) != 0xFF) return false;
        const unsigned marker = static_cast<unsigned char>(bytes[at + 1]);
        // Extra 0xFF bytes may pad the space before a marker, so they are passed one at a time.
        if (marker == 0xFF) {
            ++at;
            continue;
        }
        const std::uint32_t length = bigEndian(bytes, at + 2, 2);
        // The length counts its own two bytes, so a smaller one is invalid. A segment at 2 with
        // length 16 puts the next marker at 20.
        if (length < 2) return false;
        // C4, C8 and CC lie in the frame range but do not start a frame, so they are skipped like
        // other segments.
        const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame) {
            // Marker, length and a precision byte take five bytes, then height comes before width
            // with two bytes each: nine in all.
            if (at + 9 > bytes.size()) return false;
            height = bigEndian(bytes, at + 5, 2);
            width = bigEndian(bytes, at + 7, 2);
            return true;
        }
        at += 2 + length;
    }
    return false;
}

}  // namespace

TextureHandle TextureDecoder::Decode(std::string_view bytes, std::string name) {
    if (bytes.size() > MaxBytes) return nullptr;
    std::uint32_t width = 0, height = 0;
    if (!pngSize(bytes, width, height) && !jpegSize(bytes, width, height)) return nullptr;
    // Compared while still unsigned, so a huge PNG side cannot turn negative in the cast to int
    // below.
    if (width == 0 || height == 0 || width > static_cast<std::uint32_t>(MaxSide) ||
        height > static_cast<std::uint32_t>(MaxSide))
        return nullptr;
    return std::make_shared<Texture>(Texture{std::move(name), static_cast<int>(width), static_cast<int>(height)});
}

}  // namespace engine
