#pragma once

// Draws the book's structure in colour: the tags of the code table and the stand-ins of
// control bytes, so that a modder sees page ends, centred lines and fonts at a glance.

#include <QSyntaxHighlighter>
#include <QTextCharFormat>
#include <string>
#include <vector>

namespace foliant {

class CodeTable;

class TagHighlighter : public QSyntaxHighlighter {
    Q_OBJECT
public:
    TagHighlighter(QTextDocument* document, const CodeTable& table);

protected:
    void highlightBlock(const QString& text) override;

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
    std::vector<Tag> tags_;
    QTextCharFormat standIn_;
    QTextCharFormat hardSpace_;
};

} // namespace foliant
