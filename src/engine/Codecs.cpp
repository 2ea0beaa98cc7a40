#include "engine/Codecs.h"

#include <libdeflate.h>
#include <openssl/evp.h>
#include <zlib.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cstdint>
#include <memory>

namespace engine {

std::string Md5Hex(std::string_view bytes) { return Md5Hex(bytes, std::string_view()); }

std::string Md5Hex(std::string_view bytes, std::string_view more) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    std::unique_ptr<EVP_MD_CTX, void (*)(EVP_MD_CTX*)> context(EVP_MD_CTX_new(), EVP_MD_CTX_free);
    if (!context || EVP_DigestInit_ex(context.get(), EVP_md5(), nullptr) != 1 ||
        EVP_DigestUpdate(context.get(), bytes.data(), bytes.size()) != 1 ||
        EVP_DigestUpdate(context.get(), more.data(), more.size()) != 1 ||
        EVP_DigestFinal_ex(context.get(), digest, &length) != 1)
        return {};
    static constexpr char hex[] = "0123456789abcdef";
    std::string out;
    out.reserve(length * 2);
    for (unsigned int i = 0; i < length; ++i) {
        out.push_back(hex[digest[i] >> 4]);
        out.push_back(hex[digest[i] & 0x0F]);
    }
    return out;
}

namespace {

constexpr int gzipWindowBits = 15 + 16;  // 32 K window, gzip header and trailer
constexpr size_t chunk = 64 * 1024;

// zlib counts in uInt; feed large inputs in pieces.
uInt PieceSize(size_t remaining) { return static_cast<uInt>(std::min<size_t>(remaining, UINT_MAX / 2)); }

}  // namespace

std::optional<std::string> GzipCompress(std::string_view bytes) {
    z_stream zs{};
    if (deflateInit2(&zs, Z_DEFAULT_COMPRESSION, Z_DEFLATED, gzipWindowBits, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        return std::nullopt;
    std::unique_ptr<z_stream, int (*)(z_stream*)> guard(&zs, deflateEnd);

    std::string out;
    std::array<unsigned char, chunk> buffer;
    const auto* next = reinterpret_cast<const Bytef*>(bytes.data());
    size_t remaining = bytes.size();
    int status = Z_OK;
    do {
        if (zs.avail_in == 0 && remaining > 0) {
            zs.next_in = const_cast<Bytef*>(next);
            zs.avail_in = PieceSize(remaining);
            next += zs.avail_in;
            remaining -= zs.avail_in;
        }
        int flush = remaining == 0 ? Z_FINISH : Z_NO_FLUSH;
        zs.next_out = buffer.data();
        zs.avail_out = static_cast<uInt>(buffer.size());
        status = deflate(&zs, flush);
        if (status == Z_STREAM_ERROR) return std::nullopt;
        out.append(reinterpret_cast<const char*>(buffer.data()), buffer.size() - zs.avail_out);
    } while (status != Z_STREAM_END);
    return out;
}

namespace {

// The common case in one call: a single gzip member whose trailer states its
// size, decompressed straight into a buffer of that size. nullopt for
// anything else (several members, a trailer that does not hold, damage, a
// header checksum, which this decompressor does not check): the streaming
// reader then decides, with its reasons.
std::optional<std::string> InflateWhole(std::string_view bytes, std::size_t maxSize) {
    constexpr unsigned char headerChecksumFlag = 0x02;
    if (bytes.size() < 18 || (static_cast<unsigned char>(bytes[3]) & headerChecksumFlag)) return std::nullopt;
    const auto* tail = reinterpret_cast<const unsigned char*>(bytes.data() + bytes.size() - 4);
    const std::size_t stated = tail[0] | tail[1] << 8 | tail[2] << 16 | static_cast<std::size_t>(tail[3]) << 24;
    // Deflate expands its input at most 1032 to 1.
    if (stated > maxSize || stated / 1032 > bytes.size()) return std::nullopt;
    std::unique_ptr<libdeflate_decompressor, void (*)(libdeflate_decompressor*)> decompressor(
        libdeflate_alloc_decompressor(), libdeflate_free_decompressor);
    if (!decompressor) return std::nullopt;
    std::string out(stated, '\0');
    std::size_t read = 0;
    std::size_t written = 0;
    const auto result = libdeflate_gzip_decompress_ex(decompressor.get(), bytes.data(), bytes.size(), out.data(),
                                                      out.size(), &read, &written);
    if (result != LIBDEFLATE_SUCCESS || read != bytes.size() || written != stated) return std::nullopt;
    return out;
}

}  // namespace

std::optional<std::string> GzipDecompress(std::string_view bytes, std::size_t maxSize, std::string* error) {
    if (auto whole = InflateWhole(bytes, maxSize)) return whole;
    auto fail = [error](const std::string& why) -> std::optional<std::string> {
        if (error) *error = why;
        return std::nullopt;
    };
    constexpr const char* damaged = "the data is not a complete gzip stream";
    if (bytes.empty()) return fail(damaged);
    z_stream zs{};
    if (inflateInit2(&zs, gzipWindowBits) != Z_OK) return fail("the gzip decompressor could not be set up");
    std::unique_ptr<z_stream, int (*)(z_stream*)> guard(&zs, inflateEnd);

    std::string out;
    // The trailer's size of the last member, as a hint: never more than the
    // bound, nor than deflate can expand the input to (1032 to 1).
    if (bytes.size() >= 18) {
        const auto* tail = reinterpret_cast<const unsigned char*>(bytes.data() + bytes.size() - 4);
        const std::size_t stated = tail[0] | tail[1] << 8 | tail[2] << 16 | static_cast<std::size_t>(tail[3]) << 24;
        const std::size_t possible = bytes.size() > SIZE_MAX / 1032 ? SIZE_MAX : bytes.size() * 1032;
        out.reserve(std::min({stated, maxSize, possible}));
    }
    std::array<unsigned char, chunk> buffer;
    const auto* next = reinterpret_cast<const Bytef*>(bytes.data());
    size_t remaining = bytes.size();
    for (;;) {
        if (zs.avail_in == 0 && remaining > 0) {
            zs.next_in = const_cast<Bytef*>(next);
            zs.avail_in = PieceSize(remaining);
            next += zs.avail_in;
            remaining -= zs.avail_in;
        }
        zs.next_out = buffer.data();
        zs.avail_out = static_cast<uInt>(buffer.size());
        int status = inflate(&zs, Z_NO_FLUSH);
        size_t produced = buffer.size() - zs.avail_out;
        if (out.size() + produced > maxSize)
            return fail("the data is larger than " + std::to_string(maxSize) + " bytes once decompressed");
        out.append(reinterpret_cast<const char*>(buffer.data()), produced);

        if (status == Z_STREAM_END) {
            if (zs.avail_in == 0 && remaining == 0) return out;
            // Another member follows; anything that is not one fails in inflate.
            if (inflateReset(&zs) != Z_OK) return fail(damaged);
            continue;
        }
        if (status == Z_BUF_ERROR) {
            // No progress without more input: go on only if there is more.
            if (zs.avail_in == 0 && remaining > 0) continue;
            return fail(damaged);  // the input ended inside the stream
        }
        if (status != Z_OK) return fail(damaged);  // Z_DATA_ERROR, Z_NEED_DICT, Z_MEM_ERROR
        if (zs.avail_in == 0 && remaining == 0 && produced == 0) return fail(damaged);
    }
}

namespace {

constexpr char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

constexpr std::array<signed char, 256> DecodeTable() {
    std::array<signed char, 256> t{};
    for (auto& v : t) v = -1;
    for (int i = 0; i < 64; ++i) t[static_cast<unsigned char>(alphabet[i])] = static_cast<signed char>(i);
    return t;
}
constexpr auto decodeTable = DecodeTable();

}  // namespace

std::string Base64Encode(std::string_view bytes) {
    // Written in place: a save's stored text is a few hundred KB.
    std::string out((bytes.size() + 2) / 3 * 4, '=');
    char* o = out.data();
    const auto* in = reinterpret_cast<const unsigned char*>(bytes.data());
    const size_t whole = bytes.size() / 3 * 3;
    for (size_t i = 0; i < whole; i += 3, o += 4) {
        const unsigned v = unsigned{in[i]} << 16 | unsigned{in[i + 1]} << 8 | in[i + 2];
        o[0] = alphabet[(v >> 18) & 63];
        o[1] = alphabet[(v >> 12) & 63];
        o[2] = alphabet[(v >> 6) & 63];
        o[3] = alphabet[v & 63];
    }
    const size_t rest = bytes.size() - whole;
    if (rest > 0) {
        const unsigned v = unsigned{in[whole]} << 16 | (rest == 2 ? unsigned{in[whole + 1]} << 8 : 0u);
        o[0] = alphabet[(v >> 18) & 63];
        o[1] = alphabet[(v >> 12) & 63];
        if (rest == 2) o[2] = alphabet[(v >> 6) & 63];
    }
    return out;
}

std::optional<std::string> Base64Decode(std::string_view text) {
    if (text.size() % 4 != 0) return std::nullopt;
    size_t padding = 0;
    if (!text.empty() && text.back() == '=') padding = text.size() >= 2 && text[text.size() - 2] == '=' ? 2 : 1;
    const size_t dataChars = text.size() - padding;
    const auto* in = reinterpret_cast<const unsigned char*>(text.data());
    std::string out(dataChars / 4 * 3 + (dataChars % 4 == 0 ? 0 : dataChars % 4 - 1), '\0');
    auto* o = reinterpret_cast<unsigned char*>(out.data());
    // Four characters to three bytes; a negative entry (includes a "=" before
    // the end) fails the text.
    size_t i = 0;
    for (; i + 4 <= dataChars; i += 4, o += 3) {
        const int a = decodeTable[in[i]], b = decodeTable[in[i + 1]], c = decodeTable[in[i + 2]],
                  d = decodeTable[in[i + 3]];
        if ((a | b | c | d) < 0) return std::nullopt;
        const unsigned v = static_cast<unsigned>(a) << 18 | static_cast<unsigned>(b) << 12 |
                           static_cast<unsigned>(c) << 6 | static_cast<unsigned>(d);
        o[0] = static_cast<unsigned char>(v >> 16);
        o[1] = static_cast<unsigned char>(v >> 8);
        o[2] = static_cast<unsigned char>(v);
    }
    // Two or three characters before the padding: one or two bytes, the
    // unused low bits ignored.
    if (i < dataChars) {
        unsigned v = 0;
        for (size_t k = i; k < dataChars; ++k) {
            const int x = decodeTable[in[k]];
            if (x < 0) return std::nullopt;
            v = v << 6 | static_cast<unsigned>(x);
        }
        if (dataChars - i == 3) {
            o[0] = static_cast<unsigned char>(v >> 10);
            o[1] = static_cast<unsigned char>(v >> 2);
        } else {
            o[0] = static_cast<unsigned char>(v >> 4);
        }
    }
    return out;
}

}  // namespace engine
