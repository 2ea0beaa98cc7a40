/*
 * Gets bundle bytes from the cache, a file or the network and brings all three to finish, which
 * checks the sum, parses the bytes and may store them. A file or a cache hit is settled before the
 * request is returned; a download is settled by the first IsDone call that finds the transfer
 * over. Until then Error, Bundle and Problem are empty, so callers must ask IsDone first. The
 * outcome fields are mutable because that const call writes them.
 */
#include "engine/AssetBundleRequest.h"

#include <zlib.h>

#include <cctype>
#include <fstream>
#include <sstream>

#include "engine/Http.h"
#include "engine/OrderedMap.h"
#include "engine/ResetRegistry.h"

namespace engine {

namespace {

OrderedMap<std::string, std::string>& cache() {
    static OrderedMap<std::string, std::string> bytesByVersion;
    return bytesByVersion;
}

bool isWebAddress(const std::string& address) {
    return address.rfind("http://", 0) == 0 || address.rfind("https://", 0) == 0;
}

// The 128-bit version hash as 32 lower-case digits; nullopt when the text
// holds anything but 1 to 32 hexadecimal digits.
std::optional<std::string> parseHash(const std::string& text) {
    if (text.empty() || text.size() > 32) return std::nullopt;
    std::string digits;
    for (char c : text) {
        if (!std::isxdigit(static_cast<unsigned char>(c))) return std::nullopt;
        digits.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    }
    // Padding gives short and long spellings of a hash the same key: "AB12" becomes 28 zeros
    // followed by "ab12".
    return std::string(32 - digits.size(), '0') + digits;
}

std::optional<std::string> readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::string bytes;
    char buffer[65536];
    // The last block is usually a short one: read then reports failure, but gcount is above 0 and
    // those bytes still have to be appended.
    while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
        bytes.append(buffer, static_cast<size_t>(in.gcount()));
        // Reading stops once the limit is passed, as AssetBundle::Read refuses such a size anyway.
        if (bytes.size() > AssetBundle::MaxBytes) break;
    }
    return bytes;
}

}  // namespace

std::shared_ptr<AssetBundleRequest> AssetBundleRequest::start(HttpClient& http, std::string address,
                                                              std::string cacheKey, std::uint32_t crc) {
    auto request = std::make_shared<AssetBundleRequest>();
    request->address = std::move(address);
    // The key and the sum must be set before the branches below, because for a file finish runs
    // right here and reads both.
    request->cacheKey = std::move(cacheKey);
    request->crc = crc;
    if (isWebAddress(request->address)) {
        HttpRequest get;
        get.Url = request->address;
        get.TimeoutSeconds = 60;
        request->operation = http.Send(std::move(get));
    } else if (auto bytes = readFile(request->address)) {
        request->finish(*bytes);
    } else {
        request->fail("Cannot read " + request->address);
    }
    return request;
}

std::shared_ptr<AssetBundleRequest> AssetBundleRequest::Get(HttpClient& http, std::string address) {
    return start(http, std::move(address), {}, 0);
}

std::shared_ptr<AssetBundleRequest> AssetBundleRequest::GetCached(HttpClient& http, std::string address,
                                                                  std::string cacheName, std::string versionHash,
                                                                  std::uint32_t crc) {
    const auto hash = parseHash(versionHash);
    if (!hash) {
        auto request = std::make_shared<AssetBundleRequest>();
        request->address = std::move(address);
        request->fail("Invalid version hash \"" + versionHash + "\"");
        return request;
    }
    // The hash part is always 32 digits long, so two different pairs of name and version cannot
    // give the same key.
    std::string key = cacheName + "|" + *hash;
    if (const std::string* cached = cache().Find(key)) {
        auto request = std::make_shared<AssetBundleRequest>();
        request->address = std::move(address);
        // The request's crc stays 0 and its cacheKey empty, so finish neither checks the sum nor
        // stores again; these bytes already went through finish when they were put in the cache.
        request->fromCache = true;
        request->finish(*cached);
        return request;
    }
    return start(http, std::move(address), std::move(key), crc);
}

bool AssetBundleRequest::IsDone() const {
    // The outcome is worked out once; later calls stop here and leave the fields alone.
    if (done) return true;
    if (!operation || !operation->IsDone()) return false;
    const HttpResponse& response = operation->Response();
    if (response.Error) fail(*response.Error);
    else if (!response.Ok()) fail("HTTP/1.1 " + std::to_string(response.Status));
    else finish(response.Body);
    return true;
}

void AssetBundleRequest::fail(std::string why) const {
    done = true;
    error = std::move(why);
}

void AssetBundleRequest::finish(const std::string& bytes) const {
    done = true;
    if (crc != 0) {
        const uLong sum = ::crc32(::crc32(0L, Z_NULL, 0), reinterpret_cast<const Bytef*>(bytes.data()),
                                  static_cast<uInt>(bytes.size()));
        // A mismatch returns before parsing, so Bundle stays null and Problem empty.
        if (static_cast<std::uint32_t>(sum) != crc) {
            error = "CRC Mismatch";
            return;
        }
    }
    bundle = AssetBundle::Read(bytes, &problem);
    // Only bytes that parsed are kept, so a text that is no bundle is fetched again next time. The
    // cache holds bytes, not the bundle: each hit builds its own AssetBundle, and Unload on one
    // does not empty another.
    if (bundle && !cacheKey.empty()) cache().Set(cacheKey, bytes);
}

void AssetBundleRequest::ClearCache() { cache().Clear(); }

}  // namespace engine

namespace {
// Back to a fresh run's state (tests, between cases).
const bool registeredAssetBundleRequestReset =
    engine::ResetRegistry::Add("AssetBundleRequest.Cache", [] { engine::AssetBundleRequest::ClearCache(); });
}  // namespace
