#pragma once
// One of the maker's other games on the hub's games tab: its picture, title
// and description in the current language (else English), and three ways to
// see it: the store page (outside the app), its video or its playable page
// (in the popup "CrossPromo"). Always held by a shared_ptr.
#include <string>

#include "engine/binding/Command.h"
#include "engine/binding/Property.h"
#include "framework/UpdatedContext.h"
#include "framework/kaz/KazCrossPromoGameDefinition.h"

namespace kaz {

class KazGameContext : public pryl::UpdatedContext {
public:
    explicit KazGameContext(KazCrossPromoGameDefinition game);

    engine::binding::Property<std::string> ImageUrl{this, "ImageUrl"};
    engine::binding::Property<std::string> Title{this, "Title"};
    engine::binding::Property<std::string> Description{this, "Description"};
    engine::binding::Property<std::string> VideoUrl{this, "VideoUrl"};
    engine::binding::Property<std::string> PlayableUrl{this, "PlayableUrl"};
    engine::binding::Property<std::string> StoreUrl{this, "StoreUrl"};
    engine::binding::Property<bool> VideoAvailable{this, "VideoAvailable", false};
    engine::binding::Property<bool> PlayableAvailable{this, "PlayableAvailable", false};
    engine::binding::Property<bool> StoreAvailable{this, "StoreAvailable", false};

    engine::binding::Command OpenStorePage{this, "OpenStorePage", [this] { openStorePage(); }};
    engine::binding::Command OpenVideo{this, "OpenVideo", [this] { openPromo(true); }};
    engine::binding::Command OpenPlayable{this, "OpenPlayable", [this] { openPromo(false); }};

    const KazCrossPromoGameDefinition& Game() const { return game; }
    void Update(float) override {}

private:
    void track(const char* eventId) const;
    void openStorePage();
    void openPromo(bool video);

    KazCrossPromoGameDefinition game;
};

}  // namespace kaz
