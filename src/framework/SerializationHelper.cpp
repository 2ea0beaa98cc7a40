#include "framework/SerializationHelper.h"

#include <libdeflate.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <exception>
#include <mutex>
#include <stdexcept>
#include <utility>
#include <vector>

#include "engine/Codecs.h"
#include "engine/Engine.h"
#include "engine/ResetRegistry.h"
#include "engine/Text.h"

namespace pryl {

namespace {

// The integrity salt every build ships with: 15 ASCII characters.
constexpr std::string_view DefaultIntegritySalt = "Qe1!Kv9#pRy7$Lz";
static_assert(DefaultIntegritySalt.size() == 15);

std::mutex& SaltMutex() {
    static std::mutex m;
    return m;
}
std::string& SaltValue() {
    static std::string salt(DefaultIntegritySalt);
    return salt;
}

std::atomic<bool> failCompressions{false};

// The real time of the engine's clock, in seconds; a stopwatch reads it.
double RealNow() { return engine::Time::realtimeSinceStartup(); }

class Stopwatch {
public:
    Stopwatch() : start(RealNow()) {}
    void Restart() { start = RealNow(); }
    // Whole milliseconds since the start.
    long long ElapsedMilliseconds() const {
        double ms = (RealNow() - start) * 1000.0;
        return ms <= 0 ? 0 : static_cast<long long>(std::floor(ms));
    }

private:
    double start;
};

// The whole gzip stream of the bytes, compressed in one call. Level 1: on the
// game's save texts about 4 % larger than level 3,
// in half of level 3's time; on large repetitive texts smaller and faster.
std::string serializationGzip(std::string_view in) {
    if (failCompressions.load()) throw std::runtime_error("gzip compressor out of memory");
    std::unique_ptr<libdeflate_compressor, void (*)(libdeflate_compressor*)> compressor(libdeflate_alloc_compressor(1),
                                                                                        libdeflate_free_compressor);
    if (!compressor) throw std::runtime_error("gzip compressor could not be set up");
    std::string out(libdeflate_gzip_compress_bound(compressor.get(), in.size()), '\0');
    const std::size_t written =
        libdeflate_gzip_compress(compressor.get(), in.data(), in.size(), out.data(), out.size());
    if (written == 0) throw std::runtime_error("gzip compressor failed");
    out.resize(written);
    return out;
}

bool IsBase64Char(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/';
}

}  // namespace

// ---- streams -------------------------------------------------------------------

std::size_t TextSource::Read(char* buffer, std::size_t size) {
    std::size_t n = std::min(size, text.size() - position);
    std::copy_n(text.data() + position, n, buffer);
    position += n;
    return n;
}

// The whole text is compressed at once when the stream is finished: the
// writer takes the pieces as they come and keeps them.
struct GzipSink::State {
    std::string In;
    bool Finished = false;
    std::string Out;
};

GzipSink::GzipSink() : state(std::make_unique<State>()) {}

GzipSink::~GzipSink() = default;

void GzipSink::Write(const char* data, std::size_t size) {
    if (failCompressions.load()) throw std::runtime_error("gzip compressor out of memory");
    if (state->Finished) throw std::runtime_error("gzip stream already finished");
    state->In.append(data, size);
}

std::string GzipSink::Finish() {
    if (!state->Finished) {
        state->Out = serializationGzip(state->In);
        state->In = std::string();
        state->Finished = true;
    } else if (failCompressions.load()) {
        throw std::runtime_error("gzip compressor out of memory");
    }
    return std::move(state->Out);
}

// ---- helper --------------------------------------------------------------------

void SerializationHelper::FailCompressionsForTests(bool fail) { failCompressions.store(fail); }

std::string SerializationHelper::IntegritySalt() {
    std::lock_guard lock(SaltMutex());
    return SaltValue();
}

void SerializationHelper::SetIntegritySalt(std::string salt) {
    std::lock_guard lock(SaltMutex());
    SaltValue() = salt.empty() ? std::string(DefaultIntegritySalt) : std::move(salt);
}

std::optional<std::string> SerializationHelper::SyncZip(std::string_view text, std::string* error) {
    try {
        // In one go, straight from the text: no copy of it in blocks.
        return engine::Base64Encode(serializationGzip(text));
    } catch (const std::exception& e) {
        if (error) *error = e.what();
        return std::nullopt;
    }
}

engine::Routine SerializationHelper::Zip(std::string text, ZipCallback onZipComplete) {
    ZipResult result;
    {
        // The streams live in this frame, so a stopped routine releases them.
        TextSource input(text);
        GzipSink compressor;
        try {
            co_await CopyTo(input, compressor);
            result.Zipped = engine::Base64Encode(compressor.Finish());
        } catch (const std::exception& e) {
            result.Zipped.reset();
            result.Error = e.what();
        }
    }
    if (onZipComplete) onZipComplete(result);
}

std::optional<std::string> SerializationHelper::Unzip(std::string_view base64, std::string* error) {
    auto bytes = engine::Base64Decode(base64);
    if (!bytes) {
        if (error) *error = "the text is not Base64";
        return std::nullopt;
    }
    return engine::GzipDecompress(*bytes, MaxPlainTextBytes, error);
}

bool SerializationHelper::IsBase64String(std::string_view s) {
    s = engine::Trim(s);
    if (s.size() % 4 != 0) return false;
    std::size_t i = 0;
    while (i < s.size() && IsBase64Char(s[i])) ++i;
    std::size_t padding = 0;
    while (i < s.size() && s[i] == '=') {
        ++i;
        ++padding;
    }
    return i == s.size() && padding <= 3;
}

std::string SerializationHelper::Hash(std::string_view s, std::string_view seed) { return engine::Md5Hex(s, seed); }

void SerializationHelper::SyncCopyTo(ByteSource& src, ByteSink& dest) {
    std::vector<char> buffer(BlockSize);
    for (;;) {
        std::size_t n = src.Read(buffer.data(), buffer.size());
        if (n == 0) return;
        dest.Write(buffer.data(), n);
    }
}

engine::Routine SerializationHelper::CopyTo(ByteSource& src, ByteSink& dest) {
    Stopwatch stopwatch;
    std::vector<char> buffer(BlockSize);
    for (;;) {
        std::size_t n = src.Read(buffer.data(), buffer.size());
        if (n == 0) co_return;
        if (stopwatch.ElapsedMilliseconds() > BudgetMilliseconds) {
            co_await engine::NextFrame{};
            stopwatch.Restart();
        }
        std::size_t written = 0;
        for (;;) {
            std::size_t piece = std::min(PieceSize, n - written);
            dest.Write(buffer.data() + written, piece);
            written += piece;
            if (written == n) {
                // The block is done; the stopwatch runs on over this wait.
                co_await engine::NextFrame{};
                break;
            }
            if (stopwatch.ElapsedMilliseconds() > BudgetMilliseconds) {
                co_await engine::NextFrame{};
                stopwatch.Restart();
            }
        }
    }
}

}  // namespace pryl

namespace {
// The integrity salt back to its default, the compressor working again (tests, between cases).
const bool registeredSerializationHelperReset = engine::ResetRegistry::Add("SerializationHelper", [] {
    pryl::SerializationHelper::SetIntegritySalt({});
    pryl::SerializationHelper::FailCompressionsForTests(false);
});
}  // namespace
