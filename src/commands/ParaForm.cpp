/*
 * Edits the open book's header. ShowParameters copies the title, author and four numbers into the
 * boxes, and on Ok StoreParameters checks every number before writing anything back into
 * doc_.BookHeader. Title and author travel byte for byte through the display table, and the
 * numbers travel as text through NumberText. Positions are given in twips and turned into pixels
 * by the FormMetrics helpers. Escape, the close box and Cancel all end in QDialog::reject without
 * touching the header.
 */
#include "commands/ParaForm.h"

#include "commands/NumberText.h"
#include "editor/DialogStyle.h"
#include "editor/FormMetrics.h"
#include "util/DisplayTable.h"

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <limits>

namespace foliant {
namespace {

constexpr const char* kMessageTitle = "Foliant - Parameters";

// Placed at a twip position and sized to fit its text.
QLabel* AddLabel(QWidget* parent, const char* name, const char* text, float left, float top) {
    auto* label = new QLabel(QString::fromLatin1(text), parent);
    label->setObjectName(name);
    label->setFont(CaptionFont());
    label->move(TwipsToPixels(left), TwipsToPixels(top));
    label->adjustSize();
    return label;
}

QLineEdit* AddTextBox(QWidget* parent, const char* name, int maxLength, const QRect& where) {
    auto* box = new QLineEdit(parent);
    box->setObjectName(name);
    // The box takes no more characters than the header field holds.
    box->setMaxLength(maxLength);
    box->setGeometry(where);
    return box;
}

QComboBox* AddList(QGroupBox* frame, const char* name, const QStringList& items,
                   const QRect& where) {
    auto* list = new QComboBox(frame);
    list->setObjectName(name);
    list->setEditable(true);
    // Pressing Enter in the edit field adds nothing to the item list.
    list->setInsertPolicy(QComboBox::NoInsert);
    // Typed text stays as typed: no completion from the list.
    list->setCompleter(nullptr);
    list->addItems(items);
    // The frame's bold caption font must not reach the boxes, which keep the system's font.
    QFont font = QApplication::font();
    // Marking every property as set keeps the parent's font from being merged into this one.
    font.setResolveMask(QFont::AllPropertiesResolved);
    list->setFont(font);
    list->setGeometry(where);
    return list;
}

QPushButton* AddButton(QWidget* parent, const char* name, const char* text, const QRect& where) {
    auto* button = new QPushButton(QString::fromLatin1(text), parent);
    button->setObjectName(name);
    button->setFont(CaptionFont());
    button->setGeometry(where);
    return button;
}

// Book characters as the text boxes show them: one character for each byte, so that every byte,
// a zero included, comes back as it was.
QString BookToBox(std::string_view bytes) {
    // Sized to the byte count, then filled position by position, so the box text has exactly one
    // character per byte.
    QString text(qsizetype(bytes.size()), Qt::Uninitialized);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        text[qsizetype(i)] = QChar(DisplayChar(static_cast<unsigned char>(bytes[i])));
    }
    return text;
}

// A text box's text as book characters; a character without a byte becomes "?".
std::string BoxToBook(const QString& text) {
    const std::u16string_view chars(reinterpret_cast<const char16_t*>(text.constData()),
                                    std::size_t(text.size()));
    std::string bytes;
    bytes.reserve(chars.size());
    for (std::size_t i = 0; i < chars.size(); ++i) {
        // BookByte gives a negative value for a character outside the table.
        const int byte = BookByte(chars[i]);
        if (byte >= 0) {
            bytes.push_back(char(byte));
        } else {
            bytes.push_back('?');
            // A character outside the 16-bit range arrives as two UTF-16 units; skipping the
            // second gives one "?" per character, not two.
            i += IsSurrogatePair(chars, i) ? 1 : 0;
        }
    }
    return bytes;
}

struct NumberField {
    QComboBox* list;
    const char* name;
    std::int64_t low;
    std::int64_t high;
};

// The range comes from the target type, so Field<std::int16_t> allows -32768 to 32767.
template <typename T> NumberField Field(QComboBox* list, const char* name) {
    return {list, name, std::numeric_limits<T>::min(), std::numeric_limits<T>::max()};
}

} // namespace

ParaForm::ParaForm(FoliantCode& doc, Ui& ui, QWidget* parent)
    : QDialog(parent), doc_(doc), ui_(ui) {
    setObjectName("ParaForm");
    setWindowTitle("Foliant - Parameters ");
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(TwipsToPixels(6690), TwipsToPixels(4080));

    // Created in the order the keyboard focus walks through them.
    TitleLabel = AddLabel(this, "TitleLabel", "Title:", 315, 315);
    TitleText = AddTextBox(this, "TitleText", int(kTitleLength), TwipsRect(810, 270, 5640, 330));
    AuthorLabel = AddLabel(this, "AuthorLabel", "Author:", 135, 855);
    AuthorText = AddTextBox(this, "AuthorText", int(kAuthorLength), TwipsRect(810, 810, 5640, 330));

    ParaFrame = new QGroupBox("Parameters", this);
    ParaFrame->setObjectName("ParaFrame");
    ParaFrame->setFont(CaptionFont());
    ParaFrame->setGeometry(TwipsRect(180, 1440, 3255, 2490));
    PriceLabel = AddLabel(ParaFrame, "PriceLabel", "Price ?:", 540, 360);
    Price_List =
        AddList(ParaFrame, "Price_List", {"100", "300", "400", "500", "1000", "5000", "10000"},
                TwipsRect(1305, 315, 1590, 315));
    U1Label = AddLabel(ParaFrame, "U1Label", "Unknown 1:", 225, 900);
    U1_List = AddList(ParaFrame, "U1_List", {"1", "2", "3", "4"}, TwipsRect(1305, 855, 1590, 315));
    U2Label = AddLabel(ParaFrame, "U2Label", "Unknown 2:", 225, 1440);
    U2_List = AddList(ParaFrame, "U2_List", {"1234", "1235"}, TwipsRect(1305, 1395, 1590, 315));
    U3Label = AddLabel(ParaFrame, "U3Label", "Unknown 3:", 225, 1980);
    U3_List = AddList(ParaFrame, "U3_List", {"2345", "2346"}, TwipsRect(1305, 1935, 1590, 315));

    ParaOk = AddButton(this, "ParaOk", "Ok", TwipsRect(5130, 1575, 1230, 375));
    // Enter in a box presses Ok.
    ParaOk->setDefault(true);
    ParaCancel = AddButton(this, "ParaCancel", "Cancel", TwipsRect(5130, 2205, 1230, 375));
    connect(ParaOk, &QPushButton::clicked, this, [this] { ParaOk_Click(); });
    connect(ParaCancel, &QPushButton::clicked, this, [this] { ParaCancel_Click(); });
}

// Refills the boxes from the header before every showing, so edits abandoned by Cancel do not
// reappear; the dialog's result is not returned.
void ParaForm::Run() {
    ShowParameters();
    exec();
}

void ParaForm::ShowParameters() {
    const BookHeader& header = doc_.BookHeader;
    TitleText->setText(BookToBox(header.Title.View()));
    AuthorText->setText(BookToBox(header.Author.View()));
    // The caret at the start rather than behind the trailing spaces.
    TitleText->home(false);
    AuthorText->home(false);
    const std::pair<QComboBox*, std::int64_t> numbers[] = {{Price_List, header.Price},
                                                           {U1_List, header.Unknown1},
                                                           {U2_List, header.Unknown2},
                                                           {U3_List, header.Unknown3}};
    for (const auto& [list, value] : numbers) {
        // No list item is current: " 400" is not the item "400".
        list->setCurrentIndex(-1);
        // NumberToText puts a space before zero or a positive value, so 400 shows as " 400".
        list->setEditText(QString::fromStdString(NumberToText(value)));
    }
    TitleText->setFocus();
}

bool ParaForm::StoreParameters() {
    const NumberField fields[] = {
        Field<std::int32_t>(Price_List, "Price"), Field<std::int16_t>(U1_List, "Unknown 1"),
        Field<std::int16_t>(U2_List, "Unknown 2"), Field<std::int16_t>(U3_List, "Unknown 3")};
    std::int64_t values[std::size(fields)] = {};
    // All four numbers are checked before any header field changes, so a rejected Ok leaves the
    // whole header as it was, title and author included.
    for (std::size_t i = 0; i < std::size(fields); ++i) {
        const NumberField& field = fields[i];
        // " 400" reads as 400, "2.5" rounds to 2 and "3.5" to 4, while "40000" in an Unknown list
        // fails the 16-bit range.
        const double number = TextToNumber(field.list->currentText().toStdString());
        if (!RoundToField(number, field.low, field.high, values[i])) {
            // For Unknown 1 the text reads "Unknown 1 must be a whole number from -32768 to
            // 32767."; the bad list then gets focus with its text selected, and false keeps the
            // dialog open.
            ui_.MessageBox(std::string(field.name) + " must be a whole number from " +
                               std::to_string(field.low) + " to " + std::to_string(field.high) +
                               ".",
                           Buttons::Ok, Icon::Warning, kMessageTitle);
            field.list->setFocus();
            field.list->lineEdit()->selectAll();
            return false;
        }
    }

    BookHeader& header = doc_.BookHeader;
    header.Title.Assign(BoxToBook(TitleText->text()));
    header.Author.Assign(BoxToBook(AuthorText->text()));
    // The casts cannot change a value, since each was checked against its type's range.
    header.Price = std::int32_t(values[0]);
    header.Unknown1 = std::int16_t(values[1]);
    header.Unknown2 = std::int16_t(values[2]);
    header.Unknown3 = std::int16_t(values[3]);
    return true;
}

void ParaForm::ParaOk_Click() {
    // A failed check has already shown its message, so the dialog simply stays open.
    if (StoreParameters()) {
        accept();
    }
}

void ParaForm::ParaCancel_Click() {
    // Calls the base reject directly, because calling reject() here would return through the
    // override below and loop forever.
    QDialog::reject();
}

// Escape and the close box take the same path as the Cancel button.
void ParaForm::reject() {
    ParaCancel_Click();
}

void ParaForm::setVisible(bool visible) {
    QDialog::setVisible(visible);
    // Opening a dialog selects all of the focused box's text, and typing would then replace the
    // whole title; the full box opens with its caret at the start instead.
    if (visible && focusWidget() == TitleText) {
        TitleText->home(false);
    }
}

} // namespace foliant
