#pragma once
// The daily reward calendar. Least form: the seven days, their claims and
// videos come with the daily reward screens; until then nothing is offered.
#include "framework/UpdatedContext.h"

namespace qel::display {

class QelGameContext;

class DailyRewardContext : public pryl::UpdatedContext {
public:
    explicit DailyRewardContext(QelGameContext* root) : root(root) {}

    void Update(float) override {}

private:
    QelGameContext* root;
};

}  // namespace qel::display
