#pragma once

// What the window's forms say of a control, read from the forms when the program is built (the
// model has no widgets to ask): the group the window shows it under and a list box's items.

#include <QString>
#include <QStringList>

#include <cstddef>

namespace config {

namespace forms {

struct FormControl
{
    const char* name;
    const char* group;
    int firstItem;
    int itemCount;
};

// Sorted by name.
extern const FormControl kControls[];
extern const std::size_t kControlCount;
extern const char* const kItems[];

} // namespace forms

// "Page title › group box title" as far as the control has them: the title of the main window's
// page it is on and of the innermost group box with a title around it; empty for a control of no
// form page or group (or of no form).
QString formGroupOf(const QString& control);
// The items a list box has in its form (before the program fills or renames any).
QStringList formItemsOf(const QString& control);

} // namespace config
