/*
 * Drives tweens and sequences with chosen frame times and compares the values and callbacks that
 * come out. Play only registers; the next Update advances what is playing, runs due callbacks in
 * time order and drops whatever has finished, was killed or threw. Tests that depend on frame
 * counts or time scale go through FrameHarness and the engine's own manager, the others call
 * TweenManager or Evaluate directly.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "engine/Tween.h"
#include "support/FrameHarness.h"

namespace {

using engine::FloatTween;
using engine::Sequence;
using engine::TweenManager;
using Log = std::vector<std::string>;
using ::testing::ElementsAre;
using ::testing::FloatEq;

TEST(TweenTest, FloatTweenReportsEachAdvanceEndsExactlyOnToAndCompletesOnce) {
    TweenManager tweens;
    std::vector<float> values;
    int completed = 0;
    auto handle = tweens.Play({.From = 10,
                               .To = 20,
                               .Duration = 1,
                               .OnUpdate = [&](float v) { values.push_back(v); },
                               .OnComplete = [&] { ++completed; }});
    EXPECT_TRUE(values.empty());  // nothing before the first advance
    // The fourth step reaches the duration of 1; the fifth and sixth must add neither a value nor
    // a second completion.
    for (int i = 0; i < 6; ++i) tweens.Update(0.25f);
    // The last value is matched exactly, the others with float tolerance: the end has to be To
    // itself, not an interpolation close to it.
    EXPECT_THAT(values, ElementsAre(FloatEq(12.5f), FloatEq(15), FloatEq(17.5f), 20.0f));
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(handle.Active());
    EXPECT_EQ(tweens.Count(), 0u);
}

TEST(TweenTest, ZeroDurationTweenSetsToAndCompletesOnTheFirstAdvance) {
    TweenManager tweens;
    float value = 0;
    int completed = 0;
    tweens.Play({.From = 1, .To = 5, .Duration = 0, .OnUpdate = [&](float v) { value = v; },
                 .OnComplete = [&] { ++completed; }});
    // An update of no time at all is enough to finish a tween of no duration.
    tweens.Update(0);
    EXPECT_EQ(value, 5);
    EXPECT_EQ(completed, 1);
}

TEST(TweenTest, EasingShapesTheProgress) {
    struct Case {
        engine::Ease ease;
        float atQuarter, atHalf;
    };
    // At a quarter, InQuad gives 0.25 * 0.25 = 0.0625, OutQuad 1 - 0.75 * 0.75 = 0.4375 and
    // InOutQuad 2 * 0.0625 = 0.125.
    for (auto c : {Case{engine::Ease::Linear, 0.25f, 0.5f}, Case{engine::Ease::InQuad, 0.0625f, 0.25f},
                   Case{engine::Ease::OutQuad, 0.4375f, 0.75f}, Case{engine::Ease::InOutQuad, 0.125f, 0.5f}}) {
        SCOPED_TRACE(static_cast<int>(c.ease));
        EXPECT_FLOAT_EQ(engine::Evaluate(c.ease, 0.25f), c.atQuarter);
        EXPECT_FLOAT_EQ(engine::Evaluate(c.ease, 0.5f), c.atHalf);
        EXPECT_FLOAT_EQ(engine::Evaluate(c.ease, 0), 0);
        EXPECT_FLOAT_EQ(engine::Evaluate(c.ease, 1), 1);
    }
}

TEST(TweenTest, PennersCurvesEndWhereTheyStartedAndPassTheirMarks) {
    struct Case {
        engine::Ease ease;
        float atQuarter, atHalf;
    };
    // OutCubic at a quarter is 1 - 0.75^3 = 0.578125. Some marks, such as those of InCirc, are
    // rounded to seven decimals, hence the tolerance of 1e-5 below.
    const Case cases[] = {
        {engine::Ease::OutCubic, 0.578125f, 0.875f},
        {engine::Ease::InQuart, 0.00390625f, 0.0625f},
        {engine::Ease::OutQuart, 0.68359375f, 0.9375f},
        {engine::Ease::InCirc, 0.0317541f, 0.1339746f},
        {engine::Ease::OutExpo, 0.8232233f, 0.96875f},
        {engine::Ease::OutElastic, 0.9116117f, 1.015625f},  // overshoots, then settles
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.ease));
        EXPECT_NEAR(engine::Evaluate(c.ease, 0.25f), c.atQuarter, 1e-5);
        EXPECT_NEAR(engine::Evaluate(c.ease, 0.5f), c.atHalf, 1e-5);
        EXPECT_FLOAT_EQ(engine::Evaluate(c.ease, 0), 0);
        EXPECT_FLOAT_EQ(engine::Evaluate(c.ease, 1), 1);
    }
}

// A timed callback fires exactly once, in the frame where the accumulated
// frame time reaches its time, whatever the frame length.
TEST(TweenTest, TimedCallbackFiresOnceAtItsTime) {
    struct Case {
        float dt;
        long long frame;  // the frame in which 0.5 s is reached
    };
    // With 0.3 s frames the sum is 0.3, then 0.6, so frame 2 fires. Steps such as 0.1 and 1/30
    // have no exact binary form, yet their sums must count as 0.5 in frames 5 and 15, not one
    // frame later.
    for (auto c : {Case{0.1f, 5}, Case{1 / 30.0f, 15}, Case{1 / 60.0f, 30}, Case{0.3f, 2}, Case{2.0f, 1}}) {
        SCOPED_TRACE(c.dt);
        testsupport::FrameHarness h;
        std::vector<long long> fired;
        // The interval keeps the sequence playing for 5 s after the callback, so that a repeated
        // call would show up in fired.
        h.Engine().Tweens().Play(Sequence().InsertCallback(0.5f, [&] { fired.push_back(engine::Time::frameCount()); }).AppendInterval(5));
        // The extra frame makes the run cover at least 3 s for each step size; 2 s frames give 1 +
        // 1 = 2 frames.
        h.Step(static_cast<int>(3 / c.dt) + 1, c.dt);
        EXPECT_THAT(fired, ElementsAre(c.frame));
    }
}

TEST(TweenTest, SequenceRunsItsPartsInTimeOrder) {
    TweenManager tweens;
    Log log;
    // The text is captured by value because the parameter is gone by the time the callback runs;
    // only log is shared.
    auto put = [&](std::string s) { return [&log, s] { log.push_back(s); }; };
    auto track = [&](std::string name) {
        // Values are logged as rounded hundredths, 0.5 as "a=50", so float noise can't change the
        // text.
        return [&log, name](float v) { log.push_back(name + "=" + std::to_string(static_cast<int>(v * 100 + 0.5f))); };
    };
    // On the time line a runs from 0 to 1, the callback sits at 1.5 and b runs from 1.5 to 2.5.
    // Inserted callbacks go to their absolute time, however late they are added.
    auto handle = tweens.Play(Sequence()
                                  .Append({.From = 0, .To = 1, .Duration = 1, .OnUpdate = track("a"),
                                           .OnComplete = put("a done")})
                                  .AppendInterval(0.5f)
                                  .AppendCallback(put("cb 1.5"))
                                  .Append({.From = 1, .To = 0, .Duration = 1, .OnUpdate = track("b")})
                                  .InsertCallback(0.25f, put("cb 0.25"))
                                  .InsertCallback(0, put("cb 0"))
                                  .OnComplete(put("complete")));
    tweens.Update(0.5f);
    EXPECT_THAT(log, ElementsAre("cb 0", "cb 0.25", "a=50"));
    log.clear();
    // Moves from 0.5 to 2.0. The parts passed on the way still report in time order, a with its
    // end value, and b stands halfway between 1 and 0.
    tweens.Update(1.5f);  // jumps over the end of a, the interval and the callback into b
    EXPECT_THAT(log, ElementsAre("a=100", "a done", "cb 1.5", "b=50"));
    log.clear();
    tweens.Update(0.5f);
    EXPECT_THAT(log, ElementsAre("b=0", "complete"));
    EXPECT_FALSE(handle.Active());
    tweens.Update(1);
    EXPECT_EQ(log.size(), 2u);
}

TEST(TweenTest, CallbackAppendedAfterATweenSeesItsLastValueWhateverTheFrameSteps) {
    // 0.2 + 0.8 is a hair above 1 in double but 1 in float, as the sequence adds it.
    for (const std::vector<float>& frames : {std::vector<float>{0.1f, 0.1f, 0.4f, 0.35f, 0.05f},
                                             std::vector<float>{0.25f, 0.75f}, std::vector<float>{1.0f}}) {
        // The tween ends at 1, the very time of the callback, so its last value has to be set
        // before the callback reads it. Each frame list adds up to 1 and only cuts it differently.
        TweenManager tweens;
        float value = 0, seen = -1;
        tweens.Play(Sequence()
                        .Insert(0.2f, {.From = 0, .To = 1, .Duration = 0.8f, .OnUpdate = [&](float v) { value = v; }})
                        .AppendCallback([&] {
                            seen = value;
                            value = -5;  // what the callback leaves stays
                        }));
        for (float dt : frames) tweens.Update(dt);
        EXPECT_EQ(seen, 1) << frames.size() << " frames";
        EXPECT_EQ(value, -5) << frames.size() << " frames";
    }
}

TEST(TweenTest, KilledTweensFireNothingMore) {
    TweenManager tweens;
    Log log;
    // Only the addresses matter: they are the owner tags by which KillAll picks its tweens.
    int ownerA = 0, ownerB = 0;
    auto a1 = tweens.Play({.From = 0, .To = 1, .Duration = 1, .OnUpdate = [&](float) { log.push_back("a1"); },
                           .OnComplete = [&] { log.push_back("a1 done"); }},
                          &ownerA);
    auto a2 = tweens.Play(Sequence().InsertCallback(0.5f, [&] { log.push_back("a2"); }), &ownerA);
    auto b = tweens.Play({.From = 0, .To = 1, .Duration = 1, .OnUpdate = [&](float) { log.push_back("b"); }}, &ownerB);
    auto c = tweens.Play(Sequence().InsertCallback(0.5f, [&] { log.push_back("c"); }));
    // Takes both the plain tween and the sequence tagged with ownerA; c has no owner and is killed
    // through its handle.
    tweens.KillAll(&ownerA);
    c.Kill();
    EXPECT_FALSE(a1.Active());
    EXPECT_FALSE(a2.Active());
    EXPECT_TRUE(b.Active());
    EXPECT_EQ(tweens.Count(), 1u);
    tweens.Update(2);
    EXPECT_THAT(log, ElementsAre("b"));
}

TEST(TweenTest, CallbackMayKillItsOwnSequenceAndPlayAnother) {
    TweenManager tweens;
    Log log;
    // Declared ahead of Play so that the callback can capture it by reference; it is assigned
    // before the first Update runs the callback.
    engine::TweenHandle self;
    self = tweens.Play(Sequence()
                           .InsertCallback(0.1f,
                                           [&] {
                                               log.push_back("first");
                                               // The rest of the sequence, due within this same 1 s
                                               // update, must be dropped at once, and so must its
                                               // completion.
                                               self.Kill();
                                               // Adds to the manager while it is advancing its
                                               // tweens, so Play has to be allowed in the middle of
                                               // an Update.
                                               tweens.Play(Sequence().InsertCallback(0, [&] { log.push_back("new"); }));
                                           })
                           .InsertCallback(0.2f, [&] { log.push_back("never"); })
                           .OnComplete([&] { log.push_back("never complete"); }));
    tweens.Update(1);  // the new sequence is first advanced in the next update
    EXPECT_THAT(log, ElementsAre("first"));
    tweens.Update(0);
    EXPECT_THAT(log, ElementsAre("first", "new"));
    EXPECT_EQ(tweens.Count(), 0u);
}

TEST(TweenTest, ThrowingCallbackIsLoggedAndKillsOnlyItsTween) {
    engine::CapturingLogSink sink;
    TweenManager tweens;
    Log log;
    auto bad = tweens.Play(Sequence()
                               .InsertCallback(0, [] { throw std::runtime_error("tween broke"); })
                               .InsertCallback(0.5f, [&] { log.push_back("after throw"); }));
    auto good = tweens.Play(Sequence().InsertCallback(0.5f, [&] { log.push_back("good"); }));
    // The exception must not leave Update, or good would miss its turn. The second callback of bad
    // is due in this update too, but its sequence is already dead.
    tweens.Update(1);
    EXPECT_TRUE(sink.Contains(engine::LogLevel::Error, "tween broke"));
    EXPECT_FALSE(bad.Active());
    EXPECT_THAT(log, ElementsAre("good"));
}

TEST(TweenTest, EngineAdvancesTweensWithScaledTime) {
    testsupport::FrameHarness h;
    float value = 0;
    h.Engine().SetTimeScale(0.5f);
    h.Engine().Tweens().Play({.From = 0, .To = 1, .Duration = 1, .OnUpdate = [&](float v) { value = v; }});
    // Ten frames of 0.1 s at half speed add up to 0.5 s of tween time.
    h.Step(10, 0.1f);
    EXPECT_NEAR(value, 0.5f, 1e-5);
}

TEST(TweenTest, NegativeAndNonFiniteDeltasCountAsZero) {
    TweenManager tweens;
    // Starting from -1 tells a reported value of 0 from no report at all.
    float value = -1;
    tweens.Play({.From = 0, .To = 1, .Duration = 1, .OnUpdate = [&](float v) { value = v; }});
    tweens.Update(-5);
    tweens.Update(std::numeric_limits<float>::quiet_NaN());
    // Were infinity taken as elapsed time, the tween would end at 1 and leave the manager.
    tweens.Update(std::numeric_limits<float>::infinity());
    EXPECT_EQ(value, 0);
    EXPECT_EQ(tweens.Count(), 1u);
}

}  // namespace
