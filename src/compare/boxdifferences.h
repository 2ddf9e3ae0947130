#pragma once

// What differs between two configurations of one layout (a box read and the window's values, a
// .cfg file, or what was just programmed): every parameter with the group it belongs to and its
// values as the window shows them, in the current unit, beside the raw numbers.

#include "config/sessionvalues.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace compare {

// The group and the shown value of a parameter.
class Describer
{
public:
    virtual ~Describer() = default;
    // The group the window shows the parameter under.
    virtual QString group(const QString& name) const = 0;
    // The value as its box would show it, with its unit; the raw number where the window shows none.
    // `configuration` holds the other values of the same configuration (an aux output's type decides
    // whether its levels are volts or percent).
    virtual QString shownValue(const QString& name, uint16_t value, const config::SessionValues& configuration) const = 0;
};

struct DifferenceRow
{
    QString name;
    QString group;
    // The raw number, or the text of a text parameter; nothing where one side's layout has no
    // parameter of that name.
    std::optional<QString> left;
    std::optional<QString> right;
    QString leftText;
    QString rightText;
    bool differs = false;
};

// Every parameter of either side, the left side's order first, numbers before texts.
std::vector<DifferenceRow> differenceRows(const config::SessionValues& left, const config::SessionValues& right,
                                          const Describer& describer);

} // namespace compare
