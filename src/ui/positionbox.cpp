#include "ui/positionbox.h"

#include "ui/boxtext.h"

#include <QComboBox>

namespace rules {

void showPosition(QComboBox* box, uint16_t value, const PositionUnit& unit)
{
    if (!box)
        return;
    const PositionText shown = positionText(value, unit);
    if (shown.item >= 0) {
        box->setCurrentIndex(shown.item < box->count() ? shown.item : 0);
        if (box->isEditable())
            box->setEditText(box->itemText(box->currentIndex()));
        // A position that has no angle shows the first item but is still the box's position.
        if (value == kNoPosition || value == kUnsetPosition || value == kDriveUp || value == kDriveDown)
            config::forgetShownValue(box);
        else
            config::keepShownValue(box, value, true);
    } else {
        config::setBoxText(box, shown.text);
        config::keepShownValue(box, value);
    }
}

uint16_t storePosition(const QComboBox* box, const PositionUnit& unit)
{
    if (!box)
        return kNoPosition;
    // A position shown rounded is not rounded again each time it passes through its box.
    if (const std::optional<uint16_t> kept = config::keptValue(box))
        return *kept;
    return positionValue(box->currentText(), box->count() > 1 ? box->itemText(1) : QString(),
                         box->count() > 2 ? box->itemText(2) : QString(), unit);
}

} // namespace rules
