#pragma once
// The online network manager. Offline, which is all this build knows (no
// network back end is configured), the login never finishes: KazIsReady
// stays false, so the start-up gives it its 10 s and goes on without it; no
// user, no campaigns, news never arrive, save slots are not reported.
#include "network/KazManager.h"

namespace kaz {

class KazManagerImpl : public KazManager {
public:
    void Start() override;
    void UpdateGame(const std::string& gameUserId, const engine::OrderedMap<std::string, std::string>& meta) override;
};

}  // namespace kaz
