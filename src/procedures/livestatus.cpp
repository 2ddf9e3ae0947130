// The live status: the information panel, the Status tab and the enabling of Read and Program
// follow what the poll thread found; the error list of the Status tab.

#include "procedures/livestatus.h"

#include "device/errorlog.h"
#include "device/moxtalib.h"
#include "device/pollthread.h"
#include "device/names.h"
#include "procedures/adapterhold.h"
#include "procedures/boxoperations.h"
#include "procedures/multiparallel.h"
#include "ui/dialogs.h"
#include "ui/formview.h"
#include "ui/windowstate.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QTreeWidget>

namespace device {

namespace {

// Indexed by the connected box's mode in drawBox; a mode above 4 falls back to the first entry
// rather than reading past the table.
const char* const kTypeTexts[] = {"KVR5E", "WZQ", "RQ9", "MZ40STD", "MZ40ADV"};

// Looks the label up by name and does nothing when no label of that name resolves, so callers need
// not check.
void setText(const ui::FormView& v, const char* label, const QString& text)
{
    if (auto* l = v.resolvedControl<QLabel>(label))
        l->setText(text);
}

// A menu item ("mni...") or a control of that name.
void enable(const ui::FormView& v, const char* name, bool on)
{
    // Names starting with "mni" are menu items, looked up among the actions; any other name is a
    // control; a name that resolves to nothing is ignored.
    const QString n = QString::fromLatin1(name);
    if (n.startsWith(QStringLiteral("mni"))) {
        if (QAction* a = v.menuItem(n))
            a->setEnabled(on);
    } else if (QWidget* c = v.resolvedControl(name)) {
        c->setEnabled(on);
    }
}

} // namespace

LiveStatus::LiveStatus(ui::FormView& view, config::WindowState& state, PollThread& poll)
    : m_view(view)
    , m_state(state)
    , m_poll(poll)
{
}

// Each call consumes the poll thread's change flag with exchange(0), so one change is drawn
// exactly once, then refreshes the powered time while the Status tab is in front.
void LiveStatus::tick()
{
    ui::FormView& v = m_view;
    QWidget* statusTab = v.tab(QStringLiteral("tsErrList"));
    // While a procedure of this thread owns the adapter (a message open during Read) the poll is
    // paused, not gone: the change waits until the adapter is handed back.
    const bool free = !m_poll.mutex().heldByThisThread();
    if (free && m_poll.changed().exchange(0)) {
        if (m_poll.state() == PollWatch)
            drawBox();
        else
            drawNoBox();
        // A full redraw already refreshes the parallel view below, so pending parallel news is
        // dropped rather than causing a second refresh on the next tick.
        m_poll.parallelNews() = 0;
        if (m_multiparallel)
            m_multiparallel->refresh();
    } else if (free && m_poll.parallelNews().exchange(0) && m_multiparallel) {
        // A box of the parallel system began or stopped answering.
        m_multiparallel->refresh();
    }

    // Cheap to call on every tick: showPowered returns early when the powered seconds have not
    // changed.
    if (m_poll.state() == PollWatch && v.activePage() == statusTab && v.tabShown(statusTab))
        showPowered();
}

void LiveStatus::drawBox()
{
    ui::FormView& v = m_view;
    // One copy of the status record, so every label below shows the same poll.
    const StatusRecord s = m_poll.status();
    m_state.connectedBoxMode = s.boxMode;
    m_state.boxBusy = s.busy;
    for (const char* name : {"btnReadConfig", "mniRead", "btnResetInitLock"})
        enable(v, name, true);
    const auto* factory = v.control<QCheckBox>(QStringLiteral("cbxFactoryDefaults"));
    // Program is offered when the window's configuration is programmable or factory defaults are
    // ticked, and never while the box reports busy.
    const bool program = (m_state.programmable || (factory && factory->isChecked())) && !s.busy;
    enable(v, "btnProgramConfig", program);
    enable(v, "mniProgram", program);

    setText(v, "lblSoftware", QString::number(s.software));
    // Always a point, whatever the locale.
    setText(v, "lblVersion", QString::asprintf("%u.%02u", s.version / 100u, s.version % 100u));
    setText(v, "lblSerial", s.serial);
    setText(v, "lblDate", s.date);
    setText(v, "lblHWID", QString::number(s.hardwareId));
    setText(v, "lblHW", hardwareDesignation(s.hardwareId));
    // A revision of 127 or more is shown as UNKNOWN instead of a number.
    setText(v, "lblRev", s.revision >= 127 ? QStringLiteral("UNKNOWN") : QString::number(s.revision));
    setText(v, "lblType", QString::fromLatin1(kTypeTexts[s.boxMode <= 4 ? s.boxMode : 0]));
    setText(v, "lblActivations", s.activationsValid ? QString::number(s.activations) : QStringLiteral("?"));
    setText(v, "lblSitStands", s.activationsValid ? QString::number(s.sitStands) : QStringLiteral("?"));
    setText(v, "lblReady", s.busy ? QStringLiteral("Busy") : QStringLiteral("Ready"));

    for (QWidget* c : v.control(QStringLiteral("gbInfo"))->findChildren<QWidget*>())
        c->setEnabled(true);
    QWidget* statusTab = v.tab(QStringLiteral("tsErrList"));
    v.setTabShown(statusTab, true);
    // drawNoBox set this flag when Status was in front as the box vanished; the page comes back to
    // front, and clearing the flag stops later redraws from forcing it again.
    if (m_statusTabWasActive)
        v.setActivePage(statusTab);
    m_statusTabWasActive = false;
    if (v.activePage() == statusTab)
        readErrorList();
    m_boxShown = true;
    // Remembered so drawNoBox can tell whether the labels it keeps belong to the box still
    // addressed.
    m_shownDevice = m_poll.deviceNumber();
    // The unplugged message is cleared only once, on the first box drawn after it.
    if (m_saidAdapterLost) {
        m_saidAdapterLost = false;
        v.setStatusText(QString());
    }
    if (m_afterRedraw)
        m_afterRedraw();
}

void LiveStatus::drawNoBox()
{
    ui::FormView& v = m_view;
    m_state.boxBusy = false;
    for (const char* name : {"btnReadConfig", "mniRead", "btnResetInitLock", "btnProgramConfig", "mniProgram"})
        enable(v, name, false);
    setText(v, "lblSoftware", QStringLiteral("xxxxx"));
    setText(v, "lblVersion", QStringLiteral("-.--"));
    setText(v, "lblSerial", QStringLiteral("xxx-xxxxxx"));
    setText(v, "lblHW", QStringLiteral("xxxx"));
    setText(v, "lblDate", QStringLiteral("yyyymmdd"));
    setText(v, "lblActivations", QStringLiteral("0"));
    setText(v, "lblSitStands", QStringLiteral("0"));
    for (QWidget* c : v.control(QStringLiteral("gbInfo"))->findChildren<QWidget*>())
        c->setEnabled(false);
    setText(v, "lblPowered", QStringLiteral("----"));
    m_poweredShown = false;
    v.control<QTreeWidget>(QStringLiteral("lvErrors"))->clear();
    // Set by the redraw that finds Status active; a later one, with the tab gone, keeps it.
    QWidget* statusTab = v.tab(QStringLiteral("tsErrList"));
    // Only the first redraw after the box goes sees Status in front; later ones, with the tab
    // already hidden, leave the flag as it is.
    if (v.activePage() == statusTab && v.tabShown(statusTab))
        m_statusTabWasActive = true;
    v.setTabShown(statusTab, false);
    m_boxShown = false;

    // The type, hardware ID, revision and state stay from the box that went away; but never those
    // of another box than the one addressed, nor of any box once the adapter is gone.
    const bool adapterLost = m_poll.adapterLost();
    // m_saidAdapterLost being set means the previous redraw already lost the adapter; setting
    // m_shownDevice to -1 keeps later redraws blanking until a box is drawn again.
    if (adapterLost || m_shownDevice != int(m_poll.deviceNumber()) || m_saidAdapterLost) {
        setText(v, "lblType", QStringLiteral("-----"));
        setText(v, "lblHWID", QStringLiteral("--"));
        setText(v, "lblRev", QStringLiteral("--"));
        setText(v, "lblReady", QStringLiteral("-----"));
        m_shownDevice = -1;
    }
    if (adapterLost) {
        setText(v, "lblReady", QStringLiteral("No adapter"));
        for (const char* name : {"lblReady0", "lblReady"})
            enable(v, name, true);
        v.setStatusText(QStringLiteral("Adapter %1 unplugged: plug it in again and choose it under Device > Choose USB-device...")
                            .arg(m_poll.adapter()));
    } else if (m_saidAdapterLost) {
        v.setStatusText(QString());
    }
    // Remembered so the next redraw with the adapter back clears the unplugged message.
    m_saidAdapterLost = adapterLost;
    if (m_afterRedraw)
        m_afterRedraw();
}

void LiveStatus::readErrorList()
{
    // When the poll cannot be paused the list is left untouched; the pause is resumed at the end
    // either way.
    PollPause pause(m_poll, m_view.dialogParent());
    if (!pause)
        return;
    m_view.control<QTreeWidget>(QStringLiteral("lvErrors"))->clear();
    lib::setUsageOfControlLink(8);
    m_errorBuffer.fill('\0');
    // A negative return marks the list unread and zeroes the buffer, so renderErrorList shows an
    // empty list rather than partial data.
    m_errorListUnread = lib::getErrors(m_poll.deviceNumber(), m_errorBuffer) < 0;
    if (m_errorListUnread) {
        m_errorBuffer.fill('\0');
        ui::dialogs().information(m_view.dialogParent(), QStringLiteral("Could not read error list"));
    } else {
        renderErrorList();
    }
    pause.resumeWatching();
}

void LiveStatus::renderErrorList()
{
    auto* list = m_view.control<QTreeWidget>(QStringLiteral("lvErrors"));
    auto* format = m_view.control<QComboBox>(QStringLiteral("cmbTimeFormat"));
    if (!list || !format)
        return;
    list->clear();
    if (m_errorListUnread)
        return;
    // The time format index is clamped to 0 when the combo box has no selection (index -1).
    for (const ErrorRow& row : errorRows(m_errorBuffer, m_poll.status().poweredSeconds, std::max(0, format->currentIndex())))
        list->addTopLevelItem(new QTreeWidgetItem(QStringList{row.powered, row.error}));
    list->viewport()->update();
}

void LiveStatus::showPowered()
{
    const uint32_t powered = m_poll.status().poweredSeconds;
    // Skips repainting while the powered seconds are unchanged; drawNoBox resets m_poweredShown,
    // so the first call after a reconnect always paints.
    if (m_poweredShown && powered == m_lastShownPowered)
        return;
    m_poweredShown = true;
    m_lastShownPowered = powered;
    const int format = m_view.control<QComboBox>(QStringLiteral("cmbTimeFormat"))->currentIndex();
    setText(m_view, "lblPowered", poweredText(powered, format));
    // The relative formats depend on the powered time, so the error rows are rendered again
    // whenever it changes.
    if (format == kRelativeSeconds || format == kRelativeDhms)
        renderErrorList();
}

void LiveStatus::bringStatusTabUpToDate()
{
    QWidget* statusTab = m_view.tab(QStringLiteral("tsErrList"));
    // Only with a box being watched and the Status tab present; otherwise the pause would be taken
    // for nothing.
    if (m_poll.state() != PollWatch || !m_view.tabShown(statusTab))
        return;
    readErrorList();
    showPowered();
}

void LiveStatus::pageChanged()
{
    if (m_view.activePage() == m_view.tab(QStringLiteral("tsErrList")) && m_poll.state() == PollWatch)
        readErrorList();
    // Any page change by the user drops the pending return to the Status tab.
    m_statusTabWasActive = false;
}

void LiveStatus::timeFormatChanged()
{
    // An empty list (unread, or no box) is left as it is; only shown rows are rendered again in
    // the new format.
    if (auto* list = m_view.control<QTreeWidget>(QStringLiteral("lvErrors")); list && list->topLevelItemCount() > 0)
        renderErrorList();
}

} // namespace device
