/*
 * Runs the modal load/save dialog: ShowFileDialog calls PrepareDialog, exec and FinishDialog in
 * that order. Cancellation travels through doc_.DialogCancelled. doc_.DialogMode tells
 * AcceptFileName whether the file must exist or whether overwriting needs a yes. A folder change
 * in DirList, or a new filter, refills the file list and entries_, whose rows line up. Selecting a
 * row copies its name into FileName and its title into TitleLabel. known_ pairs the text shown in
 * FileName with the name's real bytes, so a name shown lossily is still used with its own bytes.
 */
#include "chooser/FileForm.h"

#include "editor/DialogStyle.h"
#include "editor/FormMetrics.h"
#include "util/PathOps.h"

#include <QComboBox>
#include <QFile>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStyle>
#include <algorithm>
#include <filesystem>

namespace foliant {
namespace {

namespace fs = std::filesystem;

// Longest name the user can type; a longer name set by the program is kept whole (see
// SetNameText).
constexpr int kNameLimit = 24;

QString FromUtf8(const std::string& text) {
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

// The byte offset just after the first count characters of UTF-8 text.
std::size_t AfterCharacters(const std::string& utf8, std::size_t count) {
    std::size_t i = 0;
    for (std::size_t seen = 0; i < utf8.size(); ++i) {
        if ((static_cast<unsigned char>(utf8[i]) & 0xC0) != 0x80 && seen++ == count) {
            break;
        }
    }
    return i;
}

// Positions and sizes are in twips, converted by TwipsRect; the object name matches the member's
// name.
void Place(QWidget* widget, const char* name, int left, int top, int width, int height) {
    widget->setObjectName(name);
    widget->setGeometry(TwipsRect(float(left), float(top), float(width), float(height)));
}

} // namespace

FileForm::FileForm(FoliantCode& doc, Ui& ui, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint),
      doc_(doc), ui_(ui) {
    setObjectName("FileForm");
    setWindowTitle("Foliant - Load/Save");
    setFixedSize(TwipsToPixels(7950), TwipsToPixels(4050));
    setModal(true);
    const QFont captionFont = CaptionFont();

    // Created in the order of the keyboard focus.
    Label1 = new QLabel("Filename:", this);
    Place(Label1, "Label1", 225, 225, 825, 195);
    Label1->setFont(captionFont);
    Label1->adjustSize();

    FileName = new QLineEdit(this);
    Place(FileName, "FileName", 1125, 180, 2580, 330);
    FileName->setMaxLength(kNameLimit);

    Full_Filename = new QLabel(this);
    Place(Full_Filename, "Full_Filename", 4320, 225, 1590, 285);
    Full_Filename->setTextFormat(Qt::PlainText);
    // Hidden; AcceptFileName still keeps the chosen full name in it.
    Full_Filename->hide();

    FileOk = new QPushButton("Ok", this);
    Place(FileOk, "FileOk", 6525, 135, 1275, 375);
    FileOk->setFont(captionFont);
    FileOk->setDefault(true);

    FileCancel = new QPushButton("Cancel", this);
    Place(FileCancel, "FileCancel", 6525, 765, 1275, 375);
    FileCancel->setFont(captionFont);

    TitleLabel = new QLabel(this);
    Place(TitleLabel, "TitleLabel", 360, 720, 5145, 195);
    TitleLabel->setFont(captionFont);
    TitleLabel->setTextFormat(Qt::PlainText);
    QPalette grey = TitleLabel->palette();
    grey.setColor(QPalette::WindowText, QColor(128, 128, 128));
    TitleLabel->setPalette(grey);

    FileList = new QListWidget(this);
    Place(FileList, "FileList", 225, 990, 5325, 2310);
    QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    fixed.setPointSize(9);
    FileList->setFont(fixed);
    FileList->setSelectionMode(QAbstractItemView::SingleSelection);
    // Every line has the same 79 characters in a fixed-pitch font: measuring one row is enough,
    // and a folder of thousands of files lists at once.
    FileList->setUniformItemSizes(true);

    DirList = new DirectoryList(this);
    Place(DirList, "DirList", 5760, 1485, 2040, 2340);

    FilterList = new QComboBox(this);
    Place(FilterList, "FilterList", 225, 3465, 1860, 315);
    FilterList->setEditable(false);
    FilterList->addItems({"*.txt", "*.*"});
    // No filter is chosen at first, so FillFileList falls back to '*.*', and picking either entry
    // emits currentIndexChanged.
    FilterList->setCurrentIndex(-1);

    DriveList = new QComboBox(this);
    Place(DriveList, "DriveList", 3915, 3510, 1635, 315);
    DriveList->hide();

    connect(FileName, &QLineEdit::textEdited, this, [this](const QString& text) {
        // A longer name put there by the program stays; typing can only shorten it.
        FileName->setMaxLength(std::max(kNameLimit, int(text.size())));
    });
    connect(FileOk, &QPushButton::clicked, this, [this] { FileOk_Click(); });
    connect(FileCancel, &QPushButton::clicked, this, [this] { FileCancel_Click(); });
    // A selection by mouse or keys shows the entry; a click on the entry already selected
    // shows it again, over whatever was typed since.
    connect(FileList, &QListWidget::itemSelectionChanged, this, [this] { FileList_Click(); });
    connect(FileList, &QListWidget::itemClicked, this, [this] { FileList_Click(); });
    connect(FileList, &QListWidget::itemDoubleClicked, this, [this] { FileList_DblClick(); });
    connect(DirList, &DirectoryList::PathChanged, this, [this] { DirList_Change(); });
    connect(FilterList, &QComboBox::currentIndexChanged, this, [this] { FilterList_Change(); });

    FileName->setFocus();
}

// exec blocks until the dialog closes. path is both the starting name and the result, and it stays
// as it was on cancel.
bool FileForm::ShowFileDialog(const std::string& purpose, std::int32_t mode, std::string& path) {
    PrepareDialog(purpose, mode, path);
    exec();
    return FinishDialog(path);
}

// A path with a separator is split into folder and name. A bare name is looked for in the folder
// already shown.
void FileForm::PrepareDialog(const std::string& purpose, std::int32_t mode,
                             const std::string& path) {
    setWindowTitle(FromUtf8("Foliant - " + purpose));
    const std::size_t separator = path.rfind(kPathSeparator);
    std::string name = path;
    if (separator == std::string::npos) {
        DirList->SetPath(DirPath()); // the same folder: only its subfolders shown afresh
    } else {
        // A folder that is gone leaves the selector where it is.
        SetDirPath(path.substr(0, separator + 1));
        name = path.substr(separator + 1);
    }
    SetNameText(ShownName(name));
    // Compared in AcceptFileName: if the field still shows this text, the name's original bytes
    // are used rather than a re-encoding of the shown text.
    known_ = KnownName{FileName->text(), Trim(name)};
    FillFileList();
    // Reset before every showing so that an earlier cancel does not count. The mode is read when a
    // name is accepted.
    doc_.DialogCancelled = false;
    doc_.DialogMode = mode;
    FileName->setFocus();
}

bool FileForm::FinishDialog(std::string& path) const {
    if (doc_.DialogCancelled) {
        return false;
    }
    path = fullFilename_;
    return true;
}

void FileForm::FillFileList() {
    const std::string pattern =
        FilterList->currentIndex() < 0 ? "*.*" : FilterList->currentText().toStdString();
    // Emptying the list is no selection by the user: the title label keeps its text.
    const QSignalBlocker quiet(FileList);
    FileList->clear();
    // entries_ and the list rows share their order, which FileList_Click relies on to find a row's
    // real name.
    entries_ = ListBookFiles(DirPath(), pattern);
    for (const FileEntry& entry : entries_) {
        FileList->addItem(FromUtf8(EntryLine(entry)));
    }
}

// Builds fullFilename_ from the folder and the field, then checks it against doc_.DialogMode;
// returning false keeps the dialog open. The field is encoded with QFile::encodeName unless, after
// trimming, it still matches known_.
bool FileForm::AcceptFileName() {
    const QString text = FileName->text();
    std::string name = Trim(QFile::encodeName(text).toStdString());
    if (known_ && Trim(text.toStdString()) == Trim(known_->shown.toStdString())) {
        name = known_->bytes;
    }
    const std::string full = AddBackslash(DirPath()) + name;
    fullFilename_ = full;
    Full_Filename->setText(ShownName(full));

    const bool exists = FileExists(full);
    // With kMustExist, a missing file is refused with a warning.
    if ((doc_.DialogMode & kMustExist) != 0 && !exists) {
        ui_.MessageBox("Error: Cannot open file '" + full + "'!\r\n" +
                           "The file either doesn't exist or it couldn't be opened.",
                       Buttons::Ok, Icon::Warning, "File Error");
        return false;
    }
    // With kConfirmOverwrite, an existing file is accepted only on Yes; No keeps the dialog open.
    if ((doc_.DialogMode & kConfirmOverwrite) != 0 && exists) {
        return ui_.MessageBox("File '" + full + "' already exists, OverWrite [Y/N]?",
                              Buttons::YesNo, Icon::Question,
                              "Warning: File Exists") == Answer::Yes;
    }
    return true;
}

void FileForm::DirList_Change() {
    FillFileList();
}

void FileForm::FilterList_Change() {
    FillFileList();
}

// No selection clears the title label. Otherwise the row's first kNameColumn characters go to
// FileName, and the rest is the title column.
void FileForm::FileList_Click() {
    const int row = SelectedRow();
    if (row < 0) {
        TitleLabel->clear();
        return;
    }
    // Split by characters, not bytes: a name may hold characters of several bytes.
    const std::string line = FileList->item(row)->text().toStdString();
    const std::size_t split = AfterCharacters(line, kNameColumn);
    SetNameText(FromUtf8(line.substr(0, split)));
    // Only a row that entries_ covers updates known_; otherwise the earlier pairing stays.
    if (std::size_t(row) < entries_.size()) {
        known_ = KnownName{FileName->text(), entries_[std::size_t(row)].name};
    }

    const QString column = FromUtf8(line.substr(split));
    const QString head = column.left(10).toUpper();
    // The list marks a file that is no book with 'x' or 'X' and an unreadable one with 'e'. After
    // upper-casing, the letter followed by nine blanks picks the message.
    if (head == "X         ") {
        TitleLabel->setText("Not a TW Book Format");
    } else if (head == "E         ") {
        TitleLabel->setText("Error loading file!");
    } else {
        TitleLabel->setText(column);
    }
}

void FileForm::FileList_DblClick() {
    if (AcceptFileName()) {
        accept();
    }
}

void FileForm::FileOk_Click() {
    if (AcceptFileName()) {
        accept();
    }
}

// DialogCancelled is set before closing, so FinishDialog returns false.
void FileForm::FileCancel_Click() {
    doc_.DialogCancelled = true;
    QDialog::reject();
}

// Escape and the close button come here, so they cancel like the Cancel button.
void FileForm::reject() {
    FileCancel_Click();
}

std::string FileForm::DirPath() const {
    return DirList->Path();
}

void FileForm::SetDirPath(const std::string& path) {
    DirList->SetPath(path);
}

void FileForm::SetNameText(const QString& text) {
    // Like a typing limit, the limit leaves a longer name set by the program whole.
    FileName->setMaxLength(std::max(kNameLimit, int(text.size())));
    FileName->setText(text);
}

int FileForm::SelectedRow() const {
    const QList<QListWidgetItem*> selected = FileList->selectedItems();
    // Returns -1 when nothing is selected; with single selection, the first selected item is the
    // only one.
    return selected.isEmpty() ? -1 : FileList->row(selected.first());
}

} // namespace foliant
