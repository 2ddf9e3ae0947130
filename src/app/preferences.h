#pragma once

// Display preferences: length and memory units, colour feedback, hints, the error list's time
// format and the actuator conflict policy; each restored at start-up and stored the moment it changes.

#include <QColor>
#include <QObject>
#include <QPalette>

#include <functional>

class QAction;
class QMainWindow;
class QTimer;

namespace config {
struct WindowState;
}

namespace device {
class LiveStatus;
}

namespace ui {
class FormView;
}

namespace app {

class SettingsStore;
struct Windows;

class DisplayPreferences : public QObject
{
public:
    // The window's child; everything else outlives it. keepUnchangedAcross shows the window anew
    // without that counting as an edit.
    DisplayPreferences(QMainWindow& window, ui::FormView& view, config::WindowState& state, SettingsStore& settings,
                       device::LiveStatus& live, const Windows& windows,
                       std::function<void(const std::function<void()>&)> keepUnchangedAcross);

    // The Settings menu's items and the time format box, wired to their handlers.
    void connectItems();
    // Everything as the settings hold it (start-up).
    void apply();
    // The unit in the captions of the labels that name it.
    void rebuildUnitCaptions();

    // 0 Off, 1 Timed, 2 Stay colored.
    int colorType() const;
    bool hintsShown() const { return m_hintsShown; }
    // The window's colour after a procedure: green or red unless colour feedback is off (true then).
    bool colorFeedback(bool success);
    void restoreNormalColour();
    QTimer* colourTimer() const { return m_tmrColorChange; }

private:
    QAction* menuItem(const QString& name) const;
    void setWindowColour(const QColor& colour);
    void unitsChosen(QAction* chosen);
    void colourOff();
    void colourTimed();
    void colourStays();
    void showHintsChosen();
    void timeFormatChosen();
    void conflictPolicyChosen(QAction* item);

    QMainWindow& m_window;
    ui::FormView& m_view;
    config::WindowState& m_state;
    SettingsStore& m_settings;
    device::LiveStatus& m_live;
    const Windows& m_windows;
    std::function<void(const std::function<void()>&)> m_keepUnchangedAcross;
    QPalette m_clientPalette;
    QTimer* m_tmrColorChange;
    bool m_hintsShown = true;
};

} // namespace app
