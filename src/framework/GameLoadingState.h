#pragma once
// The loading states of the start-up, in the order they are walked. The
// loading progress of a state is its value x 0.125.
#include "engine/JsonFwd.h"

namespace pryl {

enum class GameLoadingState : int {
    CHECK_DEPENDENCIES = 0,
    INIT_SCENE = 1,
    WAIT_FOR_LOAD = 2,
    SYNC_IDENTITY = 3,
    KAZ_LOGIN = 4,
    SETUP_GAME = 5,
    INIT_VIEW = 6,
    PRIVACY = 7,
    RUNNING = 8,
};

// The loading progress shown while in the state.
inline constexpr float LoadingProgressOf(GameLoadingState state) { return static_cast<int>(state) * 0.125f; }

}  // namespace pryl

JSON_ENUM_NAMES(pryl::GameLoadingState, CHECK_DEPENDENCIES, INIT_SCENE, WAIT_FOR_LOAD, SYNC_IDENTITY, KAZ_LOGIN,
                SETUP_GAME, INIT_VIEW, PRIVACY, RUNNING)
