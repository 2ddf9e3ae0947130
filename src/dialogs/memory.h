#pragma once

// The memory values dialog ("Memory settings"): the positions of one memory for references 1 to 8.
// Enter is OK, Escape is Cancel.

#include <QChar>
#include <QDialog>

#include <memory>

class QComboBox;
class QLabel;

namespace Ui {
class frmMemory;
}

class TfrmMemory : public QDialog
{
    Q_OBJECT

public:
    // The form is built when first needed (an accessor, or showing the window): most starts never
    // open the window.
    explicit TfrmMemory(QWidget* parent = nullptr);
    ~TfrmMemory() override;
    void setVisible(bool visible) override;

    // Row 0-7: the reference's name, its position box and the position's unit.
    QLabel* referenceLabel(int row) const;
    QComboBox* positionBox(int row) const;
    QLabel* unitLabel(int row) const;
    // The system's decimal separator: a point or comma typed into a position is written so.
    void setDecimalSeparator(QChar separator) { m_decimalSeparator = separator; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    Ui::frmMemory& form() const;

    mutable std::unique_ptr<Ui::frmMemory> m_ui;
    QChar m_decimalSeparator = u'.';
};
