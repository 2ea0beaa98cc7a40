/*
 * Checks that requests to the platform, such as opening a link, setting the clipboard or quitting,
 * are recorded as data and passed to a connected hook, and that mail links are parsed into drafts.
 * Application keeps its state in statics shared by the whole test process, so the fixture resets
 * it before and after its tests. Requests go in through static calls and are read back either from
 * the record, from the getters for the current state, or from the hook.
 */
#include <gtest/gtest.h>

#include "engine/Application.h"

using engine::Application;
using engine::ApplicationRecord;
using engine::ApplicationRequest;

namespace {
class ApplicationTest : public testing::Test {
protected:
    void SetUp() override { Application::Reset(); }
    void TearDown() override { Application::Reset(); }
};
}  // namespace

TEST_F(ApplicationTest, RequestsAreRecordedInOrder) {
    Application::OpenURL("https://example.org/privacy");
    Application::OpenURL("MAILTO:support@example.org?subject=Game%20crash");
    Application::SetTargetFrameRate(60);
    Application::SetClipboard("ABC-123");
    Application::RequestNotificationPermission();
    Application::Quit();

    // The kind depends on the link's scheme, matched in any letter case: MAILTO: becomes a
    // MailDraft, while the value keeps the link exactly as it was passed. Numbers are recorded as
    // text, and requests without an argument have an empty value.
    std::vector<ApplicationRecord> expected{
        {ApplicationRequest::OpenUrl, "https://example.org/privacy"},
        {ApplicationRequest::MailDraft, "MAILTO:support@example.org?subject=Game%20crash"},
        {ApplicationRequest::SetTargetFrameRate, "60"},
        {ApplicationRequest::SetClipboard, "ABC-123"},
        {ApplicationRequest::RequestNotificationPermission, ""},
        {ApplicationRequest::Quit, ""},
    };
    EXPECT_EQ(Application::Recorded(), expected);
    EXPECT_TRUE(Application::QuitRequested());
    EXPECT_EQ(Application::TargetFrameRate(), 60);
    EXPECT_EQ(Application::Clipboard(), "ABC-123");

    Application::ClearRecorded();
    EXPECT_TRUE(Application::Recorded().empty());
    EXPECT_TRUE(Application::QuitRequested());  // clearing the record is not a reset
}

TEST_F(ApplicationTest, HostHookSeesEachRequestWhileConnected) {
    std::vector<std::string> printed;
    // The callback holds printed by reference, so the connection must not deliver anything after
    // the vector is gone.
    auto connection = Application::Requests().Connect([&](const ApplicationRecord& r) {
        printed.push_back(std::string(engine::RequestName(r.Kind)) + " " + r.Value);
    });
    Application::OpenURL("mailto:a@b.c");
    Application::SetTargetFrameRate(30);
    // Quit comes after the disconnect and must be missing from the list below, which therefore has
    // two entries for three requests.
    connection.Disconnect();
    Application::Quit();
    EXPECT_EQ(printed, (std::vector<std::string>{"MailDraft mailto:a@b.c", "TargetFrameRate 30"}));
}

TEST_F(ApplicationTest, NotificationPermissionFollowsTheAnswer) {
    EXPECT_FALSE(Application::HasNotificationPermission());
    // The answer stands in for the player's choice and is set before the request that uses it. A
    // refusal is not final: a later request with a new answer can still grant the permission.
    Application::SetNotificationPermissionAnswer(false);
    Application::RequestNotificationPermission();
    EXPECT_FALSE(Application::HasNotificationPermission());
    Application::SetNotificationPermissionAnswer(true);
    Application::RequestNotificationPermission();
    EXPECT_TRUE(Application::HasNotificationPermission());
}

TEST(ApplicationMailto, ParsesAddressSubjectAndBody) {
    // The fourth case packs the decoding rules together: field names match in any letter case, a
    // plus stays a plus, %3D becomes =, so 1+1%3D2 reads 1+1=2, and %zz, which is not valid hex,
    // is kept as it is. In the fifth, a to field is appended to the address after a comma and cc
    // adds nothing to the draft.
    struct Case {
        const char* url;
        bool isMail;
        const char* to;
        const char* subject;
        const char* body;
    } cases[] = {
        {"mailto:support@example.org?subject=Game%20crash&body=Unhandled%20loading%20error", true,
         "support@example.org", "Game crash", "Unhandled loading error"},
        {"mailto:?subject=Hi", true, "", "Hi", ""},
        {"mailto:a@b.c", true, "a@b.c", "", ""},
        {"mailto:a@b.c?Subject=1+1%3D2&BODY=%C3%A4%0A%zz", true, "a@b.c", "1+1=2", "\xC3\xA4\n%zz"},
        {"mailto:a@b.c?to=d@e.f&cc=x@y.z", true, "a@b.c,d@e.f", "", ""},
        {"https://example.org/?subject=x", false, "", "", ""},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.url);
        auto draft = Application::ParseMailto(c.url);
        ASSERT_EQ(draft.has_value(), c.isMail);
        // A link that is not mail has no draft, so there are no fields to compare.
        if (!draft) continue;
        EXPECT_EQ(draft->To, c.to);
        EXPECT_EQ(draft->Subject, c.subject);
        EXPECT_EQ(draft->Body, c.body);
    }
}
