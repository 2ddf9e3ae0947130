#include "procedures/multiparallel.h"

#include "device/moxtalib.h"
#include "device/pollthread.h"
#include "device/names.h"
#include "platform/intervals.h"
#include "procedures/adapterhold.h"
#include "procedures/boxoperations.h"
#include "procedures/paintedwaits.h"
#include "ui/dialogs.h"
#include "ui/formview.h"

#include <QAbstractButton>
#include <QLabel>

#include <array>
#include <chrono>

namespace device {

namespace intervals = platform::intervals;

Multiparallel::Multiparallel(ui::FormView& view, PollThread& poll)
    : m_view(view)
    , m_poll(poll)
{
}

void Multiparallel::refresh()
{
    const int addressed = m_poll.deviceNumber();
    for (int d = 0; d < 4; ++d)
        for (const char* name : {"lblDevice#Hdr", "lblDevice#"})
            if (QWidget* label = m_view.resolvedControl(name, d)) {
                QFont font = label->font();
                font.setBold(d == addressed);
                label->setFont(font);
            }

    int present = 0;
    std::array<QString, 4> texts;
    if (AdapterHold hold(m_poll.mutex(), m_view.dialogParent()); hold) {
        // The boxes answer these queries only with usage 8; while the poll senses a box the adapter
        // is left in usage 0. Every poll cycle sets the usage it needs first, so the poll is not
        // disturbed.
        lib::setUsageOfControlLink(8);
        // The scan ends at the first box that does not answer.
        for (; present < 4; ++present) {
            QString serial;
            QString date;
            const int16_t p = lib::getProductionInfo(uint8_t(present), serial, date);
            if (p < 0)
                break;
            texts[std::size_t(present)] = hardwareDesignation(uint8_t(p & 0xFF)) + u'\n' + serial;
        }
    }
    for (int d = 0; d < 4; ++d) {
        const bool answers = d < present;
        // A box a failed download left in its bootloader answers again after a download that completes.
        const QString absent = d == m_poll.boxInBootloader() ? QStringLiteral("Not present\nIn bootloader:\ndownload again")
                                                             : QStringLiteral("Not present");
        if (auto* label = m_view.resolvedControl<QLabel>("lblDevice#", d))
            label->setText(answers ? texts[std::size_t(d)] : absent);
        for (const char* name : {"lblDevice#Hdr", "lblDevice#", "ButtonDevice#"})
            if (QWidget* c = m_view.resolvedControl(name, d))
                c->setEnabled(answers);
    }
    // With no box answering (the adapter pulled out, say) there is nothing to compare.
    if (QWidget* compare = m_view.resolvedControl("ButtonCompareDevs"))
        compare->setEnabled(present > 0);
}

bool Multiparallel::ButtonDeviceClick(int device)
{
    if (device < 0 || device > 3 || device == m_poll.deviceNumber())
        return false;
    const auto* header = m_view.control<QLabel>(QStringLiteral("lblDevice%1Hdr").arg(device));
    const auto* label = m_view.control<QLabel>(QStringLiteral("lblDevice%1").arg(device));
    QWidget* parent = m_view.dialogParent();
    if (!ui::dialogs().question(parent, QStringLiteral("Switch to ") + (header ? header->text() : QString()) + QStringLiteral(" :\n\n")
                                            + (label ? label->text() : QString())))
        return false;
    if (!ui::dialogs().question(parent, QStringLiteral("By switching to another device you will loose the configurators current "
                                                       "settings\n\nContinue anyway?"),
                                 true))
        return false;
    // Between two poll cycles: a cycle reading the identity of the box addressed so far must not
    // publish it as the identity of the new one.
    AdapterHold hold(m_poll.mutex(), parent);
    if (!hold)
        return false;
    m_poll.deviceNumber() = uint8_t(device);
    // The poll reads the identity of the newly addressed box; its redraw refreshes this panel.
    int watching = PollWatch;
    m_poll.state().compare_exchange_strong(watching, PollReadIdentity);
    // Until then no box is identified: the next redraw stops offering the box addressed before.
    m_poll.changed() = 1;
    return true;
}

void Multiparallel::ButtonUpdateDevicesClick(const QString& adapterName)
{
    PollPause pause(m_poll, m_view.dialogParent());
    if (!pause)
        return;
    lib::closeDevice();
    if (!adapterName.isEmpty() && lib::openSpecificDevice(adapterName) && lib::setUsageOfControlLink(8)) {
        m_poll.setAdapter(adapterName);
        m_poll.state() = PollSense;
    }
    // The box is sensed afresh (or no longer can be): the next redraw shows that, and Read and
    // Program wait for the identity.
    m_poll.changed() = 1;
    pause.release();
    refresh();
}

bool readBoxParameters(PollThread& poll, ui::FormView& view, const QString& configurationType, int device,
                       QStringList& names, QStringList& values)
{
    PollPause pause(poll, view.dialogParent());
    if (!pause)
        return false;
    lib::closeConfig();
    const int16_t n = lib::openConfig(configurationType);
    lib::setUsageOfControlLink(8);
    const int16_t r = runPainted([device] { return lib::readConfigRunMode(uint8_t(device)); });
    auto fail = [&](const QString& message) {
        ui::dialogs().information(view.dialogParent(), message);
        pause.resumeWatching();
        return false;
    };
    if (r < 1)
        return fail(QStringLiteral("Could not read configuration (") + lib::errorMessage(r) + u')');
    if (n < 0)
        return fail(QStringLiteral("Config illegal (") + QString::number(n) + u')');
    // The block names are asked for as the library's own reading expects; they are not used.
    QString block;
    for (int index = 0; index < 1000 && lib::getConfigMemBlockName(index, block) >= 0; ++index) {
    }
    names.clear();
    values.clear();
    for (int k = 0; k < n; ++k) {
        QString name;
        // A name the library cannot give is a box not read: its values would be compared under no
        // name, each then said missing in a message of its own.
        if (const int16_t status = lib::getConfigNameExt(k, name); status < 0)
            return fail(QStringLiteral("Could not read configuration (") + lib::errorMessage(status) + u')');
        uint16_t value = 0;
        lib::getConfig(name, value);
        names << name;
        values << QString::number(value);
    }
    pause.resumeWatching();
    return true;
}

} // namespace device
