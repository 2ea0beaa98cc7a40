/*
 * Checks how a remote config value's text converts to a bool, a double and an integer, and what
 * the null service answers when no other is installed. The conversions work on a bare value
 * without a service. The second test empties the Services slot first, then fetches, sets a default
 * and reads it back.
 */
#include "sdk/RemoteConfigSdk.h"

#include <gtest/gtest.h>

#include <optional>

#include "sdk/NullRemoteConfigSdk.h"
#include "sdk/Services.h"

namespace {

TEST(RemoteConfigValue, ConvertsByTheServicesRules) {
    // An empty optional means that the text does not convert to that type, which differs from a
    // false or a zero.
    struct Case {
        const char* Text;
        std::optional<bool> Bool;
        std::optional<double> Double;
        std::optional<std::int64_t> Long;
    };
    // "1" converts to all three types, "on" only to a bool. Whole numbers are cut towards zero:
    // 2.75 gives 2 and -3.5 gives -3. "1,5" is refused outright instead of being read as 1.
    for (Case c : {Case{"true", true, std::nullopt, std::nullopt}, Case{"TRUE", true, std::nullopt, std::nullopt},
                   Case{"on", true, std::nullopt, std::nullopt}, Case{"1", true, 1.0, 1},
                   Case{"0", false, 0.0, 0}, Case{"no", false, std::nullopt, std::nullopt},
                   Case{"2.75", std::nullopt, 2.75, 2}, Case{"-3.5", std::nullopt, -3.5, -3},
                   Case{"1,5", std::nullopt, std::nullopt, std::nullopt},
                   Case{"", std::nullopt, std::nullopt, std::nullopt},
                   Case{"9223372036854775807", std::nullopt, 9223372036854775807.0, INT64_MAX}}) {
        sdk::RemoteConfigValue v{c.Text};
        EXPECT_EQ(v.AsBool(), c.Bool) << c.Text;
        EXPECT_EQ(v.AsDouble(), c.Double) << c.Text;
        EXPECT_EQ(v.AsLong(), c.Long) << c.Text;
    }
}

TEST(NullRemoteConfig, CannotFetchAndAnswersItsDefaults) {
    sdk::Services::SetRemoteConfig(nullptr);
    auto& service = sdk::Services::RemoteConfig();
    EXPECT_FALSE(service.FetchPossible());
    int answers = 0;
    // The callback uses locals by reference, which works because it runs before FetchAsync
    // returns. Counting the calls also catches a second answer.
    service.FetchAsync(900, [&](const sdk::RemoteConfigTaskResult& r) {
        ++answers;
        EXPECT_FALSE(r.Succeeded());
    });
    EXPECT_EQ(answers, 1) << "at once, inside the call";
    service.SetDefaults({{"UseGoldQuest", "True"}});
    ASSERT_TRUE(service.GetValue("UseGoldQuest").has_value());
    // The default's text comes back as it was set, capital letter included.
    EXPECT_EQ(service.GetValue("UseGoldQuest")->Text, "True");
    EXPECT_FALSE(service.GetValue("Other").has_value());
    // The slot holds it in a shared pointer, so a fetch can keep it alive.
    EXPECT_NE(service.shared_from_this(), nullptr);
}

}  // namespace
