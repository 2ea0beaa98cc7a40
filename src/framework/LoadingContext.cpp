#include "framework/LoadingContext.h"

#include "engine/Settings.h"
#include "framework/Constants.h"
#include "framework/PrylMain.h"
#include "framework/PlatformServices.h"

namespace pryl {

LoadingContext::LoadingContext(const LoadingModel* model) : model(model) { setState(GameLoadingState::INIT_SCENE); }

LoadingContext::LoadingContext() { CurrentState = std::string("INIT_VIEW"); }

void LoadingContext::Update(float) {
    if (!model) return;
    if (model->LoadingState() != state) setState(model->LoadingState());
    if (state == GameLoadingState::SETUP_GAME) ShowOutdatedVersion = Constants::Instance().IsOutdated();
    KazId = engine::Settings::Main().GetString(KazIdKey, "");
}

void LoadingContext::setState(GameLoadingState value) {
    state = value;
    if (value == GameLoadingState::RUNNING) CurrentState = std::nullopt;
    else CurrentState = engine::EnumName(value);
    auto* main = PrylMain<>::Instance();
    LoadingProgress = main ? main->LoadingProgress() : 0.0;
    ShowLoadingProgress = LoadingProgress.Get() <= 1.0;
    ShowLoadingScreen = value < GameLoadingState::RUNNING;
    ShowGameScreen = value > GameLoadingState::PRIVACY;
}

void LoadingContext::OnPrivacyOptionSelected(const std::optional<std::string>& transactionId,
                                             const std::optional<std::string>& nativeDeclinedId) {
    PlatformServices::Current().SelectPrivacyOption(transactionId, nativeDeclinedId);
}

void LoadingContext::privacyPolicy() {
    if (auto* main = PrylMain<>::Instance()) main->ShowPrivacyPolicy();
}

void LoadingContext::openStore() { PlatformServices::Current().OpenStorePage(); }

}  // namespace pryl
