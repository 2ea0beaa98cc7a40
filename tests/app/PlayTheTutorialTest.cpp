// The game played as a new player plays it: a fresh profile, the host's
// screen read with `look`, and only taps on paths that screen printed. The
// whole tutorial, step 0 to 30, then on to the first prestige. Every tap's
// answer names a change on screen or the reason nothing changed.
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/HostProcess.h"
#include "support/HostSession.h"

namespace {

using testsupport::HostSession;

// The value of the last "PATH = value" line `show` printed.
std::optional<double> ShownNumber(const std::string& out, const std::string& path) {
    const std::string marker = path + " = ";
    auto at = out.rfind(marker);
    while (at != std::string::npos && at > 0 && out[at - 1] != '\n') at = at ? out.rfind(marker, at - 1) : std::string::npos;
    if (at == std::string::npos) return std::nullopt;
    try {
        return std::stod(out.substr(at + marker.size()));
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

std::optional<int> TutorialStep(const std::string& screen) {
    static const std::regex step(R"(Tutorial step ([0-9]+) of 30)");
    std::smatch m;
    if (!std::regex_search(screen, m, step)) return std::nullopt;
    return std::stoi(m[1]);
}

// The tap the tutorial's `next:` line asks for, and whether it says to wait for a fade.
struct Next {
    std::string Path;
    bool Fade = false;
    std::string Line;
};

std::optional<Next> TutorialNext(const std::string& screen) {
    std::istringstream lines(screen);
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("  next: ", 0) != 0) continue;
        Next next;
        next.Line = line;
        static const std::regex tap(R"(^  next: tap ([A-Za-z0-9_.]+))");
        std::smatch m;
        if (std::regex_search(line, m, tap)) next.Path = m[1];
        next.Fade = line.find("then wait 0.5") != std::string::npos;
        return next;
    }
    return std::nullopt;
}

class PlayTheTutorial : public testsupport::HostProcessTest {
protected:
    // Taps a path the screen printed and checks the answer names a change or a reason.
    std::string Tap(HostSession& host, const std::string& screen, const std::string& path) {
        EXPECT_NE(screen.find(path), std::string::npos) << "the screen did not print " << path << "\n" << screen;
        const std::string answer = host.Send("tap " + path);
        const std::string head = "tapped " + path + "\n  ";
        const auto at = answer.find(head);
        EXPECT_NE(at, std::string::npos) << answer;
        if (at != std::string::npos) {
            const std::string said = answer.substr(at + head.size(), answer.find('\n', at + head.size()) - at - head.size());
            const bool change = said.rfind("changed: ", 0) == 0 || said.rfind("opened ", 0) == 0 || said.rfind("closed ", 0) == 0;
            const bool reason = said.rfind("nothing changed on screen: ", 0) == 0;
            EXPECT_TRUE(change || reason) << "an answer without a change or a reason: " << said;
            ++taps;
        }
        return answer;
    }

    double Money(HostSession& host) {
        const auto money = ShownNumber(host.Send("show ActiveWorld.Money"), "ActiveWorld.Money");
        EXPECT_TRUE(money);
        return money.value_or(0);
    }

    int taps = 0;
};

TEST_F(PlayTheTutorial, FromAFreshProfileThroughTheWholeTutorial) {
    HostSession host({"--fast", "--profile", Profile().string()}, dir / "err.txt");
    ASSERT_TRUE(host.Running());
    host.Send("wait 15");

    // Money moves by earning while time passes and by taps: purchases, and
    // the tutorial's two gifts, once each.
    double earned = 0, lag = 0, spent = 0;
    std::vector<double> gifts;
    double money = Money(host);
    int lastStep = -1, sameStep = 0;
    for (int round = 0; round < 1500; ++round) {
        const std::string screen = host.Send("look");
        const auto step = TutorialStep(screen);
        if (!step) break;
        if (*step == lastStep) {
            ASSERT_LT(++sameStep, 400) << "stuck at step " << *step << "\n" << screen;
        } else {
            ASSERT_GT(*step, lastStep) << "the tutorial went back\n" << screen;
            lastStep = *step;
            sameStep = 0;
        }
        const auto next = TutorialNext(screen);
        ASSERT_TRUE(next) << screen;
        if (!next->Path.empty()) {
            Tap(host, screen, next->Path);
            const double afterTap = Money(host);
            // The screen's money lags the save by a frame's sales, which a tap's refresh shows.
            if (afterTap >= money + 1000) gifts.push_back(afterTap - money);
            else if (afterTap > money) lag += afterTap - money;
            else spent += money - afterTap;
            EXPECT_LT(afterTap - money < 1000 ? afterTap - money : 0, 100) << next->Path;
            money = afterTap;
        }
        host.Send(next->Fade ? "wait 0.5" : next->Path.empty() ? "wait 2" : "wait 0.2");
        const double afterWait = Money(host);
        earned += afterWait - money;
        money = afterWait;
    }
    const std::string screen = host.Send("look");
    EXPECT_FALSE(TutorialStep(screen)) << "the tutorial is over\n" << screen;
    // The quest bar tells what the next quest asks, how far it is and its reward; prestige why it waits.
    EXPECT_NE(screen.find("Quest: make 300 Wood ("), std::string::npos) << screen;
    EXPECT_NE(screen.find("reward $500"), std::string::npos) << screen;
    EXPECT_NE(screen.find("Prestige: 3 of 10 buildings open"), std::string::npos) << screen;
    EXPECT_EQ(lastStep, 29) << host.Output().substr(host.Output().size() - 3000);
    // The gifts of steps 12 and 18, each once; the rest was earned.
    EXPECT_EQ(gifts, (std::vector<double>{1000, 22000}));
    EXPECT_NEAR(money, 1000 + 22000 + earned + lag - spent, 1e-6);
    EXPECT_GT(earned, 0);
    EXPECT_EQ(host.Quit(), 0);
}

}  // namespace
