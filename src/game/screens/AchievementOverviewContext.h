#pragma once
// The achievement list popup "AchievementOverview". Least form: the entries
// of the bonus manager's achievements come with the achievement screens;
// until then the list is empty.
#include "framework/UpdatedContext.h"

namespace qel::display {

class QelGameContext;

class AchievementOverviewContext : public pryl::UpdatedContext {
public:
    static constexpr const char* PopupName = "AchievementOverview";

    explicit AchievementOverviewContext(QelGameContext* root) : root(root) {}

    void Update(float) override {}

private:
    QelGameContext* root;
};

}  // namespace qel::display
