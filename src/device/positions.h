#pragma once

// The boxes of a parallel system on one adapter, by device number.

#include <QString>
#include <QStringList>

namespace device {

// The position names of device numbers 0 to 3.
inline const QStringList kPositionNames = {QStringLiteral("Master"), QStringLiteral("Slave 1"), QStringLiteral("Slave 2"),
                                           QStringLiteral("Slave 3")};

} // namespace device
