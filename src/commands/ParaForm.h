#pragma once

// The parameters dialog: the title, author, price and three further numbers of the open book's
// header. Each opening fills the controls from the header; Ok copies them back, Cancel, Escape
// and the close box leave the header alone.

#include "core/FoliantCode.h"
#include "editor/Ui.h"

#include <QDialog>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace foliant {

class ParaForm : public QDialog {
    Q_OBJECT
public:
    ParaForm(FoliantCode& doc, Ui& ui, QWidget* parent = nullptr);

    // The Parameters command: fills the controls and shows the dialog modally until it is
    // hidden.
    void Run();

    void ShowParameters();
    // False, with a message and nothing stored, when a number does not fit its field.
    bool StoreParameters();

    void ParaOk_Click();
    void ParaCancel_Click();

    // Escape and the close box end here.
    void reject() override;
    void setVisible(bool visible) override;

    QLabel* TitleLabel = nullptr;
    QLineEdit* TitleText = nullptr;
    QLabel* AuthorLabel = nullptr;
    QLineEdit* AuthorText = nullptr;
    QGroupBox* ParaFrame = nullptr;
    QLabel* PriceLabel = nullptr;
    QComboBox* Price_List = nullptr;
    QLabel* U1Label = nullptr;
    QComboBox* U1_List = nullptr;
    QLabel* U2Label = nullptr;
    QComboBox* U2_List = nullptr;
    QLabel* U3Label = nullptr;
    QComboBox* U3_List = nullptr;
    QPushButton* ParaOk = nullptr;
    QPushButton* ParaCancel = nullptr;

private:
    FoliantCode& doc_;
    Ui& ui_;
};

} // namespace foliant
