// The read-only document reads every text as the engine's Json reads it, and refuses what it refuses.
#include "engine/JsonDocument.h"

#include "support/JsonSame.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {
using engine::JsonDocument;
using engine::JsonValue;

// The text is a std::string rather than a C string because some cases contain a NUL byte and need
// an explicit length.
struct TextCase {
  const char* name;
  std::string text;
};
void PrintTo(const TextCase& c, std::ostream* os) { *os << c.name; }
// Turns the case name into the test name, so names must be unique within a suite and hold only
// letters, digits or underscores.
std::string CaseName(const ::testing::TestParamInfo<TextCase>& info) { return info.param.name; }

// Parsed by both, or refused by both; when parsed, the same values.
void ExpectReadAlike(const std::string& text) { EXPECT_EQ(testsupport::ReadDifference(text), ""); }

// Both suites below run this same comparison. The names Valid and Refused sort the cases for the
// reader; the test itself only asks that the two readers agree.
class ReadAlikeTest : public ::testing::TestWithParam<TextCase> {};

TEST_P(ReadAlikeTest, AsTheEngineJsonReadsIt) { ExpectReadAlike(GetParam().text); }

// The number cases sit on the edges of the types. 9223372036854775807 is 2^63 - 1 and
// 18446744073709551615 is 2^64 - 1; one step beyond either end no longer fits a 64-bit integer.
// 1e-320 is still a double, though a subnormal one, while 1e-400 is too small for any. The length
// 10 for the NUL case counts the NUL and the junk after it, which a plain literal would cut off.
INSTANTIATE_TEST_SUITE_P(
    Valid, ReadAlikeTest,
    ::testing::Values(
        TextCase{"NestedContainers", R"({"a": [1, [2, {"b": []}], {}], "c": {"d": {"e": null}}, "f": true, "g": false})"},
        TextCase{"EmptyContainersAndSpace", " \t\r\n[ { } , [ ] , \"\" ] \n"},
        TextCase{"BareScalars", "[0, -0, 7, -7, \"x\", null, true]"},
        TextCase{"WholeNumberLimits", "[9223372036854775807, -9223372036854775808, 18446744073709551615]"},
        TextCase{"WholeNumbersTooLargeBecomeFloats", "[18446744073709551616, -9223372036854775809, 123456789012345678901234567890]"},
        TextCase{"Fractions", "[0.1, -0.0, 1.5e3, 2E-3, 6.02214076e+23, 0.30000000000000004, 1e-320, 3.4028234663852886e38]"},
        TextCase{"ExponentsTooSmallReadAsZero", "[1e-400, -1e-400]"},
        TextCase{"ANulByteAfterTheValueEndsTheText", std::string("[1] \0 junk", 10)},
        TextCase{"Escapes", R"(["\"\\\/\b\f\n\r\t", "a\u0041\u00e9\u20ac", "\ud83d\ude00 pair", "\u0000nul"])"},
        TextCase{"RawUtf8", "[\"caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x90\x99\"]"},
        TextCase{"ByteOrderMark", "\xEF\xBB\xBF{\"a\": 1}"},
        TextCase{"RepeatedMemberKeepsTheLastValue", R"({"a": 1, "b": 2, "a": [3]})"},
        TextCase{"MembersWithEscapedNames", R"({"a\"b": 1, "\u0063": 2, "": 3})"},
        TextCase{"DeepNesting", std::string(2000, '[') + std::string(2000, ']')}),
    CaseName);

// The UTF-8 cases each break one rule of the encoding: C0 AF spells '/' in two bytes instead of
// one, ED A0 80 is the surrogate U+D800, and F4 90 80 80 is U+110000, one past the last code
// point. E2 82 lacks its third byte. Unlike a NUL after the finished value, the one inside the
// list must be refused.
INSTANTIATE_TEST_SUITE_P(
    Refused, ReadAlikeTest,
    ::testing::Values(TextCase{"Empty", ""}, TextCase{"OnlySpace", "  \n"}, TextCase{"OnlyAByteOrderMark", "\xEF\xBB\xBF"},
                      TextCase{"UnclosedList", "[1, 2"}, TextCase{"UnclosedObject", R"({"a": 1)"},
                      TextCase{"UnclosedText", R"(["abc)"}, TextCase{"TrailingComma", "[1, 2,]"},
                      TextCase{"TrailingCommaInObject", R"({"a": 1,})"}, TextCase{"MissingColon", R"({"a" 1})"},
                      TextCase{"NameWithoutQuotes", "{a: 1}"}, TextCase{"TextAfterTheValue", "{} {}"},
                      TextCase{"LeadingZero", "[01]"}, TextCase{"BarePoint", "[1.]"}, TextCase{"NoDigitBeforePoint", "[.5]"},
                      TextCase{"EmptyExponent", "[1e]"}, TextCase{"PlusSign", "[+1]"}, TextCase{"LoneMinus", "[-]"},
                      TextCase{"MisspeltLiteral", "[tru]"}, TextCase{"CapitalLiteral", "[True]"},
                      TextCase{"UnknownEscape", R"(["\x41"])"}, TextCase{"ShortUnicodeEscape", R"(["\u12"])"},
                      TextCase{"LoneLowSurrogate", R"(["\udc00"])"}, TextCase{"HighSurrogateAlone", R"(["\ud83d x"])"},
                      TextCase{"HighSurrogateThenNoLow", R"(["\ud83d\u0041"])"}, TextCase{"RawNewlineInText", "[\"a\nb\"]"},
                      TextCase{"RawTabInText", "[\"a\tb\"]"}, TextCase{"OverlongUtf8", "[\"\xC0\xAF\"]"},
                      TextCase{"Utf8Surrogate", "[\"\xED\xA0\x80\"]"}, TextCase{"Utf8BeyondTheLastCodePoint", "[\"\xF4\x90\x80\x80\"]"},
                      TextCase{"TruncatedUtf8", "[\"\xE2\x82\"]"}, TextCase{"StrayContinuationByte", "[\"\x80\"]"},
                      TextCase{"Comment", "[1] // no"}, TextCase{"NulInsideTheValue", std::string("[1,\0]", 5)},
                      TextCase{"NumberTooLarge", "[1e400]"}, TextCase{"NegativeNumberTooLarge", "[-1e400]"}),
    CaseName);

TEST(JsonDocumentTest, TheGamesOwnFilesReadAsTheEngineJsonReadsThem) {
  int files = 0;
  for (auto& entry : std::filesystem::recursive_directory_iterator(TIDEMERGE_ASSET_DIR)) {
    if (entry.path().extension() != ".json") continue;
    SCOPED_TRACE(entry.path().string());
    // Binary mode keeps line endings as they are on disk, so both readers get the exact bytes of
    // the file.
    std::stringstream text;
    text << std::ifstream(entry.path(), std::ios::binary).rdbuf();
    ExpectReadAlike(text.str());
    ++files;
  }
  // Without this, an empty folder would pass with nothing compared.
  EXPECT_GT(files, 3);
}

TEST(JsonDocumentTest, ASyntaxErrorNamesItsLineAndColumn) {
  try {
    JsonDocument::Parse("{\n  \"a\": [1,\n  2 3]\n}");
    // Reached only if Parse does not throw; FAIL then ends the test.
    FAIL() << "expected an error";
  } catch (const engine::JsonSyntaxError& e) {
    EXPECT_STREQ(e.what(), "line 3, column 5: expected ',' or ']'");
  }
  try {
    JsonDocument::Parse("[\"caf\\u00e9\", \"open]");
    FAIL() << "expected an error";
  } catch (const engine::JsonSyntaxError& e) {
    // The column is that of the opening quote, not the end of the text. The escape counts as the
    // six characters written, so the first text ends in column 12 and the second opens in column
    // 15.
    EXPECT_STREQ(e.what(), "line 1, column 15: the text is not closed");
  }
}

TEST(JsonDocumentTest, ValuesReadAsTheKindsAskedFor) {
  const JsonDocument doc = JsonDocument::Parse(R"({"n": 3, "neg": -2, "f": 2.75, "t": true, "s": "deep", "list": [10, 20, 30]})");
  const JsonValue& root = doc.Root();
  EXPECT_EQ(root.Find("n")->Get<int>(), 3);
  EXPECT_FLOAT_EQ(root.Find("n")->Get<float>(), 3.0f);
  EXPECT_EQ(root.Find("neg")->Get<int>(), -2);
  // Reading a fraction as a whole number drops the part after the point and does not throw, unlike
  // the mismatched kinds at the end of this test.
  EXPECT_EQ(root.Find("f")->Get<int>(), 2) << "as a cast would";
  EXPECT_TRUE(root.Find("f")->IsNumber());
  EXPECT_FALSE(root.Find("f")->IsInteger());
  EXPECT_TRUE(root.Find("t")->Get<bool>());
  EXPECT_EQ(root.Find("s")->Get<std::string>(), "deep");
  // A single value has size 1; the length of its text plays no part.
  EXPECT_EQ(root.Find("s")->Size(), 1u);
  EXPECT_EQ(root.Find("missing"), nullptr);
  EXPECT_EQ(root.Find("list")->Find("n"), nullptr) << "a list has no members";

  const JsonValue& list = *root.Find("list");
  ASSERT_EQ(list.Size(), 3u);
  EXPECT_EQ(list[2].Get<int>(), 30);
  int sum = 0;
  for (const JsonValue& v : list) sum += v.Get<int>();
  EXPECT_EQ(sum, 60);
  std::string names;
  // The loop is written out because Key belongs to the iterator, while a range-for would give only
  // the values. Members come in the order of the text.
  for (auto it = root.begin(); it != root.end(); ++it) names += std::string(it.Key()) + ",";
  EXPECT_EQ(names, "n,neg,f,t,s,list,");

  // Index 3 is one past the end. Find answers a missing member with null, but a bad index or a
  // wrong kind throws.
  EXPECT_THROW(list[3], engine::JsonAccessError);
  EXPECT_THROW(root.Find("s")->Get<int>(), engine::JsonAccessError);
  EXPECT_THROW(root.Find("n")->Text(), engine::JsonAccessError);
  EXPECT_THROW(root.Find("n")->Get<bool>(), engine::JsonAccessError);
  EXPECT_THROW(root[0], engine::JsonAccessError) << "an object is not a list";
}

TEST(JsonDocumentTest, ADocumentKeepsItsTextsWhenMoved) {
  // Short texts must not live in a buffer that moves with the document.
  JsonDocument doc = JsonDocument::Parse(R"(["a", {"k": "v"}])");
  JsonDocument moved = std::move(doc);
  std::vector<JsonDocument> many;
  many.push_back(std::move(moved));
  // Growing the vector may move the first document once more. The new one was never parsed and has
  // a null root.
  many.emplace_back();
  // Read only after all the moves, so a text left behind in an old place would show here.
  EXPECT_EQ(many[0].Root()[0].Text(), "a");
  EXPECT_EQ(many[0].Root()[1].Find("k")->Text(), "v");
  EXPECT_TRUE(many[1].Root().IsNull());
}

}  // namespace
