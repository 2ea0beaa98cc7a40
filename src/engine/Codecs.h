#pragma once
// Digests and encodings of stored texts: MD5 for integrity hashes, gzip for
// save texts, Base64 for putting bytes into text files and JSON. Every decoder
// answers nullopt for damaged input; none of them throws.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// MD5 of the bytes as 32 lower-case hexadecimal digits.
std::string Md5Hex(std::string_view bytes);
// MD5 of the two byte strings one after the other, without joining them.
std::string Md5Hex(std::string_view bytes, std::string_view more);

// A complete gzip stream (RFC 1952) of the bytes, readable by gunzip. nullopt
// only when the compressor itself fails (out of memory).
std::optional<std::string> GzipCompress(std::string_view bytes);

// Largest output GzipDecompress produces by default.
inline constexpr std::size_t DefaultMaxDecompressedSize = 32u * 1024u * 1024u;

// The bytes of one gzip stream, or of several concatenated members. nullopt
// for anything else: not gzip, damaged or truncated data, a wrong checksum,
// trailing bytes that are no gzip member, or output beyond maxSize (so a small
// hostile input cannot exhaust memory: the output buffer never grows past
// maxSize, nor past what the input can expand to). `error`, when given, says
// which.
std::optional<std::string> GzipDecompress(std::string_view bytes, std::size_t maxSize = DefaultMaxDecompressedSize,
                                          std::string* error = nullptr);

// Standard alphabet ("+", "/"), "=" padding, no line breaks.
std::string Base64Encode(std::string_view bytes);
// Strict reading of that form: the length must be a multiple of 4, only the
// alphabet, at most two "=" and only at the end. White space is not skipped.
// Unused low bits of the last character are ignored.
std::optional<std::string> Base64Decode(std::string_view text);

}  // namespace engine
