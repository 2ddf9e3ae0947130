#pragma once

// Settings > Hint language: the languages of the hint file, one checked at a time, applied to the
// window's hints and remembered in the settings.

#include <QString>

class QAction;
class QMenu;

namespace config {
struct WindowState;
}

namespace platform {
class IniFile;
}

namespace ui {
class FormView;
}

namespace app {

class SettingsStore;

class HintLanguageMenu
{
public:
    // The menu and everything else outlive this.
    HintLanguageMenu(QMenu* menu, ui::FormView& view, const config::WindowState& state, SettingsStore& settings,
                     QString hintFilePath);

    // One item per language of the hint file (read once for the menu and the remembered language,
    // which is applied); the menu is hidden when the file has none.
    void build();

    HintLanguageMenu(const HintLanguageMenu&) = delete;
    HintLanguageMenu& operator=(const HintLanguageMenu&) = delete;

private:
    void choose(QAction* item);
    void apply(QAction* item, const platform::IniFile& hints);

    QMenu* m_menu;
    ui::FormView& m_view;
    const config::WindowState& m_state;
    SettingsStore& m_settings;
    QString m_hintFilePath;
};

} // namespace app
