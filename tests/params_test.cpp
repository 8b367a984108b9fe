/*
 * Tests how typed numbers are read, rounded and written, and tests the Parameters dialog that
 * edits the book header. The number tests pass text through TextToNumber and then RoundToField
 * with a field's bounds, and check the value stored or the refusal. They also check that
 * NumberToText output reads back unchanged. The dialog tests run ParaForm modally through During,
 * which queues an action to run inside the dialog's event loop; the action must close the dialog.
 * They cover the layout, header bytes surviving Ok unchanged, typed values, refused numbers with
 * their warning, and every way of leaving that stores nothing.
 */
#include "commands/NumberText.h"
#include "commands/ParaForm.h"
#include "support/ScriptedUi.h"
#include "util/DisplayTable.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <limits>
#include <optional>

namespace foliant {
namespace {

using test::Prompt;
using test::ScriptedUi;

// The 32- and 16-bit field bounds are widened to int64_t, the type RoundToField takes for its
// limits.
constexpr std::int64_t kInt32Min = std::numeric_limits<std::int32_t>::min();
constexpr std::int64_t kInt32Max = std::numeric_limits<std::int32_t>::max();
constexpr std::int64_t kInt16Min = std::numeric_limits<std::int16_t>::min();
constexpr std::int64_t kInt16Max = std::numeric_limits<std::int16_t>::max();

TEST(NumberTextTest, ReadsAndRoundsTypedNumbers) {
    struct Case {
        std::string text;
        std::optional<std::int64_t> value; // none when the field refuses it
        // Cases default to a 32-bit field. The last group passes 16-bit bounds.
        std::int64_t low = kInt32Min;
        std::int64_t high = kInt32Max;
    };
    // Reading skips spaces, tabs and line feeds anywhere. It takes one optional sign, leading
    // digits, an optional fraction and an optional complete exponent, and stops at the first other
    // character; if no digit leads, the result is 0. Halves round to even: 2.5 gives 2, 3.5 gives
    // 4 and -2.5 gives -2. The range check comes after rounding, so 2147483647.5 rounds to
    // 2147483648 and is refused, while -2147483648.5 rounds to the minimum and is kept.
    const Case cases[] = {
        {"400", 400},
        {" 400", 400},
        {"  -7", -7},
        {"+12", 12},
        {"007", 7},
        {"1 000", 1000},
        {"1\t2\n3", 123},
        {"- 5", -5},
        {"1 . 5", 2},
        {"300 gold", 300},
        {"1,000", 1},
        {"12abc34", 12},
        {"1\r2", 1}, // only spaces, tabs and line feeds are skipped
        {"2.5", 2},
        {"3.5", 4},
        {"-2.5", -2},
        {"-3.5", -4},
        {"0.5", 0},
        {"2.4999", 2},
        {"2.5001", 3},
        {"1e3", 1000},
        {"1E3", 1000},
        {"2.5e1", 25},
        {"1e+2", 100},
        {"15e-1", 2},
        {"1e-400", 0},
        {"1e", 1},
        {"1e+", 1},
        {"1e3.5", 1000},
        {"1.", 1},
        {"1..2", 1},
        {"1.e1", 10},
        {"+", 0},
        {"-", 0},
        {"--1", 0},
        {"+-1", 0},
        {".5", 0},
        {"e5", 0},
        {"", 0},
        {"   ", 0},
        {"gold", 0},
        {"0e99999999999999999999", 0},
        {"2147483647", kInt32Max},
        {"2147483647.4", kInt32Max},
        {"2147483647.5", std::nullopt}, // the even neighbour is out of range
        {"2147483648", std::nullopt},
        {"-2147483648", kInt32Min},
        {"-2147483648.5", kInt32Min},
        {"-2147483649", std::nullopt},
        {"1e400", std::nullopt},
        {"-1e400", std::nullopt},
        {"1" + std::string(400, '0'), std::nullopt},
        {"1e99999999999999999999", std::nullopt},
        {"32767", kInt16Max, kInt16Min, kInt16Max},
        {"32767.5", std::nullopt, kInt16Min, kInt16Max},
        {"32768", std::nullopt, kInt16Min, kInt16Max},
        {"-32768", kInt16Min, kInt16Min, kInt16Max},
        {"-32768.5", kInt16Min, kInt16Min, kInt16Max},
        {"-32769", std::nullopt, kInt16Min, kInt16Max},
    };
    for (const auto& c : cases) {
        // 12345 is a sentinel. It is only compared when a value was stored.
        std::int64_t value = 12345;
        const bool stored = RoundToField(TextToNumber(c.text), c.low, c.high, value);
        EXPECT_EQ(stored, c.value.has_value()) << '"' << c.text << '"';
        if (stored && c.value) {
            EXPECT_EQ(value, *c.value) << '"' << c.text << '"';
        }
    }
    std::int64_t value = 0;
    // NaN is refused whatever the bounds.
    EXPECT_FALSE(RoundToField(std::nan(""), kInt32Min, kInt32Max, value));
}

TEST(NumberTextTest, WritesWithSignPlace) {
    // Zero and positive numbers get a leading space in the place of the sign, so -2147483648 needs
    // none. Every output must read back to the same value.
    const std::pair<std::int64_t, const char*> cases[] = {
        {400, " 400"}, {0, " 0"}, {-12, "-12"}, {kInt32Min, "-2147483648"}, {kInt16Max, " 32767"}};
    for (const auto& [value, text] : cases) {
        EXPECT_EQ(NumberToText(value), text);
        std::int64_t back = 0;
        EXPECT_TRUE(RoundToField(TextToNumber(text), kInt32Min, kInt32Max, back));
        EXPECT_EQ(back, value);
    }
}

// Values above 127 are stored as their char bit pattern, so a byte such as 0x81 comes through.
std::string Bytes(std::initializer_list<int> values) {
    std::string bytes;
    for (int v : values) {
        bytes.push_back(char(v));
    }
    return bytes;
}

// Derives the expected box text the same way the dialog must show it: one QChar per header byte,
// mapped through DisplayChar.
QString Displayed(std::string_view bytes) {
    QString text;
    for (char b : bytes) {
        text.append(QChar(DisplayChar(static_cast<unsigned char>(b))));
    }
    return text;
}

class ParaFormTest : public ::testing::Test {
protected:
    void SetUp() override { doc.BookHeader = DefaultBookHeader(); }

    // Runs the dialog modally and acts while it is up; the action must end the showing.
    void During(const std::function<void()>& action) {
        // The zero-delay timer fires only once Run's modal loop is processing events, so the
        // action sees the dialog up.
        QTimer::singleShot(0, &form, [&] {
            // The keyboard focus is real only in the active window.
            form.activateWindow();
            // Key clicks and focus checks are valid only after the window has become active.
            EXPECT_TRUE(QTest::qWaitForWindowActive(&form));
            action();
            // An action that leaves the dialog open would keep Run from returning. Rejecting the
            // dialog here lets the test fail instead of hanging.
            if (form.isVisible()) {
                ADD_FAILURE() << "the dialog is still open";
                form.done(QDialog::Rejected);
            }
        });
        form.Run();
    }

    // Replaces a box's text as the user would, by typing.
    static void Type(QLineEdit* box, const QString& text) {
        // Selecting all and then pressing Delete clears the box through key events, so maxLength
        // and the dialog's handling act as they would for a user.
        box->setFocus();
        box->selectAll();
        QTest::keyClick(box, Qt::Key_Delete);
        QTest::keyClicks(box, text);
    }

    FoliantCode doc;
    ScriptedUi ui;
    // form is declared after doc and ui so that both exist when it is constructed with them.
    ParaForm form{doc, ui};
};

TEST_F(ParaFormTest, LayoutAndLook) {
    EXPECT_EQ(form.windowTitle(), "Foliant - Parameters ");
    // Equal minimum and maximum sizes fix the dialog at 446 by 272.
    EXPECT_EQ(form.minimumSize(), QSize(446, 272));
    EXPECT_EQ(form.maximumSize(), QSize(446, 272));
    EXPECT_FALSE(form.windowFlags() &
                 (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    EXPECT_TRUE(form.windowFlags() & Qt::WindowCloseButtonHint);

    struct Placed {
        QWidget* widget;
        const char* name;
        QWidget* parent;
        QRect rect;
    };
    QWidget* frame = form.ParaFrame;
    // Each rect is relative to the listed parent, so the four lists are placed within the frame.
    const Placed placed[] = {
        {form.TitleText, "TitleText", &form, {54, 18, 376, 22}},
        {form.AuthorText, "AuthorText", &form, {54, 54, 376, 22}},
        {frame, "ParaFrame", &form, {12, 96, 217, 166}},
        {form.Price_List, "Price_List", frame, {87, 21, 106, 21}},
        {form.U1_List, "U1_List", frame, {87, 57, 106, 21}},
        {form.U2_List, "U2_List", frame, {87, 93, 106, 21}},
        {form.U3_List, "U3_List", frame, {87, 129, 106, 21}},
        {form.ParaOk, "ParaOk", &form, {342, 105, 82, 25}},
        {form.ParaCancel, "ParaCancel", &form, {342, 147, 82, 25}},
    };
    for (const auto& p : placed) {
        EXPECT_EQ(p.widget->objectName(), p.name);
        EXPECT_EQ(p.widget->parentWidget(), p.parent) << p.name;
        EXPECT_EQ(p.widget->geometry(), p.rect) << p.name;
    }

    struct Caption {
        QWidget* widget;
        QString text;
        QWidget* parent;
        QPoint position;
    };
    const Caption captions[] = {
        {form.TitleLabel, "Title:", &form, {21, 21}},
        {form.AuthorLabel, "Author:", &form, {9, 57}},
        {form.PriceLabel, "Price ?:", frame, {36, 24}},
        {form.U1Label, "Unknown 1:", frame, {15, 60}},
        {form.U2Label, "Unknown 2:", frame, {15, 96}},
        {form.U3Label, "Unknown 3:", frame, {15, 132}},
        {form.ParaFrame, "Parameters", &form, {12, 96}},
        {form.ParaOk, "Ok", &form, {342, 105}},
        {form.ParaCancel, "Cancel", &form, {342, 147}},
    };
    for (const auto& c : captions) {
        const auto* label = qobject_cast<QLabel*>(c.widget);
        const auto* frameBox = qobject_cast<QGroupBox*>(c.widget);
        const auto* button = qobject_cast<QPushButton*>(c.widget);
        // Only labels, a group box and push buttons are listed, so button is non-null whenever the
        // first two casts fail.
        const QString text = label ? label->text() : frameBox ? frameBox->title() : button->text();
        EXPECT_EQ(text, c.text);
        EXPECT_EQ(c.widget->parentWidget(), c.parent) << c.text.toStdString();
        EXPECT_EQ(c.widget->pos(), c.position) << c.text.toStdString();
        EXPECT_TRUE(c.widget->font().bold()) << c.text.toStdString();
        EXPECT_DOUBLE_EQ(c.widget->font().pointSizeF(), 8.25) << c.text.toStdString();
        EXPECT_EQ(c.widget->font().styleHint(), QFont::SansSerif) << c.text.toStdString();
        if (label) {
            // A label narrower than its text's advance in its own font would cut the caption.
            EXPECT_GE(label->width(), label->fontMetrics().horizontalAdvance(c.text))
                << "sized to its text";
        }
    }
    // The boxes keep the system's font, also inside the bold frame.
    for (QWidget* box : {static_cast<QWidget*>(form.TitleText), static_cast<QWidget*>(form.U1_List),
                         static_cast<QWidget*>(form.Price_List->lineEdit())}) {
        // The boxes must not inherit the bold 8.25-point font set on the frame and the captions.
        EXPECT_EQ(box->font(), QApplication::font()) << box->objectName().toStdString();
    }

    // These limits match the header fields: 64 bytes of title and 160 of author.
    EXPECT_EQ(form.TitleText->maxLength(), 64);
    EXPECT_EQ(form.AuthorText->maxLength(), 160);
    EXPECT_TRUE(form.ParaOk->isDefault());
}

TEST_F(ParaFormTest, OpensShowingTheHeader) {
    During([&] {
        // The default title fills its 64-byte field: 24 characters plus 40 spaces. The author is
        // likewise 26 characters plus 134 spaces, making 160.
        const QString title = "The Dubious Tale of Null" + QString(40, ' ');
        EXPECT_EQ(form.TitleText->text(), title);
        EXPECT_EQ(form.AuthorText->text(), "No one of great importance" + QString(134, ' '));
        // The lists show header numbers through NumberToText, which leaves a space in the sign
        // place.
        EXPECT_EQ(form.Price_List->currentText(), " 400");
        EXPECT_EQ(form.U1_List->currentText(), " 1");
        EXPECT_EQ(form.U2_List->currentText(), " 1234");
        EXPECT_EQ(form.U3_List->currentText(), " 2345");
        EXPECT_EQ(form.focusWidget(), form.TitleText);
        EXPECT_FALSE(form.TitleText->hasSelectedText());
        // The box is full: typing adds nothing until something is deleted.
        QTest::keyClicks(form.TitleText, "xyz");
        EXPECT_EQ(form.TitleText->text(), title);
        form.ParaCancel->click();
    });
}

TEST_F(ParaFormTest, OkAtOnceStoresTheSameBytes) {
    std::vector<BookHeader> headers;
    BookHeader zeros;
    // This title mixes zero bytes, control codes and high bytes: 13 bytes, then 51 zeros to reach
    // 64.
    zeros.Title.Assign(Bytes({'N', 0, 'u', 0, 0, 'l', 9, 10, 13, 127, 160, 0x81, 0x9D}) +
                       std::string(51, '\0'));
    zeros.Author.Assign(std::string(160, '\xff'));
    // Values at or near the ends of each field's range.
    zeros.Price = -12;
    zeros.Unknown1 = std::int16_t(kInt16Min);
    zeros.Unknown2 = std::int16_t(kInt16Max);
    zeros.Unknown3 = 0;
    headers.push_back(zeros);
    // Every byte value once in a title and in an author.
    for (int block = 0; block < 4; ++block) {
        std::string title, author;
        for (int i = 0; i < 64; ++i) {
            title.push_back(char(block * 64 + i));
        }
        for (int i = 0; i < 160; ++i) {
            author.push_back(char((block * 160 + i) % 256));
        }
        BookHeader header = DefaultBookHeader();
        header.Title.Assign(title);
        header.Author.Assign(author);
        // Prices kInt32Min to kInt32Min + 3, at the bottom of the 32-bit field.
        header.Price = std::int32_t(kInt32Min + block);
        headers.push_back(header);
    }
    for (const BookHeader& header : headers) {
        doc.BookHeader = header;
        During([&] {
            EXPECT_EQ(form.TitleText->text(), Displayed(header.Title.View()));
            form.ParaOk->click();
        });
        // Ok with nothing edited must write back the identical header. This requires the display
        // mapping to give back every byte value, including zeros and trailing padding.
        EXPECT_EQ(doc.BookHeader, header) << "title " << header.Title.Str();
        EXPECT_EQ(form.result(), QDialog::Accepted);
    }
    EXPECT_TRUE(ui.prompts.empty());
}

TEST_F(ParaFormTest, StoresTypedValues) {
    During([&] {
        Type(form.TitleText, "Short");
        Type(form.AuthorText, "Me");
        // Price 3 is not a list item. Unknown 2's 2.5 rounds to even, giving 2. An empty Unknown 3
        // reads as 0.
        Type(form.Price_List->lineEdit(), "3");
        Type(form.U1_List->lineEdit(), "-7");
        Type(form.U2_List->lineEdit(), "2.5");
        Type(form.U3_List->lineEdit(), "");
        // Typed text is not completed from the list.
        EXPECT_EQ(form.Price_List->currentText(), "3");
        form.ParaOk->click();
    });
    // Short text is padded with spaces to the field: 5 plus 59 gives 64, and 2 plus 158 gives 160.
    EXPECT_EQ(doc.BookHeader.Title.Str(), "Short" + std::string(59, ' '));
    EXPECT_EQ(doc.BookHeader.Author.Str(), "Me" + std::string(158, ' '));
    EXPECT_EQ(doc.BookHeader.Price, 3);
    EXPECT_EQ(doc.BookHeader.Unknown1, -7);
    EXPECT_EQ(doc.BookHeader.Unknown2, 2);
    EXPECT_EQ(doc.BookHeader.Unknown3, 0);
}

TEST_F(ParaFormTest, CharactersWithoutAByteStoreQuestionMarks) {
    // A character with a byte stores that byte, so U+20AC stores 0x80 and U+2400 stores a zero
    // byte. Any other character stores one "?", and a character made of a surrogate pair counts
    // once. Text longer than 64 is cut to 64.
    const std::pair<QString, std::string> cases[] = {
        {"A\u20ACB", Bytes({'A', 0x80, 'B'})},
        {"x\u2603y", "x?y"},
        {QString::fromUtf8("a\xF0\x9F\x98\x80"
                           "b"),
         "a?b"}, // one character, one "?"
        {QString(QChar(0x2400)) + "z", Bytes({0, 'z'})},
        {QString(70, 'w'), std::string(64, 'w')},
    };
    for (const auto& [typed, bytes] : cases) {
        // These two calls load the header into the boxes and store it back without running the
        // dialog modally. The true result means the values were accepted.
        form.ShowParameters();
        form.TitleText->setText(typed);
        ASSERT_TRUE(form.StoreParameters());
        EXPECT_EQ(doc.BookHeader.Title.Str(), bytes + std::string(64 - bytes.size(), ' '));
    }
}

TEST_F(ParaFormTest, EnterPressesOk) {
    // Return must press the default Ok button both from a plain line edit and from the edit inside
    // a combo box.
    for (QWidget* focus : {static_cast<QWidget*>(form.TitleText),
                           static_cast<QWidget*>(form.Price_List->lineEdit())}) {
        doc.BookHeader = DefaultBookHeader();
        During([&] {
            form.Price_List->setEditText("500");
            QTest::keyClick(focus, Qt::Key_Return);
        });
        EXPECT_EQ(doc.BookHeader.Price, 500) << focus->objectName().toStdString();
    }
}

TEST_F(ParaFormTest, CancelEscapeAndCloseStoreNothing) {
    const std::pair<const char*, std::function<void()>> ways[] = {
        {"Cancel", [&] { form.ParaCancel->click(); }},
        {"Escape", [&] { QTest::keyClick(form.TitleText, Qt::Key_Escape); }},
        {"close box", [&] { form.close(); }},
    };
    for (const auto& [name, leave] : ways) {
        // The flag is cleared first so the test can show that leaving without Ok does not set it.
        doc.Modified = false;
        During([&] {
            Type(form.TitleText, "Changed");
            Type(form.Price_List->lineEdit(), "5");
            leave();
        });
        EXPECT_EQ(doc.BookHeader, DefaultBookHeader()) << name;
        EXPECT_EQ(form.result(), QDialog::Rejected) << name;
        EXPECT_FALSE(doc.Modified) << name;
        // What was typed is gone at the next opening.
        During([&] {
            EXPECT_EQ(form.TitleText->text().trimmed(), "The Dubious Tale of Null") << name;
            EXPECT_EQ(form.Price_List->currentText(), " 400") << name;
            form.ParaCancel->click();
        });
    }
}

TEST_F(ParaFormTest, OkLeavesTheRestOfTheDocumentAlone) {
    doc.CurrentFile = "/books/one.bok";
    for (bool modified : {false, true}) {
        doc.Modified = modified;
        During([&] {
            Type(form.TitleText, modified ? "Two" : "One");
            form.ParaOk->click();
        });
        // Ok stores the header but leaves Modified as it was, whether false or true.
        EXPECT_EQ(doc.Modified, modified);
        EXPECT_EQ(doc.CurrentFile, "/books/one.bok");
    }
    EXPECT_EQ(doc.BookHeader.Title.Str(), "Two" + std::string(61, ' '));
}

TEST_F(ParaFormTest, RefusesANumberOutsideItsField) {
    struct Case {
        // A pointer to member lets each case name its list before the form is used.
        QComboBox* ParaForm::*list;
        const char* text;
        const char* message;
    };
    // Each value is refused after rounding. For example, -32768.6 rounds to -32769, below the
    // 16-bit minimum, and 1e400 overflows.
    const Case cases[] = {
        {&ParaForm::Price_List, "2147483648",
         "Price must be a whole number from -2147483648 to 2147483647."},
        {&ParaForm::U1_List, "32768", "Unknown 1 must be a whole number from -32768 to 32767."},
        {&ParaForm::U2_List, "-32768.6", "Unknown 2 must be a whole number from -32768 to 32767."},
        {&ParaForm::U3_List, "1e400", "Unknown 3 must be a whole number from -32768 to 32767."},
    };
    for (const auto& c : cases) {
        ui.prompts.clear();
        QComboBox* list = form.*c.list;
        During([&] {
            Type(form.TitleText, "Refused");
            // Valid text in the other boxes shows that one refused field stops the whole store. In
            // the Price case, the bad text replaces this 77.
            Type(form.Price_List->lineEdit(), "77");
            Type(list->lineEdit(), c.text);
            // A refused number keeps the dialog open and puts the focus on the offending list.
            // Cancel then has to close it with nothing stored, not even the valid title.
            form.ParaOk->click();
            EXPECT_TRUE(form.isVisible()) << c.text;
            EXPECT_EQ(form.focusWidget(), list) << c.text;
            form.ParaCancel->click();
        });
        EXPECT_EQ(ui.prompts, std::vector<Prompt>{ScriptedUi::Message(
                                  c.message, Buttons::Ok, Icon::Warning, "Foliant - Parameters")});
        EXPECT_EQ(doc.BookHeader, DefaultBookHeader()) << c.text;
    }
}

TEST_F(ParaFormTest, ListsOfferFixedValues) {
    struct Case {
        QComboBox* list;
        QStringList items;
    };
    const Case cases[] = {
        {form.Price_List, {"100", "300", "400", "500", "1000", "5000", "10000"}},
        {form.U1_List, {"1", "2", "3", "4"}},
        {form.U2_List, {"1234", "1235"}},
        {form.U3_List, {"2345", "2346"}},
    };
    for (const auto& c : cases) {
        const std::string name = c.list->objectName().toStdString();
        EXPECT_TRUE(c.list->isEditable()) << name;
        // NoInsert keeps typed text from ever becoming a new item.
        EXPECT_EQ(c.list->insertPolicy(), QComboBox::NoInsert) << name;
        QStringList items;
        for (int i = 0; i < c.list->count(); ++i) {
            items.append(c.list->itemText(i));
        }
        EXPECT_EQ(items, c.items) << name;
    }

    // Picking an item from the open list puts its text in the box; Ok stores it and the list
    // stays as it was.
    During([&] {
        QComboBox* list = form.Price_List;
        list->showPopup();
        QAbstractItemView* view = list->view();
        // Row 5 of the Price list is "5000". The click lands at the centre of that row in the open
        // popup.
        const QModelIndex item = view->model()->index(5, 0);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(item).center());
        EXPECT_EQ(list->currentText(), "5000");
        form.ParaOk->click();
    });
    EXPECT_EQ(doc.BookHeader.Price, 5000);
    // Picking an item and storing it leaves the list at its seven fixed items.
    EXPECT_EQ(form.Price_List->count(), 7);
}

} // namespace
} // namespace foliant
