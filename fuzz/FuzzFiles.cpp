// Files of the profile that the game reads back: a settings store, and the
// campaign cache pair (its hash made to match, so the text reaches the
// unzip and the campaign reader).
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "engine/Clock.h"
#include "engine/Engine.h"
#include "engine/Profile.h"
#include "engine/Settings.h"
#include "framework/SerializationHelper.h"
#include "framework/kaz/KazCampaign.h"
#include "framework/kaz/KazJsonText.h"
#include "network/KazCampaignCache.h"

namespace {

void WriteFile(const std::filesystem::path& path, std::string_view text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzsupport::Init();
    auto text = fuzzsupport::Text(data, size);
    const auto selector = fuzzsupport::TakeSelector(text);
    const auto folder = engine::Profile::DataPath();

    if (selector & 1) {
        const auto file = folder / "fuzz-settings.json";
        WriteFile(file, text);
        engine::Settings settings(file);
        for (const auto& key : settings.Keys()) {
            (void)settings.GetString(key);
            (void)settings.GetInt(key);
            (void)settings.GetFloat(key);
        }
        return 0;
    }

    // The stored text is the input itself, or (even selectors above 1) the
    // input zipped, so the fuzzer reaches both the unzip and the reader.
    std::string stored(text);
    if (selector & 2) {
        auto zipped = pryl::SerializationHelper::SyncZip(text);
        if (!zipped) return 0;
        stored = std::move(*zipped);
    }
    WriteFile(kaz::KazCampaignCache::getLocalPath(kaz::KazCampaignCache::LOCAL_CAMPAIGNS), stored);
    WriteFile(kaz::KazCampaignCache::getLocalPath(kaz::KazCampaignCache::LOCAL_CAMPAIGNS_HASH),
              pryl::SerializationHelper::Hash(stored, pryl::SerializationHelper::IntegritySalt()));

    engine::ManualClock clock;
    engine::Engine frames(&clock);
    std::optional<std::string> answer;
    bool called = false;
    frames.StartRoutine(kaz::KazCampaignCache::loadLocalCampaigns(
        [&](std::optional<std::string> text) {
            called = true;
            answer = std::move(text);
        },
        ""));
    for (int i = 0; i < 64 && !called; ++i) {
        clock.Advance(1.0f / 30.0f);
        frames.Frame(1.0f / 30.0f);
    }
    if (answer) {
        std::vector<kaz::KazCampaign> campaigns;
        (void)kaz::json::TryRead(*answer, campaigns);
    }
    return 0;
}
