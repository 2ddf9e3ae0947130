/*
 * Describes parameters for the comparison view from catalog rows. The constructor builds a
 * name-to-entry map once, and group and shownValue look names up in it. Each entry keeps its row,
 * the reference or aux number the row was expanded for, and a group. The group comes from the
 * window control of the row; without one it is derived from the name's pattern. shownValue turns a
 * raw value into text by the row's kind, using the unit, separator and mode fixed at construction.
 * Names outside the map get memory check-box text, memory-position text or the plain number.
 */
#include "compare/catalogdescriber.h"

#include "config/catalog.h"
#include "config/conversions.h"
#include "config/formgroups.h"
#include "config/productmode.h"
#include "rules/memorytable.h"

#include <QRegularExpression>

#include <utility>

namespace compare {

namespace {

QString resolved(const char* pattern, int number)
{
    // Replaces every # with the number, e.g. "cbxResDrvUpAux#" and 2 give "cbxResDrvUpAux2".
    return QString::fromLatin1(pattern).replace(u'#', QString::number(number));
}

QString joined(const QString& a, const QString& b)
{
    // With either side empty the other is returned alone, so no separator is left at an end.
    if (a.isEmpty())
        return b;
    if (b.isEmpty())
        return a;
    return a + QStringLiteral(" › ") + b;
}

// Groups by name, for the parameters no control of the window shows on its own.
QString groupByName(const QString& name)
{
    static const QRegularExpression reference(QStringLiteral("^ref(\\d+)_"));
    static const QRegularExpression position(QStringLiteral("^mem(\\d+)_pos\\d+$"));
    static const QRegularExpression memory(QStringLiteral("^(?:mem|priority_memory)(\\d+)_"));
    static const QRegularExpression aux(QStringLiteral("^dcout(\\d+)_"));
    // The patterns are tried in order and the first match wins. "mem7_pos2" matches the position
    // pattern before the memory one, giving "Memory positions, value slot 7". "mem7_x" gives
    // "Reset drive down", "mem8_x" gives "Reset drive up", and "priority_memory3_x" gives "Memory
    // 3" before the priority_ test is reached.
    if (const auto m = reference.match(name); m.hasMatch())
        return QStringLiteral("Reference ") + m.captured(1);
    if (name.startsWith(QStringLiteral("channel")))
        return QStringLiteral("Reference selection");
    if (const auto m = position.match(name); m.hasMatch())
        return QStringLiteral("Memory positions, value slot ") + m.captured(1);
    if (const auto m = memory.match(name); m.hasMatch()) {
        const int n = m.captured(1).toInt();
        if (n == 7)
            return QStringLiteral("Reset drive down");
        if (n == 8)
            return QStringLiteral("Reset drive up");
        return QStringLiteral("Memory ") + m.captured(1);
    }
    if (name.startsWith(QStringLiteral("priority_")))
        return QStringLiteral("Memory order");
    if (const auto m = aux.match(name); m.hasMatch())
        return QStringLiteral("AUX output ") + m.captured(1);
    if (name.startsWith(QStringLiteral("massage_")))
        return QStringLiteral("Massage");
    if (name == QStringLiteral("ConfType"))
        return QStringLiteral("Product mode");
    return QStringLiteral("Not shown in the window");
}

} // namespace

CatalogDescriber::CatalogDescriber(DescriberSettings settings)
    : m_settings(std::move(settings))
{
    using namespace config;
    // The first entry of a name holds: the rows of the view and mode in force come first.
    if (!m_settings.advanced) {
        // In the standard view, reference 1's standard rows get number 1 and no prefix group.
        for (const Row& row : standardReferenceRows())
            add(row, referencePrefix(1) + QString::fromLatin1(row.name), 1, QString::fromLatin1(row.control), {});
        const Row& forced = standardForcedRow();
        add(forced, QString::fromLatin1(forced.name), 0, QString::fromLatin1(forced.control), {});
    }
    if (m_settings.productMode == ModeRq9)
        for (const Row& row : rq9Rows())
            add(row, QString::fromLatin1(row.name), 0, QString::fromLatin1(row.control), {});
    // References 1 to 8 are expanded from one row set. Only references 1 to 4, and only rows with
    // a non-empty control pattern, get a control name.
    for (int n = 1; n <= 8; ++n)
        for (const Row& row : referenceRows())
            add(row, referencePrefix(n) + QString::fromLatin1(row.name), n,
                n <= 4 && *row.control ? resolved(row.control, n) : QString(), QStringLiteral("Reference %1").arg(n));
    // Four aux outputs, each with "AUX output n" as the prefix group.
    for (int n = 1; n <= 4; ++n)
        for (const Row& row : auxRows())
            add(row, resolved(row.name, n), n, resolved(row.control, n), QStringLiteral("AUX output %1").arg(n));
    for (auto rows : {mz40Rows(), massageRows(), auxCommonRows(), variousRows(), resetRows()})
        for (const Row& row : rows)
            add(row, QString::fromLatin1(row.name), 0, QString::fromLatin1(row.control), {});
}

void CatalogDescriber::add(const config::Row& row, const QString& name, int number, const QString& control,
                             const QString& prefixGroup)
{
    // A name already present is ignored, so the order of the constructor's calls decides which row
    // describes it.
    if (m_entries.contains(name))
        return;
    QString group = config::formGroupOf(control);
    // The prefix group is added only when the control's group does not already contain it. For
    // example, "Levels" becomes "Levels › AUX output 2", while a group already naming "AUX output
    // 2" stays as it is.
    if (!prefixGroup.isEmpty() && !group.contains(prefixGroup))
        group = joined(group, prefixGroup);
    m_entries.insert(name, Entry{&row, number, group.isEmpty() ? groupByName(name) : group});
}

QString CatalogDescriber::itemText(const QString& control, int index) const
{
    // Empty text means "show the raw number" to the callers in shownValue.
    if (control.isEmpty() || index < 0)
        return {};
    // A supplied itemText callback replaces the form's item lists. An index past the end of the
    // form list gives empty text through QStringList::value.
    if (m_settings.itemText)
        return m_settings.itemText(control, index);
    return config::formItemsOf(control).value(index);
}

QString CatalogDescriber::group(const QString& name) const
{
    const auto found = m_entries.constFind(name);
    // Names without an entry still get a group from their name pattern.
    return found != m_entries.constEnd() ? found->group : groupByName(name);
}

QString CatalogDescriber::shownValue(const QString& name, uint16_t value, const config::SessionValues& configuration) const
{
    using namespace config;
    const QChar separator = m_settings.decimalSeparator;
    const auto found = m_entries.constFind(name);
    if (found == m_entries.constEnd()) {
        // A memory's check boxes.
        static const QRegularExpression flag(QStringLiteral("^mem\\d+_(use_\\w+|impulse|inv_impulse|write_enabled)$"));
        if (flag.match(name).hasMatch())
            return value != 0 ? QStringLiteral("on") : QStringLiteral("off");
        // A memory position, in the length unit (degrees in the RQ9 mode when chosen).
        static const QRegularExpression position(QStringLiteral("^mem\\d+_pos\\d+$"));
        if (!position.match(name).hasMatch())
            return QString::number(value);
        // Degrees are used only in ModeRq9, and only when the degrees setting is on.
        const rules::PositionUnit unit{m_settings.inch, m_settings.productMode == ModeRq9 && m_settings.degrees, separator};
        const rules::PositionText text = rules::positionText(value, unit);
        // A position that maps to an item shows that item's text from the first reference's
        // up-position combo box, or the raw number when the text is empty.
        if (text.item >= 0) {
            const QString item = itemText(QStringLiteral("cmbRefUp1"), text.item);
            return item.isEmpty() ? QString::number(value) : item;
        }
        return text.text + u' ' + (unit.degrees ? QStringLiteral("°") : (unit.inch ? QStringLiteral("inch") : QStringLiteral("mm")));
    }
    const Row& row = *found->row;
    const QString control = *row.control ? resolved(row.control, found->number) : QString();
    switch (row.kind) {
    case Kind::Scaled:
    case Kind::TruncatedScaled: {
        const QString defaultText = QString::fromLatin1(row.defaultText);
        // Either the row's own marker or the shared default marker shows the row's default text.
        if (value == row.marker || value == kDefaultMarker)
            return defaultText;
        // Aux levels use the other scale when this configuration's dcoutN_type for the row's aux
        // number is 2, e.g. dcout3_type for a row expanded for aux 3. A missing type counts as 0.
        const bool led = row.unit == Unit::AuxLevel
                         && configuration.value(QStringLiteral("dcout%1_type").arg(found->number)).value_or(0) == 2;
        const Scale s = scaleOf(row.unit, UnitScales::forUnit(m_settings.inch), led);
        const QString suffix = unitName(row.unit, m_settings.inch, led);
        const QString text = scaledText(value, s.divisor, row.marker, s.precision, defaultText, separator);
        return suffix.isEmpty() ? text : text + u' ' + suffix;
    }
    case Kind::Angle: {
        const QString text = angleText(value, row.marker, 10, QString::fromLatin1(row.defaultText), separator);
        double degrees = 0;
        // The degree sign is added only for a real value that strokeToAngle accepts; markers, or a
        // value it rejects, keep the plain text.
        return value != row.marker && value != kDefaultMarker && strokeToAngle(value, degrees) ? text + QStringLiteral("°") : text;
    }
    case Kind::Flag: return value != 0 ? QStringLiteral("on") : QStringLiteral("off");
    // An inverted flag reads "on" for 0.
    case Kind::InvertedFlag: return value == 0 ? QStringLiteral("on") : QStringLiteral("off");
    case Kind::ItemIndex: {
        const QString item = itemText(control, value);
        return item.isEmpty() ? QString::number(value) : item;
    }
    case Kind::Composite:
        if (row.composite == Composite::AuxType) {
            const QString item = itemText(control, value);
            return item.isEmpty() ? QString::number(value) : item;
        }
        // Composite rows other than AuxType fall through to the raw number.
        break;
    }
    return QString::number(value);
}

} // namespace compare
