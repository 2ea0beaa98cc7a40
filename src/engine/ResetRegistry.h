#pragma once
// The one list of process-wide state: every singleton, mutable static and
// test hook registers how to bring its state back to that of a fresh run,
// once, where the state is defined:
//
//   const bool registered = engine::ResetRegistry::Add("PrivacyHelper", &PrivacyHelper::Reset);
//
// Game-scoped state (it belongs to the player: caches of the save, the
// campaigns of the signed-in user) is reset when a new game starts; process
// state (recorders, overrides, installed SDKs, test hooks) only by ResetAll,
// which tests call between cases. Resets run in the reverse order of
// registration. Main thread only.
#include <functional>
#include <string>
#include <vector>

namespace engine {

enum class ResetScope { Game, Process };

class ResetRegistry {
public:
    // Registers a reset; answers true so that it can initialise a static.
    static bool Add(std::string name, std::function<void()> reset, ResetScope scope = ResetScope::Process);
    // Resets the game-scoped state (a new game, a user switch).
    static void ResetGame();
    // Resets everything registered.
    static void ResetAll();
    // The registered names, in registration order.
    static std::vector<std::string> Names();
};

}  // namespace engine
