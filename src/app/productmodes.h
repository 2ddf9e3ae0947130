#pragma once

// Product modes: the choice of product at start-up, the mode switch, what each mode shows, the
// re-flow of the groups, the reference names and the check against the connected box's mode.

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

class QAction;
class QTabWidget;

namespace config {
struct WindowState;
}

namespace ui {
class FormView;
}

namespace app {

class SettingsStore;

class ProductModes : public QObject
{
public:
    // The tab control's child; everything else outlives it. keepUnchangedAcross shows the window
    // anew without that counting as an edit.
    ProductModes(QTabWidget& tabs, ui::FormView& view, config::WindowState& state, SettingsStore& settings,
                 std::function<void(const std::function<void()>&)> keepUnchangedAcross);

    // Settings > Mode's items (one checked at a time) and its warning item, wired to their handlers.
    void connectItems();
    // The product the command line asks for (the remembered hardware under COMBINED), switched to;
    // the window's caption.
    QString productSelection(const QStringList& arguments, long hardware);
    // A mode item chosen: the window shows that mode.
    void choose(QAction* item);
    void switchMode(int mode);
    QAction* modeItem(int mode) const;
    int checkedMode() const;
    // The groups of every shown tab stacked again, a hidden group taking no room.
    void reflowGroups();
    // The connected box's mode against the window's: switched to it (after asking, when the user
    // wants to be asked) where the mode menu is offered; false when the window cannot follow.
    bool modeCheck();

private:
    void modeSwitch(QAction* item);
    void modeVisibility(int mode);
    void referenceNaming();

    QTabWidget& m_tabs;
    ui::FormView& m_view;
    config::WindowState& m_state;
    SettingsStore& m_settings;
    std::function<void(const std::function<void()>&)> m_keepUnchangedAcross;
};

} // namespace app
