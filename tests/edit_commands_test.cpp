/*
 * Checks the edit menu commands of the main window: inserting tags at the caret, copy, cut, paste
 * with its length limit, and Find and Find Next. The window fixture supplies a scripted user
 * interface. It records prompts, answers input boxes from ui.inputs and holds the clipboard as a
 * string. Given sets the text without marking the book modified. FindPos is the one-based position
 * where the next search starts, shared by Find and Find Next and reset to 1 after a miss.
 */
#include "app/QtUi.h"
#include "editor/EditCommands.h"
#include "support/WindowFixture.h"

#include <QClipboard>
#include <QGuiApplication>

namespace foliant {
namespace {

using test::Prompt;
using test::ScriptedUi;

class EditCommandsTest : public test::WindowTest {};

TEST_F(EditCommandsTest, InsertCommands) {
    struct Case {
        const char* name;
        void (EditForm::*command)();
        std::string text;
        std::size_t start, length;
        std::string result;
        std::size_t caret;
    };
    // An insert goes in at the selection start without replacing the selection, and the caret
    // stays before the inserted tag. So "xabcy" with "abc" selected becomes "x|abcy" with the
    // caret at 1. Normal font adds a line break, and fancy font does not.
    const Case cases[] = {
        {"end of page into empty", &EditForm::EndPage_Menu_Click, "", 0, 0, "~\r\n", 0},
        {"centre at the end", &EditForm::Center_Menu_Click, "abc", 3, 0, "abc|", 3},
        {"centre over a selection", &EditForm::Center_Menu_Click, "xabcy", 1, 3, "x|abcy", 1},
        {"normal font splits the line", &EditForm::NormalFont_Menu_Click, "abcd", 2, 0,
         "ab<FONT NORMAL>\r\ncd", 2},
        {"fancy font keeps the line", &EditForm::FancyFont_Menu_Click, "abcd", 2, 0,
         "ab<FONT FANCY>cd", 2},
        {"after a line break", &EditForm::EndPage_Menu_Click, "a\r\nb", 3, 0, "a\r\n~\r\nb", 3},
    };
    for (const auto& c : cases) {
        Given(c.text);
        Box().SetSelStart(c.start);
        Box().SetSelLength(c.length);
        ((*form).*c.command)();
        EXPECT_EQ(Box().Text(), c.result) << c.name;
        EXPECT_EQ(Box().SelStart(), c.caret) << c.name;
        EXPECT_EQ(Box().SelLength(), 0u) << c.name;
        EXPECT_TRUE(doc.Modified) << c.name;
    }
}

TEST_F(EditCommandsTest, CopyAndCut) {
    Given("ab\r\ncd");
    ui.clipboard = "old";
    form->Copy_Menu_Click();
    form->Cut_Menu_Click();
    // With nothing selected, neither command touches the clipboard or the book.
    EXPECT_EQ(ui.clipboard, "old"); // nothing selected: nothing happens
    EXPECT_FALSE(doc.Modified);

    Box().SetSelStart(1);
    Box().SetSelLength(4);
    form->Copy_Menu_Click();
    EXPECT_EQ(ui.clipboard, "b\r\nc");
    EXPECT_FALSE(doc.Modified);
    form->Cut_Menu_Click();
    EXPECT_EQ(Box().Text(), "ad");
    EXPECT_EQ(Box().SelStart(), 1u);
    EXPECT_TRUE(doc.Modified);
    EXPECT_TRUE(ui.prompts.empty());
}

TEST_F(EditCommandsTest, PasteLimitAndCaret) {
    const Prompt tooLong =
        ScriptedUi::Message("Error: Resulting string length is greater than 64kb, Aborting!",
                            Buttons::Ok, Icon::Error, "Critical Error");
    struct Case {
        std::size_t textLength, selStart, selLength, pasted;
        bool accepted;
    };
    // A paste is allowed when the resulting length is at most 64000. 63990 + 10 = 64000 passes and
    // + 11 fails. Replacing a selection first subtracts it: 63990 - 20 + 25 = 63995 passes, and
    // 63990 - 20 + 31 = 64001 fails.
    const Case cases[] = {
        {63990, 0, 0, 10, true},   {63990, 0, 0, 11, false}, {63990, 5, 20, 25, true},
        {63990, 5, 20, 31, false}, {0, 0, 0, 64000, true},   {0, 0, 0, 64001, false},
    };
    for (const auto& c : cases) {
        Given(std::string(c.textLength, 'a'));
        Box().SetSelStart(c.selStart);
        Box().SetSelLength(c.selLength);
        ui.clipboard = std::string(c.pasted, 'p');
        ui.prompts.clear();
        form->Paste_Menu_Click();
        if (c.accepted) {
            EXPECT_TRUE(ui.prompts.empty());
            EXPECT_EQ(Box().Length(), c.textLength - c.selLength + c.pasted);
            // After a paste the caret sits at the old selection start, not after the pasted text.
            EXPECT_EQ(Box().SelStart(), c.selStart);
            EXPECT_EQ(Box().SelLength(), 0u);
            EXPECT_TRUE(doc.Modified);
        } else {
            EXPECT_EQ(ui.prompts, std::vector<Prompt>{tooLong});
            EXPECT_EQ(Box().Length(), c.textLength);
            EXPECT_EQ(Box().SelLength(), c.selLength);
            EXPECT_FALSE(doc.Modified);
        }
    }
}

TEST_F(EditCommandsTest, PasteReplacesTheSelectionAndEmptyClipboardDoesNothing) {
    Given("xabcy");
    ui.clipboard = "";
    form->Paste_Menu_Click();
    EXPECT_FALSE(doc.Modified);
    Box().SetSelStart(1);
    Box().SetSelLength(3);
    ui.clipboard = "P\r\nQ";
    form->Paste_Menu_Click();
    EXPECT_EQ(Box().Text(), "xP\r\nQy");
    EXPECT_EQ(Box().SelStart(), 1u);
}

// The desktop's clipboard holds its own line breaks and the stand-ins as shown; copying and
// pasting inside the program gives back the same bytes.
TEST_F(EditCommandsTest, CopyThenPasteThroughTheRealClipboard) {
    // The real desktop clipboard is used here. Every byte value survives a set and get, and each
    // of LF, CR and CR LF from outside comes back as CR LF.
    QtUi real;
    std::string bytes = "a\r\nb";
    for (int b = 0; b < 256; ++b) {
        bytes.push_back(char(b));
    }
    real.SetClipboardText(bytes);
    EXPECT_EQ(real.ClipboardText(), bytes);
    QGuiApplication::clipboard()->setText("one\ntwo\rthree\r\nfour");
    EXPECT_EQ(real.ClipboardText(), "one\r\ntwo\r\nthree\r\nfour");
}

class FindTest : public test::WindowTest {
protected:
    Prompt Missed(const std::string& what) {
        // A miss shows this message, with the search text as the user typed it.
        return ScriptedUi::Message("Could not find text '" + what + "'.", Buttons::Ok, Icon::None,
                                   "");
    }
    void ExpectSelected(std::size_t start, std::size_t length, std::int32_t findPos) {
        EXPECT_EQ(Box().SelStart(), start);
        EXPECT_EQ(Box().SelLength(), length);
        EXPECT_EQ(doc.FindPos, findPos);
    }
};

TEST_F(FindTest, FindThenFindNextUntilTheMissAndAround) {
    Given("abcabc");
    ui.inputs = {"bc"};
    form->Find_Menu_Click();
    EXPECT_EQ(ui.prompts.front(),
              (Prompt{"Enter text to find", Buttons::Ok, Icon::None, "Find Text", "", true}));
    // FindPos is one past the match end, counted from 1: a match at 0-based 1 of length 2 gives 1
    // + 2 + 1 = 4.
    ExpectSelected(1, 2, 4);
    form->FindNext_Menu_Click();
    ExpectSelected(4, 2, 7);
    form->FindNext_Menu_Click();
    EXPECT_EQ(ui.prompts.back(), Missed("bc"));
    // A miss keeps the selection and sets FindPos to 1, so the next Find Next starts over from the
    // beginning.
    ExpectSelected(4, 2, 1); // the selection stays
    form->FindNext_Menu_Click();
    ExpectSelected(1, 2, 4);
    EXPECT_FALSE(doc.Modified);
}

TEST_F(FindTest, MatchesAreExactAndDoNotOverlap) {
    Given("aaaa");
    ui.inputs = {"aa"};
    form->Find_Menu_Click();
    // The search resumes after the whole match, so "aa" in "aaaa" matches at 0 and 2 but not at 1.
    // The comparison is case-sensitive.
    ExpectSelected(0, 2, 3);
    form->FindNext_Menu_Click();
    ExpectSelected(2, 2, 5);
    form->FindNext_Menu_Click();
    EXPECT_EQ(ui.prompts.back(), Missed("aa"));

    Given("abc");
    ui.inputs = {"ABC"};
    form->Find_Menu_Click();
    EXPECT_EQ(ui.prompts.back(), Missed("ABC"));
    EXPECT_EQ(doc.FindPos, 1);
}

TEST_F(FindTest, CancelEmptyAnswerAndDefault) {
    Given("abcabc");
    // An empty answer to the first prompt sets no search text and no position.
    ui.inputs = {""};
    form->FindNext_Menu_Click(); // no search text yet: asks
    EXPECT_EQ(ui.prompts.size(), 1u);
    EXPECT_TRUE(doc.FindText.empty());
    EXPECT_EQ(doc.FindPos, 1);

    ui.inputs = {"c"};
    form->Find_Menu_Click();
    ui.inputs = {""};
    // The prompt offers the last search text as its default. An empty answer keeps "c", and
    // because Find starts at the selection start it finds the same match again.
    form->Find_Menu_Click();
    EXPECT_EQ(ui.prompts.back().defaultAnswer, "c");
    EXPECT_EQ(doc.FindText, "c");
    EXPECT_EQ(doc.FindPos, 4);
}

TEST_F(FindTest, FindStartsAtTheSelectionAndFindNextKeepsItsPlace) {
    Given("xx abc abc");
    ui.inputs = {"abc"};
    form->Find_Menu_Click();
    ExpectSelected(3, 3, 7);
    ui.inputs = {"abc"};
    form->Find_Menu_Click(); // from the first character of the selection: the same match
    ExpectSelected(3, 3, 7);
    // Editing between searches does not move the search position.
    Box().SetSelStart(0);
    Box().SetSelText("yyyy");
    // FindPos 7 is 0-based 6 in the edited text, so the next match is at 7 with length 3, and 7 +
    // 3 + 1 = 11.
    form->FindNext_Menu_Click(); // from position 7 of "yyyyxx abc abc"
    ExpectSelected(7, 3, 11);
}

TEST_F(FindTest, FindAcrossLineBreaksAndNewKeepsTheSearchText) {
    Given("one\r\ntwo\r\ntwo");
    // The typed "\n" becomes CR LF, so the match is 5 long. The first 'o' followed by a break is
    // at 7, which gives 7 + 5 + 1 = 13.
    ui.inputs = {"o\ntw"}; // typed line breaks are the book's
    form->Find_Menu_Click();
    ExpectSelected(7, 5, 13);
    // ResetBook sets FindPos back to 1 but keeps FindText, so Find Next searches again without
    // asking.
    doc.ResetBook(); // as New does
    Box().SetText("two");
    EXPECT_EQ(doc.FindPos, 1);
    ui.inputs = {};
    form->FindNext_Menu_Click();
    EXPECT_EQ(ui.prompts.back(), Missed("o\ntw"));
}

} // namespace
} // namespace foliant
