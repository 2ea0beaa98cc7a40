#pragma once
// The device's back key (Escape on a keyboard) as the world map reads it.
// The host (or a test) calls Press() when the key goes down; the engine
// frame that follows sees it, once: the first TakePress() of that frame
// answers true and takes it, so a press is acted on once and never later.
namespace qel::display {

class BackKey {
public:
    static void Press();
    // The key went down for the engine frame that is running now, and this
    // is the first call to ask in it.
    static bool TakePress();
    // Forgets a press not yet taken.
    static void Reset();
};

}  // namespace qel::display
