// Display preferences: length and memory units, colour feedback, hints, the error list's time
// format and the actuator conflict policy; each restored at start-up and stored the moment it changes.

#include "app/preferences.h"

#include "app/settingsstore.h"
#include "app/windows.h"
#include "dialogs/colortime.h"
#include "form/channelcontrols.h"
#include "form/transfers.h"
#include "procedures/livestatus.h"
#include "ui/dialogs.h"
#include "ui/events.h"
#include "ui/formview.h"
#include "ui/windowstate.h"

#include <QAction>
#include <QActionGroup>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QTabWidget>
#include <QTimer>
#include <QTreeWidget>

#include <limits>
#include <utility>

namespace app {

namespace {

// One caption to rebuild when the length unit changes.
struct UnitCaption
{
    // Object name of the label in the form view.
    const char* label;
    // Text placed before the unit name.
    const char* prefix;
    // True picks the speed unit (mm/s or inch/s), false the length unit (mm or inches).
    bool speed;
};

// Labels whose caption carries the unit.
constexpr UnitCaption kUnitCaptions[] = {
    {"Label20", "Max speed up in ", true},        {"Label21", "Max speed down in ", true},
    {"Label22", "Fixed stroke length in ", false}, {"Label28", "Fixed stroke length in ", false},
    {"Label24", "Lower limit in ", false},        {"Label33", "Lower limit in ", false},
    {"lSLS_up", "SLS up in ", false},             {"lSLS_down", "SLS down in ", false},
    {"lEOP_up", "EOP up in ", false},             {"lEOP_down", "EOP down in ", false},
    {"Label53", "Safety stroke max in ", false},  {"Label54", "Safety stroke min in ", false},
    {"Label34", "Safety stroke min in ", false},  {"Label55", "Safety speed up in ", true},
    {"Label56", "Safety speed down in ", true},   {"Label138", "Max speed up in ", true},
    {"Label139", "Max speed down in ", true},
};

// Window colour after a procedure that succeeded.
const QColor kSuccess(0, 255, 0);
// Window colour after a procedure that failed.
const QColor kFailure(255, 0, 0);

// Converts seconds to milliseconds in 64-bit arithmetic, then clamps the result into int's range.
// For example, 3,000,000 s gives 3,000,000,000 ms, which is clamped to 2,147,483,647; -5 gives
// -5000.
int colourInterval(long seconds)
{
    const long long ms = (long long)seconds * 1000;
    return int(std::max<long long>(std::numeric_limits<int>::min(), std::min<long long>(std::numeric_limits<int>::max(), ms)));
}

} // namespace

// Parented to the window, so it is destroyed with it. The central widget's palette is copied here
// once as the normal colouring that every later colour change starts from.
DisplayPreferences::DisplayPreferences(QMainWindow& window, ui::FormView& view, config::WindowState& state,
                                       SettingsStore& settings, device::LiveStatus& live, const Windows& windows,
                                       std::function<void(const std::function<void()>&)> keepUnchangedAcross)
    : QObject(&window)
    , m_window(window)
    , m_view(view)
    , m_state(state)
    , m_settings(settings)
    , m_live(live)
    , m_windows(windows)
    , m_keepUnchangedAcross(std::move(keepUnchangedAcross))
    , m_clientPalette(window.centralWidget()->palette())
    , m_tmrColorChange(new QTimer(this))
{
    m_tmrColorChange->setObjectName(QStringLiteral("tmrColorChange"));
    // One feedback colour is undone by a single expiry of the timer.
    m_tmrColorChange->setSingleShot(true);
}

QAction* DisplayPreferences::menuItem(const QString& name) const
{
    return m_view.menuItem(name);
}

void DisplayPreferences::connectItems()
{
    // These two items are in no action group; unitsChosen sets both check marks itself.
    for (const char* name : {"mnimm", "mniinch"}) {
        QAction* item = menuItem(QString::fromLatin1(name));
        connect(item, &QAction::triggered, this, [this, item] { unitsChosen(item); });
    }
    // Only made mutually exclusive here; no handler is connected to these items.
    auto* memoryUnits = new QActionGroup(this);
    memoryUnits->addAction(menuItem(QStringLiteral("MenuMemUnitsDegrees")));
    memoryUnits->addAction(menuItem(QStringLiteral("MenuMemUnitsNormal")));

    auto* colours = new QActionGroup(this);
    for (const char* name : {"mniColorOff", "mniColorTimed", "mniColorStay"})
        colours->addAction(menuItem(QString::fromLatin1(name)));
    connect(menuItem(QStringLiteral("mniColorOff")), &QAction::triggered, this, &DisplayPreferences::colourOff);
    connect(menuItem(QStringLiteral("mniColorTimed")), &QAction::triggered, this, &DisplayPreferences::colourTimed);
    connect(menuItem(QStringLiteral("mniColorStay")), &QAction::triggered, this, &DisplayPreferences::colourStays);
    connect(m_tmrColorChange, &QTimer::timeout, this, &DisplayPreferences::restoreNormalColour);

    connect(menuItem(QStringLiteral("mniShowHints")), &QAction::triggered, this, &DisplayPreferences::showHintsChosen);
    ui::onUserEdit(m_view.control(QStringLiteral("cmbTimeFormat")), [this](QWidget*) { timeFormatChosen(); });

    auto* conflicts = new QActionGroup(this);
    for (const char* name : {"mniConflictAsk", "mniConflictConfigurator", "mniConflictConfiguration"}) {
        QAction* item = menuItem(QString::fromLatin1(name));
        conflicts->addAction(item);
        connect(item, &QAction::triggered, this, [this, item] { conflictPolicyChosen(item); });
    }
}

// Any stored conflict value other than 1 or 2, negatives included, shows Ask.
void DisplayPreferences::apply()
{
    const bool inch = m_settings.lengthUnitInch();
    m_state.inch = inch;
    menuItem(QStringLiteral("mniinch"))->setChecked(inch);
    menuItem(QStringLiteral("mnimm"))->setChecked(!inch);
    rebuildUnitCaptions();

    const long conflict = m_settings.conflictHandler();
    menuItem(QStringLiteral("mniConflictConfigurator"))->setChecked(conflict == 1);
    menuItem(QStringLiteral("mniConflictConfiguration"))->setChecked(conflict == 2);
    menuItem(QStringLiteral("mniConflictAsk"))->setChecked(conflict != 1 && conflict != 2);

    if (auto* format = m_view.control<QComboBox>(QStringLiteral("cmbTimeFormat"))) {
        const long index = m_settings.timeFormat();
        // An index outside the box's items leaves it with no selection (-1).
        format->setCurrentIndex(index >= 0 && index < format->count() ? int(index) : -1);
    }

    const long seconds = m_settings.colorTimer();
    // A negative stored time yields interval 0, which colorFeedback treats as never expiring. The
    // menu text still shows the stored number.
    m_tmrColorChange->setInterval(std::max(0, colourInterval(seconds)));
    menuItem(QStringLiteral("mniColorTimed"))->setText(QStringLiteral("&Timed (%1s)...").arg(seconds));
    const long type = m_settings.colorType();
    menuItem(QStringLiteral("mniColorTimed"))->setChecked(type == 1);
    menuItem(QStringLiteral("mniColorStay"))->setChecked(type == 2);
    menuItem(QStringLiteral("mniColorOff"))->setChecked(type != 1 && type != 2);

    // Kept so that hintsShown answers without reading the menu.
    m_hintsShown = m_settings.showHints();
    menuItem(QStringLiteral("mniShowHints"))->setChecked(m_hintsShown);
    // A hint bubble stays up to 30 seconds.
    for (QWidget* w : m_window.findChildren<QWidget*>())
        if (!w->toolTip().isEmpty())
            w->setToolTipDuration(30000);

    menuItem(QStringLiteral("mniWarn"))->setChecked(m_settings.warnOnChange());
}

void DisplayPreferences::rebuildUnitCaptions()
{
    const QString length = m_state.inch ? QStringLiteral("inches") : QStringLiteral("mm");
    const QString speed = m_state.inch ? QStringLiteral("inch/s") : QStringLiteral("mm/s");
    // A label missing from the view is skipped. For example, Label20 in inches reads "Max speed up
    // in inch/s".
    for (const UnitCaption& c : kUnitCaptions)
        if (auto* label = m_view.control<QLabel>(QString::fromLatin1(c.label)))
            label->setText(QString::fromLatin1(c.prefix) + (c.speed ? speed : length));
}

void DisplayPreferences::unitsChosen(QAction* chosen)
{
    const bool wantInch = chosen == menuItem(QStringLiteral("mniinch"));
    auto check = [this](bool inchChecked) {
        menuItem(QStringLiteral("mniinch"))->setChecked(inchChecked);
        menuItem(QStringLiteral("mnimm"))->setChecked(!inchChecked);
    };
    config::WindowState& state = m_state;
    // Undoes the toggle the menu made by itself, so the marks still show the old unit if a later
    // step returns early.
    check(state.inch); // the menu toggled the item on its own; the unit in force decides
    if (wantInch == state.inch)
        return;
    // A value typed but not yet checked is checked before it is stored in the old unit.
    if (!ui::finishEntry(&m_window))
        return;
    m_keepUnchangedAcross([this, &state, &check, wantInch] {
        // The values are read from the form while state.inch still names the old unit. Only after
        // that is the unit switched and the form shown again in the new one.
        config::storeConfiguration(m_view, state);
        check(wantInch);
        state.inch = wantInch;
        m_settings.setLengthUnitInch(wantInch);
        config::showConfiguration(m_view, state);
        // As after every other showing: the rows get their reference numbers back.
        config::referenceSelectClick(m_view, state);
        rebuildUnitCaptions();
    });
}

// Reads the choice from the check marks, not from the settings.
int DisplayPreferences::colorType() const
{
    if (menuItem(QStringLiteral("mniColorTimed"))->isChecked())
        return 1;
    if (menuItem(QStringLiteral("mniColorStay"))->isChecked())
        return 2;
    return 0;
}

void DisplayPreferences::setWindowColour(const QColor& colour)
{
    // Always starts from the copy taken at construction, so colours never stack. An invalid colour
    // gives back exactly that palette.
    QPalette palette = m_clientPalette;
    if (colour.isValid())
        palette.setColor(QPalette::Window, colour);
    m_window.centralWidget()->setPalette(palette);
}

void DisplayPreferences::restoreNormalColour()
{
    // Stopped so that a pending expiry cannot restore the colour a second time.
    m_tmrColorChange->stop();
    setWindowColour(QColor());
}

bool DisplayPreferences::colorFeedback(bool success)
{
    // With Stay (2), the colour remains until restoreNormalColour is called, for instance from
    // colourOff.
    const int type = colorType();
    if (type != 0)
        setWindowColour(success ? kSuccess : kFailure);
    // An interval of 0 never expires.
    if (type == 1 && m_tmrColorChange->interval() > 0)
        m_tmrColorChange->start();
    return type == 0;
}

void DisplayPreferences::colourOff()
{
    menuItem(QStringLiteral("mniColorOff"))->setChecked(true);
    m_settings.setColorType(0);
    restoreNormalColour();
}

void DisplayPreferences::colourTimed()
{
    menuItem(QStringLiteral("mniColorTimed"))->setChecked(true);
    // If the dialog is absent or cancelled, Timed is still checked and stored below, and the
    // previous interval is kept.
    if (TfrmColorTime* dialog = m_windows.frmColorTime) {
        // Shows the current interval in whole seconds, truncated.
        dialog->edtSeconds()->setText(QString::number(unsigned(m_tmrColorChange->interval() / 1000)));
        if (ui::dialogs().run(dialog) == QDialog::Accepted) {
            const QString text = TfrmColorTime::correctedSeconds(dialog->edtSeconds()->text());
            menuItem(QStringLiteral("mniColorTimed"))->setText(QStringLiteral("&Timed (") + text + QStringLiteral("s)..."));
            // The corrected text drives the menu caption, the interval and the stored value alike.
            m_tmrColorChange->setInterval(text.toInt() * 1000);
            m_settings.setColorTimer(text.toLong());
        }
    }
    m_settings.setColorType(1);
}

void DisplayPreferences::colourStays()
{
    menuItem(QStringLiteral("mniColorStay"))->setChecked(true);
    m_settings.setColorType(2);
}

void DisplayPreferences::showHintsChosen()
{
    m_hintsShown = menuItem(QStringLiteral("mniShowHints"))->isChecked();
    m_settings.setShowHints(m_hintsShown);
}

void DisplayPreferences::timeFormatChosen()
{
    auto* format = m_view.control<QComboBox>(QStringLiteral("cmbTimeFormat"));
    if (!format)
        return;
    // The live status is told of the change before the new index is stored.
    m_live.timeFormatChanged();
    m_settings.setTimeFormat(format->currentIndex());
}

void DisplayPreferences::conflictPolicyChosen(QAction* item)
{
    // Forces the picked item checked, then derives the stored number from the check marks:
    // Configurator gives 1, Configuration gives 2, and anything else gives 0.
    item->setChecked(true);
    if (menuItem(QStringLiteral("mniConflictConfigurator"))->isChecked())
        m_settings.setConflictHandler(1);
    else if (menuItem(QStringLiteral("mniConflictConfiguration"))->isChecked())
        m_settings.setConflictHandler(2);
    else
        m_settings.setConflictHandler(0);
}

} // namespace app
