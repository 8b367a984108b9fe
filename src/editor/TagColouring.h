#pragma once

// Draws the book's structure in colour: the tags of the code table and the stand-ins of
// control bytes, so that a modder sees page ends, centred lines and fonts at a glance. Only the
// lines about to be painted are coloured, so a large book loads as fast as plain text.

#include <QList>
#include <QTextBlock>
#include <QTextCharFormat>
#include <QTextLayout>
#include <vector>

namespace foliant {

class CodeTable;

class TagColouring {
public:
    explicit TagColouring(const CodeTable& table);

    // The coloured ranges of one line; lineBreakFollows tells whether a line break ends it.
    QList<QTextLayout::FormatRange> FormatsFor(const QString& line, bool lineBreakFollows);

    // Colours a line that changed since it was last coloured; the editing area calls it for the
    // lines it is about to paint.
    void ColourLine(QTextDocument& document, QTextBlock block);

private:
    // The tags come from the code table, which start-up fills after the window exists.
    void TakeTags();

    struct Tag {
        QString text;
        bool endsLine; // the tag ends with a line break: it stands at the end of a line
        QTextCharFormat format;
    };
    const CodeTable& table_;
    std::size_t tagsTaken_ = 0;
    int generation_ = 0;
    std::vector<Tag> tags_;
    QTextCharFormat standIn_;
    QTextCharFormat hardSpace_;
};

} // namespace foliant
