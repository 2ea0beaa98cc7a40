#include "network/KazManagerImpl.h"

#include "engine/Log.h"

namespace kaz {

void KazManagerImpl::Start() { engine::Log::Info("KazManager: no network back end configured, running offline"); }

void KazManagerImpl::UpdateGame(const std::string&, const engine::OrderedMap<std::string, std::string>&) {
    // Only a ready network with a signed-in user takes the slot, and offline
    // neither ever is: nothing to report.
}

}  // namespace kaz
