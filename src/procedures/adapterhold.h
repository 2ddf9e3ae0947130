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
    friend bool takeAdapter(PollMutex& mutex, QWidget* dialogParent);

    PollMutex& m_mutex;
    bool m_held = false;
};

// Takes the adapter for a procedure that hands it back itself, later (an unlock of the mutex);
// false, with "Internal error" said, when it cannot be had.
bool takeAdapter(PollMutex& mutex, QWidget* dialogParent);

} // namespace device
