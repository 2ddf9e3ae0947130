/*
 * Looks a control up by name in the build-time form table and gives back its group title or its
 * list box items. Both functions share one binary search, which needs kControls sorted by byte
 * order of name.
 */
#include "config/formgroups.h"

#include <algorithm>
#include <cstring>

namespace config {

namespace {

const forms::FormControl* find(const QString& control)
{
    const QByteArray name = control.toLatin1();
    const forms::FormControl* begin = forms::kControls;
    const forms::FormControl* end = begin + forms::kControlCount;
    // strcmp ordering, so the search holds only while the table is sorted by byte value of the
    // names.
    const auto* found = std::lower_bound(begin, end, name, [](const forms::FormControl& c, const QByteArray& n) {
        return std::strcmp(c.name, n.constData()) < 0;
    });
    // lower_bound lands on the first entry not before the name, possibly a neighbour or end; the
    // equality check turns a miss into null.
    return found != end && name == found->name ? found : nullptr;
}

} // namespace

QString formGroupOf(const QString& control)
{
    const forms::FormControl* found = find(control);
    return found ? QString::fromUtf8(found->group) : QString();
}

QStringList formItemsOf(const QString& control)
{
    QStringList items;
    if (const forms::FormControl* found = find(control))
        for (int i = 0; i < found->itemCount; ++i)
            items << QString::fromUtf8(forms::kItems[found->firstItem + i]);
    return items;
}

} // namespace config
