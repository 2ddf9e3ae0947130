#pragma once

// The group and the shown value of a parameter, from its record in the catalog and what the forms
// say of its control: the group the window shows it under, its value in the unit in force.

#include "compare/boxdifferences.h"

#include <QChar>
#include <QHash>
#include <QString>

#include <functional>

namespace config {
struct Row;
}

namespace compare {

// What the values are shown for: the mode and view, the length unit, the decimal separator, and
// whether the RQ9 mode shows memory positions in degrees.
struct DescriberSettings
{
    int productMode = 0;
    bool advanced = true;
    bool inch = false;
    QChar decimalSeparator = u'.';
    bool degrees = false;
    // The text of a list box's item; the items of its form when not given.
    std::function<QString(const QString& control, int index)> itemText;
};

class CatalogDescriber : public Describer
{
public:
    explicit CatalogDescriber(DescriberSettings settings);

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
    QString itemText(const QString& control, int index) const;

    DescriberSettings m_settings;
    QHash<QString, Entry> m_entries;
};

} // namespace compare
