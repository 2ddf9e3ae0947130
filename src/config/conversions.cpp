/*
 * Converts stored 16-bit values to box texts and back for scaled numbers and RQ9 angles, and
 * cleans numeric text as it is typed. Both directions go through parseNumber and roundHalfUp, and
 * everything stored ends in toWord. Either the row's marker or 65535 is shown as the default text,
 * and a text that is no number gives a fallback value.
 */
#include "config/conversions.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace config {

double roundHalfUp(double x)
{
    const double up = std::ceil(x);
    const double down = std::floor(x);
    // A tie is 0.5 either way, so `<=` picks ceil: -2.5 gives -2.
    return (up - x <= x - down) ? up : down;
}

uint16_t toWord(double integral)
{
    if (!std::isfinite(integral))
        return 0;
    // Wider values keep their low 16 bits; beyond 64 bits nothing sensible is left.
    const double limit = 9.0e18;
    // The clamp keeps the cast into long long defined. Negative numbers wrap: -1 becomes 65535.
    const long long whole = (long long)std::max(-limit, std::min(limit, integral));
    return uint16_t(static_cast<unsigned long long>(whole) & 0xFFFFu);
}

QString formatGeneral(double value, QChar decimalSeparator)
{
    // -0 compares equal to 0, and assigning 0 makes it +0.
    if (value == 0)
        value = 0; // no "-0"
    QString text = QString::number(value, 'g', 15);
    if (decimalSeparator != u'.')
        text.replace(u'.', decimalSeparator);
    return text;
}

bool isDecimalMark(QChar c, QChar decimalSeparator)
{
    return c == decimalSeparator || c == u'.' || c == u',';
}

bool parseNumber(const QString& input, QChar decimalSeparator, double& value)
{
    const QString text = input.trimmed();
    qsizetype i = 0;
    const qsizetype n = text.size();
    QString normalised;
    if (i < n && (text[i] == u'+' || text[i] == u'-'))
        normalised += text[i++];
    int digits = 0;
    while (i < n && text[i].isDigit() && text[i].unicode() < 128) {
        normalised += text[i++];
        ++digits;
    }
    if (i < n && isDecimalMark(text[i], decimalSeparator)) {
        normalised += u'.';
        ++i;
        while (i < n && text[i].isDigit() && text[i].unicode() < 128) {
            normalised += text[i++];
            ++digits;
        }
    }
    // A lone sign or mark is rejected, but ".5" is accepted.
    if (digits == 0)
        return false;
    if (i < n && (text[i] == u'e' || text[i] == u'E')) {
        normalised += u'e';
        ++i;
        if (i < n && (text[i] == u'+' || text[i] == u'-'))
            normalised += text[i++];
        int exponentDigits = 0;
        while (i < n && text[i].isDigit() && text[i].unicode() < 128) {
            normalised += text[i++];
            ++exponentDigits;
        }
        if (exponentDigits == 0)
            return false;
    }
    if (i != n)
        return false;
    bool ok = false;
    const double parsed = normalised.toDouble(&ok);
    if (!ok || !std::isfinite(parsed))
        return false;
    value = parsed;
    return true;
}

QString scaledText(uint16_t value, double divisor, uint16_t marker, int precision, const QString& defaultText,
                   QChar decimalSeparator)
{
    if (value == marker || value == kDefaultMarker)
        return defaultText.isEmpty() ? QStringLiteral("Default") : defaultText;
    // For value 1234, divisor 10 and precision 10, this gives roundHalfUp(1234) / 10 = 123.4.
    const double shown = roundHalfUp(value / divisor * precision) / precision;
    return formatGeneral(shown, decimalSeparator);
}

uint16_t scaledValue(const QString& text, double factor, uint16_t fallback, QChar decimalSeparator)
{
    double number = 0;
    if (!parseNumber(text, decimalSeparator, number))
        return fallback;
    // "12.5" with factor 10 gives 125, and "-1" with factor 1 gives 65535.
    return toWord(roundHalfUp(number * factor));
}

uint16_t truncatedValue(const QString& text, double factor, QChar decimalSeparator)
{
    double number = 0;
    if (!parseNumber(text, decimalSeparator, number))
        return kDefaultMarker;
    // Any fraction is cut off: "1.99" with factor 10 is stored as 19.
    return toWord(std::trunc(number * factor));
}

bool strokeToAngle(double stroke, double& degrees)
{
    // A stroke of 448.2 gives s = 0, which is 37 degrees. Strokes that put s outside -1 to 1 have
    // no angle.
    const double s = (stroke * 0.1 - 44.82) / 72.0;
    if (!(s >= -1.0 && s <= 1.0))
        return false;
    degrees = std::asin(s) * 180.0 / M_PI + 37.0;
    return true;
}

double angleToStroke(double degrees)
{
    return (std::sin((degrees - 37.0) * M_PI / 180.0) * 72.0 + 44.82) * 10.0;
}

QString angleText(uint16_t value, uint16_t marker, int precision, const QString& defaultText, QChar decimalSeparator)
{
    const QString fallbackText = defaultText.isEmpty() ? QStringLiteral("Default") : defaultText;
    double degrees = 0;
    // strokeToAngle runs only when the value is not a marker. A stroke with no angle also shows
    // the default text.
    if (value == marker || value == kDefaultMarker || !strokeToAngle(value, degrees))
        return fallbackText;
    return formatGeneral(roundHalfUp(degrees * precision) / precision, decimalSeparator);
}

uint16_t angleValue(const QString& text, uint16_t fallback, QChar decimalSeparator)
{
    double degrees = 0;
    if (!parseNumber(text, decimalSeparator, degrees))
        return fallback;
    // The range the boxes take, as their check treats it: beyond it the sine would fold back.
    return toWord(roundHalfUp(angleToStroke(std::clamp(degrees, -90.0, 90.0))));
}

FilteredEntry filterNumericText(const QString& text, int caret, int selectionLength, const QString& defaultText,
                                QChar decimalSeparator)
{
    FilteredEntry result;
    bool hasDigit = false;
    for (QChar c : text)
        hasDigit = hasDigit || (c >= u'0' && c <= u'9');
    // When the text has no digit and is empty or starts with the default text's first letter, it
    // becomes the whole default text, selected so that typing replaces it.
    if (!hasDigit
        && (text.isEmpty()
            || (!defaultText.isEmpty() && text.front().toLower() == defaultText.front().toLower()))) {
        result.changed = true;
        result.text = defaultText;
        result.selectionStart = 0;
        result.selectionLength = int(defaultText.size());
        return result;
    }
    QString cleaned;
    bool separatorSeen = false;
    bool changed = false;
    // Every character removed before the caret moves it back by one, counted against where it was.
    const int originalCaret = caret;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c >= u'0' && c <= u'9') {
            cleaned += c;
            continue;
        }
        // Only the first mark stays, and it is written as the system separator. A later mark is
        // dropped like any other character.
        if (isDecimalMark(c, decimalSeparator) && !separatorSeen) {
            separatorSeen = true;
            cleaned += decimalSeparator;
            changed = changed || c != decimalSeparator;
            continue;
        }
        changed = true;
        // "1a2" with the caret at 3 drops 'a' at index 1 and gives "12" with the caret at 2.
        if (i < originalCaret)
            --caret;
    }
    // A text that was already clean returns changed = false, so the box is left alone.
    if (!changed)
        return result;
    result.changed = true;
    result.text = cleaned;
    result.selectionStart = std::max(0, std::min(caret, int(cleaned.size())));
    // The selection is cut to fit the text after the caret: it never reaches past the end of the
    // cleaned text.
    result.selectionLength = std::max(0, std::min(selectionLength, int(cleaned.size()) - result.selectionStart));
    return result;
}

} // namespace config
