/*
 * Fills a menu with one exclusive, checkable item per language found in the hint file and applies
 * the chosen language to the form's hints, storing it in the settings. build reads the file once
 * and uses that same content both for the item list and for applying the remembered language
 * during the loop. Each later pick goes through choose, which reloads the file before apply. The
 * menu, view, state and settings are held by pointer or reference and must outlive this object.
 */
#include "app/hintlanguage.h"

#include "app/settingsstore.h"
#include "form/channelcontrols.h"
#include "platform/inifile.h"
#include "ui/hints.h"
#include "ui/windowstate.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>

#include <utility>

namespace app {

HintLanguageMenu::HintLanguageMenu(QMenu* menu, ui::FormView& view, const config::WindowState& state,
                                   SettingsStore& settings, QString hintFilePath)
    : m_menu(menu)
    , m_view(view)
    , m_state(state)
    , m_settings(settings)
    , m_hintFilePath(std::move(hintFilePath))
{
}

void HintLanguageMenu::build()
{
    // apply dereferences m_menu without a check, so no items may be built without a menu.
    if (!m_menu)
        return;
    const QString remembered = m_settings.hintLanguage();
    const platform::IniFile hints = platform::IniFile::load(m_hintFilePath);
    const QStringList languages = ui::hintLanguages(hints);
    // With no languages the whole submenu is hidden rather than left empty.
    if (languages.isEmpty()) {
        m_menu->menuAction()->setVisible(false);
        return;
    }
    // One language at a time, shown with round marks.
    auto* group = new QActionGroup(m_menu);
    for (const QString& language : languages) {
        auto* item = new QAction(m_menu);
        group->addAction(item);
        // Shown as the file names it: an '&' is a character, not an accelerator.
        item->setText(QString(language).replace(u'&', QStringLiteral("&&")));
        item->setData(language);
        item->setCheckable(true);
        QObject::connect(item, &QAction::triggered, item, [this, item] { choose(item); });
        m_menu->addAction(item);
        // If the remembered language is not in the file, nothing is applied and no item starts
        // checked. Items added later in the loop start unchecked.
        if (language == remembered)
            apply(item, hints);
    }
}

void HintLanguageMenu::choose(QAction* item)
{
    // The file is reloaded so that a pick reflects its current content.
    apply(item, platform::IniFile::load(m_hintFilePath));
}

void HintLanguageMenu::apply(QAction* item, const platform::IniFile& hints)
{
    if (!item || item == m_menu->menuAction())
        return;
    const QString language = item->data().toString();
    ui::applyHintLanguage(m_view, hints, language, m_state.productMode);
    // The rows' hints named their row again; they name their reference as before the switch.
    config::fillReferenceHints(m_view, m_state);
    // The check marks are set explicitly over every action in the menu, not only those in the
    // group.
    for (QAction* other : m_menu->actions())
        other->setChecked(other == item);
    m_settings.setHintLanguage(language);
}

} // namespace app
