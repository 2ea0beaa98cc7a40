// The campaign cache: the pair campaigns.dat / campaigns.dat.hash written
// after a good fetch, read back only when the back end cannot be reached, and
// refused whole when anything about it is off.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "FakeKazEnvironment.h"
#include "engine/Log.h"
#include "engine/Profile.h"
#include "framework/SerializationHelper.h"
#include "network/KazCampaignCache.h"
#include "network/KazDataProvider.h"
#include "support/FrameHarness.h"
#include "support/LoopbackServer.h"
#include "support/TempProfile.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using kaz::KazCampaignCache;
using testsupport::JsonAnswer;
using testsupport::ScriptedAnswer;

// A list with one campaign. The cache tests compare this text byte for byte after the round trip,
// and its id c1 tells the good list apart from the c2 and c3 of the bad answers.
const std::string CampaignsJson = R"([{"campaignid":"c1","campaignType":"Promo","promoData":{"promoName":"p"}}])";

// Binary mode keeps the bytes as they are on disk, so a stray line end shows up in the
// comparisons. A file that cannot be opened reads as an empty string, not as an error.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Replaces the whole content, with no line-end translation: a "\n" added to the hash is one byte
// on every platform.
void WriteFile(const fs::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

// The hash covers the stored text, that is the zipped Base64 form, not the JSON inside it. Tests
// use this to build a pair whose hash matches whatever the data file holds.
std::string HashOf(const std::string& stored) {
    return pryl::SerializationHelper::Hash(stored, pryl::SerializationHelper::IntegritySalt());
}

// Runs the cache routines in a stepped engine against a temporary profile and a loopback back end.
// Load and save work on files under Profile; fetches go through Provider to Server. Nothing
// advances unless a test steps Frames, apart from the part of a routine that runs inside
// StartRoutine itself.
class CampaignCache : public ::testing::Test {
protected:
    void SetUp() override {
        // Address and timeout are static settings of the provider, so they outlive the fixture.
        // They are set before the component is created, and TearDown puts them back for the tests
        // that follow.
        kaz::KazDataProvider::SetBaseAddress(Server.Url("/live"));
        kaz::KazDataProvider::SetRequestTimeoutSeconds(5);
        Provider = &Frames.Engine().CreateGameObject("Kaz").AddComponent<kaz::KazDataProvider>();
    }
    void TearDown() override {
        kaz::KazDataProvider::SetBaseAddress("");
        kaz::KazDataProvider::SetRequestTimeoutSeconds(0);
    }

    fs::path Data() const { return Profile.DataPath() / KazCampaignCache::LOCAL_CAMPAIGNS; }
    fs::path Hash() const { return Profile.DataPath() / KazCampaignCache::LOCAL_CAMPAIGNS_HASH; }

    // Runs a cache save to its end.
    void Save(const std::string& text) {
        // The end of a save is recognised by its log line, within 20 frames. A line left over from
        // an earlier save would end the wait at once, so tests that save repeatedly clear the log
        // in between.
        auto handle = Frames.Engine().StartRoutine(KazCampaignCache::saveLocalCampaigns(text, ""));
        for (int i = 0; i < 20 && !log.Contains("KAZ campaign data saved to filesystem"); ++i) Frames.Step();
        ASSERT_TRUE(log.Contains("KAZ campaign data saved to filesystem"));
    }

    // The call count separates "not answered yet" (0 calls, no text) from "answered: no cache" (1
    // call, no text), and it exposes a callback that fires twice.
    struct Loaded {
        int calls = 0;
        std::optional<std::string> text;
    };
    // Starts a cache load; the result fills in as frames pass.
    std::shared_ptr<Loaded> StartLoad() {
        // The callback holds its own share of the result, because it may run frames after this
        // function has returned.
        auto loaded = std::make_shared<Loaded>();
        Frames.Engine().StartRoutine(KazCampaignCache::loadLocalCampaigns(
            [loaded](std::optional<std::string> text) {
                ++loaded->calls;
                loaded->text = std::move(text);
            },
            ""));
        return loaded;
    }
    std::shared_ptr<Loaded> Load() {
        auto loaded = StartLoad();
        // The round-trip test sees the text within seven frames; the three further ones give a
        // second, unwanted call the chance to show.
        for (int i = 0; i < 10; ++i) Frames.Step();
        return loaded;
    }

    // As with Loaded, a null list means something only together with the count: 1 call and no list
    // is a delivered null.
    struct Fetched {
        int calls = 0;
        std::shared_ptr<kaz::KazDataProvider::CampaignList> list;
    };
    // Drives a whole fetch, over a real connection, to its callback. If none comes, it gives up
    // after 3 seconds and returns with 0 calls, which the tests' count checks then report.
    std::shared_ptr<Fetched> Fetch() {
        auto fetched = std::make_shared<Fetched>();
        Frames.Engine().StartRoutine(Provider->GetCampaigns([fetched](auto list) {
            ++fetched->calls;
            fetched->list = std::move(list);
        }));
        // Wall-clock time, not a number of frames, limits the wait, since the answer travels over
        // a socket. The limit is shorter than the 5 second request timeout set in SetUp.
        const auto end = std::chrono::steady_clock::now() + 3000ms;
        while (fetched->calls == 0 && std::chrono::steady_clock::now() < end) {
            Frames.Step();
            std::this_thread::sleep_for(1ms);
        }
        // Long enough for the save it started to end, and for a second call to show.
        for (int i = 0; i < 10; ++i) Frames.Step();
        return fetched;
    }

    // Declared first, so it is built before the other members and destroyed after them.
    engine::CapturingLogSink log;
    testsupport::TempProfile Profile;
    testsupport::LoopbackServer Server;
    testsupport::FakeKazEnvironment Env;
    testsupport::FrameHarness Frames;
    // Not owned: it points at the component that the engine in Frames created in SetUp.
    kaz::KazDataProvider* Provider = nullptr;
};

TEST_F(CampaignCache, ASavedPairHoldsTheZippedAnswerAndItsSaltedHashAndReadsBack) {
    Save(CampaignsJson);
    const std::string stored = ReadFile(Data());
    const std::string hash = ReadFile(Hash());
    EXPECT_EQ(pryl::SerializationHelper::Unzip(stored), CampaignsJson);
    EXPECT_TRUE(pryl::SerializationHelper::IsBase64String(stored));
    // One unbroken line: an encoder that wraps its output would put line ends into the text that
    // is hashed and compared.
    EXPECT_EQ(stored.find('\n'), std::string::npos);
    EXPECT_EQ(hash, HashOf(stored));
    EXPECT_EQ(hash.size(), 32u);
    EXPECT_FALSE(fs::exists(Data().string() + ".tmp"));
    EXPECT_FALSE(fs::exists(Hash().string() + ".tmp"));

    // One step per frame: the text arrives after the waits, once.
    auto loaded = StartLoad();
    // Two frames are too few and seven are enough; the test pins the order of waiting and
    // answering, not the exact frame.
    Frames.Step(2);
    EXPECT_EQ(loaded->calls, 0);
    Frames.Step(5);
    EXPECT_EQ(loaded->calls, 1);
    EXPECT_EQ(loaded->text, CampaignsJson);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "KAZ campaign data loaded from filesystem"));
}

TEST_F(CampaignCache, APairThatIsMissingHalfEditedOrMismatchedReadsAsNoCache) {
    // The flag separates two kinds of refusal: an incomplete pair (a file missing, or an empty
    // hash) is silent, while a complete pair that does not fit together has to leave a warning.
    struct Case {
        const char* name;
        std::function<void(const fs::path& data, const fs::path& hash)> damage;
        bool warned;
    };
    const std::vector<Case> cases = {
        {"no hash file", [](const fs::path&, const fs::path& hash) { fs::remove(hash); }, false},
        {"empty hash file", [](const fs::path&, const fs::path& hash) { WriteFile(hash, ""); }, false},
        {"no data file", [](const fs::path& data, const fs::path&) { fs::remove(data); }, false},
        {"data edited by one character",
         [](const fs::path& data, const fs::path&) {
             std::string stored = ReadFile(data);
             // Guarantees a real change: an 'A' becomes 'B', anything else becomes 'A'. The length
             // stays the same and the new character is still a Base64 one, so it is left to the
             // hash to notice.
             stored[stored.size() / 2] = stored[stored.size() / 2] == 'A' ? 'B' : 'A';
             WriteFile(data, stored);
         },
         true},
        {"hash with a line end",
         [](const fs::path&, const fs::path& hash) { WriteFile(hash, ReadFile(hash) + "\n"); }, true},
        {"hash in upper case",
         [](const fs::path&, const fs::path& hash) {
             std::string text = ReadFile(hash);
             // The cast to unsigned char is needed because toupper is undefined for negative
             // values, which a plain char can hold.
             for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
             WriteFile(hash, text);
         },
         true},
        // A save cut short: the new hash is on disk, the old data still beside it.
        {"hash of a newer answer",
         [](const fs::path&, const fs::path& hash) {
             WriteFile(hash, HashOf(*pryl::SerializationHelper::SyncZip("[]")));
         },
         true},
        // The hash matches, but the data is no gzip stream.
        {"matching hash over junk",
         [](const fs::path& data, const fs::path& hash) {
             // With the hash rewritten to fit, the hash check passes, and it is the unzip step
             // that has to refuse the data.
             WriteFile(data, "bm90IGd6aXA=");
             WriteFile(hash, HashOf("bm90IGd6aXA="));
         },
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from a fresh, valid pair, which undoes the damage of the case before.
        // Clearing the log afterwards makes the warnings below belong to this load alone, and lets
        // the next Save wait for its own line.
        Save(CampaignsJson);
        log.Clear();
        c.damage(Data(), Hash());
        auto loaded = Load();
        EXPECT_EQ(loaded->calls, 1);
        EXPECT_FALSE(loaded->text);
        EXPECT_EQ(!log.Texts(engine::LogLevel::Warning).empty(), c.warned);
        EXPECT_FALSE(log.Contains("KAZ campaign data loaded from filesystem"));
    }
}

TEST_F(CampaignCache, WithoutAHashFileTheLoadAnswersAtOnceWithoutReadingTheData) {
    // The data file is valid on its own; it is the missing hash that settles the answer, still
    // inside StartRoutine.
    WriteFile(Data(), *pryl::SerializationHelper::SyncZip(CampaignsJson));
    auto loaded = StartLoad();
    // No frame has passed: the data file was never reached.
    EXPECT_EQ(loaded->calls, 1);
    EXPECT_FALSE(loaded->text);
}

TEST_F(CampaignCache, AGoodFetchReplacesTheCacheAndAFailedOneDeliversIt) {
    // The first fetch fills the cache as a side effect, with no call to Save. The second gets a
    // 503 whose body holds no campaign, so the c1 it delivers can have come only from the files.
    Server.Answer("POST", "/live/campaigns", JsonAnswer(200, CampaignsJson));
    auto first = Fetch();
    ASSERT_EQ(first->calls, 1);
    ASSERT_TRUE(first->list);
    const std::string stored = ReadFile(Data());
    const std::string hash = ReadFile(Hash());
    EXPECT_EQ(pryl::SerializationHelper::Unzip(stored), CampaignsJson);

    Server.Answer("POST", "/live/campaigns", JsonAnswer(503, "down"));
    auto second = Fetch();
    EXPECT_EQ(second->calls, 1);
    ASSERT_TRUE(second->list);
    ASSERT_EQ(second->list->size(), 1u);
    EXPECT_EQ(second->list->at(0)->campaignid, "c1");
    EXPECT_TRUE(second->list->at(0)->IsPromo());
    // Reading leaves the pair as it was.
    EXPECT_EQ(ReadFile(Data()), stored);
    EXPECT_EQ(ReadFile(Hash()), hash);
}

TEST_F(CampaignCache, AFailedFetchWithoutAUsableCacheDeliversNull) {
    // The body is a valid empty list, yet null is expected: the status decides, not whether the
    // body can be read.
    Server.Answer("POST", "/live/campaigns", JsonAnswer(500, "[]"));
    auto none = Fetch();
    EXPECT_EQ(none->calls, 1);
    EXPECT_FALSE(none->list);

    Save(CampaignsJson);
    // One more character makes the data differ from what was hashed, so the cache exists but is
    // refused, and the failed fetch has nothing to fall back on.
    WriteFile(Data(), ReadFile(Data()) + "A");
    auto damaged = Fetch();
    EXPECT_EQ(damaged->calls, 1);
    EXPECT_FALSE(damaged->list);
    EXPECT_FALSE(log.Texts(engine::LogLevel::Warning).empty());
}

TEST_F(CampaignCache, AGoodListSurvivesGarbageAndFailedAnswersAfterIt) {
    Server.Answer("POST", "/live/campaigns", JsonAnswer(200, CampaignsJson));
    // Seeds the cache. The file contents read next are the reference for the cases below, so a bad
    // answer that got saved would show as a changed file.
    ASSERT_TRUE(Fetch()->list);
    const std::string stored = ReadFile(Data());
    const std::string hash = ReadFile(Hash());

    // In this order: each answer after the good one delivers the good list
    // from the cache and leaves the pair as it was.
    const std::pair<const char*, ScriptedAnswer> cases[] = {
        {"an HTML page with 200", ScriptedAnswer{.Status = 200, .Body = "<html>maintenance</html>",
                                                 .ContentType = "text/html"}},
        {"503", JsonAnswer(503, "down")},
        {"an empty 200", JsonAnswer(200, "")},
        {"a truncated list", JsonAnswer(200, R"([{"campaignid":"c2",)")},
        {"an object instead of a list", JsonAnswer(200, R"({"campaignid":"c3"})")},
    };
    for (const auto& [name, answer] : cases) {
        SCOPED_TRACE(name);
        Server.Answer("POST", "/live/campaigns", answer);
        auto fetched = Fetch();
        EXPECT_EQ(fetched->calls, 1);
        ASSERT_TRUE(fetched->list);
        ASSERT_EQ(fetched->list->size(), 1u);
        EXPECT_EQ(fetched->list->at(0)->campaignid, "c1");
        EXPECT_EQ(ReadFile(Data()), stored);
        EXPECT_EQ(ReadFile(Hash()), hash);
    }
}

TEST_F(CampaignCache, ACachedTextThatIsNoCampaignListDeliversNullWithAWarning) {
    // Both texts are saved with a correct hash, so the cache hands them over and the refusal has
    // to come from the provider. The first is valid JSON but an object; the second is 200 lists
    // nested in one another.
    for (const std::string& cached : {std::string(R"({"not":"a list"})"),
                                     std::string(200, '[') + std::string(200, ']')}) {
        SCOPED_TRACE(cached.substr(0, 20));
        Save(cached);
        log.Clear();
        Server.Answer("POST", "/live/campaigns", JsonAnswer(500, ""));
        auto fetched = Fetch();
        EXPECT_EQ(fetched->calls, 1);
        EXPECT_FALSE(fetched->list);
        EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "KazDataProvider::GetCampaigns unreadable answer"));
    }
}

TEST_F(CampaignCache, DeleteRemovesBothFilesAndSaysWhichWereThere) {
    Save(CampaignsJson);
    log.Clear();
    KazCampaignCache::DeleteLocalCampaigns();
    EXPECT_FALSE(fs::exists(Data()));
    EXPECT_FALSE(fs::exists(Hash()));
    // The whole vector is compared, so this also fixes the order, data before hash, and rules out
    // further messages at this level.
    EXPECT_EQ(log.Texts(engine::LogLevel::Info),
              (std::vector<std::string>{"KAZ campaign data deleted from filesystem",
                                        "KAZ campaign hash data deleted from filesystem"}));

    log.Clear();
    // With the hash file alone on disk, the missing data file gives a warning but must not keep
    // the hash from being deleted.
    WriteFile(Hash(), "0123");
    KazCampaignCache::DeleteLocalCampaigns();
    EXPECT_EQ(log.Texts(engine::LogLevel::Warning),
              (std::vector<std::string>{"KAZ campaign data not found on filesystem"}));
    EXPECT_EQ(log.Texts(engine::LogLevel::Info),
              (std::vector<std::string>{"KAZ campaign hash data deleted from filesystem"}));
    EXPECT_FALSE(fs::exists(Hash()));
}

TEST_F(CampaignCache, AFileThatCannotBeReplacedKeepsItsOldContentAndLeavesNoTemporary) {
    const fs::path target = Profile.DataPath() / "blocked";
    // A file cannot take the place of a folder, so the save must fail, report it, and clean up
    // after itself.
    fs::create_directories(target / "inside");  // a folder where the file should be
    EXPECT_FALSE(KazCampaignCache::saveLocalFile(target, "text"));
    EXPECT_TRUE(fs::is_directory(target));
    EXPECT_FALSE(fs::exists(target.string() + ".tmp"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "Local file $" + target.string() + " save error: "));

    const fs::path file = Profile.DataPath() / "plain.txt";
    ASSERT_TRUE(KazCampaignCache::saveLocalFile(file, "first"));
    // Saving over an existing file has to succeed and replace the text, not append to it.
    ASSERT_TRUE(KazCampaignCache::saveLocalFile(file, "second"));
    EXPECT_EQ(KazCampaignCache::loadLocalFile(file), "second");
    // A missing file gives no value, which is distinct from a file with empty text.
    EXPECT_FALSE(KazCampaignCache::loadLocalFile(Profile.DataPath() / "missing.txt"));
}

TEST_F(CampaignCache, WithoutAProfileNothingIsWrittenAndNothingIsRead) {
    engine::Profile::Close();
    EXPECT_TRUE(KazCampaignCache::getLocalPath(KazCampaignCache::LOCAL_CAMPAIGNS).empty());
    // Started directly, because Save would insist on the very log line that must not appear here.
    auto handle = Frames.Engine().StartRoutine(KazCampaignCache::saveLocalCampaigns(CampaignsJson, ""));
    Frames.Step(10);
    EXPECT_FALSE(log.Contains("KAZ campaign data saved to filesystem"));
    // Joined to an empty folder, the file name would be a relative path and land in the working
    // directory.
    EXPECT_FALSE(fs::exists(fs::current_path() / KazCampaignCache::LOCAL_CAMPAIGNS));
    auto loaded = Load();
    EXPECT_EQ(loaded->calls, 1);
    EXPECT_FALSE(loaded->text);
    // Undoes the Close above, so the fixture is taken down with its profile open, as in the other
    // tests.
    Profile.Reopen();
}

}  // namespace
