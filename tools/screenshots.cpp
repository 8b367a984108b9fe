// Takes the README's pictures: the main window holding a sample book, the book file chooser over
// a folder of sample books, and the parameters dialog showing a new book's header.
// foliant-screenshots OUTDIR writes main-window.png, chooser.png and parameters.png there.
#include "app/QtUi.h"
#include "chooser/FileForm.h"
#include "commands/ParaForm.h"
#include "core/Startup.h"
#include "editor/EditForm.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPixmap>
#include <cstdio>
#include <string>
#include <utility>

namespace {

// Writes a book holding display text under title, as the editor saves it.
bool WriteBook(const foliant::FoliantCode& doc, const std::string& path, const std::string& title,
               const std::string& text) {
    foliant::MemoryTextArea area;
    foliant::FoliantCode sample;
    sample.CodeTable = doc.CodeTable;
    sample.AttachTextArea(area);
    sample.ResetBook();
    sample.BookHeader.Title.Assign(title);
    area.SetText(text);
    return sample.SaveBookFile(path);
}

// A short book with every kind of tag and a few control bytes.
constexpr const char* kLanternText = "|The Lay of the Lantern Bridge\r\n"
                                     "<FONT FANCY>Beneath the tower of Vael the river ran\r\n"
                                     "<FONT NORMAL>\r\n"
                                     "black and cold, and the merchants of Thornwater\r\n"
                                     "crossed it only by lantern light.~\r\n"
                                     "|Chapter Two\r\n"
                                     "The old road <01>turned\tsouth"
                                     "\x08"
                                     " at the stone"
                                     "\xFB\x08\r\n"
                                     "and the king's gold went with it.~\r\n";

void Settle() {
    for (int i = 0; i < 20; ++i) {
        QApplication::processEvents();
    }
}

bool Save(QWidget& widget, const QDir& out, const char* name) {
    const QString path = out.filePath(QString::fromLatin1(name));
    if (!widget.grab().save(path)) {
        std::fprintf(stderr, "foliant-screenshots: cannot write %s\n", qPrintable(path));
        return false;
    }
    return true;
}

bool TakePictures(const QDir& out, const QDir& books) {
    foliant::FoliantCode doc;
    foliant::QtUi ui;
    foliant::EditForm form(doc, ui);
    ui.SetParentWindow(&form);
    ui.SetDocument(&doc);
    foliant::Main(doc, form);
    bool ok = true;

    // The parameters dialog over the new book that start-up sets up.
    {
        foliant::ParaForm para(doc, ui, &form);
        para.ShowParameters();
        para.show();
        Settle();
        ok = Save(para, out, "parameters.png") && ok;
        para.hide();
    }

    // The main window holding the sample book.
    const std::string lantern = books.filePath("lantern.txt").toStdString();
    if (!WriteBook(doc, lantern, "The Lay of the Lantern Bridge", kLanternText) ||
        !doc.LoadBookFile(lantern)) {
        std::fprintf(stderr, "foliant-screenshots: cannot make the sample book\n");
        return false;
    }
    doc.CurrentFile = lantern;
    form.UpdateCaption();
    doc.Modified = false;
    form.BookText->SetSelStart(0);
    Settle();
    ok = Save(form, out, "main-window.png") && ok;

    // The chooser over the folder with more books, a subfolder and a file that is no book, one
    // book selected so that its title shows above the list.
    ok = books.mkdir("drafts") && ok;
    const std::pair<const char*, const char*> samples[] = {
        {"bridge.txt", "The Merchants' Bridge"},
        {"ledger.txt", "A Ledger of the River Trade"},
        {"ravens.txt", "Of Ravens and Their Keepers"},
        {"vael.txt", "The Tower of Vael"},
    };
    for (const auto& [name, title] : samples) {
        ok = WriteBook(doc, books.filePath(name).toStdString(), title, "A page.~\r\n") && ok;
    }
    QFile notes(books.filePath("notes.txt"));
    ok = notes.open(QIODevice::WriteOnly) && notes.write("Remember the lantern.\n") > 0 && ok;
    notes.close();

    foliant::FileForm chooser(doc, ui, &form);
    chooser.PrepareDialog("Load Book", foliant::kMustExist, books.path().toStdString() + "/");
    const QList<QListWidgetItem*> rows =
        chooser.FileList->findItems("lantern.txt", Qt::MatchStartsWith);
    if (rows.isEmpty()) {
        std::fprintf(stderr, "foliant-screenshots: the chooser does not list the sample book\n");
        return false;
    }
    chooser.FileList->setCurrentItem(rows.first());
    chooser.show();
    Settle();
    ok = Save(chooser, out, "chooser.png") && ok;
    chooser.hide();
    return ok;
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: foliant-screenshots OUTDIR\n");
        return 2;
    }
    // The folder's path shows in the pictures, so it has a plain name rather than a random one;
    // a folder of that name that is already there is left alone.
    const QDir books(QDir::temp().filePath("Thornwater"));
    if (books.exists() || !QDir().mkpath(books.path())) {
        std::fprintf(stderr, "foliant-screenshots: %s is in the way or cannot be made\n",
                     qPrintable(books.path()));
        return 1;
    }
    const bool ok = TakePictures(QDir(QString::fromLocal8Bit(argv[1])), books);
    QDir(books).removeRecursively();
    return ok ? 0 : 1;
}
