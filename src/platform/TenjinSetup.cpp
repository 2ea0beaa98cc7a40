#include "platform/TenjinSetup.h"

#include "engine/Log.h"

namespace pryl {

void TenjinSetup::Init() {
    ++sessions;
    engine::Log::Info("Attribution session started");
}

}  // namespace pryl
