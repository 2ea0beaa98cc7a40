#pragma once
// The seven display languages with small phrase tables: English with the
// duration abbreviations, German with its own, the others without any (so
// their durations use the built-in fallbacks).
#include <gtest/gtest.h>

#include <string>

#include "engine/Assets.h"
#include "engine/Localization.h"
#include "framework/LocaHelper.h"

namespace locatest {

class LocaTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Assets::ClearOverrides();
        engine::Assets::Override("Localization/Languages",
                                 R"(["English","German","Russian","French","Portuguese","Italian","Spanish"])");
        engine::Assets::Override("Localization/English", R"({"AbbreviationDays":"d","AbbreviationHours":"h",
            "AbbreviationMinutes":"min","AbbreviationSeconds":"s"})");
        engine::Assets::Override("Localization/German", R"({"AbbreviationDays":"T","AbbreviationHours":"Std",
            "AbbreviationMinutes":"Min","AbbreviationSeconds":"Sek "})");
        for (const char* language : {"Russian", "French", "Portuguese", "Italian", "Spanish"})
            engine::Assets::Override(std::string("Localization/") + language, "{}");
        engine::Localization::Instance().Reset();
        pryl::LocaHelper::ResetCulture();
        pryl::TextFormat::ForgetWarnings();
    }
    void TearDown() override {
        engine::Assets::ClearOverrides();
        engine::Localization::Instance().Reset();
        pryl::LocaHelper::ResetCulture();
    }

    // Switches the display language the way the platform manager does.
    static void UseLanguage(const std::string& language) {
        ASSERT_TRUE(engine::Localization::Instance().SetLanguage(language)) << language;
        pryl::LocaHelper::ResetCulture();
    }
};

}  // namespace locatest
