#pragma once
// The loading screen's model: the name of the current loading state, the
// progress, which screen shows, the outdated-version notice and the hub user
// id. Its buttons pick a privacy option, open the privacy policy and the
// store page.
//
// Made with a loading model it starts at "INIT_SCENE" and follows the model
// on every update; made without one (for design views) it shows "INIT_VIEW"
// and is never updated. CurrentState is null once the game runs.
#include <optional>
#include <string>

#include "engine/binding/Command.h"
#include "engine/binding/Property.h"
#include "framework/GameLoadingState.h"
#include "framework/LoadingModel.h"
#include "framework/UpdatedContext.h"

namespace pryl {

class LoadingContext : public UpdatedContext {
public:
    static constexpr const char* KazIdKey = "VESKHUB_USER_ID";

    explicit LoadingContext(const LoadingModel* model);
    LoadingContext();

    engine::binding::Property<std::optional<std::string>> CurrentState{this, "CurrentState"};
    engine::binding::Property<bool> ShowLoadingScreen{this, "ShowLoadingScreen", true};
    engine::binding::Property<bool> ShowPrivacy{this, "ShowPrivacy", false};
    engine::binding::Property<bool> ShowOutdatedVersion{this, "ShowOutdatedVersion", false};
    engine::binding::Property<bool> ShowGameScreen{this, "ShowGameScreen", false};
    engine::binding::Property<double> LoadingProgress{this, "LoadingProgress", 0.0};
    engine::binding::Property<bool> ShowLoadingProgress{this, "ShowLoadingProgress", true};
    engine::binding::Property<std::optional<std::string>> KazId{this, "KazId"};

    engine::binding::Command OnPrivacyPolicy{this, "OnPrivacyPolicy", [] { privacyPolicy(); }};
    engine::binding::Command OnOpenStore{this, "OnOpenStore", [] { openStore(); }};

    // The loading screen's privacy option buttons.
    void OnPrivacyOptionSelected(const std::optional<std::string>& transactionId,
                                 const std::optional<std::string>& nativeDeclinedId);

    void Update(float elapsed) override;

private:
    void setState(GameLoadingState value);
    static void privacyPolicy();
    static void openStore();

    GameLoadingState state = GameLoadingState::INIT_SCENE;
    const LoadingModel* model = nullptr;
};

}  // namespace pryl
