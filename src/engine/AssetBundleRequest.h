#pragma once
// Fetches an asset bundle. An http or https address is downloaded; any other
// address is a file of the device (the application's streaming assets).
// With a cache name and a version hash the engine's bundle cache serves it:
// it downloads only when it does not hold that version, and keeps what it
// downloaded for the rest of the run. A CRC-32 other than 0 must match the
// bytes. A routine awaits the request (`co_await request`).
//
// Outcomes: Error set (the transfer failed, the file is missing, a bad hash,
// a checksum mismatch), or no error and a bundle, or no error and no bundle
// (what came is not a bundle; Problem says why).
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "engine/AssetBundle.h"

namespace engine {

class HttpClient;
class HttpOperation;

class AssetBundleRequest {
public:
    static std::shared_ptr<AssetBundleRequest> Get(HttpClient& http, std::string address);
    static std::shared_ptr<AssetBundleRequest> GetCached(HttpClient& http, std::string address,
                                                         std::string cacheName, std::string versionHash,
                                                         std::uint32_t crc);

    bool IsDone() const;
    const std::optional<std::string>& Error() const { return error; }
    const std::shared_ptr<AssetBundle>& Bundle() const { return bundle; }
    const std::string& Problem() const { return problem; }
    bool FromCache() const { return fromCache; }

    // The bundle cache, emptied (tests).
    static void ClearCache();

private:
    static std::shared_ptr<AssetBundleRequest> start(HttpClient& http, std::string address, std::string cacheKey,
                                                     std::uint32_t crc);
    void finish(const std::string& bytes) const;
    void fail(std::string why) const;

    std::string address;
    std::string cacheKey;
    std::uint32_t crc = 0;
    std::shared_ptr<HttpOperation> operation;
    mutable bool done = false;
    mutable std::optional<std::string> error;
    mutable std::shared_ptr<AssetBundle> bundle;
    mutable std::string problem;
    bool fromCache = false;
};

}  // namespace engine
