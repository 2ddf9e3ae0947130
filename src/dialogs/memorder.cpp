/*
 * Builds the generated memory order form on first use, whether by an accessor or by showing the
 * window, and connects OK to accept and Cancel to reject.
 */
#include "dialogs/memorder.h"

#include "ui_frmMemOrder.h"

#include <QComboBox>
#include <QPushButton>

TfrmMemOrder::TfrmMemOrder(QWidget* parent)
    : QDialog(parent)
{
}

Ui::frmMemOrder& TfrmMemOrder::form() const
{
    if (m_ui)
        return *m_ui;
    // The const accessors still build the form, with the dialog itself as its parent.
    auto* self = const_cast<TfrmMemOrder*>(this);
    auto built = std::make_unique<Ui::frmMemOrder>();
    built->setupUi(self);
    m_ui = std::move(built);
    // Enter presses OK.
    m_ui->btnMemOrderOK->setDefault(true);
    connect(m_ui->btnMemOrderOK, &QPushButton::clicked, self, &QDialog::accept);
    connect(m_ui->btnMemOrderCancel, &QPushButton::clicked, self, &QDialog::reject);
    return *m_ui;
}

void TfrmMemOrder::setVisible(bool visible)
{
    // Showing builds the form first, so the dialog never appears without its widgets.
    if (visible)
        form();
    QDialog::setVisible(visible);
}

TfrmMemOrder::~TfrmMemOrder() = default;

QComboBox* TfrmMemOrder::orderBox() const
{
    return form().cmbRefOrder;
}

QComboBox* TfrmMemOrder::pairBox() const
{
    return form().cmbRefPair;
}

std::array<QComboBox*, 4> TfrmMemOrder::switchingBoxes() const
{
    const Ui::frmMemOrder& f = form();
    return {f.cmbAuxOn, f.cmbAuxOff, f.cmbMasOn, f.cmbMasOff};
}
