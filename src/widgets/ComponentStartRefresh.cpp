#include "widgets/ComponentStartRefresh.h"

namespace pryl {

// Target is given after the component is added: the first switch-on is at Start.
void ComponentStartRefresh::Start() { StartRoutine(refresh()); }

void ComponentStartRefresh::OnEnable() {
    if (Started()) StartRoutine(refresh());
}

engine::Routine ComponentStartRefresh::refresh() {
    if (!Target) co_return;
    Target->Enabled = false;
    co_await engine::WaitSeconds{0.2};
    if (Target) Target->Enabled = true;
}

}  // namespace pryl
