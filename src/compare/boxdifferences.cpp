/*
 * Builds one comparison row for each parameter name found on either side. Numeric parameters come
 * first: the left side's names in its order, then names only the right side has. Text parameters
 * follow in the same way. Each row holds the describer's group, the raw values as optional strings
 * and the shown texts; a side without the name stays empty.
 */
#include "compare/boxdifferences.h"

namespace compare {

std::vector<DifferenceRow> differenceRows(const config::SessionValues& left, const config::SessionValues& right,
                                          const Describer& describer)
{
    std::vector<DifferenceRow> rows;
    rows.reserve(std::size_t(left.size()));
    const auto raw = [](std::optional<uint16_t> v) { return v ? std::optional<QString>(QString::number(*v)) : std::nullopt; };
    auto describe = [&](const QString& name, std::optional<uint16_t> l, std::optional<uint16_t> r) {
        DifferenceRow row;
        row.name = name;
        row.group = describer.group(name);
        row.left = raw(l);
        row.right = raw(r);
        row.leftText = l ? describer.shownValue(name, *l, left) : QString();
        row.rightText = r ? describer.shownValue(name, *r, right) : QString();
        // An empty optional never equals a set one, so a parameter that only one side has always
        // counts as different.
        row.differs = l != r;
        rows.push_back(std::move(row));
    };
    for (qsizetype i = 0; i < left.size(); ++i)
        describe(left.names()[i], left.valueAt(i), right.value(left.names()[i]));
    for (qsizetype i = 0; i < right.size(); ++i)
        if (!left.value(right.names()[i]))
            describe(right.names()[i], std::nullopt, right.valueAt(i));

    // A present but empty text shows as "(none)" and an absent one as empty, so the two stay apart
    // in the view.
    const auto shownText = [](const std::optional<QString>& t) { return !t ? QString() : t->isEmpty() ? QStringLiteral("(none)") : *t; };
    auto describeText = [&](const QString& name, const std::optional<QString>& l, const std::optional<QString>& r) {
        DifferenceRow row;
        row.name = name;
        row.group = describer.group(name);
        row.left = l;
        row.right = r;
        row.leftText = shownText(l);
        row.rightText = shownText(r);
        row.differs = l != r;
        rows.push_back(std::move(row));
    };
    for (qsizetype i = 0; i < left.textNames().size(); ++i)
        describeText(left.textNames()[i], left.textAt(i), right.text(left.textNames()[i]));
    for (const QString& name : right.textNames())
        if (!left.text(name))
            describeText(name, std::nullopt, right.text(name));
    return rows;
}

} // namespace compare
