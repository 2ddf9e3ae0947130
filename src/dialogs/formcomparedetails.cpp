/*
 * Shows one group's parameters for a reference box and one compared box. The form is built on
 * first use. showDetails fills a three-column grid from colon-separated detail lines, colours each
 * row, fits the columns and runs the window through ui::dialogs. fitColumns runs again on every
 * resize of the window or the grid's viewport.
 */
#include "dialogs/formcomparedetails.h"

#include "dialogs/celldraw.h"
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
{
}

Ui::fCompareDetails& TfCompareDetails::form() const
{
    if (m_ui)
        return *m_ui;
    auto* self = const_cast<TfCompareDetails*>(this);
    auto built = std::make_unique<Ui::fCompareDetails>();
    built->setupUi(self);
    m_ui = std::move(built);
    // Viewport resizes, such as a scroll bar appearing, reach eventFilter so the columns are
    // refitted.
    m_ui->Grid->viewport()->installEventFilter(self);
    self->setWindowFlags(windowFlags() | Qt::WindowMinMaxButtonsHint);
    connect(m_ui->ButtonClose, &QPushButton::clicked, self, &QDialog::accept);
    m_ui->Grid->setColumnCount(3);
    m_ui->Grid->setItemDelegate(new compare::CellDraw(m_ui->Grid));
    m_ui->Grid->setWordWrap(true);
    m_ui->Grid->setTabKeyNavigation(false);
    return *m_ui;
}

void TfCompareDetails::setVisible(bool visible)
{
    if (visible)
        form();
    QDialog::setVisible(visible);
}

TfCompareDetails::~TfCompareDetails() = default;

QTableWidget* TfCompareDetails::grid() const
{
    return form().Grid;
}

QString TfCompareDetails::groupText() const
{
    return form().PanelGroup->text();
}

void TfCompareDetails::showDetails(const QString& group, int index, const QStringList& detailLines,
                                   const QString& referenceHeader, const QString& boxHeader)
{
    form().PanelGroup->setText(group);
    QTableWidget* g = form().Grid;
    g->clearContents();
    // Row 0 is a header row inside the grid rather than the view's header, holding the parameter
    // title and the two box headers.
    g->setRowCount(1);
    const QStringList header{QStringLiteral("Parameter"), referenceHeader, boxHeader};
    for (int c = 0; c < 3; ++c)
        g->setItem(0, c, new QTableWidgetItem(header[c]));
    for (const QString& line : detailLines) {
        const QStringList fields = line.split(u':');
        // A line's fields are the group, the parameter, the reference value, and then one value
        // per compared box, so index 0 reads field 3. Lines with fewer than six fields, lines of
        // another group, and lines with an empty value for this box are skipped. For example,
        // "G:P:1:1:2:3" with index 1 gives the row P, 1, 2.
        if (fields.size() < 6 || fields[0] != group || fields[index + 3].isEmpty())
            continue;
        const int row = g->rowCount();
        g->setRowCount(row + 1);
        const QStringList cells{fields[1], fields[2], fields[index + 3]};
        for (int c = 0; c < 3; ++c)
            g->setItem(row, c, new QTableWidgetItem(cells[c]));
    }
    for (int row = 0; row < g->rowCount(); ++row) {
        // Reference and box texts are compared exactly. Row 0 and column 0 stay grey whatever the
        // comparison shows.
        const bool same = g->item(row, 1)->text() == g->item(row, 2)->text();
        for (int c = 0; c < 3; ++c) {
            QTableWidgetItem* item = g->item(row, c);
            item->setBackground(row == 0 || c == 0 ? kGrey : (same ? compare::kGreen : compare::kRed));
            item->setForeground(Qt::white);
            item->setTextAlignment(c == 0 ? Qt::AlignLeft | Qt::AlignVCenter : Qt::Alignment(Qt::AlignCenter));
        }
    }
    fitColumns();
    ui::dialogs().run(this);
}

void TfCompareDetails::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    if (!m_ui)
        return;
    const int w = width();
    const int h = height();
    form().PanelGroup->setGeometry(8, 8, w - 16, 28);
    // The layout has 8-pixel margins, a group panel 28 high, and the grid from y 44 leaving 44
    // below it for the Close button at the bottom right.
    form().Grid->setGeometry(8, 44, w - 16, h - 44 - 44);
    form().ButtonClose->move(w - 8 - form().ButtonClose->width(), h - 8 - form().ButtonClose->height());
    fitColumns();
}

void TfCompareDetails::fitColumns()
{
    QTableWidget* g = form().Grid;
    compare::fitColumnZero(g, kDetailColumnWidth);
    // The header row: twice a row's height and some, more when a box's name wraps.
    g->resizeRowToContents(0);
    // Row 0 grows with wrapped box names but never drops below twice a default row plus 6 pixels.
    g->setRowHeight(0, std::max(g->rowHeight(0), 2 * g->verticalHeader()->defaultSectionSize() + 6));
}


bool TfCompareDetails::eventFilter(QObject* watched, QEvent* event)
{
    if (!m_ui)
        return QDialog::eventFilter(watched, event);
    if (watched == form().Grid->viewport() && event->type() == QEvent::Resize)
        fitColumns();
    return QDialog::eventFilter(watched, event);
}
