#include "editor/TagHighlighter.h"

#include "core/CodeTable.h"
#include "util/DisplayTable.h"

#include <QTextBlock>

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

TagHighlighter::TagHighlighter(QTextDocument* document, const CodeTable& table)
    : QSyntaxHighlighter(document), table_(table) {
    standIn_ = Format(QColor(0x90, 0x60, 0x00), false, QColor(0xFF, 0xF3, 0xC8));
    hardSpace_ = Format(QColor(0x90, 0x60, 0x00), false, QColor(0xE8, 0xE8, 0xE8));
}

void TagHighlighter::TakeTags() {
    tags_.clear();
    tagsTaken_ = table_.Entries().size();
    const QTextCharFormat pageEnd =
        Format(QColor(0xC0, 0x20, 0x20), true, QColor(0xFF, 0xEC, 0xEC));
    const QTextCharFormat centre = Format(QColor(0x10, 0x70, 0x20), true);
    const QTextCharFormat font = Format(QColor(0x20, 0x40, 0xB0), true);
    const QTextCharFormat other = Format(QColor(0x80, 0x30, 0x90), false);
    for (const CodeEntry& entry : table_.Entries()) {
        std::string tag = entry.Tag;
        // A tag ending in CR LF is kept without it and marked, because in the document that line
        // break is the boundary to the next block.
        const bool endsLine = tag.size() >= 2 && tag.compare(tag.size() - 2, 2, "\r\n") == 0;
        if (endsLine) {
            tag.resize(tag.size() - 2);
        }
        if (tag.empty()) {
            continue; // the line break itself
        }
        // At most one display character comes from each byte, so tag.size() characters are enough
        // before trimming.
        std::u16string shown(tag.size(), u'\0');
        shown.resize(BookToDisplay(tag, u'\n', shown.data()));
        const QString text(reinterpret_cast<const QChar*>(shown.data()), qsizetype(shown.size()));
        const QTextCharFormat& format = endsLine                   ? pageEnd
                                        : text == "|"              ? centre
                                        : text.startsWith("<FONT") ? font
                                                                   : other;
        tags_.push_back({text, endsLine, format});
    }
}

void TagHighlighter::highlightBlock(const QString& text) {
    if (tagsTaken_ != table_.Entries().size()) {
        TakeTags();
    }
    // The last block has no line break after it, so line-ending tags are never coloured there.
    const bool lineBreakFollows = currentBlock().next().isValid();
    const qsizetype length = text.size();
    const QChar* chars = text.constData();
    for (qsizetype i = 0; i < length; ++i) {
        const char16_t ch = chars[i].unicode();
        if (ch < 0x80 && ch != u'<' && ch != u'|' && ch != u'~') {
            continue; // the common case, checked first
        }
        if (IsStandIn(ch)) {
            setFormat(int(i), 1, standIn_);
            continue;
        }
        if (ch == 0xA0) {
            setFormat(int(i), 1, hardSpace_);
            continue;
        }
        // The first tag in table order that matches is formatted, and i moves to its last
        // character so scanning continues after it.
        for (const Tag& tag : tags_) {
            const qsizetype size = tag.text.size();
            if (chars[i] != tag.text.front() || size > length - i) {
                continue;
            }
            if (tag.endsLine && (i + size != length || !lineBreakFollows)) {
                continue;
            }
            if (QStringView(chars + i, size) == tag.text) {
                setFormat(int(i), int(size), tag.format);
                i += size - 1;
                break;
            }
        }
    }
}

} // namespace foliant
