// Takes a picture of the main window holding a sample book, for the README and for checking
// how the window looks: foliant-screenshot OUT.png
#include "core/Startup.h"
#include "editor/EditForm.h"
#include "app/QtUi.h"

#include <QApplication>
#include <QDir>
#include <QPixmap>
#include <QTemporaryDir>
#include <cstdio>
#include <fstream>

namespace {

// A short book with every kind of tag and a few control bytes.
std::string SampleBook(foliant::FoliantCode& doc) {
    foliant::MemoryTextArea area;
    foliant::FoliantCode sample;
    sample.CodeTable = doc.CodeTable;
    sample.AttachTextArea(area);
    sample.ResetBook();
    sample.BookHeader.Title.Assign("The Lay of the Lantern Bridge");
    area.SetText("|The Lay of the Lantern Bridge\r\n"
                 "<FONT FANCY>Beneath the tower of Vael the river ran\r\n"
                 "<FONT NORMAL>\r\n"
                 "black and cold, and the merchants of Thornwater\r\n"
                 "crossed it only by lantern light.~\r\n"
                 "|Chapter Two\r\n"
                 "The old road <01>turned\tsouth"
                 "\x08"
                 " at the stone"
                 "\xFB\x08\r\n"
                 "and the king's gold went with it.~\r\n");
    const std::string path = QDir::temp().filePath("lantern.txt").toStdString();
    sample.SaveBookFile(path);
    return path;
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: foliant-screenshot OUT.png\n");
        return 2;
    }
    foliant::FoliantCode doc;
    foliant::QtUi ui;
    foliant::EditForm form(doc, ui);
    ui.SetParentWindow(&form);
    foliant::Main(doc, form);
    const std::string path = SampleBook(doc);
    doc.LoadBookFile(path);
    doc.CurrentFile = path;
    form.UpdateCaption();
    doc.Modified = false;
    form.BookText->SetSelStart(0);
    for (int i = 0; i < 20; ++i) {
        QApplication::processEvents();
    }
    std::remove(path.c_str());
    return form.grab().save(QString::fromLocal8Bit(argv[1])) ? 0 : 1;
}
