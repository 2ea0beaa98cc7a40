#pragma once
// The on-device measurement component (through sdk::Services) and the full
// reset of the engine's stored settings.
namespace pryl {

class GoogleOdmManager {
public:
    // The first call starts the measurement and notes the real time since
    // start-up; later calls do nothing.
    static void Initialize();
    // Whether the measurement reports ready (the privacy step waits for it).
    static bool IsReady();
    static bool Initialized();
    // Real seconds since start-up at the first Initialize; -1 before.
    static double InitializedAt();
    // Deletes every entry of the engine's stored settings, nothing else.
    static void SafeDeleteAllSettings();

    // Forgets the first call (a new run in the same process: tests).
    static void Reset();
};

}  // namespace pryl
