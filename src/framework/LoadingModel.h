#pragma once
// What the loading screen follows: the current loading state.
#include "framework/GameLoadingState.h"

namespace pryl {

class LoadingModel {
public:
    virtual ~LoadingModel() = default;
    virtual GameLoadingState LoadingState() const = 0;
};

}  // namespace pryl
