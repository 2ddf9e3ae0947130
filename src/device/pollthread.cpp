/*
 * Runs a background poll that senses a box on the adapter, reads its identity and then watches it.
 * What it finds goes into a shared record that the GUI copies under a mutex. Each loop pauses,
 * takes the poll mutex that GUI procedures also take for the adapter, and runs one cycle of the
 * current state. Storing the stop state wakes every pause and mutex wait, and a cycle checks for
 * stop after each library call. All of this state lives in a shared_ptr that the thread also
 * holds, so the object may go before a thread that did not end in time.
 */
#include "device/pollthread.h"

#include "device/moxtalib.h"
#include "platform/intervals.h"

#include <QStringList>

#include <system_error>

namespace device {

namespace intervals = platform::intervals;

// Class 0 picks the mode by exact hardware ID and class 2 by ID range; any other class gives 0.
// Class 0 with ID 95 gives 2 (ModeRq9), and class 2 with ID 81 gives 1.
uint8_t boxModeOf(uint8_t productClass, uint8_t hardwareId)
{
    if (productClass == 0) {
        switch (hardwareId) {
        case 80:
        case 81: return 1;
        case 90:
        case 95:
        case 96: return 2;
        case 135:
        case 137: return 3;
        case 136:
        case 138: return 4;
        default: return 0;
        }
    }
    if (productClass == 2)
        return hardwareId < 90 ? 1 : 2;
    return 0;
}

bool PollMutex::try_lock_for(std::chrono::milliseconds timeout, const std::function<bool()>& giveUp)
{
    // The owning thread is refused at once instead of waiting the whole timeout on its own
    // release.
    if (m_owner.load() == std::this_thread::get_id())
        return false;
    std::unique_lock<std::mutex> lock(m_mutex);
    // giveUp is checked only at the start and on wake-ups, which is why a stop calls wakeWaiters.
    m_released.wait_for(lock, timeout, [this, &giveUp] { return !m_locked || (giveUp && giveUp()); });
    // Still locked means a timeout or a give-up; either way the mutex is not taken.
    if (m_locked)
        return false;
    m_locked = true;
    m_owner = std::this_thread::get_id();
    return true;
}

void PollMutex::unlock()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_locked = false;
        m_owner = std::thread::id();
    }
    // One waiter is enough: only one can take the flag.
    m_released.notify_one();
}

void PollMutex::wakeWaiters()
{
    // Under the lock, so a waiter between its check and its sleep cannot miss the wake-up.
    std::lock_guard<std::mutex> lock(m_mutex);
    m_released.notify_all();
}

void PollStateValue::store(int state)
{
    {
        std::lock_guard<std::mutex> lock(m_wakeMutex);
        m_value = state;
    }
    // The value is written under m_wakeMutex, so a sleeper cannot check the predicate between the
    // write and the notify and miss it.
    wake(state);
}

bool PollStateValue::storeUnlessStopped(int state)
{
    {
        std::lock_guard<std::mutex> lock(m_wakeMutex);
        // The check and the write share one lock with store, so a stop the GUI stores in between
        // is never overwritten.
        if (m_value.load() == PollStop)
            return false;
        m_value = state;
    }
    wake(state);
    return true;
}

bool PollStateValue::compare_exchange_strong(int& expected, int desired)
{
    {
        std::lock_guard<std::mutex> lock(m_wakeMutex);
        // On failure, expected receives the current value and no wake is sent.
        if (!m_value.compare_exchange_strong(expected, desired))
            return false;
    }
    wake(desired);
    return true;
}

void PollStateValue::wake(int state)
{
    m_wake.notify_all();
    // A stop also wakes threads waiting on the poll mutex, so their giveUp sees it now and not
    // after the adapter wait runs out.
    if (state == PollStop)
        m_mutex.wakeWaiters();
}

bool PollStateValue::sleepUnlessStopped(std::chrono::milliseconds duration)
{
    std::unique_lock<std::mutex> lock(m_wakeMutex);
    // True only when the stop state ended the sleep; other changes wake it, but it sleeps on until
    // the duration passes.
    return m_wake.wait_for(lock, duration, [this] { return m_value.load() == PollStop; });
}

PollThread::PollThread()
    : m_shared(std::make_shared<Shared>())
{
}

PollThread::~PollThread()
{
    if (!m_thread.joinable())
        return;
    // A zero wait only reads the ended flag: a finished thread is joined, and one still inside a
    // library call is detached rather than blocking here.
    if (waitForEnd(std::chrono::milliseconds(0)))
        m_thread.join();
    else
        m_thread.detach(); // it holds its own share of the state and ends on the stop state
}

bool PollThread::start()
{
    try {
        // The thread receives its own copy of the shared state, never this, so it does not depend
        // on the object living.
        m_thread = std::thread(&PollThread::run, m_shared);
        return true;
    } catch (const std::system_error&) {
        return false;
    }
}

bool PollThread::running() const
{
    if (!m_thread.joinable())
        return false;
    std::lock_guard<std::mutex> lock(m_shared->endMutex);
    // joinable stays true after the thread finishes, so the ended flag is what tells a finished
    // thread.
    return !m_shared->ended;
}

std::function<bool()> PollThread::endedProbe() const
{
    // Captures the shared_ptr by value, so the probe stays valid after the PollThread is
    // destroyed.
    return [shared = m_shared] {
        std::lock_guard<std::mutex> lock(shared->endMutex);
        return shared->ended;
    };
}

bool PollThread::waitForEnd(std::chrono::milliseconds timeout)
{
    if (!m_thread.joinable())
        return true;
    std::unique_lock<std::mutex> lock(m_shared->endMutex);
    return m_shared->endSignal.wait_for(lock, timeout, [this] { return m_shared->ended; });
}

StatusRecord PollThread::status() const
{
    std::lock_guard<std::mutex> lock(m_shared->statusMutex);
    return m_shared->status;
}

void PollThread::setAdapter(const QString& name)
{
    {
        std::lock_guard<std::mutex> lock(m_shared->statusMutex);
        m_shared->adapter = name;
    }
    // Handing over an adapter clears an earlier loss, so adapterLost speaks only of the adapter
    // handed over now.
    m_shared->adapterLost = false;
}

QString PollThread::adapter() const
{
    std::lock_guard<std::mutex> lock(m_shared->statusMutex);
    return m_shared->adapter;
}

void PollThread::Shared::raiseChanged()
{
    // The flag is set before the observer runs, so an observer that reads it sees 1.
    changed = 1;
    if (changeObserver)
        changeObserver();
}

void PollThread::Shared::announce(int to)
{
    // A stop already stored is kept, but the GUI is still told of a change.
    state.storeUnlessStopped(to);
    raiseChanged();
}

bool PollThread::adapterGone(Shared& s)
{
    QString adapter;
    {
        std::lock_guard<std::mutex> lock(s.statusMutex);
        adapter = s.adapter;
    }
    // An adapter still listed only refuses this time (or is in use): the poll goes on trying.
    QString names;
    // A tab-separated list; only its first count names are compared, and a negative count keeps
    // the poll trying.
    const int16_t count = lib::findAllDevices(names);
    if (adapter.isEmpty() || count < 0 || s.stopped() || names.split(u'\t').mid(0, count).contains(adapter))
        return false;
    {
        std::lock_guard<std::mutex> lock(s.statusMutex);
        s.status.poweredSeconds = 0;
    }
    s.boxShown = false;
    s.adapterLost = true;
    // Idle rather than sense: a cycle does nothing in PollIdle, so the poll stays quiet until the
    // GUI changes the state.
    s.announce(PollIdle);
    return true;
}

void PollThread::scanParallelBoxes(Shared& s)
{
    const auto now = std::chrono::steady_clock::now();
    if (!s.scanParallel || now < s.nextScan)
        return;
    // The next look is scheduled before this one runs, so even a slow scan is followed by a full
    // interval.
    s.nextScan = now + intervals::pause(intervals::kParallelScan);
    // As the panel counts them: from the master up to the first box that does not answer.
    int present = 0;
    // Counts from box 0 while boxes answer: if box 2 fails, the count is 2 even if box 3 would
    // answer.
    for (; present < 4; ++present) {
        QString serial;
        QString date;
        if (lib::getProductionInfo(uint8_t(present), serial, date) < 0 || s.stopped())
            break;
    }
    // A scan cut short by a stop leaves answering as it was, so a partial count never raises news.
    if (s.stopped())
        return;
    // The first scan compares with -1, so it always raises the news once.
    if (present != s.answering)
        s.parallelNews = 1;
    s.answering = present;
}

void PollThread::cycle(Shared& s)
{
    // Read once per cycle, so a device change from the GUI takes effect from the next cycle.
    const uint8_t device = s.deviceNumber.load();
    // A stop that comes while a call is under way ends the cycle after that call: the thread
    // must not go on talking to the adapter the program is closing.
    switch (s.state.load()) {
    case PollSense: {
        // A refused usage whose adapter is still listed goes on with the cycle.
        if (!lib::setUsageOfControlLink(0) && adapterGone(s))
            break;
        if (s.stopped())
            break;
        // The first reading is thrown away; only the one after the settle pause decides.
        lib::getData();
        if (s.state.sleepUnlessStopped(intervals::pause(intervals::kSenseSettle)))
            break;
        // Above 0x80 counts as a box present; otherwise the state stays sense and the next cycle
        // tries again.
        if (lib::getData() > 0x80)
            s.state.storeUnlessStopped(PollReadIdentity);
        // Each sensing lets the next box be asked the busy query again.
        s.busyUnsupported = false;
        break;
    }
    case PollReadIdentity: {
        if (!lib::setUsageOfControlLink(8) && adapterGone(s))
            break;
        if (s.stopped())
            break;
        StatusRecord found;
        {
            std::lock_guard<std::mutex> lock(s.statusMutex);
            // Starts from the current record, so busy and poweredSeconds, which are not read here,
            // carry over.
            found = s.status;
        }
        const int16_t software = lib::getSoftwareVersion(device, found.software, found.version);
        if (s.stopped())
            break;
        if (software < 0) {
            // After a switch of device or a program with firmware the panel still shows the box
            // identified before: it must not go on offering that box.
            if (s.boxShown) {
                s.boxShown = false;
                s.announce(PollSense);
            } else {
                s.state.storeUnlessStopped(PollSense);
            }
            break;
        }
        const int16_t production = lib::getProductionInfo(device, found.serial, found.date);
        if (production < 0 || s.stopped())
            break; // the next cycle tries again
        // The low byte is the hardware ID and the next byte the revision: 0x035F gives ID 95 and
        // revision 3.
        found.hardwareId = uint8_t(production & 0xFF);
        found.revision = uint8_t((production >> 8) & 0xFF);
        QByteArray product;
        lib::getProductInfo(device, product);
        if (s.stopped())
            break;
        // The product class is the second byte of the product info; a reply shorter than two bytes
        // counts as class 0.
        found.boxMode = boxModeOf(uint8_t(product.size() > 1 ? product[1] : 0), found.hardwareId);
        found.activationsValid = true;
        // Counts that cannot be read are shown as zero and marked invalid, without failing the
        // identification.
        if (lib::getActivations(device, found.activations, found.sitStands) < 0) {
            found.activationsValid = false;
            found.activations = found.sitStands = 0;
        }
        if (s.stopped())
            break;
        {
            std::lock_guard<std::mutex> lock(s.statusMutex);
            // The record is stored whole before announce raises the flag, so the GUI never reads a
            // half-identified box.
            s.status = found;
        }
        s.boxShown = true;
        s.announce(PollWatch);
        break;
    }
    case PollWatch: {
        if (!lib::setUsageOfControlLink(8) && adapterGone(s))
            break;
        if (s.stopped())
            break;
        QByteArray data(64, '\0');
        const int16_t watched = lib::doAny(device, 22, &data);
        if (s.stopped())
            break;
        if (watched < 0) {
            {
                std::lock_guard<std::mutex> lock(s.statusMutex);
                s.status.poweredSeconds = 0;
            }
            s.boxShown = false;
            // The state before the flag: a redraw that takes the flag must find the box gone.
            s.announce(PollSense);
            break;
        }
        const auto byte = [&data](int i) { return uint32_t(uint8_t(data[i])); };
        // Bytes 1 to 4, little-endian: bytes 10 00 00 00 give 16.
        const uint32_t powered = byte(1) | byte(2) << 8 | byte(3) << 16 | byte(4) << 24;
        bool busy = false;
        // Once a box refuses the busy query it is not asked again until the next sensing, and busy
        // then stays false.
        if (!s.busyUnsupported) {
            const int16_t b = lib::getConfigBusy(device);
            if (s.stopped())
                break;
            if (b < 0)
                s.busyUnsupported = true;
            busy = b > 0;
        }
        bool busyChanged = false;
        {
            std::lock_guard<std::mutex> lock(s.statusMutex);
            s.status.poweredSeconds = powered;
            busyChanged = busy != s.status.busy;
            s.status.busy = busy;
        }
        // The GUI is told only when busy flips; a new powered time alone raises no flag.
        if (busyChanged)
            s.raiseChanged();
        // Reached only after a successful watch, so the parallel boxes are never scanned while the
        // box does not answer.
        scanParallelBoxes(s);
        break;
    }
    default: break;
    }
}

void PollThread::run(std::shared_ptr<Shared> shared)
{
    const auto stopped = [&shared] { return shared->state.load() == PollStop; };
    while (!stopped()) {
        // The pause comes first, so cycles stay spaced out even after a refused lock.
        if (shared->state.sleepUnlessStopped(intervals::pause(intervals::kPollPause)))
            break;
        // The stop probe ends the adapter wait as soon as the stop state is stored.
        if (!shared->mutex.try_lock_for(intervals::timeout(intervals::kPollAdapterWait), stopped))
            continue; // a GUI procedure has the adapter
        // A stop stored after the lock was taken skips the cycle but still unlocks.
        if (shared->state.load() != PollStop)
            cycle(*shared);
        shared->mutex.unlock();
    }
    // ended is set under endMutex and signalled, which wakes waitForEnd and is what running and
    // the probe read.
    std::lock_guard<std::mutex> lock(shared->endMutex);
    shared->ended = true;
    shared->endSignal.notify_all();
}

} // namespace device
