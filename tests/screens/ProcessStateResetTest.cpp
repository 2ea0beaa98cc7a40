// What lives for the whole process goes back to a fresh run's state when the
// reset registry resets everything: each object registers where it is
// defined, so nothing here lists its reset. Every row changes its object
// through the public interface and reads it back the same way.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "engine/Assets.h"
#include "engine/Canvas.h"
#include "engine/Device.h"
#include "engine/Files.h"
#include "engine/Input.h"
#include "engine/Localization.h"
#include "engine/ResetRegistry.h"
#include "engine/Resources.h"
#include "engine/StreamingAssets.h"
#include "engine/WebView.h"
#include "framework/CampaignTransactionDefinitionManager.h"
#include "framework/Constants.h"
#include "framework/EventManager.h"
#include "framework/GamesService.h"
#include "framework/RemoteDataProvider.h"
#include "framework/SerializationHelper.h"
#include "framework/TembricTime.h"
#include "framework/Tracking.h"
#include "framework/kaz/KazCampaign.h"
#include "framework/kaz/KazTrackingEvent.h"
#include "game/Definitions.h"
#include "network/KazDataProvider.h"
#include "platform/AdvertisingIdHelper.h"
#include "platform/Firebase.h"
#include "platform/MobileAdProviderBase.h"
#include "platform/MobileIAPProvider.h"
#include "platform/PrivacyHelper.h"
#include "platform/UserPoolClient.h"
#include "sdk/Services.h"
#include "support/FakeGamesService.h"
#include "support/RecordingTrackingProvider.h"
#include "support/SdkFakes.h"
#include "support/TempProfile.h"
#include "widgets/OptionsContext.h"

namespace {

// Each row pairs a change with a read-back, and the one test walks the table several times. It
// resets everything and records each reading, then applies each change and expects a different
// reading, then resets once more and expects the recorded readings again. Readings are text, so
// coordinates, addresses, counts and flags can share one comparison. The rows borrow the probe
// path and the two fakes from the test body, so those locals have to outlive the table.
struct ResetRow {
    const char* Name;
    // Leaves the object as a test or a game would.
    std::function<void()> Change;
    // What the object shows through its interface.
    std::function<std::string()> Read;
};

// Gives a flag as a word so that several can be joined into one reading: two flags might read
// "setunset", and a flip of either one changes the whole string.
std::string Flag(bool value) { return value ? "set" : "unset"; }

TEST(ProcessStateReset, ResettingEverythingBringsEachObjectBackToAFreshRun) {
    testsupport::TempProfile profile;
    // The path lies under the temporary profile, which is declared first and so is destroyed after
    // everything that uses this path.
    const auto probeFile = profile.DataPath() / "probe";
    // The test keeps its own reference to each fake. The rows tell a fake by its address, and that
    // address stays valid for the last comparison even after a reset has dropped the installed
    // object.
    const auto analytics = std::make_shared<testsupport::FakeAnalyticsSdk>();
    const auto games = std::make_shared<testsupport::FakeGamesService>();

    // Changes are applied in table order and not undone in between, so a row further down runs
    // with the changes of the rows above it still in place. A new row must therefore work with the
    // file faults and the replaced addresses, or stand before them.
    const ResetRow rows[] = {
        {"pointer and ray casts",
         [] {
             // This row joins two pieces of state. The check after the change passes as soon as
             // one of them differs, but the check after the last reset needs both back.
             engine::Input::MovePointer({3, 4});
             // The reading asks whether a ray cast function is installed and does not call it, so
             // what the lambda returns plays no part.
             engine::Input::InterfaceRaycast = [](engine::Vector2) { return nullptr; };
         },
         [] {
             const auto p = engine::Input::PointerPosition();
             return std::to_string(p.x) + "," + std::to_string(p.y) + Flag(bool(engine::Input::InterfaceRaycast));
         }},
        {"forced canvas updates", [] { engine::Canvas::ForceUpdateCanvases(); },
         [] { return std::to_string(engine::Canvas::ForcedUpdates()); }},
        {"streaming assets folder", [] { engine::StreamingAssets::SetRoot("/nowhere/streaming"); },
         [] { return engine::StreamingAssets::Root().string(); }},
        {"resources", [] { engine::Resources::AddAudioClip("ResetProbe"); },
         [] { return Flag(engine::Resources::LoadAudioClip("ResetProbe") != nullptr); }},
        {"device", [] { engine::Device::SetAppVersion("9.9.9"); }, [] { return engine::Device::AppVersion(); }},
        {"file faults",
         [] {
             // The hook answers every operation and path with a failure. It is read through its
             // effect: the reading attempts a durable write to the probe path and reports whether
             // that succeeded, so here the change turns the flag off rather than on.
             engine::Files::SetFaultHook([](engine::Files::Op, const std::filesystem::path&) {
                 return engine::Files::Injection{engine::Files::Fault::Fail};
             });
         },
         [&] { return Flag(engine::Files::WriteDurable(probeFile, "x").Ok()); }},
        {"asset overrides", [] { engine::Assets::Override("Definitions/ResetProbe", "{}"); },
         [] { return Flag(engine::Assets::LoadText("Definitions/ResetProbe").has_value()); }},
        {"web view media", [] { engine::WebView::SetAllowAutoPlay(true); },
         [] { return Flag(engine::WebView::AllowAutoPlay()); }},
        {"installed SDKs", [&] { sdk::Services::SetAnalytics(analytics); },
         [&] { return Flag(&sdk::Services::Analytics() == analytics.get()); }},
        {"save integrity and compression",
         [] {
             // The salt can be read back directly. The forced compression failure has no getter in
             // use here, so the reading zips a short text and looks at whether a result came back.
             pryl::SerializationHelper::SetIntegritySalt("probe-salt");
             pryl::SerializationHelper::FailCompressionsForTests(true);
         },
         [] {
             return pryl::SerializationHelper::IntegritySalt() +
                    Flag(pryl::SerializationHelper::SyncZip("text").has_value());
         }},
        {"cloud save addresses",
         [] {
             // Both settings are plain static members assigned from outside, and the reading joins
             // the address and the timeout so that a reset has to restore the two together.
             pryl::RemoteDataProvider::SaveGatewayAddress = "http://127.0.0.1:1/";
             pryl::RemoteDataProvider::RequestTimeoutSeconds = 1;
         },
         [] {
             return pryl::RemoteDataProvider::SaveGatewayAddress +
                    std::to_string(pryl::RemoteDataProvider::RequestTimeoutSeconds);
         }},
        {"time source address", [] { pryl::TembricTime::NETWORK_TIME_ADDRESS = "http://127.0.0.1:1/"; },
         [] { return pryl::TembricTime::NETWORK_TIME_ADDRESS; }},
        {"network back end", [] { kaz::KazDataProvider::SetBaseAddress("http://127.0.0.1:1/live"); },
         [] { return kaz::KazDataProvider::BaseAddress(); }},
        {"user pool", [] { pryl::UserPoolClient::Config().BaseAddress = "http://127.0.0.1:1/pool"; },
         [] { return pryl::UserPoolClient::Config().BaseAddress; }},
        {"tracking session",
         [] { kaz::KazTrackingEvent event(std::string("kaz-1"), std::string("QEL"), std::string("probe"), {}); },
         [] { return kaz::KazTrackingEvent::CurrentSessionId().value_or("none"); }},
        {"shared configuration", [] { pryl::Constants::Instance(); },
         [] { return Flag(pryl::Constants::HasInstance()); }},
        {"design tables", [] { ASSERT_FALSE(qel::Definitions::Load().has_value()); },
         [] { return Flag(qel::Definitions::IsLoaded()); }},
        {"purchase and ad revenue attribution",
         [] {
             // An empty body is enough, because the reading tests whether a function is held and
             // does not run it.
             pryl::MobileIAPProvider::Attribution().Purchase = [](const std::string&, const std::string&, int,
                                                                  double) {};
             // The accessor hands out the stored function itself, so what is assigned here is what
             // the next call of the accessor returns.
             pryl::MobileAdProviderBase::OnAdRevenue() = [](float, const std::optional<std::string>&,
                                                            const std::string&) {};
         },
         [] {
             return Flag(bool(pryl::MobileIAPProvider::Attribution().Purchase)) +
                    Flag(bool(pryl::MobileAdProviderBase::OnAdRevenue()));
         }},
        {"advertising id", [] { pryl::AdvertisingIdHelper::SetFetcher([] { return std::string("ad-1"); }); },
         [] { return pryl::AdvertisingIdHelper::GetAdvertisingId(); }},
        {"consent and analytics",
         [] {
             // Three objects share this row. The provider count follows the two flags in the text,
             // so a provider that stayed registered after the reset would show as a different
             // number.
             pryl::PrivacyHelper::AnalyticsConsent = true;
             pryl::Firebase::FirebaseReady = true;
             pryl::Tracking::AddTrackingProvider(std::make_shared<testsupport::RecordingTrackingProvider>());
         },
         [] {
             return Flag(pryl::PrivacyHelper::AnalyticsConsent) + Flag(pryl::Firebase::FirebaseReady) +
                    std::to_string(pryl::Tracking::Providers().size());
         }},
        {"games service", [&] { pryl::GamesService::SetSdk(games); },
         [&] { return Flag(&pryl::GamesService::Sdk() == games.get()); }},
        {"test clocks and promotion hooks",
         [] {
             // A clock stuck at 1 is as good as any here, since the reading looks for an installed
             // source and not for the time it gives.
             kaz::KazCampaign::NowSource = [] { return std::int64_t{1}; };
             pryl::EventManager::CurrentPromotionWithProperty() = [](std::string_view) {
                 return std::optional<std::string>("probe");
             };
             pryl::CampaignTransactionDefinitionManager::CampaignListSource = [] { return nullptr; };
         },
         [] {
             return Flag(bool(kaz::KazCampaign::NowSource)) +
                    Flag(bool(pryl::EventManager::CurrentPromotionWithProperty())) +
                    Flag(bool(pryl::CampaignTransactionDefinitionManager::CampaignListSource));
         }},
        {"scene loader", [] { pryl::OptionsContext::LoadScene = [](int) {}; },
         [] { return Flag(bool(pryl::OptionsContext::LoadScene)); }},
    };

    // The root is set once, ahead of the first reset, and not again before the design tables row,
    // whose change demands a load that reports no error.
    engine::Assets::SetRoot(QEL_TEST_ASSETS);
    // Other tests in the same process may have touched these objects already, so the baseline is
    // taken after a reset and not from whatever state the test finds.
    engine::ResetRegistry::ResetAll();
    std::vector<std::string> fresh;
    // All baselines are read before the first change. Reading and changing in one loop would let a
    // later row's baseline pick up the changes of earlier rows.
    for (const ResetRow& row : rows) fresh.push_back(row.Read());
    for (const ResetRow& row : rows) {
        row.Change();
        // The difference of the two addresses is the row's index, which selects its baseline. This
        // works because the loop binds each row by reference; a copy would have an address outside
        // the array. The check also keeps the last loop honest: a change that did not show would
        // make the comparison after the reset pass for nothing.
        EXPECT_NE(row.Read(), fresh[&row - rows]) << row.Name << ": the change shows";
    }

    // One call has to undo all the changes together, as they have piled up by now.
    engine::ResetRegistry::ResetAll();
    for (const ResetRow& row : rows) EXPECT_EQ(row.Read(), fresh[&row - rows]) << row.Name;
}

}  // namespace
