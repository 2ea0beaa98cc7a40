#pragma once
// Writes a line for every loading state an application object enters, with
// the engine's frame and the state's loading progress:
//   [state] frame 12 WAIT_FOR_LOAD progress 0.250
// The host's --trace-states prints these; states passed within one frame
// each get their line, in the order entered.
#include <ostream>

#include "engine/Signal.h"
#include "framework/GameLoadingState.h"

namespace pryl {

class LoadingStateTrace {
public:
    explicit LoadingStateTrace(std::ostream& out);
    LoadingStateTrace(const LoadingStateTrace&) = delete;
    LoadingStateTrace& operator=(const LoadingStateTrace&) = delete;

    static std::string Line(GameLoadingState state, long long frame);

private:
    std::ostream& out;
    engine::Connection connection;
};

}  // namespace pryl
