#pragma once
// Where the framework finds the platform's games service. It holds the null
// service (nobody signed in) until another is installed; ask for it each time
// rather than keeping the reference, since installing replaces it.
//
// Install and reset on the main thread, while no report is under way.
#include <memory>

#include "sdk/GamesServiceSdk.h"

namespace pryl {

class GamesService {
public:
    static sdk::GamesServiceSdk& Sdk();
    // nullptr puts a fresh null service back.
    static void SetSdk(std::shared_ptr<sdk::GamesServiceSdk> impl);
    static bool IsAuthenticated() { return Sdk().IsAuthenticated(); }
};

}  // namespace pryl
