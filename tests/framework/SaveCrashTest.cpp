// Crashes and I/O failures at every file operation of a save, and at every
// pair of operations of two consecutive saves: the next start always loads
// the last completed save or the one in flight, never a new game, and the
// next complete save leaves two whole pairs with the loaded save as backup.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/Files.h"
#include "engine/Log.h"
#include "engine/Profile.h"
#include "framework/CoreData.h"
#include "framework/GameSave.h"
#include "framework/LocalDataProvider.h"
#include "framework/SerializationHelper.h"
#include "support/FrameHarness.h"
#include "support/TempProfile.h"

namespace crashsave {

struct CrashSave : pryl::GameSave {
    int Gold = 0;
};
JSON_FIELDS_DERIVED(CrashSave, pryl::GameSave, Gold)

}  // namespace crashsave

namespace {

namespace fs = std::filesystem;
using engine::Files;
using pryl::LocalDataProvider;
using CrashSaveRoot = pryl::CoreData<crashsave::CrashSave>;

constexpr int NoSave = -1;

// Injects one fault at the operation with the given index, counting from 0
// when installed; counts every operation it sees.
class FaultPlan {
public:
    FaultPlan(int index, Files::Fault fault, int errorNumber = EIO) : at(index), kind(fault), error(errorNumber) {
        Files::SetFaultHook([this](Files::Op op, const fs::path&) {
            const int index = seen++;
            Files::Injection answer;
            // A process crash keeps what the page cache holds: syncing only costs time here.
            if (op == Files::Op::Sync || op == Files::Op::SyncFolder) answer.Kind = Files::Fault::Skip;
            if (index == at) {
                answer.Kind = kind;
                answer.Error = error;
                hit = true;
            }
            return answer;
        });
    }
    ~FaultPlan();
    FaultPlan(const FaultPlan&) = delete;
    FaultPlan& operator=(const FaultPlan&) = delete;

    int Seen() const { return seen; }
    bool Hit() const { return hit; }

private:
    int at;
    Files::Fault kind;
    int error;
    int seen = 0;
    bool hit = false;
};

class SaveCrashTest : public ::testing::Test {
    friend class FaultPlan;

protected:
    SaveCrashTest() { SkipSyncs(); }
    ~SaveCrashTest() override { Files::SetFaultHook(nullptr); }

    static void SkipSyncs() {
        Files::SetFaultHook([](Files::Op op, const fs::path&) {
            Files::Injection answer;
            if (op == Files::Op::Sync || op == Files::Op::SyncFolder) answer.Kind = Files::Fault::Skip;
            return answer;
        });
    }

    fs::path Data() const { return profile.DataPath(); }
    fs::path Path(const std::string& name) const { return Data() / name; }

    static pryl::DataModel Model(int gold) {
        pryl::DataModel m;
        auto root = std::make_shared<CrashSaveRoot>();
        root->Game().Gold = gold;
        m.Savedata = root;
        return m;
    }

    // A program start: a new provider (nothing remembered) loads the save.
    int StartAndLoad() {
        auto& provider = frames.Engine().CreateGameObject("App").AddComponent<LocalDataProvider>();
        int gold = NoSave;
        bool called = false;
        provider.LoadData<CrashSaveRoot>("save.dat", [&](const std::optional<std::string>&,
                                                std::shared_ptr<pryl::DataModel> model, auto) {
            called = true;
            auto root = model ? std::dynamic_pointer_cast<CrashSaveRoot>(model->Savedata) : nullptr;
            if (root) gold = root->Game().Gold;
        });
        for (int i = 0; i < 50 && !called; ++i) frames.Step();
        EXPECT_TRUE(called);
        current = &provider;
        return gold;
    }

    std::optional<std::string> Save(int gold) {
        if (!current) current = &frames.Engine().CreateGameObject("App").AddComponent<LocalDataProvider>();
        return current->SyncSaveData("save.dat", Model(gold));
    }

    // The gold of a pair on disk when it is whole, else NoSave.
    int PairGold(const std::string& name) const {
        if (!Files::IsRegular(Path(name)) || !Files::IsRegular(Path(name + ".hash"))) return NoSave;
        const std::string stored = testsupport::ReadWholeFile(Path(name));
        if (pryl::SerializationHelper::Hash(stored, pryl::SerializationHelper::IntegritySalt()) !=
            testsupport::ReadWholeFile(Path(name + ".hash")))
            return NoSave;
        auto plain = pryl::SerializationHelper::Unzip(stored);
        if (!plain) return NoSave;
        auto j = engine::json::Parse(plain->substr(0, plain->find(pryl::SaveText::Separator)));
        if (!j) return NoSave;
        CrashSaveRoot root;
        root.ReadJson(*j);
        return root.Game().Gold;
    }

    // The folder as it is now, and putting it back.
    void Keep(const fs::path& where) const {
        fs::remove_all(where);
        fs::create_directories(where.parent_path());
        fs::copy(Data(), where, fs::copy_options::recursive);
    }
    void Restore(const fs::path& from) {
        current = nullptr;
        fs::remove_all(Data());
        fs::copy(from, Data(), fs::copy_options::recursive);
    }

    // Operations of a save that runs without faults, from the kept state.
    int OperationsOfSave(const fs::path& state, int gold) {
        Restore(state);
        StartAndLoad();
        FaultPlan count(-1, Files::Fault::None);
        EXPECT_EQ(Save(gold), std::nullopt);
        return count.Seen();
    }

    // One complete save after a start must leave two whole pairs: the new
    // save, and the save that was loaded as its backup.
    void ExpectNextSaveIsWhole(int loaded, const std::string& trace) {
        ASSERT_EQ(Save(99), std::nullopt) << trace;
        EXPECT_EQ(PairGold("save.dat"), 99) << trace;
        EXPECT_EQ(PairGold("save.dat.bak"), loaded) << trace << ": the loaded save is the backup";
    }

    // Two completed saves (1, then 2) before the faults.
    fs::path Baseline() {
        EXPECT_EQ(Save(1), std::nullopt);
        EXPECT_EQ(Save(2), std::nullopt);
        Keep(scratch / "baseline");
        return scratch / "baseline";
    }

    testsupport::TempProfile profile{testsupport::TempProfile::FastBase()};
    const fs::path scratch = profile.Root() / "states";
    testsupport::FrameHarness frames;
    engine::CapturingLogSink log;
    LocalDataProvider* current = nullptr;
};

FaultPlan::~FaultPlan() { SaveCrashTest::SkipSyncs(); }

TEST_F(SaveCrashTest, ACrashAtAnyOperationOfASaveLeavesTheLastSaveOrTheNewOne) {
    const fs::path baseline = Baseline();
    const int operations = OperationsOfSave(baseline, 3);
    ASSERT_GT(operations, 10);
    for (int at = 0; at < operations; ++at) {
        const std::string trace = "crash at operation " + std::to_string(at);
        Restore(baseline);
        StartAndLoad();
        {
            FaultPlan crash(at, Files::Fault::Crash);
            EXPECT_NE(Save(3), std::nullopt) << trace;
            ASSERT_TRUE(crash.Hit()) << trace;
        }
        const int loaded = StartAndLoad();
        EXPECT_TRUE(loaded == 2 || loaded == 3) << trace << ": loaded " << loaded;
        ExpectNextSaveIsWhole(loaded, trace);
    }
}

TEST_F(SaveCrashTest, AFailedOperationLeavesTheLastSaveUnlessTheSaveSaysItIsDone) {
    const fs::path baseline = Baseline();
    const int operations = OperationsOfSave(baseline, 3);
    for (int error : {EIO, ENOSPC, EACCES}) {
        for (int at = 0; at < operations; ++at) {
            const std::string trace = "error " + std::to_string(error) + " at operation " + std::to_string(at);
            Restore(baseline);
            StartAndLoad();
            std::optional<std::string> result;
            {
                FaultPlan fail(at, Files::Fault::Fail, error);
                result = Save(3);
            }
            if (result) {
                EXPECT_EQ(result->rfind("Failed saving file: ", 0), 0u) << trace << ": " << *result;
                EXPECT_TRUE(result->ends_with(", save.dat")) << trace << ": " << *result;
            }
            const int loaded = StartAndLoad();
            if (!result) {
                EXPECT_EQ(loaded, 3) << trace << ": a save that reports success is on disk";
            } else {
                EXPECT_TRUE(loaded == 2 || loaded == 3) << trace << ": loaded " << loaded;
            }
            EXPECT_EQ(PairGold("save.dat.bak") == NoSave && PairGold("save.dat") == NoSave, false) << trace;
            ExpectNextSaveIsWhole(loaded, trace);
        }
    }
}

// The faults of two consecutive saves: the first is cut short (crash or
// failure) at operation i, the program starts again and its next save is
// killed at operation j. Every (i, j) is run.
TEST_F(SaveCrashTest, TwoFaultsInTwoConsecutiveSavesNeverLoseBothPairs) {
    const fs::path baseline = Baseline();
    const int first = OperationsOfSave(baseline, 3);
    int combinations = 0;
    for (Files::Fault firstKind : {Files::Fault::Crash, Files::Fault::Fail}) {
        for (int i = 0; i < first; ++i) {
            const std::string firstTrace = std::string(firstKind == Files::Fault::Crash ? "crash" : "failure") +
                                           " at operation " + std::to_string(i);
            Restore(baseline);
            StartAndLoad();
            {
                FaultPlan fault(i, firstKind);
                Save(3);
            }
            const fs::path afterFirst = scratch / "after-first";
            Keep(afterFirst);
            Restore(afterFirst);
            const int loadedFirst = StartAndLoad();
            ASSERT_TRUE(loadedFirst == 2 || loadedFirst == 3) << firstTrace << ": loaded " << loadedFirst;
            const fs::path restarted = scratch / "restarted";
            Keep(restarted);

            const int second = OperationsOfSave(restarted, 4);
            for (int j = 0; j < second; ++j) {
                const std::string trace = firstTrace + ", then crash at operation " + std::to_string(j);
                Restore(restarted);
                StartAndLoad();
                {
                    FaultPlan crash(j, Files::Fault::Crash);
                    EXPECT_NE(Save(4), std::nullopt) << trace;
                }
                const int loaded = StartAndLoad();
                EXPECT_TRUE(loaded == loadedFirst || loaded == 4)
                    << trace << ": loaded " << loaded << " after " << loadedFirst;
                ExpectNextSaveIsWhole(loaded, trace);
                ++combinations;
            }
        }
    }
    std::cout << "[ crashes  ] " << combinations << " pairs of faults in two consecutive saves ("
              << first << " operations in one save)\n";
    RecordProperty("FaultPairs", combinations);
}

}  // namespace
