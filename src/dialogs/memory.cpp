#include "dialogs/memory.h"

#include "config/conversions.h"
#include "ui/boxtext.h"

#include "ui_frmMemory.h"

#include <QComboBox>
#include <QLineEdit>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

TfrmMemory::TfrmMemory(QWidget* parent)
    : QDialog(parent)
{
}

Ui::frmMemory& TfrmMemory::form() const
{
    if (m_ui)
        return *m_ui;
    auto* self = const_cast<TfrmMemory*>(this);
    auto built = std::make_unique<Ui::frmMemory>();
    built->setupUi(self);
    m_ui = std::move(built);
    m_ui->btnMemoryOK->setDefault(true);
    connect(m_ui->btnMemoryOK, &QPushButton::clicked, self, &QDialog::accept);
    connect(m_ui->btnMemoryCancel, &QPushButton::clicked, self, &QDialog::reject);
    // A typed position is a value, not a new item of the list, nor completed from it ("u" stays "u").
    for (int row = 0; row < 8; ++row) {
        QComboBox* box = positionBox(row);
        box->setInsertPolicy(QComboBox::NoInsert);
        box->setCompleter(nullptr);
        connect(box->lineEdit(), &QLineEdit::textEdited, self,
                [self, box] { config::convertDecimalMarks(box, self->m_decimalSeparator); });
    }
    return *m_ui;
}

void TfrmMemory::setVisible(bool visible)
{
    if (visible)
        form();
    QDialog::setVisible(visible);
}

void TfrmMemory::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Each opening starts at the first reference, its text selected: typing replaces it. Once the
    // window is active, so its own focus handling comes first.
    QTimer::singleShot(0, this, [this] {
        positionBox(0)->setFocus(Qt::OtherFocusReason);
        positionBox(0)->lineEdit()->selectAll();
    });
}

TfrmMemory::~TfrmMemory() = default;

QLabel* TfrmMemory::referenceLabel(int row) const
{
    form();
    return findChild<QLabel*>(QStringLiteral("Label%1").arg(row + 1));
}

QComboBox* TfrmMemory::positionBox(int row) const
{
    form();
    return findChild<QComboBox*>(QStringLiteral("cmbRef%1").arg(row + 1));
}

QLabel* TfrmMemory::unitLabel(int row) const
{
    form();
    return findChild<QLabel*>(QStringLiteral("Label%1").arg(row + 9));
}
