/*
 * Checks the MD5, gzip and Base64 helpers against known vectors, round trips and damaged input.
 * The round trips mix empty text, multi-byte UTF-8, every byte value and seeded random bytes, so a
 * codec that stops at a zero byte or trips over bytes above 0x7F is noticed. Decoders answer bad
 * input with an empty optional, and the last test chains gzip and Base64 in both directions.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>

#include "support/TempProfile.h"
#include "engine/Codecs.h"

using namespace engine;

namespace {

// The literal is split before "e" because a hex escape takes in every hex digit that follows it;
// unsplit, \x9F and the "e" would be read as one escape.
const std::string utf8Text = "Gr\xC3\xB6\xC3\x9F" "e \xE2\x80\x93 \xE4\xBE\xA1\xE6\xA0\xBC \xF0\x9F\x9A\xA2 -=|=- {\"A\":1}";

std::string AllBytes() {
    std::string s;
    for (int i = 0; i < 256; ++i) s.push_back(static_cast<char>(i));
    return s;
}

std::string RandomBytes(size_t n, unsigned seed) {
    std::mt19937 rng(seed);
    std::string s(n, '\0');
    for (auto& c : s) c = static_cast<char>(rng() & 0xFF);
    return s;
}

}  // namespace

TEST(Md5, KnownDigests) {
    // The last text holds a zero byte and needs its explicit length of 3: built from a plain
    // literal it would end at the zero and hash as "a".
    struct Case {
        std::string text;
        const char* hex;
    } cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"The quick brown fox jumps over the lazy dog", "9e107d9d372bb6826bd81d3542a419d6"},
        {std::string("a\0b", 3), "70350f6027bce3713f6b76473084309b"},
    };
    for (auto& c : cases) EXPECT_EQ(Md5Hex(c.text), c.hex) << c.text;
}

TEST(Gzip, RoundTrips) {
    std::string repetitive;
    // The amounts start over after 97 entries, so the text repeats every 1251 bytes (10 entries of
    // 12 bytes and 87 of 13), well within deflate's 32 KiB window.
    for (int i = 0; i < 20000; ++i) repetitive += "{\"Amount\":" + std::to_string(i % 97) + "}";
    for (const std::string& text : {std::string(), std::string("x"), utf8Text, AllBytes(), repetitive,
                                    RandomBytes(300000, 7)}) {
        SCOPED_TRACE(text.size());
        auto packed = GzipCompress(text);
        ASSERT_TRUE(packed);
        // Even empty text needs the 10-byte gzip header and the 8-byte trailer, hence at least 18.
        ASSERT_GE(packed->size(), 18u);
        // Where char is signed, 0x8B would compare as a negative number without the cast.
        EXPECT_EQ(static_cast<unsigned char>((*packed)[0]), 0x1F);
        EXPECT_EQ(static_cast<unsigned char>((*packed)[1]), 0x8B);
        EXPECT_EQ(GzipDecompress(*packed), text);
    }
}

TEST(Gzip, OutputIsReadByGunzip) {
    if (std::system("command -v gzip >/dev/null 2>&1") != 0) GTEST_SKIP() << "no gzip on this machine";
    testsupport::TempProfile scratch;
    auto file = scratch.Root() / "text.gz";
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before gzip opens it.
    std::ofstream(file, std::ios::binary) << *GzipCompress(utf8Text);
    std::string cmd = "gzip -dc '" + file.string() + "'";
    FILE* pipe = ::popen(cmd.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string out;
    char buf[256];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, pipe)) > 0) out.append(buf, n);
    // A non-zero status means that gzip itself rejected the file, for example over its checksum.
    EXPECT_EQ(::pclose(pipe), 0);
    EXPECT_EQ(out, utf8Text);
}

TEST(Gzip, ConcatenatedMembersReadAsOne) {
    auto a = *GzipCompress("first,");
    auto b = *GzipCompress("second");
    EXPECT_EQ(GzipDecompress(a + b), "first,second");
}

TEST(Gzip, DamagedInputGivesNothing) {
    auto packed = *GzipCompress(utf8Text + utf8Text);
    std::string flipped = packed;
    flipped[packed.size() / 2] ^= 0x55;
    std::string badCrc = packed;
    badCrc[packed.size() - 6] ^= 0x01;  // inside the CRC-32 of the trailer
    std::string zlibStream = "\x78\x9c\x03\x00\x00\x00\x00\x01";
    struct Case {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"empty", ""},
        {"plain text", "this is not gzip"},
        {"zlib instead of gzip", zlibStream},
        {"flipped byte", flipped},
        {"wrong checksum", badCrc},
        {"trailing junk", packed + "junk"},
        {"header only", packed.substr(0, 10)},
    };
    for (auto& c : cases) EXPECT_EQ(GzipDecompress(c.bytes), std::nullopt) << c.name;

    // Every truncation fails, none crashes.
    for (size_t len = 0; len < packed.size(); ++len)
        ASSERT_EQ(GzipDecompress(std::string_view(packed).substr(0, len)), std::nullopt) << len;
}

TEST(Gzip, OutputLimitStopsBombs) {
    std::string zeros(8 * 1024 * 1024, '\0');
    auto bomb = *GzipCompress(zeros);
    ASSERT_LT(bomb.size(), 64u * 1024u);
    EXPECT_EQ(GzipDecompress(bomb, 1024 * 1024), std::nullopt);
    // The limit is inclusive: one byte less than the 8 MiB output fails, exactly 8 MiB passes.
    EXPECT_EQ(GzipDecompress(bomb, zeros.size() - 1), std::nullopt);
    EXPECT_EQ(GzipDecompress(bomb, zeros.size())->size(), zeros.size());
}

TEST(Base64, KnownEncodings) {
    struct Case {
        std::string bytes;
        const char* text;
    } cases[] = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
        {"\xFB\xFF\xBF", "+/+/"},
        {"\xC3\xA4", "w6Q="},
    };
    // The texts cover zero, one and two padding characters, and the bytes FB FF BF give the
    // sextets 62, 63, 62, 63, so both "+" and "/" occur.
    for (auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Base64Encode(c.bytes), c.text);
        EXPECT_EQ(Base64Decode(c.text), c.bytes);
    }
    for (const std::string& bytes : {AllBytes(), utf8Text, RandomBytes(1001, 3)})
        EXPECT_EQ(Base64Decode(Base64Encode(bytes)), bytes);
}

TEST(Base64, InvalidTextGivesNothing) {
    for (const char* text : {"Zg=", "Zg===", "Z===", "====", "Zm 9", "Zm9v\n", "Zm9v\r\nZg", "Zm-v", "Zm_v",
                             "Zg==Zg==", "=Zg=", "Z=g=", "Zm9vYmFy=", "Zm\xC3\xA4"}) {
        EXPECT_EQ(Base64Decode(text), std::nullopt) << text;
    }
}

// The stored form of a save: gzip, then Base64; and back.
TEST(Codecs, StoredTextPipelineRoundTripsAndRejectsDamage) {
    std::string plain = "{\"Language\":\"Deutsch \xC3\xBC\"}-=|=-[]-=|=-{}";
    std::string stored = Base64Encode(*GzipCompress(plain));
    auto bytes = Base64Decode(stored);
    ASSERT_TRUE(bytes);
    EXPECT_EQ(GzipDecompress(*bytes), plain);

    std::string damaged = stored;
    // The swap always changes the character but stays within the Base64 alphabet, so decoding
    // still succeeds and it is gzip that has to notice the damage.
    damaged[damaged.size() / 2] = damaged[damaged.size() / 2] == 'A' ? 'B' : 'A';
    auto damagedBytes = Base64Decode(damaged);
    ASSERT_TRUE(damagedBytes);
    EXPECT_EQ(GzipDecompress(*damagedBytes), std::nullopt);
}
