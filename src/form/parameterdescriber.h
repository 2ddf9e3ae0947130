#pragma once

// The group and the shown value of a parameter, from the catalog and the window's controls.

#include "compare/boxdifferences.h"

#include <QHash>
#include <QString>

namespace config {
struct Row;
struct WindowState;
} // namespace config

namespace ui {
class FormView;
}

namespace compare {

class ParameterDescriber : public Describer
{
public:
    ParameterDescriber(const ui::FormView& view, const config::WindowState& state);

    // The tab and group box of the parameter's control; for a parameter without one, what it
    // belongs to by its name.
    QString group(const QString& name) const override;
    // The value as its box would show it, with its unit; the raw number where the window shows none.
    // `configuration` holds the other values of the same configuration (an aux output's type decides
    // whether its levels are volts or percent).
    QString shownValue(const QString& name, uint16_t value, const config::SessionValues& configuration) const override;

private:
    struct Entry
    {
        const config::Row* row = nullptr;
        int number = 0; // the reference row or aux output, 0 for a fixed name
        QString group;
    };
    void add(const config::Row& row, const QString& name, int number, const QString& control, const QString& prefixGroup);
    QString groupOfControl(const QString& control) const;
    QString itemText(const QString& control, int index) const;

    const ui::FormView& m_view;
    const config::WindowState& m_state;
    QHash<QString, Entry> m_entries;
};

} // namespace compare
