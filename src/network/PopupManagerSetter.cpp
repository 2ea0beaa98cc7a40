/*
 * Passes the popup manager found on Target, or null, to the hub that the holder shows.
 */
#include "network/PopupManagerSetter.h"

#include "engine/GameObject.h"
#include "framework/ContextHolder.h"
#include "framework/PopupManager.h"
#include "network/KazContext.h"

namespace kaz {

void PopupManagerSetter::Update(float) {
    auto* hub = Holder ? dynamic_cast<KazContext*>(Holder->Context().get()) : nullptr;
    // Overwritten before the return, so no earlier hub is kept.
    lastHub = hub;
    if (!hub) return;
    hub->PopupManager = Target ? Target->GetComponent<pryl::PopupManager>() : nullptr;
}

}  // namespace kaz
