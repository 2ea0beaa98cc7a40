#include "framework/LoadingStateTrace.h"

#include <string>

#include "engine/Engine.h"
#include "engine/Json.h"
#include "engine/Numerics.h"
#include "framework/PrylMain.h"

namespace pryl {

LoadingStateTrace::LoadingStateTrace(std::ostream& out) : out(out) {
    connection = PrylMain<>::StateEntered().Connect([this](GameLoadingState state) {
        this->out << Line(state, engine::Time::frameCount()) << std::endl;
    });
}

std::string LoadingStateTrace::Line(GameLoadingState state, long long frame) {
    return "[state] frame " + std::to_string(frame) + " " + engine::EnumName(state) + " progress " +
           engine::num::FormatFixed(LoadingProgressOf(state), 3);
}

}  // namespace pryl
