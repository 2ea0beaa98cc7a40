#include "sdk/NullSocialSdk.h"

namespace sdk {

void NullSocialSdk::Init(std::function<void()> onInitialized) {
    initialized.store(true);
    if (onInitialized) onInitialized();
}

}  // namespace sdk
