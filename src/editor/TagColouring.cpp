#include "editor/TagColouring.h"

#include "core/CodeTable.h"
#include "util/DisplayTable.h"

#include <QTextBlock>
#include <QTextDocument>

namespace foliant {
namespace {

QTextCharFormat Format(const QColor& colour, bool bold, const QColor& background = QColor()) {
    QTextCharFormat format;
    format.setForeground(colour);
    if (bold) {
        format.setFontWeight(QFont::Bold);
    }
    if (background.isValid()) {
        format.setBackground(background);
    }
    return format;
}

} // namespace

TagColouring::TagColouring(const CodeTable& table) : table_(table) {
    standIn_ = Format(QColor(0x90, 0x60, 0x00), false, QColor(0xFF, 0xF3, 0xC8));
    hardSpace_ = Format(QColor(0x90, 0x60, 0x00), false, QColor(0xE8, 0xE8, 0xE8));
}

void TagColouring::TakeTags() {
    tags_.clear();
    // A new generation changes every line's state in ColourLine, so all lines are coloured again
    // with the new tags.
    ++generation_;
    tagsTaken_ = table_.Entries().size();
    const QTextCharFormat pageEnd =
        Format(QColor(0xC0, 0x20, 0x20), true, QColor(0xFF, 0xEC, 0xEC));
    const QTextCharFormat centre = Format(QColor(0x10, 0x70, 0x20), true);
    const QTextCharFormat font = Format(QColor(0x20, 0x40, 0xB0), true);
    const QTextCharFormat other = Format(QColor(0x80, 0x30, 0x90), false);
    for (const CodeEntry& entry : table_.Entries()) {
        std::string tag = entry.Tag;
        const bool endsLine = tag.size() >= 2 && tag.compare(tag.size() - 2, 2, "\r\n") == 0;
        if (endsLine) {
            tag.resize(tag.size() - 2);
        }
        if (tag.empty()) {
            continue; // the line break itself
        }
        // BookToDisplay writes at most one character per byte, since CR LF becomes a single '\n',
        // so tag.size() characters are enough; the resize trims the string to what was written.
        std::u16string shown(tag.size(), u'\0');
        shown.resize(BookToDisplay(tag, u'\n', shown.data()));
        const QString text(reinterpret_cast<const QChar*>(shown.data()), qsizetype(shown.size()));
        // The first test that holds decides: a line-ending tag, then exactly "|", then a tag
        // starting with "<FONT", then the rest.
        const QTextCharFormat& format = endsLine                   ? pageEnd
                                        : text == "|"              ? centre
                                        : text.startsWith("<FONT") ? font
                                                                   : other;
        tags_.push_back({text, endsLine, format});
    }
}

QList<QTextLayout::FormatRange> TagColouring::FormatsFor(const QString& text,
                                                         bool lineBreakFollows) {
    if (tagsTaken_ != table_.Entries().size()) {
        TakeTags();
    }
    QList<QTextLayout::FormatRange> ranges;
    const auto add = [&ranges](qsizetype start, qsizetype length, const QTextCharFormat& format) {
        ranges.append({int(start), int(length), format});
    };
    const qsizetype length = text.size();
    const QChar* chars = text.constData();
    for (qsizetype i = 0; i < length; ++i) {
        const char16_t ch = chars[i].unicode();
        if (ch < 0x80 && ch != u'<' && ch != u'|' && ch != u'~') {
            continue; // the common case, checked first
        }
        if (IsStandIn(ch)) {
            add(i, 1, standIn_);
            continue;
        }
        if (ch == 0xA0) {
            add(i, 1, hardSpace_);
            continue;
        }
        // Tags are tried in table order and the first one whose text matches wins; i then moves to
        // the tag's last character, so the loop's ++i continues after it.
        for (const Tag& tag : tags_) {
            const qsizetype size = tag.text.size();
            if (chars[i] != tag.text.front() || size > length - i) {
                continue;
            }
            // A line-ending tag matches only as the line's last characters, and only when another
            // block follows, since its CR LF is the block boundary; a 3-character tag of this kind
            // in a 10-character line can match only at i = 7.
            if (tag.endsLine && (i + size != length || !lineBreakFollows)) {
                continue;
            }
            if (QStringView(chars + i, size) == tag.text) {
                add(i, size, tag.format);
                i += size - 1;
                break;
            }
        }
    }
    return ranges;
}

void TagColouring::ColourLine(QTextDocument& document, QTextBlock block) {
    if (tagsTaken_ != table_.Entries().size()) {
        TakeTags();
    }
    const bool lineBreakFollows = block.next().isValid();
    // A line is coloured again when its text, its last-line status or the table changed.
    const unsigned state = (unsigned(block.revision()) * 4u + (lineBreakFollows ? 1u : 0u)) * 64u +
                           unsigned(generation_ & 63);
    // A fresh block's user state is -1, which the masked state never equals, so each line is
    // coloured on its first call. For revision 5, a following line and generation 2, the state is
    // (5 * 4 + 1) * 64 + 2 = 1346.
    if (block.userState() == int(state & 0x7FFFFFFF)) {
        return;
    }
    block.setUserState(int(state & 0x7FFFFFFF));
    const QList<QTextLayout::FormatRange> ranges = FormatsFor(block.text(), lineBreakFollows);
    // Formats are set, and the range marked for new layout, only when they changed, so repainting
    // an unchanged line costs no relayout.
    if (ranges != block.layout()->formats()) {
        block.layout()->setFormats(ranges);
        document.markContentsDirty(block.position(), block.length());
    }
}

} // namespace foliant
