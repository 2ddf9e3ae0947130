/*
 * Shows, for one group, each parameter's value in the first box beside its value in one other box:
 * green where the two texts agree and red where they differ. showDetails picks its rows from
 * colon-separated detail lines, fills and colours the grid, fits it and runs the dialog.
 * fitColumns runs again on every resize of the dialog or the grid's viewport.
 */
#include "compare/formcomparedetails.h"

#include "compare/celldraw.h"
#include "ui/dialogs.h"

#include "ui_fCompareDetails.h"

#include <QHeaderView>
#include <QResizeEvent>

namespace {

const QColor kGrey(128, 128, 128);
constexpr int kDetailColumnWidth = 100;

} // namespace

TfCompareDetails::TfCompareDetails(QWidget* parent)
    : QDialog(parent)
    , m_ui(std::make_unique<Ui::fCompareDetails>())
{
    m_ui->setupUi(this);
    m_ui->Grid->viewport()->installEventFilter(this);
    setWindowFlags(windowFlags() | Qt::WindowMinMaxButtonsHint);
    connect(m_ui->ButtonClose, &QPushButton::clicked, this, &QDialog::accept);
    // The columns are parameter, first box and chosen box.
    m_ui->Grid->setColumnCount(3);
    m_ui->Grid->setItemDelegate(new compare::CellDraw(m_ui->Grid));
    m_ui->Grid->setWordWrap(true);
    m_ui->Grid->setTabKeyNavigation(false);
}

TfCompareDetails::~TfCompareDetails() = default;

QTableWidget* TfCompareDetails::grid() const
{
    return m_ui->Grid;
}

QString TfCompareDetails::groupText() const
{
    return m_ui->PanelGroup->text();
}

void TfCompareDetails::showDetails(const QString& group, int index, const QStringList& detailLines,
                                   const QString& referenceHeader, const QString& boxHeader)
{
    m_ui->PanelGroup->setText(group);
    QTableWidget* g = m_ui->Grid;
    // Row 0 is an ordinary row that holds the headings, not the grid's header.
    g->clearContents();
    g->setRowCount(1);
    const QStringList header{QStringLiteral("Parameter"), referenceHeader, boxHeader};
    for (int c = 0; c < 3; ++c)
        g->setItem(0, c, new QTableWidgetItem(header[c]));
    for (const QString& line : detailLines) {
        const QStringList fields = line.split(u':');
        // A line needs at least six fields and this group in field 0. Field 1 is the parameter,
        // field 2 the first box, and fields 3 on the other boxes, so index 0 reads field 3. Lines
        // with an empty value for this box are left out.
        if (fields.size() < 6 || fields[0] != group || fields[index + 3].isEmpty())
            continue;
        const int row = g->rowCount();
        g->setRowCount(row + 1);
        const QStringList cells{fields[1], fields[2], fields[index + 3]};
        for (int c = 0; c < 3; ++c)
            g->setItem(row, c, new QTableWidgetItem(cells[c]));
    }
    for (int row = 0; row < g->rowCount(); ++row) {
        // Row 0's headings are compared too, but row 0 stays grey either way.
        const bool same = g->item(row, 1)->text() == g->item(row, 2)->text();
        for (int c = 0; c < 3; ++c) {
            QTableWidgetItem* item = g->item(row, c);
            item->setBackground(row == 0 || c == 0 ? kGrey : (same ? compare::kGreen : compare::kRed));
            item->setForeground(Qt::white);
            item->setTextAlignment(c == 0 ? Qt::AlignLeft | Qt::AlignVCenter : Qt::Alignment(Qt::AlignCenter));
        }
    }
    fitColumns();
    // The dialog is run only after the grid is filled and fitted.
    ui::dialogs().run(this);
}

void TfCompareDetails::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    const int w = width();
    const int h = height();
    m_ui->PanelGroup->setGeometry(8, 8, w - 16, 28);
    m_ui->Grid->setGeometry(8, 44, w - 16, h - 44 - 44);
    m_ui->ButtonClose->move(w - 8 - m_ui->ButtonClose->width(), h - 8 - m_ui->ButtonClose->height());
    fitColumns();
}

void TfCompareDetails::fitColumns()
{
    QTableWidget* g = m_ui->Grid;
    compare::fitColumnZero(g, kDetailColumnWidth);
    // The header row: twice a row's height and some, more when a box's name wraps.
    g->resizeRowToContents(0);
    // With rows of 20, row 0 is at least 46 high, or taller when a wrapped name needs it.
    g->setRowHeight(0, std::max(g->rowHeight(0), 2 * g->verticalHeader()->defaultSectionSize() + 6));
}


bool TfCompareDetails::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_ui->Grid->viewport() && event->type() == QEvent::Resize)
        fitColumns();
    return QDialog::eventFilter(watched, event);
}
