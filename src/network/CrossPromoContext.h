#pragma once
// The screen model of the popup "CrossPromo", the in-app web page: the
// address to show and whether it is a video or a playable page. A game row
// gives the address (its video or its playable page); the news give theirs
// (NewsWebviewContext). The close button closes the popup on the
// application's popup manager.
#include <string>

#include "engine/binding/Command.h"
#include "engine/binding/Property.h"
#include "framework/UpdatedContext.h"

namespace kaz {

class KazGameContext;

class CrossPromoContext : public pryl::UpdatedContext {
public:
    static constexpr const char* PopupName = "CrossPromo";

    CrossPromoContext(const KazGameContext& gameContext, bool video, bool playable);

    engine::binding::Property<bool> IsVideo{this, "IsVideo", false};
    engine::binding::Property<bool> IsPlayable{this, "IsPlayable", false};
    engine::binding::Property<std::string> TargetURL{this, "TargetURL"};

    engine::binding::Command ClosePromo{this, "ClosePromo", [] { closePromo(); }};

    void Update(float) override {}

protected:
    CrossPromoContext() = default;

private:
    static void closePromo();
};

}  // namespace kaz
