#pragma once

// Conversions between stored 16-bit values and the texts the window shows for them: lengths,
// speeds, volts, percent, seconds, minutes and angles. ui/boxtext.h binds them to value boxes.

#include "config/units.h"

#include <QChar>
#include <QString>

#include <cstdint>
#include <optional>

namespace config {

inline constexpr uint16_t kDefaultMarker = 65535;

// The nearest integer, ties upward: 2.5 gives 3, -2.5 gives -2.
double roundHalfUp(double x);
// A number as 16 bits: its low 16 bits, as the library takes every value.
uint16_t toWord(double integral);

// The general number format: at most 15 significant digits, no trailing zeros, the given separator.
QString formatGeneral(double value, QChar decimalSeparator);
// A decimal point as the user types it: the system's separator, a point or a comma. Whichever
// one the system writes, the other on the keyboard means the same.
bool isDecimalMark(QChar c, QChar decimalSeparator);
// The system's number parser: blanks around, a sign, digits with at most one decimal mark, an
// exponent; nothing else.
bool parseNumber(const QString& text, QChar decimalSeparator, double& value);

// The box text of a scaled value: the default text (or "Default") for the marker and 65535.
QString scaledText(uint16_t value, double divisor, uint16_t marker, int precision, const QString& defaultText,
                   QChar decimalSeparator);
// round-half-up(number × factor), or the fallback when the text is no number.
uint16_t scaledValue(const QString& text, double factor, uint16_t fallback, QChar decimalSeparator);
// number × factor truncated toward zero, or 65535 when the text is no number.
uint16_t truncatedValue(const QString& text, double factor, QChar decimalSeparator);
// The angle in degrees of a stroke value (RQ9 backrest and legrest); the default text when the
// value is a marker or has no angle.
QString angleText(uint16_t value, uint16_t marker, int precision, const QString& defaultText, QChar decimalSeparator);
// The stroke value of an angle text, or the fallback.
uint16_t angleValue(const QString& text, uint16_t fallback, QChar decimalSeparator);
// The angle of a stroke value; false when it has none.
bool strokeToAngle(double stroke, double& degrees);
double angleToStroke(double degrees);

// What the numeric entry filter makes of a text being typed.
struct FilteredEntry
{
    bool changed = false;
    QString text;
    int selectionStart = 0;
    int selectionLength = 0;
};
FilteredEntry filterNumericText(const QString& text, int caret, int selectionLength, const QString& defaultText,
                                QChar decimalSeparator);

} // namespace config
