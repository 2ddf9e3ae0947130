#include "procedures/adapterhold.h"

#include "platform/intervals.h"
#include "ui/dialogs.h"

namespace device {

namespace intervals = platform::intervals;

AdapterHold::AdapterHold(PollMutex& mutex, QWidget* dialogParent)
    : m_mutex(mutex)
    , m_held(mutex.try_lock_for(intervals::timeout(intervals::kAdapterWait)))
{
    if (!m_held)
        ui::dialogs().information(dialogParent, QStringLiteral("Internal error"));
}

void AdapterHold::release()
{
    if (m_held)
        m_mutex.unlock();
    m_held = false;
}

bool takeAdapter(PollMutex& mutex, QWidget* dialogParent)
{
    AdapterHold hold(mutex, dialogParent);
    const bool taken = bool(hold);
    hold.m_held = false; // kept past the hold
    return taken;
}

} // namespace device
