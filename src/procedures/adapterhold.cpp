/*
 * Takes the poll mutex with a bounded wait for a window procedure, and optionally idles the poll
 * while a procedure holds it. PollPause holds an AdapterHold, so releasing the pause also unlocks
 * the mutex.
 */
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
    // Cleared, so that a release followed by the destructor unlocks only once.
    m_held = false;
}

PollPause::PollPause(PollThread& poll, QWidget* dialogParent)
    : m_poll(poll)
    , m_hold(poll.mutex(), dialogParent)
{
    if (!m_hold)
        return;
    // Kept so that resumeWatching can return to sensing or identity reading; any other state
    // resumes as watching.
    m_pausedFrom = poll.state();
    poll.state() = PollIdle;
}

void PollPause::resume(int state)
{
    if (!m_hold)
        return;
    m_poll.state() = state;
    release();
}

void PollPause::resumeWatching()
{
    resume(m_pausedFrom == PollSense || m_pausedFrom == PollReadIdentity ? m_pausedFrom : PollWatch);
}

} // namespace device
