// The game played as a new player plays it: a fresh profile, the host's
// screen read with `look`, and only taps on paths that screen printed. The
// whole tutorial, step 0 to 30, then on to the first prestige. Every tap's
// answer names a change on screen or the reason nothing changed.
#include <algorithm>
#include <optional>
#include <utility>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/HostProcess.h"
#include "support/HostSession.h"

namespace {

using testsupport::HostSession;
using testsupport::ShownNumber;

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

// A price the screen printed, "$1,234" or "$2.47 m", as the number.
double Price(const std::smatch& m) {
    std::string digits = m[1];
    std::erase(digits, ',');
    const std::string suffix = m[2];
    const double scale = suffix == " k" ? 1e3 : suffix == " m" ? 1e6 : suffix == " b" ? 1e9 : suffix == " t" ? 1e12 : 1;
    return std::stod(digits) * scale;
}

// What a player does next outside the tutorial, from the screen alone: claim
// a complete quest, close what is in the way, buy the cheapest affordable
// factory row, trading-post level or vessel that works, and otherwise walk on
// to the next zone of the region, waiting a minute once round.
struct Player {
    int zone = 0;
    int lastTransportRound = -100;

    // The path to tap and the wait after it; an empty path only waits.
    std::pair<std::string, std::string> Next(const std::string& s, int round) {
        static const std::regex topPopup(R"(\n  (\w+) \(top\))");
        std::smatch m;
        const std::string top = std::regex_search(s, m, topPopup) ? std::string(m[1]) : "";
        if (s.find("complete: claim with tap ActiveWorld.Quest.OnClaim") != std::string::npos)
            return {"ActiveWorld.Quest.OnClaim", "wait 0.2"};
        if (top == "QuestPopup") return {"QuestPopup.OnClaim", "wait 0.2"};
        if (top == "GenericConfirm") return {"GenericConfirm.OnAbort", "wait 0.2"};
        if (top == "Generic") return {"Generic.ClosePopup", "wait 0.2"};
        if (top == "OfflinePopup") return {"Offline.OnNormalIncome", "wait 0.2"};
        if (top == "TransportPopup") {
            static const std::regex vessel(R"(\n    Route\.Vessels\.([0-9]+): [^\n]*CanUpgrade)");
            if (std::regex_search(s, m, vessel)) return {"TransportPopup.Route.Vessels." + std::string(m[1]) + ".Upgrade", "wait 0.2"};
            return {"TransportPopup.OnClose", "wait 0.2"};
        }
        if (!top.empty()) {
            const std::regex close("(" + top + R"(\.(OnClose|Close|ClosePopup|ClosePopups))\b)");
            if (std::regex_search(s, m, close)) return {m[1], "wait 0.2"};
            ADD_FAILURE() << "no way to close " << top << "\n" << s;
            return {"", "wait 1"};
        }
        if (s.find("\nZone ") != std::string::npos) {
            // The cheapest purchase that works.
            static const std::regex row(
                R"((not working  )?(?:buy|upgrade) \$([0-9,.]+)( [kmbt])? affordable  \(tap (ActiveWorld\.ActiveZone\.Buildings\.[0-9]+\.Factories\.[0-9]+\.Upgrade)\))");
            static const std::regex tradepost(R"(next level \$([0-9,.]+)( [kmbt])? affordable)");
            std::optional<std::pair<double, std::string>> best;
            auto consider = [&best](double price, const std::string& path) {
                if (!best || price < best->first) best = {price, path};
            };
            for (auto it = std::sregex_iterator(s.begin(), s.end(), row); it != std::sregex_iterator(); ++it) {
                const auto& r = *it;
                if (r[1].matched) continue;
                std::smatch price;
                const std::string text = r.str();
                std::regex_search(text, price, std::regex(R"(\$([0-9,.]+)( [kmbt])?)"));
                consider(Price(price), r[4]);
            }
            if (std::regex_search(s, m, tradepost)) consider(Price(m), "ActiveWorld.ActiveZone.UpgradeTradepost");
            if (best) return {best->second, "wait 0.2"};
            if (s.find("  unlocked  capacity") != std::string::npos && round - lastTransportRound > 20) {
                lastTransportRound = round;
                return {"ActiveWorld.ActiveZone.Transport.OpenTransportPopup", "wait 0.2"};
            }
            return {"BreadCrumb.BreadCrumbs.1.OnOpenBreadCrumb", "wait 0.5"};
        }
        if (s.find("\nRegion ") != std::string::npos) {
            static const std::regex open(R"(\n  ([0-9]+)  [^\n]*\(World0_Region[0-9]+_Zone[0-9]+\)  unlocked)");
            std::vector<std::string> zones;
            for (auto it = std::sregex_iterator(s.begin(), s.end(), open); it != std::sregex_iterator(); ++it)
                zones.push_back((*it)[1]);
            if (zones.empty()) return {"", "wait 1"};
            zone = (zone + 1) % static_cast<int>(zones.size());
            return {"ActiveWorld.ActiveRegion.Zones." + zones[zone] + ".OnOpenBreadCrumb", zone == 0 ? "wait 60" : "wait 0.5"};
        }
        return {"ActiveWorld.Continents.0.OnOpenBreadCrumb", "wait 0.5"};
    }
};

// The path was printed on the screen, as it is or with its list indices as "N"
// (the map's node lists print "Zones.N.OnOpenBreadCrumb" once for all nodes).
bool Printed(const std::string& screen, const std::string& path) {
    if (screen.find(path) != std::string::npos) return true;
    static const std::regex index(R"(\.[0-9]+\.)");
    return screen.find(std::regex_replace(path, index, ".N.")) != std::string::npos;
}

class PlayTheTutorial : public testsupport::HostProcessTest {
protected:
    // Taps a path the screen printed and checks the answer names a change or a reason.
    std::string Tap(HostSession& host, const std::string& screen, const std::string& path) {
        EXPECT_TRUE(Printed(screen, path)) << "the screen did not print " << path << "\n" << screen;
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

TEST_F(PlayTheTutorial, FromAFreshProfileThroughTheWholeTutorialToTheFirstPrestige) {
    // Five frames a second: the two hours of play pass in fewer frames.
    HostSession host({"--fast", "--frames-per-second", "5", "--profile", Profile().string()}, dir / "err.txt");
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
            // Small raises at a tap: the 23 back with the first factory, and the frame's sales
            // the screen's money lagged behind, which the tap's refresh shows.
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

    // On to the first prestige, as a player would: quests, purchases, the routes' vessels.
    Player player;
    std::string last;
    for (int round = 0; round < 4000; ++round) {
        last = host.Send("look");
        if (last.find("Prestige: open") != std::string::npos) break;
        const auto [path, wait] = player.Next(last, round);
        if (!path.empty()) Tap(host, last, path);
        host.Send(wait);
    }
    ASSERT_NE(last.find("Prestige: open"), std::string::npos) << last;
    Tap(host, last, "Prestige.OnOpen");
    const std::string popup = host.Send("look");
    ASSERT_NE(popup.find("  Prestige (top)"), std::string::npos) << popup;
    Tap(host, popup, "Prestige.OnPrestige");
    host.Send("wait 4");
    const auto multiplier = ShownNumber(host.Send("show Prestige.CurrentMultiplier"), "Prestige.CurrentMultiplier");
    ASSERT_TRUE(multiplier);
    EXPECT_GT(*multiplier, 1) << "the main world starts again with the income multiplier";
    const std::string after = host.Send("look");
    EXPECT_NE(after.find("Prestige: 0 of 10 buildings open"), std::string::npos) << after;
    EXPECT_EQ(host.Quit(), 0);
}

}  // namespace
