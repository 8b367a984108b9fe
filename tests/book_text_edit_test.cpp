/*
 * Tests BookTextEdit through a shown, focused widget. Every byte value and line-break mix comes
 * back exactly through SetText, Text and SelText. Book positions count CR LF as two and widget
 * positions as one. Changed fires only on real changes, typed characters without a byte become
 * "?", and the widget's clipboard keys reach the command callbacks.
 */
#include "editor/BookTextEdit.h"
#include "support/BookBytes.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTest>
#include <gtest/gtest.h>

namespace foliant {
namespace {

using test::Bytes;

class BookTextEditTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Counts every Changed call so tests can assert how many edits the box reported.
        box.Changed = [this] { ++changes; };
        box.resize(400, 300);
        box.show();
        box.setFocus();
    }
    BookTextEdit box;
    int changes = 0;
};

std::string AllBytes() {
    std::string bytes;
    for (int b = 0; b < 256; ++b) {
        bytes.push_back(char(b));
    }
    return bytes;
}

TEST_F(BookTextEditTest, BytesComeBackExactly) {
    // Lone CR, lone LF and runs such as 13 13 10 10 13 must neither merge into nor split from CR
    // LF pairs.
    const std::string cases[] = {
        AllBytes(),
        Bytes({13, 10}),
        Bytes({13}),
        Bytes({10}),
        Bytes({160}),
        Bytes({251, 10, 0}),
        Bytes({13, 13, 10, 10, 13}),
        "a\r\n\r\nb\r\n",
        "\r\n",
        AllBytes() + "\r\n" + AllBytes(),
    };
    for (const auto& bytes : cases) {
        box.SetText(bytes);
        EXPECT_EQ(box.Text(), bytes);
        EXPECT_EQ(box.Length(), bytes.size());
        box.SetSelStart(0);
        box.SetSelLength(bytes.size());
        EXPECT_EQ(box.SelText(), bytes);
    }
}

TEST_F(BookTextEditTest, PositionsCountLineBreaksAsTwo) {
    box.SetText("ab\r\ncd\r\n\r\nef");
    // In "ab\r\ncd\r\n\r\nef" the first break makes book 4 widget 3, and book 12 is widget 9 after
    // three breaks counted once each.
    const std::pair<std::size_t, int> positions[] = {
        {0, 0}, {2, 2}, {4, 3}, {6, 5}, {8, 6}, {10, 7}, {12, 9},
    };
    for (const auto& [book, widget] : positions) {
        EXPECT_EQ(box.WidgetPosition(book), widget) << book;
        EXPECT_EQ(box.BookPosition(widget), book) << book;
    }
    // Inside a line break: the start of the next line. Past the end: the end.
    EXPECT_EQ(box.WidgetPosition(3), 3);
    EXPECT_EQ(box.WidgetPosition(99), 9);

    box.SetSelStart(4);
    box.SetSelLength(6);
    EXPECT_EQ(box.SelStart(), 4u);
    EXPECT_EQ(box.SelLength(), 6u);
    EXPECT_EQ(box.SelText(), "cd\r\n\r\n");
    // Replacing "cd\r\n\r\n" with the four bytes "X\r\nY" puts the caret after the insert, at 4 +
    // 4 = 8, with nothing selected.
    box.SetSelText("X\r\nY");
    EXPECT_EQ(box.Text(), "ab\r\nX\r\nYef");
    EXPECT_EQ(box.SelStart(), 8u);
    EXPECT_EQ(box.SelLength(), 0u);
}

TEST_F(BookTextEditTest, ChangeNotification) {
    box.SetText("abc");
    EXPECT_EQ(changes, 1);
    box.SetText("abc");
    EXPECT_EQ(changes, 1); // the same text is no change
    box.SetSelStart(1);
    box.SetSelText("");
    EXPECT_EQ(changes, 1); // nothing selected, nothing inserted
    box.SetSelText("x");
    EXPECT_EQ(changes, 2);
}

TEST_F(BookTextEditTest, TypingThenDeletingLeavesTheSameText) {
    const std::string text = AllBytes();
    box.SetText(text);
    box.SetSelStart(100);
    changes = 0;
    QTest::keyClicks(&box, "q");
    EXPECT_EQ(box.Text(), text.substr(0, 100) + "q" + text.substr(100));
    QTest::keyClick(&box, Qt::Key_Backspace);
    EXPECT_EQ(box.Text(), text);
    EXPECT_GE(changes, 2);
}

TEST_F(BookTextEditTest, TypedCharactersWithoutByteBecomeQuestionMarks) {
    box.SetText("");
    // A key event carrying U+0100 and é: U+0100 has no byte and becomes "?", é is byte 0xE9, and
    // Return adds CR LF.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier,
                    QString::fromUtf16(u"\u0100\u00E9"));
    QApplication::sendEvent(&box, &press);
    QTest::keyClick(&box, Qt::Key_Return);
    EXPECT_EQ(box.Text(), Bytes({'?', 0xE9, 13, 10}));
}

TEST_F(BookTextEditTest, WidgetClipboardPathsAreTheCommands) {
    int pastes = 0;
    int copies = 0;
    box.PasteCommand = [&] { ++pastes; };
    box.CopyCommand = [&] { ++copies; };
    box.CutCommand = [] {};
    box.SetText("abc");
    // Shift+Insert and Ctrl+Insert are the widget's own paste and copy keys; they must reach the
    // callbacks and leave the text unchanged.
    QTest::keyClick(&box, Qt::Key_Insert, Qt::ShiftModifier);
    QTest::keyClick(&box, Qt::Key_Insert, Qt::ControlModifier);
    EXPECT_EQ(pastes, 1);
    EXPECT_EQ(copies, 1);
    EXPECT_EQ(box.Text(), "abc");
    EXPECT_FALSE(box.acceptDrops());
    EXPECT_FALSE(box.isUndoRedoEnabled());
}

} // namespace
} // namespace foliant
