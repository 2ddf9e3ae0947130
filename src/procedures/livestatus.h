#pragma once

// The live status: the information panel, the Status tab and the enabling of Read and Program
// follow what the poll thread found; the error list of the Status tab.

#include <QByteArray>

#include <cstdint>
#include <functional>

namespace config {
struct WindowState;
}

namespace ui {
class FormView;
}

namespace device {

class Multiparallel;
class PollThread;

class LiveStatus
{
public:
    LiveStatus(ui::FormView& view, config::WindowState& state, PollThread& poll);

    // The GUI timer's tick: redraws what changed.
    void tick();
    // The panel, the buttons and the Status tab as they are with the box identified, or without a
    // box (also while the stand-alone firmware download has the box in its bootloader).
    void drawBox();
    void drawNoBox();
    // The error list of the Status tab: read from the box (under the pause protocol), and drawn
    // from what was read in the chosen time format.
    void readErrorList();
    void renderErrorList();
    // The Status tab as opening it would show it: the error list read from the box and the
    // powered time, whichever page is active (the configuration picture draws every tab).
    void bringStatusTabUpToDate();
    // The user made another page active.
    void pageChanged();
    // The time format was changed by the user.
    void timeFormatChanged();
    // The multiparallel panel, refreshed with every redraw of the information panel.
    void setMultiparallel(Multiparallel* panel) { m_multiparallel = panel; }
    // The last redraw showed an identified box.
    bool boxShown() const { return m_boxShown; }
    // Called after every redraw of the box or of no box (what depends on a box being there).
    void setAfterRedraw(std::function<void()> afterRedraw) { m_afterRedraw = std::move(afterRedraw); }

private:
    // The powered time on the Status tab, when it changed since it was last shown.
    void showPowered();

    ui::FormView& m_view;
    config::WindowState& m_state;
    PollThread& m_poll;
    Multiparallel* m_multiparallel = nullptr;
    QByteArray m_errorBuffer = QByteArray(64, '\0');
    // No read of the error list has succeeded yet, or the last one failed: the list stays empty
    // rather than claiming no errors.
    bool m_errorListUnread = true;
    // The Status tab was the active page when the box went away.
    bool m_statusTabWasActive = false;
    uint32_t m_lastShownPowered = 0;
    bool m_poweredShown = false;
    bool m_boxShown = false;
    // The device number of the box whose identity the panel shows, -1 none.
    int m_shownDevice = -1;
    // The window says that the adapter was pulled out.
    bool m_saidAdapterLost = false;
    std::function<void()> m_afterRedraw;
};

} // namespace device
