#pragma once
// The device's advertising id, from the platform plug-in. This build has no
// plug-in: the fetcher answers an empty text (no advertising id) unless one
// is installed (the host or a test).
#include <functional>
#include <string>

namespace pryl {

class AdvertisingIdHelper {
public:
    using Fetcher = std::function<std::string()>;

    // The plug-in's answer as it comes (may be empty); a failing plug-in
    // counts as no id.
    static std::string GetAdvertisingId();
    // nullptr puts the empty answer back.
    static void SetFetcher(Fetcher fetcher);
};

}  // namespace pryl
