// Save files the game cannot start from, through the built host: the backup
// pair is tried, a save without a game never becomes a new game, and when no
// save can start the host says so, ends with status 3 and leaves every file
// as it was. Damaged numbers are repaired at the start with a warning.
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "framework/SaveText.h"
#include "framework/SerializationHelper.h"
#include "game/QelGameSave.h"
#include "support/HostProcess.h"

namespace {

namespace fs = std::filesystem;
using pryl::SerializationHelper;
using testsupport::HostRun;

class DamagedSave : public testsupport::HostProcessTest {
protected:
    fs::path Data() const { return Profile() / "files"; }

    HostRun Start() { return RunScript("wait 15\nlook\nquit\n"); }

    // Every save file of the data folder with its bytes.
    std::map<std::string, std::string> SaveFiles() const {
        std::map<std::string, std::string> files;
        for (const auto& e : fs::directory_iterator(Data()))
            if (e.path().filename().string().rfind("save.dat", 0) == 0)
                files[e.path().filename().string()] = testsupport::ReadWholeFile(e.path());
        return files;
    }

    std::string PlainText() const {
        auto plain = SerializationHelper::Unzip(testsupport::ReadWholeFile(Data() / "save.dat"));
        return plain.value_or("");
    }

    // Rewrites the plain text of the main pair in place (no backup is made).
    void RewriteMain(const std::string& from, const std::string& to) {
        std::string plain = PlainText();
        const auto at = plain.find(from);
        ASSERT_NE(at, std::string::npos) << from << " in " << plain.substr(0, 400);
        plain.replace(at, from.size(), to);
        const std::string stored = *SerializationHelper::SyncZip(plain);
        std::ofstream(Data() / "save.dat", std::ios::binary | std::ios::trunc) << stored;
        std::ofstream(Data() / "save.dat.hash", std::ios::binary | std::ios::trunc)
            << SerializationHelper::Hash(stored, SerializationHelper::IntegritySalt());
    }

    // A zone this build's tables do not have, in the main pair; the pair
    // before the edit becomes the backup.
    void AddUnknownZone() {
        EditSave([](qel::QelGameSave& save) {
            auto& zones = save.Worlds.At("World0")->Zones;
            auto copy = std::make_shared<qel::Zone>(*zones.At("World0_Region0_Zone0"));
            copy->ZoneId = "World0_Region9_Zone99";
            zones.Set("World0_Region9_Zone99", copy);
        });
    }
};

TEST_F(DamagedSave, ASaveNamingWhatTheTablesLackStartsFromItsBackup) {
    ASSERT_EQ(Start().Status, 0);
    AddUnknownZone();
    const std::string refused = testsupport::ReadWholeFile(Data() / "save.dat");

    HostRun second = Start();
    ASSERT_EQ(second.Status, 0) << second.Err;
    EXPECT_NE(second.Err.find("The game cannot start from save.dat"), std::string::npos) << second.Err;
    EXPECT_NE(second.Err.find("trying its backup"), std::string::npos) << second.Err;
    EXPECT_NE(second.Out.find("== Kingdom of Qel (World0) =="), std::string::npos) << second.Out;
    EXPECT_EQ(testsupport::ReadWholeFile(Data() / "save.dat.damaged"), refused) << "kept aside, not lost";
    EXPECT_EQ(PlainText().find("World0_Region9_Zone99"), std::string::npos) << "the new save is the backup's game";

    // The pair written at the end starts by itself.
    HostRun third = Start();
    EXPECT_EQ(third.Status, 0) << third.Err;
    EXPECT_EQ(third.Err.find("cannot start"), std::string::npos) << third.Err;
}

TEST_F(DamagedSave, WhenNoSaveCanStartTheHostSaysSoAndTouchesNoFile) {
    ASSERT_EQ(Start().Status, 0);
    AddUnknownZone();
    AddUnknownZone();  // the first edit, refused too, is now the backup
    const auto before = SaveFiles();

    HostRun run = Start();
    EXPECT_EQ(run.Status, 3) << run.Err << run.Out;
    EXPECT_NE(run.Err.find("The game cannot start from any save"), std::string::npos) << run.Err;
    EXPECT_EQ(run.Out.find("== Kingdom of Qel"), std::string::npos) << "no game screen";
    EXPECT_EQ(SaveFiles(), before) << "no save file was written, moved or removed";
}

TEST_F(DamagedSave, ASaveWithoutAGameStartsFromItsBackupNotANewGame) {
    ASSERT_EQ(Start().Status, 0);
    EditSave([](qel::QelGameSave& save) { save.Currencies.Set("Money", 7.5e9); });
    EditSave([](qel::QelGameSave& save) { save.Currencies.Clear(); });

    HostRun run = Start();
    ASSERT_EQ(run.Status, 0) << run.Err;
    EXPECT_NE(run.Err.find("the save root holds no game:save.dat"), std::string::npos) << run.Err;
    EXPECT_NE(PlainText().find(R"("Currencies":{"Money":75000000)"), std::string::npos)
        << "the backup's money, not a new game's: " << PlainText().substr(0, 300);
    EXPECT_TRUE(fs::exists(Data() / "save.dat.damaged"));
}

TEST_F(DamagedSave, MoneyThatIsNoNumberAndLevelsBelowZeroAreRepairedAtTheStart) {
    ASSERT_EQ(Start().Status, 0);
    EditSave([](qel::QelGameSave& save) {
        save.Currencies.Set("Money", 1234.0);
        auto& zone = *save.Worlds.At("World0")->Zones.At("World0_Region0_Zone0");
        zone.Buildings.At("World0_Region0_Lumberjack")->FactoryLevels.Set("World0_Region0_Lumberjack_2", -5);
        zone.TradepostLevel = -2;
    });
    // The writer never writes a non-finite number; a damaged file can hold one as text.
    RewriteMain(R"("Money":1234.0)", R"("Money":"NaN")");

    HostRun run = Start();
    ASSERT_EQ(run.Status, 0) << run.Err;
    EXPECT_NE(run.Err.find(R"(Save: currency "Money" is NaN; using 0)"), std::string::npos) << run.Err;
    EXPECT_NE(run.Err.find(R"(factory "World0_Region0_Lumberjack_2" has level -5; using 0)"), std::string::npos)
        << run.Err;
    EXPECT_NE(run.Err.find(R"(the trading post of zone "World0_Region0_Zone0" has level -2; using 0)"),
              std::string::npos)
        << run.Err;
    EXPECT_EQ(run.Out.find("NaN"), std::string::npos) << run.Out;
    EXPECT_EQ(PlainText().find("-5"), std::string::npos);
}

}  // namespace
