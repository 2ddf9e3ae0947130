/*
 * Compares the settings stored in up to four connected boxes and shows a row per group with a cell
 * per box. FormShow builds one column per enabled device label of the linked view.
 * ButtonCompareClick then reads each column's box through m_link.readBox into m_raw, passes the
 * table to compare::compareGroups and fills and colours the grid from m_result. A double click or
 * Enter on a box cell hands m_result.details to m_link.details, which lists that group's
 * parameters. Moving a column reorders the header items and clears the results, so a new
 * comparison is needed after it.
 */
#include "compare/formcompare.h"

#include "compare/celldraw.h"
#include "compare/formcomparedetails.h"
#include "device/multiparallel.h"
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

// Used for a "-" cell and for a first box column that reads "Parameters: 0".
const QColor kYellow(255, 220, 0);
constexpr int kBoxColumnWidth = 130;
// Written in FormShow and read back in ButtonCompareClick, so a column keeps its device after it
// is moved.
constexpr int kDeviceRole = Qt::UserRole; // the device number of a box column's header
// The label's text alone, without the position name shown above it; these texts are what
// compareGroups receives.
constexpr int kTextRole = Qt::UserRole + 1; // the device text of a box column
// The most groups a comparison lists: six groups of settings and the six memories.
constexpr int kMostGroups = 12;

} // namespace

TfCompare::TfCompare(QWidget* parent)
    : QDialog(parent)
    , m_ui(std::make_unique<Ui::fCompare>())
{
    m_ui->setupUi(this);
    // The viewport's resizes refit column zero and the grid's own key presses let Enter open
    // details; both are handled in eventFilter.
    m_ui->Grid->viewport()->installEventFilter(this);
    m_ui->Grid->installEventFilter(this);
    setWindowFlags(windowFlags() | Qt::WindowMinMaxButtonsHint);
    QTableWidget* g = m_ui->Grid;
    // Tab leaves the grid for the buttons; the arrow keys move between cells.
    g->setTabKeyNavigation(false);
    // The header row: twice a row's height and some, more when a box's name wraps.
    g->setHorizontalHeader(new compare::WrappingHeader(Qt::Horizontal, 2 * g->verticalHeader()->defaultSectionSize() + 6, g));
    // A drag only reaches columnMoved, which undoes it and reorders the header items instead.
    g->horizontalHeader()->setSectionsMovable(true);
    g->horizontalHeader()->setHighlightSections(false);
    g->setWordWrap(true);
    g->setColumnWidth(0, 170);
    g->setItemDelegate(new compare::CellDraw(g));
    connect(g->horizontalHeader(), &QHeaderView::sectionMoved, this, &TfCompare::columnMoved);
    connect(g, &QTableWidget::cellDoubleClicked, this, &TfCompare::GridDblClick);
    connect(m_ui->ButtonCompare, &QPushButton::clicked, this, &TfCompare::ButtonCompareClick);
    connect(m_ui->ButtonClose, &QPushButton::clicked, this, &QDialog::accept);
}

TfCompare::~TfCompare() = default;

QTableWidget* TfCompare::grid() const
{
    return m_ui->Grid;
}

QString TfCompare::statusText() const
{
    return m_ui->PanelStatus->text();
}

void TfCompare::setStatus(const QString& text)
{
    m_ui->PanelStatus->setText(text);
    m_ui->PanelStatus->repaint();
}

// Leaves one empty row and an empty m_result, so a later double click finds no stale details. With
// `columns`, only one blank box column is kept, which FormShow's first box then takes.
void TfCompare::resetResults(bool columns)
{
    QTableWidget* g = m_ui->Grid;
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
    QTableWidget* g = m_ui->Grid;
    int boxes = 0;
    // Devices 0 to 3 are tried, and none without a linked view. A missing or disabled label skips
    // its device, so columns follow the enabled ones: with only devices 1 and 3 enabled, they take
    // columns 1 and 2.
    for (int device = 0; device < 4 && m_link.view; ++device) {
        const auto* label = m_link.view->control<QLabel>(QStringLiteral("lblDevice%1").arg(device));
        if (!label || !label->isEnabled())
            continue;
        // The first box takes the empty column the reset left.
        const int column = ++boxes;
        if (column >= g->columnCount())
            g->setColumnCount(column + 1);
        auto* header = new QTableWidgetItem(device::kPositionNames[device] + u'\n' + label->text());
        header->setData(kDeviceRole, device);
        header->setData(kTextRole, label->text());
        g->setHorizontalHeaderItem(column, header);
    }
    // A comparison needs the first box and at least one more.
    m_ui->ButtonCompare->setEnabled(boxes >= 2);
    compare::fitColumnZero(m_ui->Grid, kBoxColumnWidth);
    // Room for every group before they are read: the results do not end in a row cut in half.
    makeRoomForRows(kMostGroups);
}

// Grows the dialog until the grid can show `rows` default-height rows under its header, counting
// both frames and a visible horizontal scroll bar.
void TfCompare::makeRoomForRows(int rows)
{
    const QTableWidget* g = m_ui->Grid;
    const QScrollBar* across = g->horizontalScrollBar();
    const int needed = g->horizontalHeader()->height() + rows * g->verticalHeader()->defaultSectionSize() + 2 * g->frameWidth()
                       + (across->isVisible() ? across->height() : 0);
    if (needed <= g->height())
        return;
    // The dialog grows by what the grid lacks. With a header of 46, rows of 20, a frame of 1, 12
    // rows and no scroll bar, `needed` is 46 + 240 + 2 = 288, so a grid 250 high grows the dialog
    // by 38.
    int grown = height() + needed - g->height();
    const QScreen* display = screen();
    if (!display)
        return;
    const QRect area = display->availableGeometry();
    // Before the window is first shown it has no frame yet.
    const int frame = frameGeometry().height() - height();
    // The height is capped at the screen's available height less the frame. A cap that leaves no
    // growth changes nothing.
    grown = std::min(grown, area.height() - frame);
    if (grown <= height())
        return;
    resize(width(), grown);
    const QRect placed = frameGeometry();
    // A shown window pushed past the screen's bottom is moved up, but never above the top of the
    // available area.
    if (isVisible() && placed.bottom() > area.bottom())
        move(placed.left(), std::max(area.top(), area.bottom() + 1 - placed.height()));
}

void TfCompare::ButtonCompareClick()
{
    // The headers stay; only the cells and the previous result are cleared.
    resetResults(false);
    QTableWidget* g = m_ui->Grid;
    m_raw.clear();
    QStringList deviceTexts;
    for (int c = 1; c < g->columnCount(); ++c) {
        const QTableWidgetItem* header = g->horizontalHeaderItem(c);
        // A column without a header ends the comparison with no message.
        if (!header)
            return;
        const int device = header->data(kDeviceRole).toInt();
        const QString position = device::kPositionNames.value(device);
        deviceTexts << header->data(kTextRole).toString();
        setStatus(QStringLiteral("Reading ") + position);
        QStringList names;
        QStringList values;
        // Without a readBox link the read counts as failed.
        bool read = m_link.readBox && m_link.readBox(device, names, values);
        if (read) {
            // Every box sets the row count to its own number of names. The values go to this box's
            // column c.
            m_raw.setRowCount(int(names.size()));
            bool namesAgree = true;
            for (int k = 0; k < names.size(); ++k) {
                // setName runs before the &&, so every name is still stored after a mismatch has
                // been seen.
                namesAgree = m_raw.setName(k, names[k]) && namesAgree;
                m_raw.setValue(c, k, values.value(k));
            }
            // A box of another layout: its values would be compared under the wrong names. Said once,
            // not once per parameter, and nothing is compared.
            if (!namesAgree) {
                ui::dialogs().information(this, QStringLiteral("Parameter names are not equal!"));
                read = false;
            }
        }
        // A failed read is shown as a message and stops everything; boxes already read are not
        // compared.
        if (!read) {
            setStatus(QStringLiteral("Error reading ") + position);
            ui::dialogs().information(this, statusText());
            return;
        }
    }
    m_result = compare::compareGroups(m_raw, deviceTexts);
    for (const QString& message : m_result.messages)
        ui::dialogs().information(this, message);
    compare::addPrefixes(m_result);

    // At least one row remains, even when no group comes back.
    g->setRowCount(std::max<int>(1, int(m_result.groups.size())));
    for (int row = 0; row < m_result.groups.size(); ++row) {
        g->setItem(row, 0, new QTableWidgetItem(m_result.groups[row]));
        const QStringList& cells = m_result.cells[std::size_t(row)];
        // `cells` holds one entry per box column, so column c takes entry c-1; a missing entry
        // gives an empty cell.
        for (int c = 1; c < g->columnCount(); ++c)
            g->setItem(row, c, new QTableWidgetItem(cells.value(c - 1)));
        for (int c = 0; c < g->columnCount(); ++c)
            paintCell(row, c);
    }
    makeRoomForRows(g->rowCount());
    setStatus(QStringLiteral("Comparison completed"));
}

// Column zero takes the button colour, and an empty cell stays black on white. A "-" cell is
// yellow. Column 1 is yellow at "Parameters: 0" and green otherwise. Later columns are green at
// "Different: 0" and red otherwise.
void TfCompare::paintCell(int row, int column)
{
    QTableWidgetItem* item = m_ui->Grid->item(row, column);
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
    QTableWidget* g = m_ui->Grid;
    const QTableWidgetItem* item = g->item(row, column);
    const QTableWidgetItem* group = g->item(row, 0);
    // Column 1 is only the side the others are shown against, and its header goes along as the
    // reference heading. The index is counted from column 2, so column 3 gives index 1.
    if (column < 2 || !item || !group || group->text().isEmpty() || item->text() == QStringLiteral("-") || !m_link.details)
        return;
    m_link.details->showDetails(group->text(), column - 2, m_result.details, g->horizontalHeaderItem(1)->text(),
                                g->horizontalHeaderItem(column)->text());
}

void TfCompare::columnMoved(int logicalIndex, int oldVisualIndex, int newVisualIndex)
{
    QHeaderView* header = m_ui->Grid->horizontalHeader();
    {
        // The grid's order is the order of its columns: the view's own move is undone and the
        // columns themselves are moved.
        const QSignalBlocker quiet(header);
        // Blocked so that undoing the view's own move does not call columnMoved again.
        header->moveSection(newVisualIndex, oldVisualIndex);
    }
    // The group names stay the left-most column.
    if (logicalIndex == 0 || newVisualIndex == 0 || oldVisualIndex == 0)
        return;
    QTableWidget* g = m_ui->Grid;
    QList<QTableWidgetItem*> boxes;
    for (int c = 1; c < g->columnCount(); ++c)
        boxes << g->takeHorizontalHeaderItem(c);
    // After the undo, visual and logical indexes agree again, so the list moves by the visual
    // indexes less one. With boxes A, B, C and a drag from 1 to 3, the headers become B, C, A.
    boxes.move(oldVisualIndex - 1, newVisualIndex - 1);
    for (int c = 1; c < g->columnCount(); ++c)
        g->setHorizontalHeaderItem(c, boxes[c - 1]);
    // The cells do not travel with their headers, so the old results no longer fit and are
    // cleared.
    resetResults(false);
    setStatus(QString());
}

void TfCompare::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    const int w = width();
    const int h = height();
    // The layout is set by hand. At width 600, Compare sits at x 420, Close at 512, and the status
    // panel is 400 wide.
    m_ui->PanelInfo->setGeometry(8, 8, w - 16, 36);
    m_ui->Grid->setGeometry(8, 52, w - 16, h - 52 - 48);
    m_ui->PanelStatus->setGeometry(8, h - 36, w - 16 - 2 * (80 + 12), 28);
    m_ui->ButtonCompare->move(w - 8 - 80 - 12 - 80, h - 36);
    m_ui->ButtonClose->move(w - 8 - 80, h - 36);
    compare::fitColumnZero(m_ui->Grid, kBoxColumnWidth);
}


bool TfCompare::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_ui->Grid->viewport() && event->type() == QEvent::Resize)
        compare::fitColumnZero(m_ui->Grid, kBoxColumnWidth);
    // Enter on a cell opens its details, as a double click does.
    if (watched == m_ui->Grid && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Returning true keeps the grid from handling the key as well.
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && m_ui->Grid->currentIndex().isValid()) {
            GridDblClick(m_ui->Grid->currentRow(), m_ui->Grid->currentColumn());
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}
