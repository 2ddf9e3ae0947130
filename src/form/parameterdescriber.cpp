/*
 * Builds the catalog describer's settings from the window as it is at construction and hands them
 * to the CatalogDescriber base. Mode, view, unit and decimal separator are copied from the state,
 * and the degrees flag comes from the Memory units menu item's check mark.
 */
#include "form/parameterdescriber.h"

#include "ui/formview.h"
#include "ui/windowstate.h"

#include <QAction>
#include <QComboBox>

namespace compare {

namespace {

DescriberSettings settingsOf(const ui::FormView& view, const config::WindowState& state)
{
    DescriberSettings settings;
    settings.productMode = state.productMode;
    settings.advanced = state.advanced;
    settings.inch = state.inch;
    settings.decimalSeparator = state.decimalSeparator;
    const QAction* degrees = view.menuItem(QStringLiteral("MenuMemUnitsDegrees"));
    settings.degrees = degrees && degrees->isChecked();
    // The view is captured by reference, so each call reads the named box's items as they are at
    // that moment. An unknown control, a control that is not a combo box, or an index at or past
    // the item count gives an empty string.
    settings.itemText = [&view](const QString& control, int index) {
        const auto* box = view.control<QComboBox>(control);
        return box && index < box->count() ? box->itemText(index) : QString();
    };
    return settings;
}

} // namespace

ParameterDescriber::ParameterDescriber(const ui::FormView& view, const config::WindowState& state)
    : CatalogDescriber(settingsOf(view, state))
{
}

} // namespace compare
