// The document reader against the tree reader: every text is accepted by
// both or refused by both, and read to the same values and number kinds;
// records read from either are the same, and so are their errors.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "engine/Json.h"
#include "engine/JsonDocument.h"

using engine::Json;
using engine::JsonDocument;

namespace {

// Same text and, all the way down, the same kinds (1 and 1u and 1.0 differ).
bool SameKinds(const Json& a, const Json& b) {
    // Equal sizes are settled here, so the loops below can step or index b alongside a without
    // testing where b ends.
    if (a.type() != b.type() || a.size() != b.size()) return false;
    if (a.is_object()) {
        // Members are paired by position and not looked up by key, so the same members in another
        // order count as a difference.
        auto ib = b.begin();
        for (auto ia = a.begin(); ia != a.end(); ++ia, ++ib)
            if (ia.key() != ib.key() || !SameKinds(ia.value(), ib.value())) return false;
    } else if (a.is_array()) {
        for (std::size_t i = 0; i < a.size(); ++i)
            if (!SameKinds(a[i], b[i])) return false;
    }
    // Scalars of one type get here without a look at their values; ReadAlike has compared those
    // through the dumped text.
    return true;
}

// Both readers on one text; a failure names what differs.
::testing::AssertionResult ReadAlike(std::string_view text) {
    std::string treeError;
    std::string docError;
    auto tree = engine::json::Parse(text, &treeError);
    auto doc = JsonDocument::Parse(text, &docError);
    // Only the verdicts must agree. The two error texts may differ and serve just to explain a
    // failure.
    if (tree.has_value() != doc.has_value())
        return ::testing::AssertionFailure() << "tree " << (tree ? "accepts" : "refuses (" + treeError + ")")
                                             << ", document " << (doc ? "accepts" : "refuses (" + docError + ")");
    // Both refused, which is agreement. Leaving here also keeps the dereferences of tree and doc
    // below valid.
    if (!tree) return ::testing::AssertionSuccess();
    // The document is turned into a tree so that both sides pass through the same Dump, and a
    // difference in text comes from reading and not from writing.
    const Json back = engine::json::ToTree(doc->Root());
    const std::string want = engine::json::Dump(*tree);
    const std::string got = engine::json::Dump(back);
    if (want != got) return ::testing::AssertionFailure() << "tree " << want << ", document " << got;
    // The dumped text can't show this: 1 and 1u both print as 1. The check runs after the text
    // comparison, so want stands for both sides in the message.
    if (!SameKinds(*tree, back)) return ::testing::AssertionFailure() << "number kinds differ in " << want;
    return ::testing::AssertionSuccess();
}

// Text is a std::string and not a C string because some cases hold a NUL byte in the middle.
struct TextCase {
    std::string Text;
    bool Accepted;
};

// Runs each case through both readers and also against its stated verdict. ReadAlike alone would
// be content if both readers were wrong in the same way; together the two checks pin the tree
// reader's verdict as well.
void ExpectAlike(const std::vector<TextCase>& cases) {
    for (const TextCase& c : cases) {
        // PrintToString escapes control bytes and quotes, so a failing case can be told from its
        // neighbours in the output.
        SCOPED_TRACE(::testing::PrintToString(c.Text));
        EXPECT_TRUE(ReadAlike(c.Text));
        EXPECT_EQ(JsonDocument::Parse(c.Text).has_value(), c.Accepted);
    }
}

// Builds a text with a NUL byte between two parts. A plain literal would be cut at that byte when
// converted to std::string. Nul("{", "}") gives three bytes: a brace, the NUL and a brace.
std::string Nul(std::string_view before, std::string_view after) {
    std::string s(before);
    s += '\0';
    s += after;
    return s;
}

}  // namespace

// The long integers step across the limits of the 64-bit types: 9223372036854775808 is 2^63, one
// above the signed maximum, and 18446744073709551616 is 2^64, one above the unsigned one. The
// table states acceptance only; which kind each becomes is checked by ReadAlike against the tree.
TEST(JsonDocument, NumbersReadAsTheTreeReadsThemUpToTheirRangeEdges) {
    ExpectAlike({
        {"0", true},
        {"-0", true},
        {"-0.0", true},
        {"9223372036854775807", true},
        {"9223372036854775808", true},  // unsigned
        {"-9223372036854775808", true},
        {"-9223372036854775809", true},  // beyond: a double
        {"18446744073709551615", true},
        {"18446744073709551616", true},
        {"123456789012345678901234567890", true},
        {"1.7976931348623157e308", true},
        {"1e309", false},  // overflow
        {"-1e309", false},
        {"1e-400", true},  // underflow reads as zero
        {"4.9e-324", true},
        {"2.2250738585072014e-308", true},
        {"1E+2", true},
        {"1e-2", true},
        {"0.1", true},
        {"[1.5,-2,3e0,0e0]", true},
        {"01", false},
        {"1.", false},
        {".5", false},
        {"+1", false},
        {"-", false},
        {"1e", false},
        {"1e+", false},
        {"0x10", false},
        {"123abc", false},
        {"1.5.3", false},
    });
}

TEST(JsonDocument, StringsAcceptEscapesSurrogatePairsAndOnlyValidUtf8) {
    ExpectAlike({
        {R"("plain")", true},
        {R"("\"\\\/\b\f\n\r\t")", true},
        {R"("caf\u00e9 \u00E9")", true},
        {R"("\ud83d\ude00")", true},
        {R"("\u0000")", true},
        {R"("\ud83d")", false},        // a high surrogate alone
        {R"("\ud83d\n")", false},      // followed by another escape
        {R"("\ud83d\ud83d")", false},  // by another high one
        {R"("\ude00")", false},        // a low surrogate alone
        {R"("\u12")", false},
        {R"("\uZZZZ")", false},
        {R"("\x")", false},
        {"\"tab\there\"", false},  // control characters must be escaped
        {"\"del\x7f\"", true},
        {"\"\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80\"", true},
        {"\"\xc0\x80\"", false},          // overlong
        {"\"\xe0\x80\x80\"", false},      // overlong
        {"\"\xed\xa0\x80\"", false},      // an encoded surrogate
        {"\"\xf4\x90\x80\x80\"", false},  // above U+10FFFF
        {"\"\xf5\x80\x80\x80\"", false},
        {"\"\x80\"", false},  // a lone continuation byte
        {"\"\xc3\"", false},  // a sequence cut short
        {"\"\xe2\x82\"", false},
        {"\"\xc3", false},
        {R"("abc)", false},
        {R"("abc\)", false},
        {Nul("\"a", "b\""), false},
    });
}

// A byte order mark counts only when it is whole and comes first: two of its three bytes, or a
// blank before it, make the text malformed. A NUL byte ends the text wherever it stands between
// tokens, so what precedes it must already be a complete value.
TEST(JsonDocument, StructureBlanksByteOrderMarkAndEndOfTextAsTheTreeReader) {
    ExpectAlike({
        {"", false},
        {"   ", false},
        {" \t\r\n[1 , 2 ]\n", true},
        {"\xef\xbb\xbf{}", true},
        {"\xef\xbb{}", false},
        {" \xef\xbb\xbf{}", false},
        {Nul("{}", "whatever follows"), true},  // a NUL byte ends the text
        {Nul("{", "}"), false},
        {Nul("", "{}"), false},
        {"{} x", false},
        {"{}{}", false},
        {"[1,2,]", false},
        {R"({"a":1,})", false},
        {R"({"a" 1})", false},
        {R"({a:1})", false},
        {R"({"a":1 "b":2})", false},
        {"[true false]", false},
        {"tRue", false},
        {"nul", false},
        {"[null,true,false,{},[],\"\"]", true},
        {"// comment\n{}", false},
    });
}

TEST(JsonDocument, RepeatedKeysKeepTheirFirstPlaceAndTakeTheirLastValue) {
    // Forty different keys come first, each followed by a comma, and the repeats appended after
    // the loop complete the object. They hit the first key, the last key and one between, the
    // latter twice.
    std::string large = "{";
    for (int i = 0; i < 40; ++i) large += "\"k" + std::to_string(i) + "\":" + std::to_string(i) + ",";
    large += R"("k7":"again","k0":[1],"k39":{"x":1},"k7":"last"})";
    ExpectAlike({
        {R"({"a":1,"b":2,"a":3})", true},
        {R"({"a":1,"a":2,"a":3,"b":4})", true},
        {R"({"a":1,"\u0061":2})", true},  // the same key once unescaped
        {R"({"a":{"a":1,"a":2},"b":[{"c":1,"c":{"d":1,"d":2}}]})", true},
        {large, true},
    });
    // A repeated key is seen once, with its last value, also by lookups.
    auto doc = JsonDocument::Parse(large);
    ASSERT_TRUE(doc);
    // Forty-four members were written, four of them repeats, so forty remain.
    EXPECT_EQ(doc->Root().size(), 40u);
    // k7 was given 7, then "again", then "last"; a lookup that stopped at the first match would
    // return the number.
    EXPECT_EQ(doc->Root().find("k7")->text(), "last");
    EXPECT_TRUE(doc->Root().find("k39")->is_object());
    EXPECT_TRUE(doc->Root().find("k0")->is_array());
}

TEST(JsonDocument, NestingIsBoundedAsForTheTreeReader) {
    auto arrays = [](std::size_t depth) { return std::string(depth, '[') + std::string(depth, ']'); };
    // The innermost value is the number 1, so the accepted case at MaxDepth shows that only
    // containers count as levels, not the scalar inside them.
    auto objects = [](std::size_t depth) {
        std::string s;
        for (std::size_t i = 0; i < depth; ++i) s += R"({"a":)";
        return s + "1" + std::string(depth, '}');
    };
    // The limit itself is accepted and one more level refused. At 100000 levels a reader that
    // recursed without a bound could use up the call stack instead of returning an error.
    ExpectAlike({
        {arrays(engine::json::MaxDepth), true},
        {arrays(engine::json::MaxDepth + 1), false},
        {arrays(100000), false},
        {objects(engine::json::MaxDepth), true},
        {objects(engine::json::MaxDepth + 1), false},
    });
    std::string error;
    EXPECT_FALSE(JsonDocument::Parse(arrays(engine::json::MaxDepth + 1), &error));
    // The number is spelled out in the expected message, so a change of MaxDepth has to be made
    // here too.
    EXPECT_NE(error.find("nested deeper than 128 levels"), std::string::npos) << error;
}

// Damaged texts: every cut of a text with every kind of value, and bytes
// changed at random, are refused by both readers or read alike.
TEST(JsonDocument, CutAndDamagedTextsAreReadAlike) {
    const std::string text =
        "\xef\xbb\xbf{\"Save\":{\"Money\":1.25e3,\"Count\":-12,\"Big\":18446744073709551615,"
        "\"Name\":\"caf\\u00e9 \xe2\x82\xac \\ud83d\\ude00\",\"List\":[true,false,null,[],{}],"
        "\"Map\":{\"a\":1,\"b\":{\"c\":[0.5,\"x\\n\"]},\"a\":2}},\"Tail\":[1,2,3]}";
    // The damage must start from an accepted text, otherwise the cuts below would compare little
    // more than refusals.
    ASSERT_TRUE(JsonDocument::Parse(text));
    // Starts with the empty text and stops one byte short of the whole. Some cuts fall inside the
    // byte order mark, a UTF-8 sequence or an escape.
    for (std::size_t cut = 0; cut < text.size(); ++cut) {
        SCOPED_TRACE(cut);
        EXPECT_TRUE(ReadAlike(std::string_view(text).substr(0, cut)));
    }
    // With a fixed seed the standard prescribes the generator's sequence, so each run tries the
    // same texts and a failing round can be repeated.
    std::mt19937 random(20);
    // Mostly JSON punctuation, number characters and letters of escapes and literals, so that many
    // damaged texts stay close to valid. The last three bytes can break UTF-8.
    const std::string bytes = "{}[]\":,.-+eE0129\\u\"ntf \x80\xc3\xff";
    for (int round = 0; round < 3000; ++round) {
        std::string damaged = text;
        // One to three bytes are overwritten and none inserted, so the length stays the same. Two
        // changes may hit one place or write the byte already there, which leaves a text that is
        // still valid.
        const int changes = 1 + static_cast<int>(random() % 3);
        for (int i = 0; i < changes; ++i)
            damaged[random() % damaged.size()] = bytes[random() % bytes.size()];
        SCOPED_TRACE(::testing::PrintToString(damaged));
        EXPECT_TRUE(ReadAlike(damaged));
    }
}

// ---- records ----------------------------------------------------------------------

namespace docrecords {
// The values 0 and 3 leave a gap, so the number 2 in the texts below matches no enumerator. Mode
// is given names by JSON_ENUM_NAMES, Level is not, and both are tried with numbers and with names.
enum class Mode { Idle = 0, Busy = 3 };
enum class Level { Low, High };
struct Leaf {
    std::string Id;
    float Weight = 0.5f;
    // The default is not empty, so a missing Note and a null one can be told apart when the record
    // is written back.
    std::optional<std::string> Note = "default";
};
JSON_FIELDS(Leaf, Id, Weight, Note)
struct Record {
    // The scalar members start with values other than zero, false or empty. A reader that cleared
    // a member missing from the text would therefore show up in the dump.
    std::int8_t Small = 1;
    std::uint16_t Port = 2;
    std::int32_t Amount = 3;
    std::int64_t Wide = 4;
    std::uint64_t Huge = 5;
    double Money = 6;
    bool Flag = true;
    Mode M = Mode::Busy;
    Level L = Level::High;
    std::string Text = "keep";
    std::vector<std::shared_ptr<Leaf>> Leaves;
    engine::OrderedMap<std::string, int> Counts;
    engine::OrderedMap<int, double> ByNumber;
    engine::OrderedMap<Mode, std::string> ByMode;
    std::unique_ptr<Leaf> Single;
    Json Extra;
};
JSON_FIELDS(Record, Small, Port, Amount, Wide, Huge, Money, Flag, M, L, Text, Leaves, Counts, ByNumber, ByMode,
            Single, Extra)
}  // namespace docrecords
JSON_ENUM_NAMES(docrecords::Mode, Idle, Busy)

namespace {

// Text has two uses, so one comparison of it covers both records and errors; Ok tells which of
// them it holds.
struct ReadResult {
    bool Ok = false;
    std::string Text;  // the record written back, or the error
};

// Starts from a fresh Record, as ReadWithDocument does, so members absent from the text hold the
// same defaults on both sides. The result is dumped because Record has no comparison of its own.
ReadResult ReadWithTree(const std::string& text) {
    docrecords::Record r;
    std::string error;
    if (!engine::json::TryParse(text, r, &error)) return {false, error};
    return {true, engine::json::Dump(engine::json::ToJson(r))};
}

// Does in two steps what TryParse does in one: parsing reports through the error string, filling
// the record throws JsonError. Both are folded into the same form of result, and a record left
// half filled by an exception is dropped.
ReadResult ReadWithDocument(const std::string& text) {
    docrecords::Record r;
    std::string error;
    auto doc = JsonDocument::Parse(text, &error);
    if (!doc) return {false, error};
    try {
        engine::json::FromJson(doc->Root(), r);
    } catch (const engine::JsonError& e) {
        return {false, e.what()};
    }
    return {true, engine::json::Dump(engine::json::ToJson(r))};
}

}  // namespace

// Defaults for missing members, range checks, enumeration names, null
// handling and the texts of type errors are those of the tree reader.
TEST(JsonDocument, RecordsReadAsFromTheTreeWithTheSameErrors) {
    // No verdicts are given, only agreement is tested. Numbers sit on and just past their limits,
    // such as 127.0 and 128 for the int8 member Small. In Counts, {"x":"bad","x":1} and its
    // reverse ask whether a value that a later repeat replaces can still cause an error.
    const char* texts[] = {
        R"({})",
        R"(null)",
        R"({"Unknown":[1,{"x":2}],"Text":null,"Leaves":null,"Counts":null,"Single":null})",
        R"({"Small":-128,"Port":65535,"Amount":"-7","Wide":-9223372036854775808,"Huge":18446744073709551615})",
        R"({"Small":127.0,"Port":"65535","Money":"1.5","Amount":2147483647.0})",
        R"({"Small":128})",
        R"({"Small":-129.0})",
        R"({"Port":-1})",
        R"({"Port":65536})",
        R"({"Amount":1.5})",
        R"({"Amount":"12x"})",
        R"({"Wide":9223372036854775808})",
        R"({"Huge":-1})",
        R"({"Huge":1.8446744073709552e19})",
        R"({"Money":"abc"})",
        R"({"Money":true})",
        R"({"Flag":1})",
        R"({"Flag":false,"M":"idle","L":0})",
        R"({"M":"BUSY","L":"High"})",
        R"({"M":"Sleeping"})",
        R"({"M":2,"L":7})",
        R"({"M":1.5})",
        R"({"Text":5})",
        R"({"Text":"caf\u00e9","Extra":{"b":[1,2.5,-3,"x"],"a":null,"b":true}})",
        R"({"Leaves":[{"Id":"a","Weight":0.1},{"Id":"b","Note":null},null]})",
        R"({"Leaves":[{"Id":"a"},{"Id":7}]})",
        R"({"Leaves":{"Id":"a"}})",
        R"({"Counts":{"x":1,"y":2,"x":3}})",
        R"({"Counts":{"x":1,"x":"bad"}})",
        R"({"Counts":{"x":"bad","x":1}})",
        R"({"Counts":[1,2]})",
        R"({"ByNumber":{"1":0.5,"-2":1,"01":2}})",
        R"({"ByNumber":{"one":1}})",
        R"({"ByMode":{"busy":"b","0":"i"}})",
        R"({"ByMode":{"Nope":"x"}})",
        R"({"Single":{"Id":"s","Weight":"2.5"}})",
        R"({"Single":[1]})",
        R"({"Leaves":[{"Id":"x","Weight":"not a number, and quite a long text to be cut short"}]})",
        R"([1,2,3])",
        R"("text")",
    };
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        const ReadResult tree = ReadWithTree(text);
        const ReadResult doc = ReadWithDocument(text);
        EXPECT_EQ(doc.Ok, tree.Ok) << "tree: " << tree.Text << "\ndocument: " << doc.Text;
        // Records read, or errors of records: the same values, or the same
        // member path and preview.
        if (tree.Ok || engine::json::Parse(text)) {
            // Texts that don't parse are exempt, since the two readers may word a syntax error
            // differently. For well-formed texts the messages must match to the letter.
            EXPECT_EQ(doc.Text, tree.Text);
        }
    }
}

// Large maps find their repeated keys as they are read: the same values, the
// same places and the same errors as from the tree, whichever repeat is bad.
TEST(JsonDocument, LargeMapsWithRepeatedKeysReadAsFromTheTree) {
    // Wraps thirty members, k0 to k29, in a Counts object. Each ends in a comma, so repeats must
    // hold at least one member for the text to be valid JSON.
    auto map = [](const std::string& repeats) {
        std::string text = R"({"Counts":{)";
        for (int i = 0; i < 30; ++i) text += "\"k" + std::to_string(i) + "\":" + std::to_string(i) + ",";
        return text + repeats + "}}";
    };
    // Repeats come in both orders. With k3 given "bad" and then 4, the value that counts is 4;
    // with 4 and then "bad", it is the bad one. The key new is not among the thirty, so its repeat
    // is found among members added later.
    const std::string texts[] = {
        map(R"("k3":-3,"k29":29)"),
        map(R"("k3":"bad","k3":4)"),
        map(R"("k3":4,"k3":"bad")"),
        map(R"("k0":"bad","new":1,"k0":2,"k1":[],"k1":5)"),
        map(R"("k5":1.5)"),
        map(R"("new":1,"new":"bad","k9":9)"),
    };
    for (const std::string& text : texts) {
        // The texts differ only at their end, so the trace shows that. Thirty members make each
        // text much longer than 50 characters, which keeps the subtraction from wrapping around.
        SCOPED_TRACE(text.substr(text.size() - 50));
        const ReadResult tree = ReadWithTree(text);
        const ReadResult doc = ReadWithDocument(text);
        EXPECT_EQ(doc.Ok, tree.Ok);
        EXPECT_EQ(doc.Text, tree.Text);
    }
}

// Strings read eight bytes at a time: a quote, escape, control or non-ASCII
// byte at any place of strings of any length is found where it is.
TEST(JsonDocument, QuotesEscapesAndOddBytesAtEveryPlaceOfAStringAreFound) {
    // Some marks are valid inside a string and others make the text malformed; a bare quote ends
    // the string early and leaves the remaining letters outside it.
    const std::string marks[] = {"\"", "\\n", "\\u00e9", "\t", "\x7f", "\xc3\xa9", "\xe2\x82\xac", "\x80", "\x1f"};
    // Lengths 0 to 19 cover strings shorter than one group of eight bytes, exactly one or two
    // groups, and groups with a remainder.
    for (std::size_t length = 0; length < 20; ++length)
        for (std::size_t at = 0; at <= length; ++at)
            for (const std::string& mark : marks) {
                std::string text = "[\"" + std::string(length, 'a');
                // Index 2 is just behind the opening bracket and quote, so at = 0 puts the mark
                // before the first letter and at = length right before the closing quote.
                text.insert(2 + at, mark);
                // A second element follows, so a reader that ran past the end of the first string
                // would give a different array.
                text += "\",\"tail\"]";
                SCOPED_TRACE(::testing::PrintToString(text));
                EXPECT_TRUE(ReadAlike(text));
            }
}

TEST(JsonDocument, AnyCaseMembersAreFoundAsInTheTree) {
    // Peer has no field list; its members are read one at a time by name.
    struct Peer {
        std::string UserId;
        int Level = 0;
    };
    // The second text holds two spellings of one name, so both readers must also pick the same one
    // of them.
    const char* texts[] = {R"({"userid":"a","LEVEL":3})", R"({"UserId":"exact","userId":"other"})",
                           R"({"level":"x"})", R"({})"};
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        // Generic, so the same steps run on a document value and on a tree. Errors are turned into
        // text as well, which lets one comparison cover success and failure; the first text should
        // give a/3.
        auto read = [](const auto& j) {
            Peer p;
            try {
                engine::json::ReadMemberAnyCase(j, "UserId", p.UserId);
                engine::json::ReadMemberAnyCase(j, "Level", p.Level);
            } catch (const engine::JsonError& e) {
                return std::string("error: ") + e.what();
            }
            return p.UserId + "/" + std::to_string(p.Level);
        };
        auto doc = JsonDocument::Parse(text);
        ASSERT_TRUE(doc);
        EXPECT_EQ(read(doc->Root()), read(*engine::json::Parse(text)));
    }
}
