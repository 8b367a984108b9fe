/*
 * Tests the translation between book file byte codes and display tags, using the table that
 * AddStandardCodes fills. Loading and saving are each checked through both the single-pass
 * function and the entry-by-entry one: against fixed examples, for every single byte value, on
 * random texts built from significant pieces, and for a round trip that must settle after one load
 * and save. A last test uses small hand-built tables to show that entries added first take
 * precedence.
 */
#include "core/Translate.h"
#include "support/BookBytes.h"

#include <gtest/gtest.h>
#include <random>

namespace foliant {
namespace {

using test::Bytes;

class TranslateTest : public ::testing::Test {
protected:
    // Each test gets a freshly filled table, so no test sees another's changes.
    void SetUp() override { AddStandardCodes(table); }
    CodeTable table;
};

TEST_F(TranslateTest, LoadingExamples) {
    // Pairs are file bytes and the display text loading must give: byte 0 becomes "\r\n" and 246
    // becomes "~\r\n", so {65, 0, 66, 246} reads "A\r\nB~\r\n". In {249, 249, 4} only the second
    // 249 joins the 4 into a font tag.
    const std::pair<std::string, std::string> cases[] = {
        {Bytes({65, 0, 66, 246}), "A\r\nB~\r\n"},
        {Bytes({251, 8, 0}), Bytes({251, 8, 13, 10})},
        {Bytes({251, 10, 0}), Bytes({251, 10, 13, 10})},
        {Bytes({249, 4, 249, 2, 1, 253}), "<FONT NORMAL><FONT FANCY><01>|"},
        {Bytes({249, 249, 4}), Bytes({249}) + "<FONT NORMAL>"},
        {Bytes({249, 0}), Bytes({249, 13, 10})},
        {Bytes({13, 10}), "\r\n"},
        {Bytes({126, 0}), "~\r\n"},
        {"", ""},
    };
    for (const auto& [file, display] : cases) {
        // Both loaders must give the same text for every case.
        EXPECT_EQ(CodesToTags(table, file), display);
        EXPECT_EQ(CodesToTagsByEntry(table, file), display);
    }
}

TEST_F(TranslateTest, SavingExamples) {
    // Pairs are display text and the bytes saving must give. Lower-case or double-spaced tags and
    // an unclosed "<01" stay literal; in "~~\r\n" only the last tilde joins the line end into 246.
    const std::pair<std::string, std::string> cases[] = {
        {Bytes({251, 8, 13, 10}), Bytes({251, 8, 0})},
        {"<FB08>", Bytes({251, 8, 0})},
        {"<FB10>", Bytes({251, 10, 0})},
        {"<FONT NORMAL>\r\nx", Bytes({249, 4, 0}) + "x"},
        {"<FONT FANCY>x", Bytes({249, 2}) + "x"},
        {"a|b", Bytes({'a', 253, 'b'})},
        {"ab\r\ncd~\r\nef", Bytes({'a', 'b', 0, 'c', 'd', 246, 'e', 'f'})},
        {"~~\r\n", Bytes({'~', 246})},
        {"~\r\r\n", Bytes({'~', 13, 0})},
        {"<font normal>", "<font normal>"},
        {"<FONT  NORMAL>", "<FONT  NORMAL>"},
        {"<01", "<01"},
        {"", ""},
    };
    for (const auto& [display, file] : cases) {
        // Printing the display text names the case that failed.
        EXPECT_EQ(TagsToCodes(table, display), file) << display;
        EXPECT_EQ(TagsToCodesByEntry(table, display), file) << display;
    }
}

// A single byte between two letters survives loading and saving, except the plain vertical bar,
// which the format turns into the centre code.
TEST_F(TranslateTest, EveryByteValueSurvivesLoadThenSave) {
    for (int b = 0; b < 256; ++b) {
        const std::string file = Bytes({'x', b, 'y'});
        // For b = 0, "x", 0, "y" loads with a line end that saves back as 0, so only the bar is
        // expected to change.
        const std::string expected = b == '|' ? Bytes({'x', 253, 'y'}) : file;
        EXPECT_EQ(TagsToCodes(table, CodesToTags(table, file)), expected) << b;
    }
    // Sequences whose saved bytes may differ from the file: {13, 10} loads as a line end and saves
    // as 0, and {126, 0} saves as 246.
    const std::pair<std::string, std::string> sequences[] = {
        {Bytes({13, 10}), Bytes({0})},
        {Bytes({13}), Bytes({13})},
        {Bytes({10}), Bytes({10})},
        {Bytes({251, 8, 0}), Bytes({251, 8, 0})},
        {Bytes({251, 10, 0}), Bytes({251, 10, 0})},
        {Bytes({126, 0}), Bytes({246})},
        {Bytes({246, 246}), Bytes({246, 246})},
    };
    for (const auto& [file, saved] : sequences) {
        EXPECT_EQ(TagsToCodes(table, CodesToTags(table, file)), saved);
    }
}

// Texts built from the pieces that matter to the table, so that tags and codes meet, overlap and
// sit next to each other far more often than in random bytes.
std::string RandomText(std::mt19937& rng, const std::vector<std::string>& pieces, int length) {
    std::string text;
    // The range has one value more than there are pieces; that value adds a random single byte.
    // The length counts pieces, not bytes.
    std::uniform_int_distribution<std::size_t> pick(0, pieces.size());
    std::uniform_int_distribution<int> anyByte(0, 255);
    for (int i = 0; i < length; ++i) {
        const std::size_t k = pick(rng);
        text += k == pieces.size() ? std::string(1, char(anyByte(rng))) : pieces[k];
    }
    return text;
}

TEST_F(TranslateTest, SinglePassEqualsEntryByEntryOnRandomTexts) {
    // A fixed seed makes any failing text reproducible.
    std::mt19937 rng(20261215);
    const std::vector<std::string> displayPieces = {
        "~",    "\r",       "\n",        "\r\n",          "~\r\n",
        "<",    ">",        "|",         "<FONT NORMAL>", "<FONT FANCY>",
        "<01>", "<FB08>",   "<FB10>",    "<FONT",         "<FB",
        "a",    Bytes({0}), Bytes({246})};
    const std::vector<std::string> filePieces = {
        Bytes({246}), Bytes({0}), Bytes({249}), Bytes({4}),  Bytes({2}), Bytes({1}), Bytes({253}),
        Bytes({251}), Bytes({8}), Bytes({10}),  Bytes({13}), "~",        "|",        "<"};
    for (int round = 0; round < 3000; ++round) {
        // Lengths cycle from 0 to 39, so empty and short texts come up often.
        const int length = round % 40;
        const std::string display = RandomText(rng, displayPieces, length);
        // ASSERT stops the test at the first difference rather than reporting thousands.
        ASSERT_EQ(TagsToCodesStandard(display), TagsToCodesByEntry(table, display));
        const std::string file = RandomText(rng, filePieces, length);
        ASSERT_EQ(CodesToTagsStandard(file), CodesToTagsByEntry(table, file));
    }
}

// One load and save brings any text to a fixed point: a second round writes the same bytes.
TEST_F(TranslateTest, LoadThenSaveReachesFixedPointAfterOneRound) {
    std::mt19937 rng(7);
    const std::vector<std::string> filePieces = {
        Bytes({246}), Bytes({0}),   Bytes({249}), Bytes({4}),  Bytes({2}),    Bytes({1}),
        Bytes({253}), Bytes({251}), Bytes({8}),   Bytes({10}), Bytes({13}),   "~",
        "|",          "<",          "<01>",       "<FB08>",    "FONT NORMAL>"};
    for (int round = 0; round < 3000; ++round) {
        const std::string file = RandomText(rng, filePieces, round % 30);
        // The first round may still change bytes, such as 13, 10 into 0; the second must not.
        const std::string once = TagsToCodes(table, CodesToTags(table, file));
        ASSERT_EQ(TagsToCodes(table, CodesToTags(table, once)), once);
    }
}

TEST_F(TranslateTest, OtherTablesUseTheEntryOrder) {
    // The tags "AB" and "Bc" overlap on "B", so in "ABc" the entry added first wins: abFirst gives
    // "xc", bcFirst gives "Ay".
    CodeTable abFirst;
    abFirst.AddCode("AB", "x");
    abFirst.AddCode("Bc", "y");
    CodeTable bcFirst;
    bcFirst.AddCode("Bc", "y");
    bcFirst.AddCode("AB", "x");
    EXPECT_FALSE(abFirst.IsStandard());
    EXPECT_EQ(TagsToCodes(abFirst, "ABc"), "xc");
    EXPECT_EQ(TagsToCodes(bcFirst, "ABc"), "Ay");
    EXPECT_EQ(CodesToTags(abFirst, "xy"), "ABBc");
}

} // namespace
} // namespace foliant
