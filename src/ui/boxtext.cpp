/*
 * Moves numbers between combo boxes and parameters. Typed text is filtered and its decimal marks
 * are converted. Each show step of Converter reads a parameter, writes its text into the box and
 * keeps the raw value as properties of the box. Each store step writes that kept value back
 * unchanged while the box still shows the same text, and otherwise converts the text. A value that
 * is shown and stored again, untouched, therefore never passes through a rounded text.
 */
#include "ui/boxtext.h"

#include "config/access.h"

#include <QComboBox>
#include <QLineEdit>

#include <algorithm>

namespace config {

void filterNumericEntry(QComboBox* box, const QString& defaultText, QChar decimalSeparator)
{
    // The flag is shared by every box: the setText below cannot re-enter this function through a
    // signal wired to it.
    static bool running = false;
    if (running || !box || !box->isEditable())
        return;
    running = true;
    QLineEdit* edit = box->lineEdit();
    // The filter gets the selection, or the caret with length 0, so that it can place them again
    // in the text it returns.
    const int start = edit->hasSelectedText() ? edit->selectionStart() : edit->cursorPosition();
    const int length = edit->hasSelectedText() ? int(edit->selectedText().size()) : 0;
    const FilteredEntry filtered = filterNumericText(edit->text(), start, length, defaultText, decimalSeparator);
    if (filtered.changed) {
        edit->setText(filtered.text);
        edit->setSelection(filtered.selectionStart, filtered.selectionLength);
        if (filtered.selectionLength == 0)
            edit->setCursorPosition(filtered.selectionStart);
    }
    running = false;
}

void convertDecimalMarks(QComboBox* box, QChar decimalSeparator)
{
    QLineEdit* edit = box ? box->lineEdit() : nullptr;
    if (!edit)
        return;
    QString text = edit->text();
    for (QChar& c : text)
        if (isDecimalMark(c, decimalSeparator))
            c = decimalSeparator;
    if (text == edit->text())
        return;
    // Each mark is replaced one for one, so the length stays the same and the old caret position
    // is still valid after setText moves it.
    const int caret = edit->cursorPosition();
    edit->setText(text);
    edit->setCursorPosition(caret);
}

void setBoxText(QComboBox* box, const QString& text)
{
    if (!box)
        return;
    // An editable box takes any text. A fixed list only changes to an exact match, and otherwise
    // keeps its current item.
    if (box->isEditable()) {
        box->setEditText(text);
        return;
    }
    const int index = box->findText(text, Qt::MatchExactly);
    if (index >= 0)
        box->setCurrentIndex(index);
}

namespace {

const char* const kShownText = "shownText";
const char* const kShownValue = "shownValue";
const char* const kWatchesEdits = "watchesEdits";

} // namespace

void keepShownValue(QComboBox* box, uint16_t value, bool evenAsAWord)
{
    if (!box)
        return;
    // Numbers only, unless asked: a word stores what the word means ("Default" its fallback).
    const QString text = box->currentText();
    // A word such as "Default" has no digit, so no value is kept for it unless evenAsAWord asks
    // for one, and the store converts the word instead.
    if (!box->isEditable()
        || (!evenAsAWord && std::none_of(text.begin(), text.end(), [](QChar c) { return c.isDigit(); }))) {
        forgetShownValue(box);
        return;
    }
    // Typed into or chosen from the list by the user, the box holds what the user gave it.
    if (!box->property(kWatchesEdits).toBool()) {
        box->setProperty(kWatchesEdits, true);
        QObject::connect(box->lineEdit(), &QLineEdit::textEdited, box, [box] { forgetShownValue(box); });
        QObject::connect(box, &QComboBox::activated, box, [box] { forgetShownValue(box); });
    }
    box->setProperty(kShownText, box->currentText());
    box->setProperty(kShownValue, int(value));
}

std::optional<uint16_t> keptValue(const QComboBox* box)
{
    if (!box)
        return std::nullopt;
    const QVariant text = box->property(kShownText);
    // If the box showed "12.3" for a kept value and the user changed it to "12.4", the texts
    // differ and the caller converts the text instead.
    if (!text.isValid() || text.toString() != box->currentText())
        return std::nullopt;
    // The value was kept as an int from a uint16_t, so every value from 0 to 65535 comes back
    // exactly.
    return uint16_t(box->property(kShownValue).toInt());
}

void forgetShownValue(QComboBox* box)
{
    if (box && box->property(kShownText).isValid()) {
        box->setProperty(kShownText, QVariant());
        box->setProperty(kShownValue, QVariant());
    }
}

void Converter::showScaled(const QString& name, QComboBox* box, double divisor, uint16_t marker, bool fromDefaults,
                           int precision, const QString& defaultText) const
{
    const uint16_t value = readValueOrDefault(name, fromDefaults);
    setBoxText(box, scaledText(value, divisor, marker, precision, defaultText, separator));
    keepShownValue(box, value);
}

void Converter::storeScaled(const QString& name, const QComboBox* box, double factor, uint16_t fallback) const
{
    if (const std::optional<uint16_t> kept = keptValue(box))
        writeParameter(name, *kept);
    else
        writeParameter(name, scaledValue(box ? box->currentText() : QString(), factor, fallback, separator));
}

int16_t Converter::storeTextScaled(const QString& name, const QComboBox* box, double factor) const
{
    // The status of writeParameter is returned, for the kept value as well as for the converted
    // one.
    if (const std::optional<uint16_t> kept = keptValue(box))
        return writeParameter(name, *kept);
    return writeParameter(name, truncatedValue(box ? box->currentText() : QString(), factor, separator));
}

void Converter::showAngle(const QString& name, QComboBox* box, uint16_t marker, bool fromDefaults, int precision,
                          const QString& defaultText) const
{
    const uint16_t value = readValueOrDefault(name, fromDefaults);
    setBoxText(box, angleText(value, marker, precision, defaultText, separator));
    keepShownValue(box, value);
}

void Converter::storeAngle(const QString& name, const QComboBox* box, uint16_t fallback) const
{
    if (const std::optional<uint16_t> kept = keptValue(box))
        writeParameter(name, *kept);
    else
        writeParameter(name, angleValue(box ? box->currentText() : QString(), fallback, separator));
}

void Converter::showListValue(const QString& name, QComboBox* box, int fallback, bool byIndex, int minimum,
                              int maximum) const
{
    uint16_t value = 0;
    // If the parameter cannot be read, the box is left as it was.
    if (!box || readParameter(name, value) != 0)
        return;
    if (byIndex) {
        // With count 3, the value 5 needs index 5, which is past the end. The box then shows
        // fallback if it is below 3, else item 0.
        if (int(value) + 1 > box->count())
            box->setCurrentIndex(box->count() > fallback ? fallback : 0);
        else
            box->setCurrentIndex(value);
    } else if (!box->isEditable()) {
        const int index = box->findText(QString::number(value), Qt::MatchExactly);
        box->setCurrentIndex(index >= 0 ? index : fallback);
    } else {
        // An editable box shows the fallback number in place of a value outside minimum and
        // maximum.
        const int shown = (int(value) < minimum || int(value) > maximum) ? fallback : int(value);
        box->setEditText(QString::number(shown));
    }
}

} // namespace config
