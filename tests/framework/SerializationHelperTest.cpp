/*
 * Pins down how save texts are checked, hashed and zipped, and how long copies and compressions
 * are spread over frames. The synchronous tests call the helper directly, while the copy and zip
 * tests start engine routines and step frames until these finish. A sink that stamps its writes
 * with the frame number makes the pacing visible. The time budget is spent either by the frame
 * length given to the harness or by a clock that moves on when it is read. The salt and the forced
 * compression failure are static state, so the tests that change them put them back.
 */
#include "framework/SerializationHelper.h"

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/Clock.h"
#include "engine/Codecs.h"
#include "engine/Engine.h"
#include "engine/OrderedMap.h"
#include "support/FrameHarness.h"

namespace {

using pryl::SerializationHelper;

TEST(SerializationHelper, IsBase64String) {
    struct Case {
        const char* Text;
        bool Expected;
    };
    // Only the shape counts: "Q===" passes with three padding signs after one character, while
    // "====" has a fourth and nothing before it.
    for (Case c : {Case{"", true}, Case{"QUJD", true}, Case{"QUI=", true}, Case{"QQ==", true},
                   Case{"  QUJD \n", true},  // trimmed first
                   Case{"QUJ", false},       // length not a multiple of 4
                   Case{"QU JD", false}, Case{"QUJD\nQUJD", false}, Case{"Q===", true}, Case{"====", false},
                   Case{"=QUJ", false}, Case{"QU=D", false}, Case{"QUJ-", false}, Case{"a+/9", true},
                   Case{"QUJD====", false}})  // at most three "="
        EXPECT_EQ(SerializationHelper::IsBase64String(c.Text), c.Expected) << '"' << c.Text << '"';
}

TEST(SerializationHelper, HashIsTheMd5OfTheTextFollowedByTheSeed) {
    // The place of the split leaves no trace in the hash: "a" with seed "bc" would give the same
    // value.
    EXPECT_EQ(SerializationHelper::Hash("ab", "c"), "900150983cd24fb0d6963f7d28e17f72");  // md5("abc")
    EXPECT_NE(SerializationHelper::Hash("abc", SerializationHelper::IntegritySalt()),
              SerializationHelper::Hash("abc", ""));
}

TEST(SerializationHelper, AnotherSaltGivesAnotherHashAndEmptyRestoresTheDefault) {
    std::string original = SerializationHelper::IntegritySalt();
    SerializationHelper::SetIntegritySalt("another-salt-15");
    EXPECT_EQ(SerializationHelper::IntegritySalt(), "another-salt-15");
    // The salt is shared by the whole process, so this call also restores it for the tests that
    // follow.
    SerializationHelper::SetIntegritySalt("");
    EXPECT_EQ(SerializationHelper::IntegritySalt(), original);
}

TEST(SerializationHelper, SyncZipIsBase64OfGzipAndUnzipReadsItBack) {
    // Holds the part separator and a two-byte UTF-8 character, so bytes above 127 have to survive
    // the trip too.
    std::string text = "{\"Gold\":1}-=|=-[]-=|=-{} \xC3\xA9";
    auto zipped = SerializationHelper::SyncZip(text);
    ASSERT_TRUE(zipped.has_value());
    EXPECT_TRUE(SerializationHelper::IsBase64String(*zipped));
    EXPECT_EQ(engine::GzipDecompress(*engine::Base64Decode(*zipped)), text);
    EXPECT_EQ(SerializationHelper::Unzip(*zipped), text);
    // Empty text still zips to a real gzip stream and so comes back as a value. An empty zipped
    // string is an error, as the next test shows.
    EXPECT_EQ(SerializationHelper::Unzip(*SerializationHelper::SyncZip("")), "");
}

TEST(SerializationHelper, UnzipAnswersWhyItCannotRead) {
    struct Case {
        std::string Text;
        const char* Reason;
    };
    auto zipped = *SerializationHelper::SyncZip("hello");
    // The causes differ: characters outside the alphabet, valid Base64 whose bytes are not gzip, a
    // stream cut short, and input that passes the Base64 check but holds no stream. Cutting
    // exactly four characters keeps the length a multiple of 4, so the third case fails in gzip
    // and not earlier.
    for (const Case& c : {Case{"not base64!", "not Base64"}, Case{engine::Base64Encode("plain bytes"), "gzip"},
                          Case{zipped.substr(0, zipped.size() - 4), "gzip"}, Case{"", "gzip"}}) {
        std::string reason;
        EXPECT_EQ(SerializationHelper::Unzip(c.Text, &reason), std::nullopt) << c.Text;
        EXPECT_NE(reason.find(c.Reason), std::string::npos) << reason;
    }
}

// A destination that notes in which frame each write happens.
class FrameSink : public pryl::ByteSink {
public:
    explicit FrameSink(engine::Engine& e) : engine(e) {}
    void Write(const char* data, std::size_t size) override {
        if (Fail) throw std::runtime_error("disk full");
        Bytes.append(data, size);
        Writes.push_back({engine.FrameCount(), size});
    }
    struct WriteAt {
        long long Frame;
        std::size_t Size;
    };
    // Held by reference so that the frame number is read at the moment of the write; the engine
    // must outlive the sink.
    engine::Engine& engine;
    std::string Bytes;
    std::vector<WriteAt> Writes;
    bool Fail = false;
};

// The letters run a, h, o, v, c and so on. 7 and 26 share no factor, so all 26 letters pass before
// the pattern repeats, and as 128 is no multiple of 26, two neighbouring pieces of 128 bytes that
// were swapped would show.
std::string Pattern(std::size_t n) {
    std::string s(n, ' ');
    for (std::size_t i = 0; i < n; ++i) s[i] = static_cast<char>('a' + (i * 7) % 26);
    return s;
}

// Runs a copy to its end; the frames it took.
int RunCopy(testsupport::FrameHarness& h, pryl::ByteSource& src, pryl::ByteSink& dest, float dt) {
    bool done = false;
    // Captures nothing and takes references as parameters, because a coroutine keeps its
    // parameters in its own frame, while captures live in the lambda object.
    auto routine = [](pryl::ByteSource& s, pryl::ByteSink& d, bool& finished) -> engine::Routine {
        co_await SerializationHelper::CopyTo(s, d);
        finished = true;
    };
    h.Engine().StartRoutine(routine(src, dest, done));
    int frames = 0;
    // The limit of 1000 frames keeps a copy that never ends from hanging the test.
    while (!done && frames < 1000) {
        h.Step(1, dt);
        ++frames;
    }
    return frames;
}

TEST(SerializationHelperCopy, WaitsAFrameAfterEveryBlockAndWritesPiecesOfAtMost128Bytes) {
    testsupport::FrameHarness h;
    // 12388 bytes: three full blocks of 4096 and a last one of 100.
    std::string input = Pattern(3 * 4096 + 100);
    pryl::TextSource src(input);
    FrameSink sink(h.Engine());
    // Frames of 1 ms: the budget never runs out.
    int frames = RunCopy(h, src, sink, 0.001f);
    EXPECT_EQ(sink.Bytes, input);
    for (auto& w : sink.Writes) EXPECT_LE(w.Size, 128u);
    // Four blocks, one frame of waiting after each, then the parent's resume.
    std::vector<long long> blockFrames;
    // Writes come in frame order, so comparing with the last entry is enough to list each frame
    // once. As the budget never runs out here, one listed frame stands for one block.
    for (auto& w : sink.Writes)
        if (blockFrames.empty() || blockFrames.back() != w.Frame) blockFrames.push_back(w.Frame);
    EXPECT_EQ(blockFrames.size(), 4u);
    EXPECT_LE(frames, 6);
}

TEST(SerializationHelperCopy, ABlockAfterALongFrameWaitsOneMoreFrame) {
    testsupport::FrameHarness h;
    std::string input = Pattern(3 * 4096);
    pryl::TextSource src(input);
    FrameSink sink(h.Engine());
    // Frames of 20 ms: the stopwatch runs on over the block's wait, so every
    // later block first waits once more.
    RunCopy(h, src, sink, 0.02f);
    std::vector<long long> blockFrames;
    for (auto& w : sink.Writes)
        if (blockFrames.empty() || blockFrames.back() != w.Frame) blockFrames.push_back(w.Frame);
    ASSERT_EQ(blockFrames.size(), 3u);
    // One frame for the wait after the block and one more because 20 ms have already used up the
    // budget.
    EXPECT_EQ(blockFrames[1] - blockFrames[0], 2);
    EXPECT_EQ(blockFrames[2] - blockFrames[1], 2);
}

// Real time that moves on by a step every time it is read: a slow machine.
class CrawlingClock : public engine::Clock {
public:
    explicit CrawlingClock(double step) : step(step) {}
    // Time moves only when it is read here, which is why the field is mutable. UtcNowSeconds
    // follows the same time without moving it.
    double RealtimeSinceStartup() const override { return now += step; }
    double UtcNowSeconds() const override { return 1767225600.0 + now; }
    std::int64_t LocalUtcOffsetSeconds() const override { return 0; }

private:
    double step;
    mutable double now = 0;
};

TEST(SerializationHelperCopy, WithinABlockItYieldsWhenTheBudgetIsSpent) {
    CrawlingClock clock(0.004);  // 4 ms per reading
    engine::Engine e(&clock);
    std::string input = Pattern(4096);
    pryl::TextSource src(input);
    FrameSink sink(e);
    bool done = false;
    auto routine = [](pryl::ByteSource& s, pryl::ByteSink& d, bool& finished) -> engine::Routine {
        co_await SerializationHelper::CopyTo(s, d);
        finished = true;
    };
    e.StartRoutine(routine(src, sink, done));
    for (int i = 0; i < 200 && !done; ++i) e.Frame(0.016f);
    ASSERT_TRUE(done);
    EXPECT_EQ(sink.Bytes, input);
    // No frame writes more than the pieces that fit in 15 ms of readings.
    engine::OrderedMap<long long, int> piecesPerFrame;
    for (auto& w : sink.Writes) ++piecesPerFrame.GetOrInsert(w.Frame);
    // 4096 bytes in pieces of at most 128 are at least 32 pieces, so with four per frame at most
    // the block takes eight frames or more.
    EXPECT_GT(piecesPerFrame.size(), 4u);
    // Three readings of 4 ms make 12 ms and a fourth makes 16, which is past the budget of 15.
    for (auto& [frame, pieces] : piecesPerFrame) EXPECT_LE(pieces, 4) << "frame " << frame;
}

TEST(SerializationHelperZip, TheRoutineGivesTheSameTextAsTheSyncZipAcrossFrames) {
    testsupport::FrameHarness h;
    std::string text = Pattern(20000);
    std::optional<pryl::ZipResult> result;
    h.Engine().StartRoutine(SerializationHelper::Zip(text, [&result](const pryl::ZipResult& r) { result = r; }));
    // Checked before any frame is stepped: a result here would mean that all the work ran inside
    // StartRoutine.
    EXPECT_FALSE(result.has_value()) << "the compression is spread over frames";
    for (int i = 0; i < 100 && !result; ++i) h.Step();
    ASSERT_TRUE(result.has_value());
    ASSERT_TRUE(result->Ok());
    EXPECT_EQ(SerializationHelper::Unzip(*result->Zipped), text);
}

TEST(SerializationHelperZip, AFailingCompressionStillAnswersOnce) {
    testsupport::FrameHarness h;
    SerializationHelper::FailCompressionsForTests(true);
    int calls = 0;
    pryl::ZipResult last;
    h.Engine().StartRoutine(SerializationHelper::Zip("text", [&](const pryl::ZipResult& r) {
        ++calls;
        last = r;
    }));
    // Goes on stepping for ten frames, so that a second answer would be counted as well.
    h.Step(10);
    // Switched off before the checks, as the flag is static and would make later compressions fail
    // too.
    SerializationHelper::FailCompressionsForTests(false);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(last.Ok());
    EXPECT_EQ(last.Error, "gzip compressor out of memory");
}

}  // namespace
