/*
 * Drives a LocalDataProvider against a temporary profile folder, stepping engine frames by hand so
 * that loads and asynchronous saves can finish. Most tests build a small model, write it through
 * the provider, change the files on disk directly, then load again and compare the callback's
 * answer, the files and the captured log. A save on disk is a pair, the stored text and a hash
 * file, with a second pair as backup; much of the code checks which pair wins after damage. A
 * table of damage cases runs one shared test body. The last group covers transaction definitions,
 * where overridden assets and a dropped Constants instance take the place of the shipped
 * configuration.
 */
#include "framework/LocalDataProvider.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/Assets.h"
#include "engine/Codecs.h"
#include "engine/Files.h"
#include "engine/Log.h"
#include "engine/Profile.h"
#include "framework/Constants.h"
#include "framework/CoreData.h"
#include "framework/GameSave.h"
#include "framework/SerializationHelper.h"
#include "support/FrameHarness.h"
#include "support/TempProfile.h"

namespace testsave {

// Gold tells the tests which save was loaded, and Note carries text for the separator test and for
// the check that refuses a root.
struct TestSave : pryl::GameSave {
    int Gold = 0;
    std::string Note;
};
// The hand-written JSON in the damage cases uses these member names under Wrapper and Game, so
// renaming a field here means changing those strings too.
JSON_FIELDS_DERIVED(TestSave, pryl::GameSave, Gold, Note)

}  // namespace testsave

namespace {

namespace fs = std::filesystem;
using pryl::LocalDataProvider;
using pryl::SerializationHelper;
using TestSaveRoot = pryl::CoreData<testsave::TestSave>;

// Binary mode keeps the bytes exactly as given, which matters because the hash covers every byte.
// The stream closes when the function returns, so a following read sees the whole text.
void WriteFile(const fs::path& p, const std::string& text) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << text;
}

// Collects what the LoadData callback delivers. Calls is counted apart from Called so that a test
// can tell one answer from two.
struct LoadResult {
    bool Called = false;
    int Calls = 0;
    std::optional<std::string> Error;
    std::shared_ptr<pryl::DataModel> Model;
    std::optional<pryl::Inventory> Items;

    // Gives -1 when there is no model, no root or a root of another type. A failed load then shows
    // up as a wrong number in an EXPECT instead of a null dereference.
    int Gold() const {
        auto root = Model ? std::dynamic_pointer_cast<TestSaveRoot>(Model->Savedata) : nullptr;
        return root ? root->Game().Gold : -1;
    }
};

class LocalDataProviderTest : public ::testing::Test {
protected:
    LocalDataProviderTest() : provider(frames.Engine().CreateGameObject("App").AddComponent<LocalDataProvider>()) {}
    ~LocalDataProviderTest() override {
        // The switch is static and would outlast this test. Resetting it here covers a test that
        // leaves early on a failed ASSERT.
        SerializationHelper::FailCompressionsForTests(false);
    }

    fs::path Path(const std::string& name) const { return profile.DataPath() / name; }
    bool Exists(const std::string& name) const { return fs::exists(Path(name)); }

    // A model whose save has the given gold.
    static pryl::DataModel Model(int gold, bool withIdent = false) {
        // One number marks every part of the save: Model(7) has Gold 7, save count 7 and a Premium
        // amount of 7. A load that mixed parts of two saves would show different numbers.
        pryl::DataModel m;
        auto root = std::make_shared<TestSaveRoot>();
        root->Game().Gold = gold;
        root->SetSaveCount(gold);
        m.Savedata = root;
        auto item = std::make_shared<pryl::InventoryItem>();
        item->Amount = gold;
        pryl::Inventory items;
        items.Set("Premium", item);
        m.SetItems(std::move(items));
        m.LoggedTransactions.push_back(
            std::make_shared<pryl::Transaction>("Premium", 12.5, 3, "1|Default", std::nullopt, true, false, 1));
        if (withIdent) {
            m.Base = std::make_shared<pryl::IdentData>();
            m.Base->UserId = "user-1";
            // A recognisable value, so the tests can search the written text for it and show that
            // it is not there.
            m.Base->AuthToken = "secret-token";
            m.Base->UserBucket = "B";
        }
        return m;
    }

    // Each call writes a new main pair for save.dat, so calling it with 1 and then 2 leaves 2 in
    // the main pair and 1 in the backup.
    void SaveSync(int gold) { ASSERT_EQ(provider.SyncSaveData("save.dat", Model(gold)), std::nullopt); }

    // Starts a load and steps frames until the answer arrives. Passing "save.dat.bak" loads the
    // backup as a main file of its own, which shows that the backup pair is complete by itself.
    LoadResult Load(const std::string& filename = "save.dat") {
        LoadResult r;
        // The provider knows only the base type of the root, so the caller supplies the concrete,
        // empty object that the JSON is read into.
        auto makeRoot = [] { return std::shared_ptr<pryl::SerializedSaveType>(std::make_shared<TestSaveRoot>()); };
        // Roots whose note says so cannot be used.
        auto check = [](const pryl::SerializedSaveType& root) -> std::optional<std::string> {
            // The pointer form of dynamic_cast gives null for another type, so a foreign root
            // passes this check instead of throwing.
            auto* r = dynamic_cast<const TestSaveRoot*>(&root);
            if (r && r->Game().Note == "unusable") return "the save holds no game";
            return std::nullopt;
        };
        // The callback writes into the local r by reference, so the frames that deliver the answer
        // are stepped before this function returns.
        provider.LoadData(filename, makeRoot, check, [&r](const std::optional<std::string>& error,
                                               std::shared_ptr<pryl::DataModel> model,
                                               std::optional<pryl::Inventory> items) {
            ++r.Calls;
            r.Called = true;
            r.Error = error;
            r.Model = std::move(model);
            r.Items = std::move(items);
        });
        // The limit of 50 frames turns a load that does not answer into a failed check instead of
        // an endless loop: Calls stays 0 and Gold() gives -1.
        for (int i = 0; i < 50 && !r.Called; ++i) frames.Step();
        frames.Step(5);  // no second answer follows
        return r;
    }

    std::string PlainTextOnDisk(const std::string& name = "save.dat") {
        // Reverses the storage steps, Base64 and gzip, without the provider's own load path. The
        // fallback text cannot equal a composed save, so a decoding failure appears as a readable
        // mismatch.
        auto plain = SerializationHelper::Unzip(testsupport::ReadWholeFile(Path(name)));
        return plain.value_or("<not decodable>");
    }

    // Members are built in this order and destroyed in reverse. The profile folder therefore
    // exists before the engine objects and outlives them, the log sink is in place before the
    // component is created, and provider comes last because its initializer uses frames.
    testsupport::TempProfile profile;
    testsupport::FrameHarness frames;
    engine::CapturingLogSink log;
    LocalDataProvider& provider;
};

// ---- the plain text ----------------------------------------------------------------

TEST_F(LocalDataProviderTest, PlainTextHasThreePartsWithoutIdentityAndFourWithIt) {
    struct Case {
        bool WithIdent;
        size_t Parts;
    };
    // The parts are the root, the transaction log, the inventory and, when the model has a Base,
    // the identity. The second round saves over the file of the first.
    for (Case c : {Case{false, 3}, Case{true, 4}}) {
        SCOPED_TRACE(c.Parts);
        auto model = Model(7, c.WithIdent);
        auto plain = pryl::SaveText::Compose(model);
        auto pieces = pryl::SaveText::Split(plain);
        ASSERT_EQ(pieces.size(), c.Parts);
        // Comparing the whole string pins the key order, the spacing and the way empty optionals
        // are written as null. Reordering the fields of Transaction would fail here even though a
        // load might still work.
        EXPECT_EQ(pieces[1],
                  R"([{"TransactionId":"Premium","Timestamp":12.5,"SaveCount":3,"DefinitionVersion":"1|Default",)"
                  R"("LeagueCampaignHashId":null,"Info":null,"Amount":1,"Flags":1,"IsBuy":true,"IsConsume":false}])");
        EXPECT_EQ(pieces[2], R"({"Premium":{"LastUpdate":0.0,"Amount":7}})");
        EXPECT_EQ(pieces[0].find('\n'), std::string::npos) << "compact JSON";
        if (c.WithIdent) {
            // The key stays in the text with a null value, so the identity can be read back while
            // the token itself does not reach the disk.
            EXPECT_NE(pieces[3].find(R"("AuthToken":null)"), std::string::npos);
            EXPECT_EQ(pieces[3].find("secret-token"), std::string::npos);
        }
        // The file holds exactly this text, compressed.
        ASSERT_EQ(provider.SyncSaveData("save.dat", model), std::nullopt);
        EXPECT_EQ(PlainTextOnDisk(), plain);
    }
}

TEST_F(LocalDataProviderTest, AnEmptyLogAndANullRootAreWrittenAsJson) {
    pryl::DataModel empty;
    // Each absent part still has a JSON form: null for the root, [] for the log and {} for the
    // inventory. The split therefore finds its three parts even for a model that was never filled.
    EXPECT_EQ(pryl::SaveText::Compose(empty), "null-=|=-[]-=|=-{}");
}

TEST_F(LocalDataProviderTest, TheSeparatorInsideAPlayersTextCannotSplitTheSave) {
    auto model = Model(3);
    // Without an identity the text has three parts. A separator written as it stands inside the
    // note would cut the root in two and make four, so the composed text must not contain it there
    // in raw form.
    std::dynamic_pointer_cast<TestSaveRoot>(model.Savedata)->Game().Note = "a-=|=-b";
    ASSERT_EQ(provider.SyncSaveData("save.dat", model), std::nullopt);
    auto r = Load();
    ASSERT_EQ(r.Error, std::nullopt);
    EXPECT_EQ(std::dynamic_pointer_cast<TestSaveRoot>(r.Model->Savedata)->Game().Note, "a-=|=-b");
}

TEST_F(LocalDataProviderTest, LoadReadsEveryPartBack) {
    struct Case {
        bool WithIdent;
    };
    // The round with an identity comes second, so the null Base expected in the first round cannot
    // be confused with a leftover from an earlier file.
    for (Case c : {Case{false}, Case{true}}) {
        SCOPED_TRACE(c.WithIdent);
        ASSERT_EQ(provider.SyncSaveData("save.dat", Model(9, c.WithIdent)), std::nullopt);
        auto r = Load();
        EXPECT_EQ(r.Calls, 1);
        ASSERT_EQ(r.Error, std::nullopt);
        EXPECT_EQ(r.Gold(), 9);
        EXPECT_EQ(r.Model->Savedata->SaveCount(), 9);
        ASSERT_EQ(r.Model->LoggedTransactions.size(), 1u);
        EXPECT_EQ(r.Model->LoggedTransactions[0]->TransactionId, "Premium");
        ASSERT_TRUE(r.Items.has_value());
        EXPECT_EQ(r.Items->At("Premium")->Amount, 9);
        if (c.WithIdent) {
            ASSERT_NE(r.Model->Base, nullptr);
            EXPECT_EQ(r.Model->Base->UserId, "user-1");
            // The token was written as null, so it comes back as an empty optional while the user
            // id survives.
            EXPECT_EQ(r.Model->Base->AuthToken, std::nullopt);
        } else {
            EXPECT_EQ(r.Model->Base, nullptr);
        }
    }
}

// ---- files -----------------------------------------------------------------------

TEST_F(LocalDataProviderTest, TheFilesHoldTheStoredTextAndItsBareLowerCaseHash) {
    SaveSync(1);
    std::string stored = testsupport::ReadWholeFile(Path("save.dat"));
    std::string hash = testsupport::ReadWholeFile(Path("save.dat.hash"));
    EXPECT_TRUE(SerializationHelper::IsBase64String(stored));
    EXPECT_EQ(stored.back() == '\n', false);
    // An MD5 hash is 16 bytes, which makes 32 hexadecimal digits. The exact size also rules out a
    // line end or a file name after the hash.
    ASSERT_EQ(hash.size(), 32u);
    for (char ch : hash) EXPECT_TRUE((ch >= '0' && ch <= '9') || (ch >= 'a' && ch <= 'f')) << hash;
    // The hash is taken over the stored Base64 text, not the plain JSON, with the salt appended at
    // the end. Changing the order or the salt would make existing saves fail their hash check.
    EXPECT_EQ(hash, engine::Md5Hex(stored + SerializationHelper::IntegritySalt()));
    EXPECT_EQ(SerializationHelper::IntegritySalt().size(), 15u);
}

TEST_F(LocalDataProviderTest, EachWriteTurnsThePreviousPairIntoTheBackup) {
    SaveSync(1);
    // The first save has no earlier pair to keep, so no backup may appear.
    EXPECT_FALSE(Exists("save.dat.bak"));
    EXPECT_FALSE(Exists("save.dat.bak.hash"));
    std::string first = testsupport::ReadWholeFile(Path("save.dat"));
    std::string firstHash = testsupport::ReadWholeFile(Path("save.dat.hash"));
    SaveSync(2);
    // The bytes are compared, not just the loaded values: the backup is the earlier pair itself,
    // not the same data compressed anew.
    EXPECT_EQ(testsupport::ReadWholeFile(Path("save.dat.bak")), first);
    EXPECT_EQ(testsupport::ReadWholeFile(Path("save.dat.bak.hash")), firstHash);
    EXPECT_EQ(Load("save.dat.bak").Gold(), 1);
    EXPECT_EQ(Load().Gold(), 2);
    // Nothing is left beside the pairs.
    std::vector<std::string> names;
    for (auto& e : fs::directory_iterator(profile.DataPath())) names.push_back(e.path().filename().string());
    // A directory iterator gives names in no fixed order, so the list is sorted before it is
    // compared. The full listing also shows that no temporary file stays behind.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"save.dat", "save.dat.bak", "save.dat.bak.hash", "save.dat.hash"}));
}

// ---- load fallbacks ----------------------------------------------------------------

// ---- damaged files -------------------------------------------------------------------
// Main pair 2 over backup pair 1, then one damage: what loads, what is kept
// aside, and that the next save (3) makes a whole pair without rotating a
// damaged pair into the backup slot.

std::string Rehash(const std::string& stored) {
    return SerializationHelper::Hash(stored, SerializationHelper::IntegritySalt());
}

// A pair whose plain text is `plain`, with a matching hash.
void WritePair(const fs::path& d, const fs::path& h, const std::string& plain) {
    std::string t = *SerializationHelper::SyncZip(plain);
    WriteFile(d, t);
    WriteFile(h, Rehash(t));
}

// One row of the table below: how to harm the main pair and what the load and the next save must
// then show.
struct Damage {
    // Becomes the end of the generated test name, so it must be unique in the table and hold only
    // letters and digits.
    const char* Name;
    std::function<void(const fs::path& data, const fs::path& hash)> Apply;
    int Loads;                       // the gold of the save that loads
    // Must be listed in sorted order, because the test compares it with a sorted directory
    // listing.
    std::vector<const char*> Aside;  // kept beside the pairs after the load
    bool MainStays;                  // save.dat is still there after the load
    // A piece of the expected warning is enough; some rows give just the name of the member that
    // could not be read.
    const char* Warning;
};

class DamagedFileTest : public LocalDataProviderTest, public ::testing::WithParamInterface<Damage> {
protected:
    // Runs before the base class members are destroyed, so an injected file error does not reach
    // the removal of the profile, even if the test stopped before clearing the hook itself.
    ~DamagedFileTest() override { engine::Files::SetFaultHook(nullptr); }
};

TEST_P(DamagedFileTest, LoadsTheBackupKeepsTheDamageAsideAndTheNextSaveIsWhole) {
    const Damage& c = GetParam();
    SaveSync(1);
    SaveSync(2);
    const std::string goodBackup = testsupport::ReadWholeFile(Path("save.dat.bak"));
    c.Apply(Path("save.dat"), Path("save.dat.hash"));
    // Read after the damage, to compare later with the copy kept aside. The type check skips
    // folders and pipes; opening a pipe that has no writer would block the test.
    const std::string damaged = fs::is_regular_file(Path("save.dat")) ? testsupport::ReadWholeFile(Path("save.dat")) : "";

    auto r = Load();
    // The fault is meant for the load alone. Left in place, it would also hit the save and the
    // loads further down.
    engine::Files::SetFaultHook(nullptr);
    EXPECT_EQ(r.Calls, 1);
    EXPECT_EQ(r.Error, std::nullopt);
    EXPECT_EQ(r.Gold(), c.Loads);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, c.Warning)) << c.Warning;
    EXPECT_EQ(Exists("save.dat"), c.MainStays);
    std::vector<std::string> aside;
    for (auto& e : fs::directory_iterator(profile.DataPath())) {
        const std::string name = e.path().filename().string();
        // Matching a part of the name also catches numbered copies such as save.dat.damaged.2, so
        // an extra copy fails the comparison.
        if (name.find(".damaged") != std::string::npos) aside.push_back(name);
    }
    std::sort(aside.begin(), aside.end());
    std::vector<std::string> expected(c.Aside.begin(), c.Aside.end());
    EXPECT_EQ(aside, expected);
    if (!c.MainStays && fs::is_regular_file(Path("save.dat.damaged"))) {
        EXPECT_EQ(testsupport::ReadWholeFile(Path("save.dat.damaged")), damaged) << "moved aside, not changed";
    }

    // The next save: a whole pair, and the backup is the last good save.
    SaveSync(3);
    EXPECT_EQ(Load().Gold(), 3);
    // With Loads 1 the damaged main pair was not rotated, so the backup still holds save 1. With
    // Loads 2 the load completed the main pair, and save 3 then moved it into the backup as a good
    // save.
    EXPECT_EQ(Load("save.dat.bak").Gold(), c.Loads);
    if (c.Loads == 1) {
        EXPECT_EQ(testsupport::ReadWholeFile(Path("save.dat.bak")), goodBackup) << "the backup pair is untouched";
    }
}

const std::vector<const char*> BothAside = {"save.dat.damaged", "save.dat.hash.damaged"};

INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedFileTest,
    ::testing::Values(
        Damage{"UpperCaseHash",
               [](const fs::path&, const fs::path& h) {
                   // The digits keep their value and differ only in case, so this case shows that
                   // hashes are compared as text.
                   std::string t = testsupport::ReadWholeFile(h);
                   for (auto& ch : t) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
                   WriteFile(h, t);
               },
               1, BothAside, true, "Error deserializing data: Hash doesn't match:save.dat"},
        Damage{"HashWithLineEnd", [](const fs::path&, const fs::path& h) { WriteFile(h, testsupport::ReadWholeFile(h) + "\n"); }, 1,
               BothAside, true, "Error deserializing data: Hash doesn't match:save.dat"},
        Damage{"HashMismatch", [](const fs::path&, const fs::path& h) { WriteFile(h, std::string(32, '0')); }, 1,
               BothAside, true, "Error deserializing data: Hash doesn't match:save.dat"},
        // A save that stopped between its renames: new text, old hash, the
        // right hash still beside it.
        Damage{"InterruptedBetweenRenames",
               [](const fs::path& d, const fs::path& h) {
                   // This text leaves out the item and the transaction that SaveSync(2) wrote, so
                   // the old hash file cannot match it. The load has to find the matching hash in
                   // the .tmp file and put it in place.
                   std::string t = *SerializationHelper::SyncZip(R"({"Wrapper":{"Game":{"Gold":2}}}-=|=-[]-=|=-{})");
                   WriteFile(d, t);
                   // The += works on a temporary path and appends to the file name, giving
                   // save.dat.hash.tmp. The / operator would name a file inside a folder instead.
                   WriteFile(fs::path(h) += ".tmp", Rehash(t));
               },
               2, {}, true, "Finished the interrupted save of save.dat"},
        Damage{"InterruptedFirstRename",
               [](const fs::path&, const fs::path& h) {
                   // The data file is whole and its hash exists only under the temporary name, so
                   // save 2 can still be completed and the backup is not needed.
                   WriteFile(fs::path(h) += ".tmp", testsupport::ReadWholeFile(h));
                   fs::remove(h);
               },
               2, {}, true, "Finished the interrupted save of save.dat"},
        Damage{"MissingHashFile", [](const fs::path&, const fs::path& h) { fs::remove(h); }, 1,
               {"save.dat.damaged"}, false, "Error loading file: Could not find file"},
        Damage{"EmptyFile",
               [](const fs::path& d, const fs::path& h) {
                   // The hash of the empty text is correct here, so the refusal comes from the
                   // missing data and not from a mismatch. Nothing is kept aside because there is
                   // no content to keep.
                   WriteFile(d, "");
                   WriteFile(h, Rehash(""));
               },
               1, {}, true, "Error no data: save.dat"},
        Damage{"DataIsAFolder",
               [](const fs::path& d, const fs::path&) {
                   fs::remove(d);
                   // A folder with something in it cannot be taken away by a plain remove, so the
                   // load has to move it aside under its own name.
                   fs::create_directories(d / "inside");
               },
               1, BothAside, false, "Is a directory:save.dat"},
        Damage{"HashIsAFolder",
               [](const fs::path&, const fs::path& h) {
                   fs::remove(h);
                   fs::create_directories(h);
               },
               1, BothAside, false, "Is a directory:save.dat"},
        Damage{"DataIsAFifo",
               [](const fs::path& d, const fs::path&) {
                   fs::remove(d);
                   // Opening a pipe for reading normally waits for a writer, so the file type has
                   // to be found out without waiting. A mistake there shows up as a hanging test,
                   // not as a failed check.
                   ASSERT_EQ(::mkfifo(d.c_str(), 0644), 0);
               },
               1, BothAside, false, "not a regular file:save.dat"},
        Damage{"NoPermission",
               [](const fs::path& d, const fs::path&) {
                   // The hook fails only an open of this one path, so the backup stays readable.
                   // Unlike changed mode bits, it also works when the tests run as root. The path
                   // is captured by value because the hook is used after this lambda has returned.
                   engine::Files::SetFaultHook([d](engine::Files::Op op, const fs::path& p) {
                       engine::Files::Injection answer;
                       if (op == engine::Files::Op::Open && p == d) answer = {engine::Files::Fault::Fail, EACCES};
                       return answer;
                   });
               },
               1, BothAside, false, "Permission denied:save.dat"},
        Damage{"TruncatedBase64",
               [](const fs::path& d, const fs::path& h) {
                   // Base64 comes in groups of four characters, and 41 is ten groups and one left
                   // over, which no encoder produces. With a fresh hash, the decoder is what
                   // refuses it.
                   std::string t = testsupport::ReadWholeFile(d).substr(0, 41);
                   WriteFile(d, t);
                   WriteFile(h, Rehash(t));
               },
               1, BothAside, false, "Error deserializing data: the text is not Base64"},
        Damage{"TruncatedGzip",
               [](const fs::path& d, const fs::path& h) {
                   std::string bytes = *engine::Base64Decode(testsupport::ReadWholeFile(d));
                   // The cut is made in the decoded bytes, which are then encoded again. The
                   // Base64 is therefore valid and the error comes from the gzip stream, which
                   // ends halfway.
                   std::string t = engine::Base64Encode(bytes.substr(0, bytes.size() / 2));
                   WriteFile(d, t);
                   WriteFile(h, Rehash(t));
               },
               1, BothAside, false, "Error deserializing data: the data is not a complete gzip stream"},
        // 33 MB of zeros in 33 KB: refused before it is all in memory.
        Damage{"StreamOverTheSizeCap",
               [](const fs::path& d, const fs::path& h) {
                   // 33u << 20 is 34,603,008 characters, all the same, so they pack very small.
                   // Hash, Base64 and gzip are all valid, and the unpacked size alone leads to the
                   // refusal.
                   std::string t = *SerializationHelper::SyncZip(std::string(33u << 20, ' '));
                   WriteFile(d, t);
                   WriteFile(h, Rehash(t));
               },
               1, BothAside, false, "bytes once decompressed"},
        Damage{"BrokenJson", [](const fs::path& d, const fs::path& h) { WritePair(d, h, R"({"Meta":-=|=-[]-=|=-{})"); },
               1, BothAside, false, "Error deserializing data: "},
        Damage{"WrongJsonTypes",
               [](const fs::path& d, const fs::path& h) { WritePair(d, h, R"({}-=|=-{"not":"a list"}-=|=-{})"); }, 1,
               BothAside, false, "Error deserializing data: "},
        // A part that parses but does not read as its record, one per part.
        Damage{"RootMemberOfTheWrongType",
               [](const fs::path& d, const fs::path& h) {
                   // The JSON is well formed and the hash matches; only the type of Gold is wrong.
                   // The warning has to name the member so that the log tells where reading
                   // stopped.
                   WritePair(d, h, R"({"Wrapper":{"Game":{"Gold":"lots"}}}-=|=-[]-=|=-{})");
               },
               1, BothAside, false, "Gold"},
        Damage{"InventoryOfTheWrongTypes",
               [](const fs::path& d, const fs::path& h) {
                   // The root here is good and holds Gold 2, yet the expected load is 1: one
                   // unreadable part refuses the whole pair, so a root is not handed over without
                   // its inventory.
                   WritePair(d, h, R"({"Wrapper":{"Game":{"Gold":2}}}-=|=-[]-=|=-{"Wood":{"Amount":"many"}})");
               },
               1, BothAside, false, "Amount"},
        Damage{"IdentityOfTheWrongTypes",
               [](const fs::path& d, const fs::path& h) {
                   // The identity part may be absent, but when it is there it has to read
                   // correctly. A wrong type is not treated like a missing identity.
                   WritePair(d, h, R"({"Wrapper":{"Game":{"Gold":2}}}-=|=-[]-=|=-{}-=|=-{"UserId":5})");
               },
               1, BothAside, false, "UserId"},
        Damage{"BrokenIdentity",
               [](const fs::path& d, const fs::path& h) {
                   WritePair(d, h, R"({"Wrapper":{"Game":{"Gold":2}}}-=|=-[]-=|=-{}-=|=-{"UserId":)");
               },
               1, BothAside, false, "Error deserializing data: identity: "},
        Damage{"NullRoot", [](const fs::path& d, const fs::path& h) { WritePair(d, h, "null-=|=-[]-=|=-{}"); }, 1,
               BothAside, false, "the save root is null:save.dat"},
        Damage{"RootRefusedByTheCheck",
               [](const fs::path& d, const fs::path& h) {
                   // Every part parses, so the refusal comes from the check passed to LoadData.
                   // Its text goes into the warning, followed by the file name.
                   WritePair(d, h, R"({"Wrapper":{"Game":{"Note":"unusable"}}}-=|=-[]-=|=-{})");
               },
               1, BothAside, false, "holds no game:save.dat"},
        // 100,000 nested arrays in 3 KB.
        Damage{"NestedTooDeep",
               [](const fs::path& d, const fs::path& h) {
                   // The brackets balance, so the JSON is valid apart from its depth. A parser
                   // that recurses once per level could run out of stack on it; the depth limit
                   // has to turn that into an ordinary error.
                   WritePair(d, h, std::string(100000, '[') + std::string(100000, ']') + "-=|=-[]-=|=-{}");
               },
               1, BothAside, false, "nested deeper than"}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(LocalDataProviderTest, DamagedPairsKeptAsideAreBoundedAndNotDuplicated) {
    SaveSync(1);
    SaveSync(2);
    // The variants are 0, 1, 2, 3, 3. After the third load the kept hashes end in 2, 1, 0 from
    // newest to oldest. The fourth load adds 3 and drops 0, and the fifth finds its damage already
    // kept and changes nothing.
    for (int round = 0; round < 5; ++round) {
        // A different damage each time, except that the last one repeats.
        const int variant = std::min(round, 3);
        // 31 zeros and one digit make the 32 characters of a real hash, so the file differs from a
        // good one in its value and not in its length.
        WriteFile(Path("save.dat.hash"), std::string(31, '0') + std::to_string(variant));
        EXPECT_EQ(Load().Gold(), 1);
    }
    EXPECT_EQ(testsupport::ReadWholeFile(Path("save.dat.hash.damaged")), std::string(31, '0') + "3");
    EXPECT_EQ(testsupport::ReadWholeFile(Path("save.dat.hash.damaged.2")), std::string(31, '0') + "2");
    EXPECT_EQ(testsupport::ReadWholeFile(Path("save.dat.hash.damaged.3")), std::string(31, '0') + "1");
    EXPECT_FALSE(Exists("save.dat.hash.damaged.4"));
    // Only the hash file was changed, so each kept data file is a copy of the same save.dat, which
    // itself stays in place after a mismatch.
    EXPECT_EQ(testsupport::ReadWholeFile(Path("save.dat.damaged.3")), testsupport::ReadWholeFile(Path("save.dat")));
    provider.DeleteLocalSave("save.dat");
    EXPECT_TRUE(fs::is_empty(profile.DataPath())) << "deleting the player's data deletes the kept pairs too";
}

TEST_F(LocalDataProviderTest, ASaveThatCannotStartLeavesBothPairsAsTheyAre) {
    SaveSync(1);
    SaveSync(2);
    const std::string mainBefore = testsupport::ReadWholeFile(Path("save.dat"));
    const std::string backupBefore = testsupport::ReadWholeFile(Path("save.dat.bak"));
    // Both files of the pair take a turn, because a save that checked just one of them could
    // rotate a broken main pair over the good backup before it failed.
    for (const char* blocked : {"save.dat.hash", "save.dat"}) {
        SCOPED_TRACE(blocked);
        // A folder takes the name of one file of the main pair.
        const fs::path p = Path(blocked);
        const std::string kept = testsupport::ReadWholeFile(p);
        fs::remove(p);
        fs::create_directories(p / "inside");
        auto error = provider.SyncSaveData("save.dat", Model(3));
        ASSERT_TRUE(error.has_value());
        EXPECT_EQ(error->rfind("Failed saving file: ", 0), 0u) << *error;
        EXPECT_EQ(testsupport::ReadWholeFile(Path("save.dat.bak")), backupBefore) << "the last good pair is not touched";
        fs::remove_all(p);
        // Puts the file back so that the next round starts again from a whole main pair and blocks
        // one name at a time.
        WriteFile(p, kept);
        EXPECT_EQ(testsupport::ReadWholeFile(Path("save.dat")), mainBefore);
    }
}

TEST_F(LocalDataProviderTest, BothPairsAbsentGiveNoDataForTheBackupAndNoRecords) {
    auto r = Load();
    EXPECT_EQ(r.Calls, 1);
    // With no main pair the load goes on to the backup, and the error names the file that was
    // tried last.
    EXPECT_EQ(r.Error, "Error no data: save.dat.bak");
    // The model exists even when nothing was read; its members are empty. Callers tell failure
    // from the error, not from a null model.
    ASSERT_NE(r.Model, nullptr);
    EXPECT_EQ(r.Model->Savedata, nullptr);
    EXPECT_EQ(r.Model->Base, nullptr);
    EXPECT_TRUE(r.Model->LoggedTransactions.empty());
    EXPECT_FALSE(r.Items.has_value());
}

TEST_F(LocalDataProviderTest, ABackupWithADifferentHashEndsWithItsError) {
    SaveSync(1);
    SaveSync(2);
    // The two made-up hashes differ, so neither file can match by accident, and the error can be
    // traced to the backup by the name at its end.
    WriteFile(Path("save.dat.hash"), std::string(32, 'a'));
    WriteFile(Path("save.dat.bak.hash"), std::string(32, 'b'));
    auto r = Load();
    EXPECT_EQ(r.Error, "Error deserializing data: Hash doesn't match:save.dat.bak");
    EXPECT_EQ(r.Model->Savedata, nullptr);
    EXPECT_TRUE(Exists("save.dat")) << "a hash mismatch deletes nothing";
    EXPECT_TRUE(Exists("save.dat.bak"));
    EXPECT_TRUE(Exists("save.dat.damaged")) << "and keeps a copy that the next saves cannot rotate away";
}

TEST_F(LocalDataProviderTest, PairsThatDoNotDecodeAreBothKeptAsideAndGiveNoRecords) {
    SaveSync(1);
    SaveSync(2);
    for (const char* name : {"save.dat", "save.dat.bak"}) {
        // Valid apart from the type of Gold, and given a matching hash below. Both pairs therefore
        // get as far as decoding, where they are moved aside, unlike the hash mismatch that leaves
        // the originals in place.
        std::string t = *SerializationHelper::SyncZip(R"({"Wrapper":{"Game":{"Gold":"many"}}}-=|=-[]-=|=-{})");
        WriteFile(Path(name), t);
        WriteFile(Path(std::string(name) + ".hash"), Rehash(t));
    }
    auto r = Load();
    ASSERT_TRUE(r.Error.has_value());
    EXPECT_EQ(r.Error->rfind("Error deserializing data: ", 0), 0u) << *r.Error;
    EXPECT_TRUE(r.Error->ends_with(":save.dat.bak")) << *r.Error;
    EXPECT_EQ(r.Model->Savedata, nullptr) << "nothing half-read is handed over";
    EXPECT_FALSE(r.Items.has_value());
    for (const char* name : {"save.dat.damaged", "save.dat.hash.damaged", "save.dat.bak.damaged",
                             "save.dat.bak.hash.damaged"})
        EXPECT_TRUE(Exists(name)) << name;
}

// ---- writing safely ----------------------------------------------------------------

TEST_F(LocalDataProviderTest, AFailedBackupCopyKeepsTheNewestGoodPair) {
    SaveSync(1);
    SaveSync(2);
    // The backup cannot be replaced: its name is taken by a folder.
    fs::remove(Path("save.dat.bak"));
    // The content inside keeps the folder from being removed or replaced by a file, so the backup
    // step of the save has to fail.
    fs::create_directories(Path("save.dat.bak") / "blocked");
    auto error = provider.SyncSaveData("save.dat", Model(3));
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->rfind("Failed saving file: ", 0), 0u) << *error;
    EXPECT_TRUE(error->ends_with(", save.dat")) << *error;
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, *error));
    // Save 3 must stop once the backup cannot be made. Replacing the main pair anyway would leave
    // save 3 with no good earlier save behind it.
    EXPECT_EQ(Load().Gold(), 2) << "the previous pair is intact";
    EXPECT_FALSE(Exists("save.dat.tmp"));
    EXPECT_FALSE(Exists("save.dat.hash.tmp"));
}

TEST_F(LocalDataProviderTest, WithoutADataFolderTheSaveFailsWithItsText) {
    engine::Profile::Close();
    auto error = provider.SyncSaveData("save.dat", Model(1));
    // An EXPECT lets the test go on after a mismatch, so the profile is reopened either way.
    EXPECT_EQ(error, "Failed saving file: no application data folder, save.dat");
    profile.Reopen();
}

// ---- asynchronous save ---------------------------------------------------------------

struct SaveAnswer {
    int Calls = 0;
    std::optional<std::string> Error;
    std::string Zipped;
};

TEST_F(LocalDataProviderTest, AsyncSaveWritesTheSnapshotOfItsFirstStepOverFrames) {
    auto model = Model(5, true);
    SaveAnswer a;
    provider.SaveData("save.dat", model, [&a](const auto& error, const std::string& zipped) {
        ++a.Calls;
        a.Error = error;
        a.Zipped = zipped;
    });
    // Changes after the call are not in this save.
    std::dynamic_pointer_cast<TestSaveRoot>(model.Savedata)->Game().Gold = 99;
    model.Items().At("Premium")->Amount = 99;
    EXPECT_EQ(a.Calls, 0);
    EXPECT_FALSE(Exists("save.dat"));
    // Three frames are not enough for an answer: the work is spread over frames, and the callback
    // may not come before the files are written.
    frames.Step(3);  // join, identity, compression start
    EXPECT_EQ(a.Calls, 0);
    for (int i = 0; i < 20 && a.Calls == 0; ++i) frames.Step();
    ASSERT_EQ(a.Calls, 1);
    EXPECT_EQ(a.Error, std::nullopt);
    // The callback gets the same text that went to disk, so a caller can use it without reading
    // the file again.
    EXPECT_EQ(a.Zipped, testsupport::ReadWholeFile(Path("save.dat")));
    auto r = Load();
    EXPECT_EQ(r.Gold(), 5);
    EXPECT_EQ(r.Items->At("Premium")->Amount, 5);
    EXPECT_EQ(r.Model->Base->UserId, "user-1");
}

TEST_F(LocalDataProviderTest, AnOlderAsyncSnapshotDoesNotOverwriteANewerSyncSave) {
    SaveAnswer a;
    provider.SaveData("save.dat", Model(1), [&a](const auto& error, const std::string& zipped) {
        ++a.Calls;
        a.Error = error;
        a.Zipped = zipped;
    });
    // One frame puts the save on its way without finishing it, so the synchronous save below
    // overtakes it.
    frames.Step();
    SaveSync(2);  // the application pauses: a newer snapshot goes to disk at once
    for (int i = 0; i < 20 && a.Calls == 0; ++i) frames.Step();
    ASSERT_EQ(a.Calls, 1);
    // The overtaken save reports success although its own data was not written, since what is on
    // disk is newer. The age of the snapshot decides, not which save finishes last.
    EXPECT_EQ(a.Error, std::nullopt) << "newer data is on disk";
    EXPECT_EQ(Load().Gold(), 2);
}

TEST_F(LocalDataProviderTest, ANewerAsyncSnapshotStillReplacesAnOlderSave) {
    SaveSync(1);
    SaveAnswer a;
    // The counterpart to the test above: save 1 was on disk before this snapshot was taken, so the
    // rule against older data must not hold this one back.
    provider.SaveData("save.dat", Model(2), [&a](const auto&, const std::string&) { ++a.Calls; });
    for (int i = 0; i < 20 && a.Calls == 0; ++i) frames.Step();
    EXPECT_EQ(Load().Gold(), 2);
}

TEST_F(LocalDataProviderTest, EverySavePathAnswersOnceWhenCompressionFails) {
    SaveSync(1);
    SerializationHelper::FailCompressionsForTests(true);
    SaveAnswer a;
    provider.SaveData("save.dat", Model(2), [&a](const auto& error, const std::string& zipped) {
        ++a.Calls;
        a.Error = error;
        a.Zipped = zipped;
    });
    // Runs a fixed number of frames and does not stop at the first answer, so a second callback
    // would be counted.
    frames.Step(20);
    EXPECT_EQ(a.Calls, 1);
    ASSERT_TRUE(a.Error.has_value());
    EXPECT_EQ(*a.Error, "Failed saving file: gzip compressor out of memory, save.dat");
    // Compression failed, so there is no stored text to pass on. In a failed write the text exists
    // and is handed over with the error.
    EXPECT_TRUE(a.Zipped.empty());

    EXPECT_EQ(provider.SyncSaveData("save.dat", Model(3)),
              "Failed saving file: gzip compressor out of memory, save.dat");
    SerializationHelper::FailCompressionsForTests(false);
    EXPECT_EQ(Load().Gold(), 1) << "the save on disk is untouched";
}

TEST_F(LocalDataProviderTest, AsyncSaveReportsAFailedWriteOnce) {
    SaveSync(1);
    fs::remove(Path("save.dat.bak"));
    // Blocks the backup as in the synchronous case, but here the error has to travel through the
    // callback.
    fs::create_directories(Path("save.dat.bak") / "blocked");
    SaveAnswer a;
    provider.SaveData("save.dat", Model(2), [&a](const auto& error, const std::string& zipped) {
        ++a.Calls;
        a.Error = error;
        a.Zipped = zipped;
    });
    frames.Step(20);
    EXPECT_EQ(a.Calls, 1);
    ASSERT_TRUE(a.Error.has_value());
    EXPECT_FALSE(a.Zipped.empty()) << "the text that failed to be written";
    EXPECT_EQ(Load().Gold(), 1);
}

// ---- deleting -------------------------------------------------------------------------

TEST_F(LocalDataProviderTest, DeleteLocalSaveRemovesBothPairsAndStopsSavesOnTheirWay) {
    SaveSync(1);
    SaveSync(2);
    SaveAnswer a;
    provider.SaveData("save.dat", Model(3), [&a](const auto&, const std::string&) { ++a.Calls; });
    // No frame has been stepped since SaveData, so the save is still pending when the files are
    // deleted.
    provider.DeleteLocalSave("save.dat");
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "Deleting local savedata!"));
    for (const char* name : {"save.dat", "save.dat.hash", "save.dat.bak", "save.dat.bak.hash"})
        EXPECT_FALSE(Exists(name)) << name;
    for (int i = 0; i < 20 && a.Calls == 0; ++i) frames.Step();
    // The cancelled save still answers once, so a caller waiting for its callback is not left
    // hanging.
    EXPECT_EQ(a.Calls, 1);
    EXPECT_FALSE(Exists("save.dat")) << "the deleted player's data does not come back";
}

// ---- transaction definitions -----------------------------------------------------------

class DefinitionsTest : public LocalDataProviderTest {
protected:
    ~DefinitionsTest() override {
        pryl::Constants::DropSharedInstance();
        engine::Assets::ClearOverrides();
    }
    void UseConsts(const std::string& fallback, const std::string& buckets, int version = 12) {
        // The arguments are pasted into the JSON as they are, so they must not contain quotes or
        // backslashes.
        engine::Assets::Override("Consts", R"({"FallbackTransactions":")" + fallback +
                                               R"(","AvailableUserBucketDefinitions":")" + buckets +
                                               R"(","TransactionsVersion":)" + std::to_string(version) + "}");
        // An instance read earlier would hide the new override; dropping it makes the next use
        // read Consts again.
        pryl::Constants::DropSharedInstance();
    }
};

TEST_F(DefinitionsTest, AssetNamesReplaceTheVersionMarker) {
    struct Case {
        const char* Fallback;
        const char* Bucket;
        const char* Asset;
    };
    // The marker becomes the version 12 for Default and the bucket name otherwise, and a 1 is
    // added when the result does not end in a digit. T_Whales turns into T_Whales1 and an empty
    // name gives T_1, while T_B2 and T_12 stay as they are. The last row shows that the end of the
    // whole name counts, not the replaced part.
    for (Case c : {Case{"Transactions/T_[VERSION]", "Default", "Transactions/T_12"},
                   Case{"Transactions/T_[VERSION]", "Whales", "Transactions/T_Whales1"},
                   Case{"Transactions/T_[VERSION]", "B2", "Transactions/T_B2"},
                   Case{"Transactions/T_[VERSION]", "", "Transactions/T_1"},
                   Case{"Transactions/T_[VERSION]_x", "Default", "Transactions/T_12_x1"}}) {
        UseConsts(c.Fallback, "");
        EXPECT_EQ(LocalDataProvider::TransactionDefinitionsAsset(c.Bucket), c.Asset) << c.Bucket;
    }
}

TEST_F(DefinitionsTest, TheShippedConfigurationFindsItsDefaultDefinitions) {
    engine::Assets::SetRoot(QEL_TEST_ASSETS);
    // Needed after the root has changed, so that the constants come from the shipped assets and
    // not from an instance read before.
    pryl::Constants::DropSharedInstance();
    std::optional<pryl::TransactionDefinitionBuckets> result;
    provider.LoadTransactionDefinitions([&result](pryl::TransactionDefinitionBuckets b) { result = std::move(b); });
    for (int i = 0; i < 20 && !result; ++i) frames.Step();
    ASSERT_TRUE(result.has_value());
    EXPECT_TRUE(result->At("Default").Contains("AdsViewed")) << "the framework counts watched videos in it";
    EXPECT_FALSE(log.Contains(engine::LogLevel::Error, "not loaded"));
}

TEST_F(DefinitionsTest, LoadsDefaultThenEachListedBucketInOrder) {
    // The spaces around Whales are deliberate: the name has to be trimmed before it is used for
    // the asset and as the key of the result.
    UseConsts("Tx/T_[VERSION]", " Whales ,Minnows");
    engine::Assets::Override("Tx/T_12", R"({"Premium":{"Cost":{"Type":"RLM","Amount":-99}},"AdsViewed":{}})");
    engine::Assets::Override("Tx/T_Whales1", R"({"Premium":{"Cost":{"Type":"RLM","Amount":-199}}})");
    engine::Assets::Override("Tx/T_Minnows1", R"({})");
    std::optional<pryl::TransactionDefinitionBuckets> result;
    provider.LoadTransactionDefinitions([&result](pryl::TransactionDefinitionBuckets b) { result = std::move(b); });
    int frameCount = 0;
    while (!result && frameCount < 20) {
        frames.Step();
        ++frameCount;
    }
    ASSERT_TRUE(result.has_value());
    // Three buckets are loaded, Default, Whales and Minnows, so fewer than three frames would mean
    // that two of them shared a frame.
    EXPECT_GE(frameCount, 3) << "at least one frame per bucket";
    std::vector<std::string> names;
    for (auto& [name, defs] : *result) names.push_back(name);
    EXPECT_EQ(names, (std::vector<std::string>{"Default", "Whales", "Minnows"}));
    EXPECT_EQ(result->At("Default").size(), 2u);
    // Default holds -99 for the same transaction, so -199 shows that the Whales bucket kept its
    // own definitions.
    EXPECT_EQ(result->At("Whales").At("Premium")->Cost->Amount, -199);
}

TEST_F(DefinitionsTest, AnEmptyBucketListLoadsOneBucketWithTheEmptyName) {
    // Splitting an empty list gives one empty name, not zero names. That name leads to the asset
    // Tx/T_1, and the result holds Default and the empty key.
    UseConsts("Tx/T_[VERSION]", "");
    engine::Assets::Override("Tx/T_12", R"({"AdsViewed":{}})");
    engine::Assets::Override("Tx/T_1", R"({"Premium":{}})");
    std::optional<pryl::TransactionDefinitionBuckets> result;
    provider.LoadTransactionDefinitions([&result](pryl::TransactionDefinitionBuckets b) { result = std::move(b); });
    for (int i = 0; i < 20 && !result; ++i) frames.Step();
    ASSERT_TRUE(result.has_value());
    ASSERT_EQ(result->size(), 2u);
    EXPECT_TRUE(result->At("").Contains("Premium"));
}

TEST_F(DefinitionsTest, BrokenAssetsAreLoggedDefaultStaysPresentOthersAreLeftOut) {
    UseConsts("Tx/T_[VERSION]", "Broken");
    // The two failures differ: the Default asset cannot be found, while the Broken asset exists
    // but does not parse.
    engine::Assets::OverrideMissing("Tx/T_12");
    engine::Assets::Override("Tx/T_Broken1", "{ not json");
    std::optional<pryl::TransactionDefinitionBuckets> result;
    provider.LoadTransactionDefinitions([&result](pryl::TransactionDefinitionBuckets b) { result = std::move(b); });
    for (int i = 0; i < 20 && !result; ++i) frames.Step();
    ASSERT_TRUE(result.has_value());
    // Default stays as an empty bucket so that a lookup with At("Default") still works after a
    // failed load. Another bucket that fails gets no entry at all.
    EXPECT_TRUE(result->Contains("Default"));
    EXPECT_TRUE(result->At("Default").empty());
    EXPECT_FALSE(result->Contains("Broken"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Tx/T_12"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Tx/T_Broken1"));
}

TEST_F(LocalDataProviderTest, TheIntegritySaltNeverReachesTheLog) {
    SaveSync(1);
    // A wrong hash makes the load compute the salted hash and log its mismatch, which is where the
    // salt could slip into a message.
    WriteFile(Path("save.dat.hash"), "x");
    Load();
    for (const auto& line : log.Lines()) EXPECT_EQ(line.Text.find(SerializationHelper::IntegritySalt()), std::string::npos);
}

}  // namespace
