/*
 * Carries out the editor's user interface requests with Qt widgets: message and input boxes,
 * clipboard exchange that converts between book bytes and UTF-16 text, starting an outside program
 * detached, ending the event loop, and the file and parameter dialogs. Every dialog is parented to
 * parent_, set through SetParentWindow. The file and parameter forms are built on first use from
 * *doc_, so SetDocument must have been called before either of those dialogs is shown.
 */
#include "app/QtUi.h"

#include "chooser/FileForm.h"
#include "commands/ParaForm.h"

#include "util/DisplayTable.h"
#include "util/PathOps.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QInputDialog>
#include <QMessageBox>
#include <QProcess>

namespace foliant {
namespace {

// The explicit length keeps any embedded zero bytes in the text and does not depend on a
// terminator.
QString FromUtf8(const std::string& text) {
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

} // namespace

Answer QtUi::MessageBox(const std::string& prompt, Buttons buttons, Icon icon,
                        const std::string& title) {
    QMessageBox box(parent_);
    // An empty title falls back to the program's own title, so callers may pass nothing.
    box.setWindowTitle(title.empty() ? QString(kApplicationTitle) : FromUtf8(title));
    box.setText(FromUtf8(prompt));
    // Plain text, so a prompt holding a file name with "<" or "&" shows as it is and is not read
    // as markup.
    box.setTextFormat(Qt::PlainText);
    switch (icon) {
    case Icon::None:
        box.setIcon(QMessageBox::NoIcon);
        break;
    case Icon::Question:
        box.setIcon(QMessageBox::Question);
        break;
    case Icon::Warning:
        box.setIcon(QMessageBox::Warning);
        break;
    case Icon::Error:
        box.setIcon(QMessageBox::Critical);
        break;
    }
    switch (buttons) {
    case Buttons::Ok:
        box.setStandardButtons(QMessageBox::Ok);
        break;
    case Buttons::YesNo:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        break;
    case Buttons::YesNoCancel:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        break;
    }
    switch (box.exec()) {
    case QMessageBox::Yes:
        return Answer::Yes;
    case QMessageBox::No:
        return Answer::No;
    case QMessageBox::Cancel:
        return Answer::Cancel;
    // An Ok box also returns here and maps to Answer::Ok. Any other result from a Yes/No box
    // counts as No, and from a three-button box counts as Cancel.
    default:
        return buttons == Buttons::Ok      ? Answer::Ok
               : buttons == Buttons::YesNo ? Answer::No
                                           : Answer::Cancel;
    }
}

std::string QtUi::InputBox(const std::string& prompt, const std::string& title,
                           const std::string& defaultAnswer) {
    bool ok = false;
    const QString answer = QInputDialog::getText(parent_, FromUtf8(title), FromUtf8(prompt),
                                                 QLineEdit::Normal, FromUtf8(defaultAnswer), &ok);
    // A cancelled dialog and an empty entry both give an empty string; toStdString returns UTF-8.
    return ok ? answer.toStdString() : std::string();
}

std::string QtUi::ClipboardText() {
    const QString text = QGuiApplication::clipboard()->text();
    return ForeignToBook(
        {reinterpret_cast<const char16_t*>(text.constData()), std::size_t(text.size())});
}

void QtUi::SetClipboardText(const std::string& bookText) {
    const std::u16string text = BookToForeign(bookText);
    QGuiApplication::clipboard()->setText(
        QString(reinterpret_cast<const QChar*>(text.data()), qsizetype(text.size())));
}

bool QtUi::StartProgram(const std::string& program, const std::string& argument,
                        std::string& error) {
    // The argument goes to the program as it is, one argument, with no shell in between.
    QProcess process;
    // decodeName turns the byte path into a QString using the local file name encoding.
    process.setProgram(QFile::decodeName(program.c_str()));
    process.setArguments({QFile::decodeName(argument.c_str())});
    // Detached, so the started program runs on by itself after this QProcess object goes out of
    // scope.
    if (!process.startDetached()) {
        error = process.errorString().toStdString();
        return false;
    }
    return true;
}

std::string QtUi::ProgramFolder() {
    return foliant::ProgramFolder();
}

void QtUi::EndProgram() {
    // Ends the event loop, so QApplication::exec returns 0.
    QCoreApplication::exit(0);
}

bool QtUi::ShowFileDialog(const std::string& purpose, std::int32_t mode, std::string& path) {
    // Created on first use and afterwards only hidden, so it keeps its folder and filter.
    if (fileForm_ == nullptr) {
        // Built with parent_ as its Qt parent and the document set through SetDocument.
        fileForm_ = new FileForm(*doc_, *this, parent_);
    }
    return fileForm_->ShowFileDialog(purpose, mode, path);
}

void QtUi::ShowParameterDialog() {
    // Built only once, like the file form, and reused for every later call.
    if (paraForm_ == nullptr) {
        paraForm_ = new ParaForm(*doc_, *this, parent_);
    }
    paraForm_->Run();
}

} // namespace foliant
