#include "network/KazGameContext.h"

#include <memory>

#include "engine/Application.h"
#include "engine/Json.h"
#include "engine/Localization.h"
#include "engine/Log.h"
#include "framework/PopupManager.h"
#include "framework/PrylMain.h"
#include "framework/Tracking.h"
#include "network/CrossPromoContext.h"

namespace kaz {

namespace {

constexpr const char* FallbackLanguage = "English";
constexpr const char* VideoPlatform = "android";

// The text in the language, else in English; empty when neither is there.
std::string inLanguage(const engine::OrderedMap<std::string, std::string>& texts, const std::string& language) {
    if (const auto* text = texts.Find(language)) return *text;
    if (const auto* text = texts.Find(FallbackLanguage)) return *text;
    return {};
}

}  // namespace

KazGameContext::KazGameContext(KazCrossPromoGameDefinition definition) : game(std::move(definition)) {
    const std::string language = engine::Localization::Instance().CurrentLanguage();
    ImageUrl = game.imageUrl.value_or("");
    Title = inLanguage(game.title, language);
    Description = inLanguage(game.description, language);
    const auto* video = game.videoUrl.Find(VideoPlatform);
    VideoUrl = video ? *video : std::string();
    PlayableUrl = game.playableUrl.value_or("");
    StoreUrl = game.storeUrl.value_or("");
    VideoAvailable = !VideoUrl.Get().empty();
    PlayableAvailable = !PlayableUrl.Get().empty();
    StoreAvailable = !StoreUrl.Get().empty();
}

void KazGameContext::track(const char* eventId) const {
    pryl::TrackingParameters parameters;
    parameters.Set("crosspromo", engine::Json(game.id.value_or("")));
    pryl::Tracking::TrackEvent(eventId, parameters);
}

void KazGameContext::openStorePage() {
    track("KazOpenStore");
    if (!StoreUrl.Get().empty()) engine::Application::OpenURL(StoreUrl.Get());
}

void KazGameContext::openPromo(bool video) {
    engine::Log::Info(video ? "KazGameContext::OpenVideo" : "KazGameContext::OpenPlayable");
    auto promo = std::make_shared<CrossPromoContext>(*this, video, !video);
    track(video ? "KazOpenVideo" : "KazOpenPlayable");
    auto* main = pryl::PrylMain<>::Instance();
    if (auto* popups = main ? main->PopupManager() : nullptr) popups->OpenPopup(CrossPromoContext::PopupName, promo);
}

}  // namespace kaz
