#pragma once

#include "device/pollthread.h"

class QWidget;

namespace device {

// The adapter taken from the poll for a procedure of the window: the poll mutex, waited for as long
// as a procedure waits for the adapter. When it cannot be had, "Internal error" is said and nothing
// is held. Handed back when the hold ends, or at release().
class AdapterHold
{
public:
    AdapterHold(PollMutex& mutex, QWidget* dialogParent);
    ~AdapterHold() { release(); }
    AdapterHold(const AdapterHold&) = delete;
    AdapterHold& operator=(const AdapterHold&) = delete;

    explicit operator bool() const { return m_held; }
    void release();

private:
    PollMutex& m_mutex;
    bool m_held = false;
};

// The poll paused for a procedure that talks to the box: the adapter taken as AdapterHold takes it
// and the poll idle until the pause ends. It ends at resume() with the poll in the state the
// procedure leaves it in, or when the pause goes out of scope, with the poll in whatever state the
// procedure put it (idle unless it set another).
class PollPause
{
public:
    PollPause(PollThread& poll, QWidget* dialogParent);
    ~PollPause() { release(); }
    PollPause(const PollPause&) = delete;
    PollPause& operator=(const PollPause&) = delete;

    explicit operator bool() const { return bool(m_hold); }
    void resume(int state);
    // Hands the adapter back with the poll in the state the procedure put it.
    void release() { m_hold.release(); }
    // Watching the box again; a box not identified yet (just switched to, or still being sensed)
    // is not watched with the identity of the box before it: the poll goes on where it was.
    void resumeWatching();

private:
    PollThread& m_poll;
    AdapterHold m_hold;
    int m_pausedFrom = PollWatch;
};

} // namespace device
