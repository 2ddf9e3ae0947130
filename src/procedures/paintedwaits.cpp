/*
 * Waits while the window keeps painting: the event loop runs with user input left queued, until a
 * deadline passes or a library call on a thread of its own finishes.
 */
#include "procedures/paintedwaits.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>

#include <algorithm>
#include <future>

namespace device {

void waitPainted(std::chrono::milliseconds duration)
{
    QDeadlineTimer deadline(duration);
    while (!deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 10);
        // Sleeps at most 10 ms and never past the deadline; a negative remainder is clamped to 0.
        QThread::msleep(std::min<qint64>(10, std::max<qint64>(0, deadline.remainingTime())));
    }
}

int16_t runPainted(const std::function<int16_t()>& call)
{
    std::future<int16_t> result = std::async(std::launch::async, call);
    while (result.wait_for(std::chrono::milliseconds(5)) != std::future_status::ready)
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 10);
    return result.get();
}

} // namespace device
