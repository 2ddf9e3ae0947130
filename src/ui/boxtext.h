#pragma once

// The conversions bound to the window's value boxes: the entry filter, the text of a box, the value
// a transfer put into a box, and a Converter for one transfer over the session's parameters.

#include "config/conversions.h"

#include <QChar>
#include <QString>

#include <cstdint>
#include <optional>

class QComboBox;

namespace config {

// Cleans the box's text while the user types (a guard keeps it from re-entering itself).
void filterNumericEntry(QComboBox* box, const QString& defaultText, QChar decimalSeparator);
// Writes a point or comma typed into a box without an entry filter as the system's separator,
// the caret where it was; nothing else of the text changes.
void convertDecimalMarks(QComboBox* box, QChar decimalSeparator);

// Sets a box's text: the edit text of an editable box, else the item with that text.
void setBoxText(QComboBox* box, const QString& text);

// The number a transfer (or a rule showing a stored value) put into a box, kept for as long as the
// box shows the text it was given and the user has not typed into it. The text is rounded to the
// unit's precision: stored again, it would round the value each time it passes through the window,
// and a value read from a box would change without anyone editing it.
// Words are kept only when asked (a position shown as "Exclude" because it has no angle).
void keepShownValue(QComboBox* box, uint16_t value, bool evenAsAWord = false);
std::optional<uint16_t> keptValue(const QComboBox* box);
void forgetShownValue(QComboBox* box);

// The conversions of one transfer, bound to the session and the boxes.
class Converter
{
public:
    Converter(QChar decimalSeparator, UnitScales scales)
        : separator(decimalSeparator)
        , units(scales)
    {
    }

    void showScaled(const QString& name, QComboBox* box, double divisor, uint16_t marker, bool fromDefaults,
                    int precision, const QString& defaultText) const;
    void storeScaled(const QString& name, const QComboBox* box, double factor, uint16_t fallback) const;
    int16_t storeTextScaled(const QString& name, const QComboBox* box, double factor) const;
    void showAngle(const QString& name, QComboBox* box, uint16_t marker, bool fromDefaults, int precision,
                   const QString& defaultText) const;
    void storeAngle(const QString& name, const QComboBox* box, uint16_t fallback) const;
    void showListValue(const QString& name, QComboBox* box, int fallback, bool byIndex, int minimum, int maximum) const;

    QChar separator;
    UnitScales units;
};

} // namespace config
