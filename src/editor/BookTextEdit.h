#pragma once

// The editing area: a plain-text widget that shows book characters through the display table
// and offers the text and the selection in book characters.

#include "editor/TextBox.h"

#include <QPlainTextEdit>
#include <functional>

namespace foliant {
class TagColouring;
}

namespace foliant {

class BookTextEdit : public QPlainTextEdit, public TextBox {
    Q_OBJECT
public:
    explicit BookTextEdit(QWidget* parent = nullptr);

    // Runs on every change of the text, by the user or by a command.
    std::function<void()> Changed;
    // The program's own shortcuts, which the widget must leave to the menus.
    QList<QKeySequence> ProgramShortcuts;
    // The program's clipboard commands, for the widget's own keys and context menu.
    std::function<void()> CopyCommand;
    std::function<void()> CutCommand;
    std::function<void()> PasteCommand;

    std::string Text() const override;
    void SetText(std::string_view text) override;
    std::size_t SelStart() const override;
    void SetSelStart(std::size_t start) override;
    std::size_t SelLength() const override;
    void SetSelLength(std::size_t length) override;
    std::string SelText() const override;
    void SetSelText(std::string_view text) override;
    std::size_t Length() const override;

    // Book position <-> widget position: a line break is two book characters and one in the
    // widget. A book position inside a line break maps to the start of the next line.
    std::size_t BookPosition(int widgetPosition) const;
    int WidgetPosition(std::size_t bookPosition) const;

    // Colours the lines about to be painted; it must outlive the widget's painting.
    void SetColouring(TagColouring* colouring) { colouring_ = colouring; }

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    bool canInsertFromMimeData(const QMimeData* source) const override;
    void insertFromMimeData(const QMimeData* source) override;
    QMimeData* createMimeDataFromSelection() const override;

private:
    // True when the widget holds exactly this display text.
    bool Shows(const QString& display) const;

    TagColouring* colouring_ = nullptr;
};

} // namespace foliant
