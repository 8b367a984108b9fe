/*
 * An editor widget that holds the book's text, where each book line break (CR LF, two bytes) is a
 * single '\n' block break in the widget. Every position and length that crosses the interface is
 * converted between the two counts: a book position exceeds its widget position by the number of
 * line breaks before it. Text and SetText convert the whole text, and the selection accessors
 * convert positions and bytes. Typed and input-method text is filtered through TypedText, and
 * clipboard keys and the context menu run CopyCommand, CutCommand and PasteCommand. Drops,
 * middle-click pastes and undo are shut off, and before painting, colouring_ colours the visible
 * lines.
 */
#include "editor/BookTextEdit.h"

#include "editor/TagColouring.h"

#include "util/DisplayTable.h"
#include "util/LargeBuffer.h"

#include <QContextMenuEvent>
#include <QFontDatabase>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QTextBlock>

namespace foliant {
namespace {

// QChar and char16_t are both single UTF-16 units, so the view shares the QString's buffer without
// copying and is valid only while that string lives.
std::u16string_view View(const QString& text) {
    return {reinterpret_cast<const char16_t*>(text.constData()), std::size_t(text.size())};
}

QString ToQString(std::u16string_view text) {
    return QString(reinterpret_cast<const QChar*>(text.data()), qsizetype(text.size()));
}

// Book characters as the widget's text: a line break is one '\n'.
QString DisplayString(std::string_view bytes) {
    // The buffer holds one character per book byte and is cut to the length the conversion
    // returns.
    QString text(qsizetype(bytes.size()), Qt::Uninitialized);
    AdviseLarge(text.data(), bytes.size() * sizeof(QChar));
    const std::size_t length =
        BookToDisplay(bytes, u'\n', reinterpret_cast<char16_t*>(text.data()));
    text.truncate(qsizetype(length));
    return text;
}

std::string BookString(const QString& display, std::size_t separators) {
    std::string bytes;
    ReserveLarge(bytes, std::size_t(display.size()) + separators);
    // One extra byte per block gives each widget line break room to become two book bytes; the
    // string is then cut to the length DisplayToBook returns.
    bytes.resize(std::size_t(display.size()) + separators);
    bytes.resize(DisplayToBook(View(display), u'\n', bytes.data()));
    return bytes;
}

} // namespace

BookTextEdit::BookTextEdit(QWidget* parent) : QPlainTextEdit(parent) {
    setLineWrapMode(QPlainTextEdit::NoWrap);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Undo would restore text behind the commands' backs, and drops would insert text that
    // the paste limit never saw.
    setUndoRedoEnabled(false);
    setAcceptDrops(false);
    viewport()->setAcceptDrops(false);
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setStyleHint(QFont::TypeWriter);
    font.setPointSize(10);
    setFont(font);
    // Forwards every textChanged, including the one setPlainText fires, to the Changed callback
    // when one is set.
    connect(this, &QPlainTextEdit::textChanged, this, [this] {
        if (Changed) {
            Changed();
        }
    });
}

std::size_t BookTextEdit::BookPosition(int widgetPosition) const {
    // Each block before the position stands for one line break that is one character in the widget
    // but two bytes in the book. For "ab\ncd", widget position 4 ('d', block 1) gives book
    // position 5 in "ab\r\ncd".
    return std::size_t(widgetPosition) +
           std::size_t(document()->findBlock(widgetPosition).blockNumber());
}

int BookTextEdit::WidgetPosition(std::size_t bookPosition) const {
    bookPosition = std::min(bookPosition, Length());
    // The last line that starts at or before the position; line k starts k characters later in
    // the book than in the widget.
    int low = 0;
    int high = document()->blockCount() - 1;
    // Binary search for the last block whose book start is at or before the position; middle
    // rounds up so that low = middle always moves. In "ab\ncd", book position 5 finds block 1
    // (start 3 + 1 = 4) and gives 4. Book position 3, between CR and LF, stays in block 0 and
    // gives 3, the start of the next line.
    while (low < high) {
        const int middle = low + (high - low + 1) / 2;
        const std::size_t start =
            std::size_t(document()->findBlockByNumber(middle).position()) + std::size_t(middle);
        if (start <= bookPosition) {
            low = middle;
        } else {
            high = middle - 1;
        }
    }
    return int(bookPosition - std::size_t(low));
}

std::string BookTextEdit::Text() const {
    // The block count is the room BookString reserves for line breaks growing to two bytes.
    return BookString(document()->toRawText(), std::size_t(document()->blockCount()));
}

void BookTextEdit::SetText(std::string_view text) {
    // The change notification runs only when the text really changes.
    QString display = DisplayString(text);
    // The length comparison is cheap and rules most changes out before Shows walks the document.
    // An equal text returns without setPlainText, so no change notification fires and the cursor
    // stays put.
    if (text.size() == Length() && Shows(display)) {
        return;
    }
    setPlainText(display);
}

bool BookTextEdit::Shows(const QString& display) const {
    // Piece by piece, so that a large book is not copied whole to be compared.
    const QStringView wanted(display);
    qsizetype pos = 0;
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next()) {
        if (block != document()->begin()) {
            // Between two blocks the wanted text must hold the '\n' that separates them.
            if (pos >= wanted.size() || wanted[pos] != u'\n') {
                return false;
            }
            ++pos;
        }
        for (auto piece = block.begin(); !piece.atEnd(); ++piece) {
            const QString shown = piece.fragment().text();
            // mid gives a shorter string when the wanted text runs out, so a widget holding more
            // text than wanted fails here.
            if (wanted.mid(pos, shown.size()) != shown) {
                return false;
            }
            pos += shown.size();
        }
    }
    // Equal only when the whole wanted text was matched, so wanted text longer than the widget's
    // fails.
    return pos == wanted.size();
}

std::size_t BookTextEdit::SelStart() const {
    return BookPosition(textCursor().selectionStart());
}

void BookTextEdit::SetSelStart(std::size_t start) {
    QTextCursor cursor = textCursor();
    cursor.setPosition(WidgetPosition(start));
    setTextCursor(cursor);
}

std::size_t BookTextEdit::SelLength() const {
    const QTextCursor cursor = textCursor();
    // Measured in book bytes, so a selected line break counts as two.
    return BookPosition(cursor.selectionEnd()) - BookPosition(cursor.selectionStart());
}

void BookTextEdit::SetSelLength(std::size_t length) {
    const std::size_t start = SelStart();
    // Clamps the end to the book's length: with Length 10, start 8 and length 5, the end is 10.
    const std::size_t end = start + std::min(length, Length() - start);
    QTextCursor cursor = textCursor();
    cursor.setPosition(WidgetPosition(start));
    // The anchor stays at the start and the cursor moves to the end, so the selection covers the
    // range.
    cursor.setPosition(WidgetPosition(end), QTextCursor::KeepAnchor);
    setTextCursor(cursor);
}

std::string BookTextEdit::SelText() const {
    const QString selected = textCursor().selectedText();
    std::string bytes;
    DisplayToBook(View(selected), u'\n', bytes);
    return bytes;
}

void BookTextEdit::SetSelText(std::string_view text) {
    QTextCursor cursor = textCursor();
    if (text.empty() && !cursor.hasSelection()) {
        return;
    }
    // insertText replaces any selection, so empty text with a selection deletes it.
    cursor.insertText(DisplayString(text));
    setTextCursor(cursor);
}

std::size_t BookTextEdit::Length() const {
    const QTextDocument* doc = document();
    // characterCount counts one more character than the text holds, hence the first -1. Every
    // block after the first adds a byte, since the book's line break is two bytes: "ab\ncd" gives
    // (6 - 1) + (2 - 1) = 6, the length of "ab\r\ncd".
    return std::size_t(doc->characterCount() - 1) + std::size_t(doc->blockCount() - 1);
}

void BookTextEdit::paintEvent(QPaintEvent* event) {
    if (colouring_ != nullptr) {
        const QPointF offset = contentOffset();
        const int bottom = viewport()->height();
        // Colours from the first visible block up to and including the one that reaches below the
        // viewport. This happens before the base class paints, so the colours show in this same
        // paint.
        for (QTextBlock block = firstVisibleBlock(); block.isValid(); block = block.next()) {
            colouring_->ColourLine(*document(), block);
            if (blockBoundingGeometry(block).translated(offset).bottom() > bottom) {
                break;
            }
        }
    }
    QPlainTextEdit::paintEvent(event);
}

bool BookTextEdit::event(QEvent* event) {
    // A text widget claims Ctrl+A, Ctrl+Z, Ctrl+C and the like for itself; the program's own
    // shortcuts must reach the menus instead.
    if (event->type() == QEvent::ShortcutOverride) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (ProgramShortcuts.contains(QKeySequence(key->keyCombination()))) {
            // Ignoring the override while reporting the event as handled leaves the key to the
            // application's shortcut, not the widget.
            event->ignore();
            return true;
        }
    }
    return QPlainTextEdit::event(event);
}

void BookTextEdit::keyPressEvent(QKeyEvent* event) {
    // The platform's other clipboard keys (Shift+Insert and the like) run the program's
    // commands; undo and redo are not offered.
    const std::pair<QKeySequence::StandardKey, std::function<void()>*> routed[] = {
        {QKeySequence::Copy, &CopyCommand},
        {QKeySequence::Cut, &CutCommand},
        {QKeySequence::Paste, &PasteCommand},
    };
    for (const auto& [key, command] : routed) {
        // A matched clipboard key is consumed whether or not its command is set.
        if (event->matches(key)) {
            if (*command) {
                (*command)();
            }
            return;
        }
    }
    if (event->matches(QKeySequence::Undo) || event->matches(QKeySequence::Redo)) {
        return;
    }
    const QString typed = event->text();
    if (!typed.isEmpty()) {
        const std::u16string allowed = TypedText(View(typed));
        // When filtering changed the text, a copy of the event carrying the allowed text goes on,
        // with the same key, modifiers, repeat flag and count.
        if (View(typed) != allowed) {
            QKeyEvent replaced(event->type(), event->key(), event->modifiers(), ToQString(allowed),
                               event->isAutoRepeat(), ushort(event->count()));
            QPlainTextEdit::keyPressEvent(&replaced);
            return;
        }
    }
    QPlainTextEdit::keyPressEvent(event);
}

void BookTextEdit::inputMethodEvent(QInputMethodEvent* event) {
    const QString commit = event->commitString();
    const std::u16string allowed = TypedText(View(commit));
    if (View(commit) != allowed) {
        // The preedit text and attributes pass through; only the committed text is filtered, with
        // the original replacement range.
        QInputMethodEvent replaced(event->preeditString(), event->attributes());
        replaced.setCommitString(ToQString(allowed), event->replacementStart(),
                                 event->replacementLength());
        QPlainTextEdit::inputMethodEvent(&replaced);
        return;
    }
    QPlainTextEdit::inputMethodEvent(event);
}

// The middle button would paste the desktop's selection past the paste command.
void BookTextEdit::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::MiddleButton) {
        event->accept();
        return;
    }
    QPlainTextEdit::mousePressEvent(event);
}

void BookTextEdit::mouseReleaseEvent(QMouseEvent* event) {
    // The release is swallowed as well as the press, so no middle-button action reaches the base
    // class.
    if (event->button() == Qt::MiddleButton) {
        event->accept();
        return;
    }
    QPlainTextEdit::mouseReleaseEvent(event);
}

void BookTextEdit::contextMenuEvent(QContextMenuEvent* event) {
    QMenu menu(this);
    const bool selected = textCursor().hasSelection();
    // Copy and Cut are enabled only with a selection; Paste is always offered. Each entry runs the
    // program's command, not the widget's own action.
    menu.addAction(tr("&Copy"), this, [this] { CopyCommand(); })->setEnabled(selected);
    menu.addAction(tr("Cu&t"), this, [this] { CutCommand(); })->setEnabled(selected);
    menu.addAction(tr("&Paste"), this, [this] { PasteCommand(); });
    menu.exec(event->globalPos());
}

bool BookTextEdit::canInsertFromMimeData(const QMimeData*) const {
    // Refusing all data, together with the empty insertFromMimeData, leaves no path for dropped or
    // pasted data to enter except the paste command.
    return false;
}

void BookTextEdit::insertFromMimeData(const QMimeData*) {}

QMimeData* BookTextEdit::createMimeDataFromSelection() const {
    auto* data = new QMimeData;
    // The data is the selection's book bytes converted by BookToForeign. Qt takes ownership of the
    // returned object.
    data->setText(ToQString(BookToForeign(SelText())));
    return data;
}

} // namespace foliant
