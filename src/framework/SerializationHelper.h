#pragma once
// Compression, Base64 and the integrity hash of stored texts: the save file,
// the cloud transfer and the network's cached files all use these and the
// same integrity salt.
//
// Stored text = Base64 (standard alphabet, "=" padding, no line breaks) of the
// gzip stream of the UTF-8 bytes of a text. Integrity hash = lower-case hex
// MD5 of the stored text followed by the integrity salt.
//
// Zip spreads the compression over frames: the input is read in blocks of
// 4096 bytes and handed to the compressor in pieces of at most 128 bytes,
// waiting a frame after every block and whenever more than 15 ms of the
// engine's real time have passed.
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/Routine.h"

namespace pryl {

// A source of bytes for the copy routines.
class ByteSource {
public:
    virtual ~ByteSource() = default;
    // Up to `size` bytes into `buffer`; 0 at the end.
    virtual std::size_t Read(char* buffer, std::size_t size) = 0;
};

// A destination of bytes; a failing write throws std::runtime_error.
class ByteSink {
public:
    virtual ~ByteSink() = default;
    virtual void Write(const char* data, std::size_t size) = 0;
};

// Reads a text it does not own: the text must outlive the reader.
class TextSource : public ByteSource {
public:
    explicit TextSource(std::string_view text) : text(text) {}
    std::size_t Read(char* buffer, std::size_t size) override;

private:
    std::string_view text;
    std::size_t position = 0;
};

class StringSink : public ByteSink {
public:
    void Write(const char* data, std::size_t size) override { Bytes.append(data, size); }
    std::string Bytes;
};

// A gzip compressor writing into a string. Finish completes the stream.
class GzipSink : public ByteSink {
public:
    GzipSink();
    ~GzipSink() override;
    GzipSink(const GzipSink&) = delete;
    GzipSink& operator=(const GzipSink&) = delete;

    void Write(const char* data, std::size_t size) override;
    // Completes the gzip stream and hands over its bytes; throws on failure.
    std::string Finish();

private:
    struct State;
    std::unique_ptr<State> state;
};

// What a compression ends with: the stored text, or the reason it failed.
struct ZipResult {
    std::optional<std::string> Zipped;
    std::string Error;
    bool Ok() const { return Zipped.has_value(); }
};

class SerializationHelper {
public:
    static constexpr std::size_t BlockSize = 4096;
    static constexpr std::size_t PieceSize = 128;
    // Whole milliseconds of real time a copy step may take before it waits a frame.
    static constexpr int BudgetMilliseconds = 15;
    // The largest plain text Unzip gives back: far above any save, far below
    // what a small hostile stream could otherwise expand to.
    static constexpr std::size_t MaxPlainTextBytes = 32u * 1024u * 1024u;

    using ZipCallback = std::function<void(const ZipResult&)>;

    // The integrity salt of every hashed file: a setting with a fixed
    // 15-character default. It is a secret: never log it.
    static std::string IntegritySalt();
    // Another salt (another build's files, tests); empty puts the default back.
    static void SetIntegritySalt(std::string salt);

    // UTF-8 bytes, gzip in one go, Base64. nullopt (with the reason) only when
    // the compressor fails.
    static std::optional<std::string> SyncZip(std::string_view text, std::string* error = nullptr);
    // The same as a frame routine. It ends with exactly one call of
    // onZipComplete, also when the compression fails (Zipped empty, Error set).
    static engine::Routine Zip(std::string text, ZipCallback onZipComplete);
    // Base64 decode, gunzip, the text. nullopt with a reason for text that is
    // not Base64 or not gzip, or that decompresses to more than
    // MaxPlainTextBytes.
    static std::optional<std::string> Unzip(std::string_view base64, std::string* error = nullptr);

    // Trimmed, a length that is a multiple of 4, only A-Z a-z 0-9 + /, then at
    // most three "=". The empty text is Base64.
    static bool IsBase64String(std::string_view s);

    // Lower-case hex MD5 of the UTF-8 bytes of s followed by seed.
    static std::string Hash(std::string_view s, std::string_view seed);

    // Test seam: while set, every compressor fails as if memory ran out.
    static void FailCompressionsForTests(bool fail);

    // Copies in blocks of 4096 bytes until a read returns 0.
    static void SyncCopyTo(ByteSource& src, ByteSink& dest);
    // The time-sliced copy: see the top of this file. Both streams must
    // outlive the routine.
    static engine::Routine CopyTo(ByteSource& src, ByteSink& dest);
};

}  // namespace pryl
