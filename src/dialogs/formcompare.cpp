/*
 * Builds the comparison window on first use. FormShow then makes one grid column per enabled
 * device label on the main window. ButtonCompareClick reads each box through the link's readBox
 * callback into a raw table, hands it with the device texts to compare::compareGroups, and fills
 * and colours one row per group. The header items carry the device number and text in data roles,
 * so header order is the order in which boxes are read and compared. Dragging a column reorders
 * those items and clears the results, and a double click or Enter on a result cell opens the
 * details window through the link.
 */
#include "dialogs/formcompare.h"

#include "device/positions.h"
#include "dialogs/celldraw.h"
#include "dialogs/formcomparedetails.h"
#include "ui/dialogs.h"
#include "ui/formview.h"

#include "ui_fCompare.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QResizeEvent>
#include <QScreen>
#include <QScrollBar>
#include <QSignalBlocker>

namespace {

// Yellow marks a cell with nothing to compare: a dash, or a reference that reports no parameters.
const QColor kYellow(255, 220, 0);
// The width of every box column; column 0 takes whatever the grid has left.
constexpr int kBoxColumnWidth = 130;
constexpr int kDeviceRole = Qt::UserRole; // the device number of a box column's header
constexpr int kTextRole = Qt::UserRole + 1; // the device text of a box column
// The most groups a comparison lists: six groups of settings and the six memories.
constexpr int kMostGroups = 12;

} // namespace

TfCompare::TfCompare(QWidget* parent)
    : QDialog(parent)
{
}

// Builds the form on the first call, even from a const accessor, which is why the pointer is
// mutable and the const_cast is used. The filters, header, delegate and connections are set up
// here once, and every later call returns the same form.
Ui::fCompare& TfCompare::form() const
{
    if (m_ui)
        return *m_ui;
    auto* self = const_cast<TfCompare*>(this);
    auto built = std::make_unique<Ui::fCompare>();
    built->setupUi(self);
    // m_ui is set only after setupUi has run, so resize and filter events raised while the form is
    // being built see no form and return early.
    m_ui = std::move(built);
    m_ui->Grid->viewport()->installEventFilter(self);
    m_ui->Grid->installEventFilter(self);
    self->setWindowFlags(windowFlags() | Qt::WindowMinMaxButtonsHint);
    QTableWidget* g = m_ui->Grid;
    // Tab leaves the grid for the buttons; the arrow keys move between cells.
    g->setTabKeyNavigation(false);
    // The header row: twice a row's height and some, more when a box's name wraps.
    g->setHorizontalHeader(new compare::WrappingHeader(Qt::Horizontal, 2 * g->verticalHeader()->defaultSectionSize() + 6, g));
    // Header sections can be dragged; columnMoved turns each drag into a real reordering of the
    // box columns.
    g->horizontalHeader()->setSectionsMovable(true);
    g->horizontalHeader()->setHighlightSections(false);
    g->setWordWrap(true);
    g->setColumnWidth(0, 170);
    g->setItemDelegate(new compare::CellDraw(g));
    connect(g->horizontalHeader(), &QHeaderView::sectionMoved, self, &TfCompare::columnMoved);
    connect(g, &QTableWidget::cellDoubleClicked, self, &TfCompare::GridDblClick);
    connect(m_ui->ButtonCompare, &QPushButton::clicked, self, &TfCompare::ButtonCompareClick);
    connect(m_ui->ButtonClose, &QPushButton::clicked, self, &QDialog::accept);
    return *m_ui;
}

void TfCompare::setVisible(bool visible)
{
    // The form is built before the window becomes visible, so it is never shown empty.
    if (visible)
        form();
    QDialog::setVisible(visible);
}

TfCompare::~TfCompare() = default;

QTableWidget* TfCompare::grid() const
{
    return form().Grid;
}

QString TfCompare::statusText() const
{
    return form().PanelStatus->text();
}

void TfCompare::setStatus(const QString& text)
{
    form().PanelStatus->setText(text);
    form().PanelStatus->repaint();
}

void TfCompare::resetResults(bool columns)
{
    QTableWidget* g = form().Grid;
    // clearContents deletes the cell items but keeps the header items, so box columns survive a
    // reset. With columns true, the grid is cut back to the group column and one empty box column.
    g->clearContents();
    g->setRowCount(1);
    m_result = compare::Comparison();
    if (columns) {
        g->setColumnCount(2);
        g->setHorizontalHeaderItem(1, new QTableWidgetItem(QString()));
    }
}

void TfCompare::FormShow()
{
    resetResults(true);
    setStatus(QString());
    QTableWidget* g = form().Grid;
    int boxes = 0;
    // Devices 0 to 3 are probed through the labels lblDevice0 to lblDevice3. A missing or disabled
    // label leaves that position out, and without a main window no box column is made.
    for (int device = 0; device < 4 && m_link.view; ++device) {
        const auto* label = m_link.view->control<QLabel>(QStringLiteral("lblDevice%1").arg(device));
        if (!label || !label->isEnabled())
            continue;
        // The first box takes the empty column the reset left.
        const int column = ++boxes;
        if (column >= g->columnCount())
            g->setColumnCount(column + 1);
        // For example, device 1 with label text "X" gets the header "Slave 1\nX". The device
        // number and the bare text go into the data roles, for reading and for comparing.
        auto* header = new QTableWidgetItem(device::kPositionNames[device] + u'\n' + label->text());
        header->setData(kDeviceRole, device);
        header->setData(kTextRole, label->text());
        g->setHorizontalHeaderItem(column, header);
    }
    // A comparison needs the reference box and at least one other.
    form().ButtonCompare->setEnabled(boxes >= 2);
    compare::fitColumnZero(form().Grid, kBoxColumnWidth);
    // Room for every group before they are read: the results do not end in a row cut in half.
    makeRoomForRows(kMostGroups);
}

void TfCompare::makeRoomForRows(int rows)
{
    const QTableWidget* g = form().Grid;
    const QScrollBar* across = g->horizontalScrollBar();
    // The grid needs room for its header, the rows at default height, the frame at top and bottom,
    // and the horizontal scroll bar when it is shown. For example, a 56-pixel header, 12 rows of
    // 24 and a 1-pixel frame need 56 + 288 + 2 = 346.
    const int needed = g->horizontalHeader()->height() + rows * g->verticalHeader()->defaultSectionSize() + 2 * g->frameWidth()
                       + (across->isVisible() ? across->height() : 0);
    if (needed <= g->height())
        return;
    // The window grows by exactly what the grid lacks, since the grid keeps fixed margins inside
    // the window.
    int grown = height() + needed - g->height();
    const QScreen* display = screen();
    if (!display)
        return;
    const QRect area = display->availableGeometry();
    // Before the window is first shown it has no frame yet.
    const int frame = frameGeometry().height() - height();
    // The height is capped so the framed window fits the screen's available height; if the cap
    // leaves it no taller, nothing changes.
    grown = std::min(grown, area.height() - frame);
    if (grown <= height())
        return;
    resize(width(), grown);
    const QRect placed = frameGeometry();
    // A shown window pushed past the bottom of the screen is moved up, but never above the top of
    // the available area.
    if (isVisible() && placed.bottom() > area.bottom())
        move(placed.left(), std::max(area.top(), area.bottom() + 1 - placed.height()));
}

void TfCompare::ButtonCompareClick()
{
    resetResults(false);
    QTableWidget* g = form().Grid;
    m_raw.clear();
    QStringList deviceTexts;
    // Boxes are read left to right in header order, and column 1 is the reference. A missing
    // header item stops the comparison with nothing shown.
    for (int c = 1; c < g->columnCount(); ++c) {
        const QTableWidgetItem* header = g->horizontalHeaderItem(c);
        if (!header)
            return;
        const int device = header->data(kDeviceRole).toInt();
        const QString position = device::kPositionNames.value(device);
        deviceTexts << header->data(kTextRole).toString();
        setStatus(QStringLiteral("Reading ") + position);
        QStringList names;
        QStringList values;
        // A missing callback counts as a failed read.
        bool read = m_link.readBox && m_link.readBox(device, names, values);
        if (read) {
            m_raw.setRowCount(int(names.size()));
            bool namesAgree = true;
            for (int k = 0; k < names.size(); ++k) {
                // setName is called before the && test, so every name is still set after a
                // mismatch has been found.
                namesAgree = m_raw.setName(k, names[k]) && namesAgree;
                // Values are stored under the box's grid column; a missing value is stored as
                // empty text.
                m_raw.setValue(c, k, values.value(k));
            }
            // A box of another layout: its values would be compared under the wrong names. Said once,
            // not once per parameter, and nothing is compared.
            if (!namesAgree) {
                ui::dialogs().information(this, QStringLiteral("Parameter names are not equal!"));
                read = false;
            }
        }
        if (!read) {
            setStatus(QStringLiteral("Error reading ") + position);
            // The status text doubles as the message, so the user sees which position failed;
            // reading stops and no results are shown.
            ui::dialogs().information(this, statusText());
            return;
        }
    }
    m_result = compare::compareGroups(m_raw, deviceTexts);
    // Every message from the comparison is shown before the grid is filled.
    for (const QString& message : m_result.messages)
        ui::dialogs().information(this, message);
    compare::addPrefixes(m_result);

    // At least one row remains, so the header keeps a row under it when no group comes back.
    g->setRowCount(std::max<int>(1, int(m_result.groups.size())));
    for (int row = 0; row < m_result.groups.size(); ++row) {
        g->setItem(row, 0, new QTableWidgetItem(m_result.groups[row]));
        const QStringList& cells = m_result.cells[std::size_t(row)];
        for (int c = 1; c < g->columnCount(); ++c)
            g->setItem(row, c, new QTableWidgetItem(cells.value(c - 1)));
        for (int c = 0; c < g->columnCount(); ++c)
            paintCell(row, c);
    }
    // After a comparison the window grows for the actual row count rather than the largest
    // possible one.
    makeRoomForRows(g->rowCount());
    setStatus(QStringLiteral("Comparison completed"));
}

// Colours follow the cell texts. Column 0 is button face. A "-" is yellow in any box column. In
// the reference column, "Parameters: 0" is yellow and any other text green. In the other box
// columns, "Different: 0" is green and any other text red. Empty cells stay white with black text.
void TfCompare::paintCell(int row, int column)
{
    QTableWidgetItem* item = form().Grid->item(row, column);
    if (!item)
        return;
    const QString text = item->text();
    QColor background = Qt::white;
    QColor foreground = Qt::black;
    if (column == 0) {
        background = palette().color(QPalette::Button);
    } else if (!text.isEmpty()) {
        foreground = Qt::white;
        if (text == QStringLiteral("-"))
            background = kYellow;
        else if (column == 1)
            background = text == QStringLiteral("Parameters: 0") ? kYellow : compare::kGreen;
        else
            background = text == QStringLiteral("Different: 0") ? compare::kGreen : compare::kRed;
    }
    item->setBackground(background);
    item->setForeground(foreground);
    item->setTextAlignment(column == 0 ? Qt::AlignLeft | Qt::AlignVCenter : Qt::Alignment(Qt::AlignCenter));
}

void TfCompare::GridDblClick(int row, int column)
{
    QTableWidget* g = form().Grid;
    const QTableWidgetItem* item = g->item(row, column);
    const QTableWidgetItem* group = g->item(row, 0);
    // Only cells from column 2 on have details. The reference column, a row without a group name,
    // a dash cell or a missing details window do nothing.
    if (column < 2 || !item || !group || group->text().isEmpty() || item->text() == QStringLiteral("-") || !m_link.details)
        return;
    // Index 0 is the box in grid column 2, so column - 2 picks the box. The two headers passed are
    // the full header texts of the reference and of that box.
    m_link.details->showDetails(group->text(), column - 2, m_result.details, g->horizontalHeaderItem(1)->text(),
                                g->horizontalHeaderItem(column)->text());
}

void TfCompare::columnMoved(int logicalIndex, int oldVisualIndex, int newVisualIndex)
{
    QHeaderView* header = form().Grid->horizontalHeader();
    {
        // The grid's order is the order of its columns: the view's own move is undone and the
        // columns themselves are moved.
        const QSignalBlocker quiet(header);
        // The blocker keeps this undoing move from calling columnMoved again.
        header->moveSection(newVisualIndex, oldVisualIndex);
    }
    // The group names stay the left-most column.
    if (logicalIndex == 0 || newVisualIndex == 0 || oldVisualIndex == 0)
        return;
    QTableWidget* g = form().Grid;
    QList<QTableWidgetItem*> boxes;
    for (int c = 1; c < g->columnCount(); ++c)
        boxes << g->takeHorizontalHeaderItem(c);
    // The view's own move has been undone, so visual order equals logical order here. For example,
    // with four box columns, dragging visual 3 to visual 1 runs move(2, 0) on the list of items
    // taken from columns 1 to 4, and they are put back in that order.
    boxes.move(oldVisualIndex - 1, newVisualIndex - 1);
    for (int c = 1; c < g->columnCount(); ++c)
        g->setHorizontalHeaderItem(c, boxes[c - 1]);
    // The results belong to the old order, so they are cleared while the box columns stay.
    resetResults(false);
    setStatus(QString());
}

void TfCompare::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    if (!m_ui)
        return;
    // The layout uses fixed pixels: 8-pixel margins, an info panel 36 high, the grid from y 52
    // leaving 48 below, and the status panel and two 80-wide buttons on a row 36 above the bottom.
    const int w = width();
    const int h = height();
    form().PanelInfo->setGeometry(8, 8, w - 16, 36);
    form().Grid->setGeometry(8, 52, w - 16, h - 52 - 48);
    form().PanelStatus->setGeometry(8, h - 36, w - 16 - 2 * (80 + 12), 28);
    form().ButtonCompare->move(w - 8 - 80 - 12 - 80, h - 36);
    form().ButtonClose->move(w - 8 - 80, h - 36);
    compare::fitColumnZero(form().Grid, kBoxColumnWidth);
}


bool TfCompare::eventFilter(QObject* watched, QEvent* event)
{
    if (!m_ui)
        return QDialog::eventFilter(watched, event);
    // Column 0 is refitted whenever the viewport resizes, for example when a scroll bar appears or
    // disappears.
    if (watched == form().Grid->viewport() && event->type() == QEvent::Resize)
        compare::fitColumnZero(form().Grid, kBoxColumnWidth);
    // Enter on a cell opens its details, as a double click does.
    if (watched == form().Grid && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && form().Grid->currentIndex().isValid()) {
            GridDblClick(form().Grid->currentRow(), form().Grid->currentColumn());
            // The key press is consumed, so the grid does not also act on Enter.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}
