// Compiled as a source of the model library is (its include path, its guard), with one header of
// Qt Gui or Widgets: the build must stop at that header.
#include <QString>

#include PROBE_HEADER

int probeSize()
{
    return int(QString().size());
}
