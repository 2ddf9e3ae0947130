/*
 * Finds the Zubrex adapters that the device library reports and lets the user pick one, at
 * start-up or from the menu. probe opens each adapter by name, reads its serial and whether it
 * accepts control-link usage 8, and keeps the name and that answer in its list entry. The start-up
 * search takes an adapter silently when the choice is clear and runs the dialog otherwise;
 * adapterName carries the result.
 */
#include "dialogs/selectdevice.h"

#include "device/moxtalib.h"
#include "ui/dialogs.h"

#include "ui_frmSelectDevice.h"

#include <new>

namespace {

// Beside the adapter name an entry remembers whether the adapter accepts configuration.
constexpr int kUsableRole = Qt::UserRole + 1;

const QString kNoAdapter = QStringLiteral(
    "No usb device found OR device in use\n\nPlease stop Oskelo software if it is running\n\nCannot Read/Program");

} // namespace

TfrmSelectDevice::TfrmSelectDevice(QWidget* parent, const AdapterStartup* startup)
    : QDialog(parent)
    , m_ui(std::make_unique<Ui::frmSelectDevice>())
{
    m_ui->setupUi(this);
    connect(m_ui->btnSelect, &QPushButton::clicked, this, &TfrmSelectDevice::btnSelectClick);
    connect(m_ui->btnIdentify, &QPushButton::clicked, this, &TfrmSelectDevice::btnIdentifyClick);
    connect(m_ui->lbxDevices, &QListWidget::itemDoubleClicked, this, &TfrmSelectDevice::btnSelectClick);
    connect(m_ui->lbxDevices, &QListWidget::currentRowChanged, this, &TfrmSelectDevice::entryChanged);
    // Starts with both buttons disabled and the empty-list note shown, before any search fills the
    // list.
    entryChanged();
    if (startup)
        startupSearch(*startup);
}

TfrmSelectDevice::~TfrmSelectDevice() = default;

QStringList TfrmSelectDevice::splitAdapterList(const QString& names, int count)
{
    // A count of zero or less gives no names; otherwise at most count names are kept, so "A\tB\tC"
    // with count 2 gives A and B.
    if (count <= 0)
        return {};
    return names.split(u'\t').mid(0, count);
}

void TfrmSelectDevice::startupSearch(const AdapterStartup& startup)
{
    QWidget* main = parentWidget();
    QString names;
    int16_t count = 0;
    try {
        // Running out of memory during the search ends the program through the start-up's quit,
        // when one is given.
        count = device::lib::findAllDevices(names);
    } catch (const std::bad_alloc&) {
        ui::dialogs().information(main, QStringLiteral("Not enough memory. Exiting"));
        if (startup.quit)
            startup.quit();
        return;
    }
    adapterName = startup.remembered;
    bool showDialog = false;
    bool rememberedUnusable = false;
    if (!adapterName.isEmpty()) {
        // A remembered adapter that opens is taken without the dialog; it is only tested for usage
        // 8 and closed again.
        if (device::lib::openSpecificDevice(adapterName)) {
            rememberedUnusable = !device::lib::setUsageOfControlLink(8);
            device::lib::closeDevice();
        } else if (count > 0) {
            showDialog = true;
        } else {
            ui::dialogs().information(main, kNoAdapter);
            adapterName.clear();
        }
    } else if (count == 1) {
        adapterName = splitAdapterList(names, count).value(0);
    } else if (count > 1) {
        showDialog = true;
    } else {
        ui::dialogs().information(main, kNoAdapter);
    }
    // The list is filled in every case, so the checks below and any dialog see the adapters as
    // they are now.
    probe(splitAdapterList(names, count));
    // A remembered adapter too old for configuration is not taken while a usable one is there.
    if (rememberedUnusable && listsAnotherUsable(adapterName))
        showDialog = true;
    if (showDialog) {
        // Select sets adapterName; closing any other way leaves the name from before, which is the
        // remembered one or empty.
        ui::dialogs().run(this);
        // An adapter too old for configuration is never remembered: every later start would go
        // straight to it.
        if (startup.remember)
            startup.remember(listedUnusable(adapterName) ? QString() : adapterName);
    }
}

bool TfrmSelectDevice::listedUnusable(const QString& name) const
{
    // Entries pair by name; a name without an entry gives false, so an adapter that did not open
    // counts as usable here.
    for (int i = 0; i < m_ui->lbxDevices->count(); ++i)
        if (const QListWidgetItem* entry = m_ui->lbxDevices->item(i); entry->data(Qt::UserRole).toString() == name)
            return !entry->data(kUsableRole).toBool();
    return false;
}

bool TfrmSelectDevice::listsAnotherUsable(const QString& name) const
{
    for (int i = 0; i < m_ui->lbxDevices->count(); ++i)
        if (const QListWidgetItem* entry = m_ui->lbxDevices->item(i);
            entry->data(Qt::UserRole).toString() != name && entry->data(kUsableRole).toBool())
            return true;
    return false;
}

void TfrmSelectDevice::entryChanged()
{
    const bool chosen = m_ui->lbxDevices->currentItem() != nullptr;
    m_ui->btnIdentify->setEnabled(chosen);
    m_ui->btnSelect->setEnabled(chosen);
    m_ui->lblNoDevice->setVisible(m_ui->lbxDevices->count() == 0);
}

void TfrmSelectDevice::probe(const QStringList& adapters)
{
    m_ui->lbxDevices->clear();
    for (int k = 0; k < adapters.size(); ++k) {
        const QString& name = adapters[k];
        QString text = QStringLiteral("Device %1").arg(k + 1);
        // An adapter that does not open gets no entry but keeps its number: with the second of
        // three failing, the list reads Device 1 and Device 3.
        if (!device::lib::openSpecificDevice(name))
            continue;
        QString serial;
        // The serial replaces the number only when it has six characters.
        if (device::lib::getZubrexSerial(serial) && serial.size() == 6)
            text = QStringLiteral("SN: ") + serial;
        const bool usable = device::lib::setUsageOfControlLink(8);
        if (!usable)
            text += QStringLiteral(" (UNUSABLE)");
        auto* entry = new QListWidgetItem(text, m_ui->lbxDevices);
        entry->setData(Qt::UserRole, name); // entries and adapters pair by name, never by position
        entry->setData(kUsableRole, usable);
        device::lib::closeDevice();
    }
    // The first entry is preselected, so Select and Identify work at once.
    if (!adapters.isEmpty() && m_ui->lbxDevices->count() > 0)
        m_ui->lbxDevices->setCurrentRow(0);
    entryChanged();
}

void TfrmSelectDevice::btnSelectClick()
{
    // Nothing chosen from an empty list: the adapter chosen before stays, so that it is taken up
    // again once it is back.
    const QListWidgetItem* entry = m_ui->lbxDevices->currentItem();
    if (!entry)
        return;
    // Reached by the button and by a double click on an entry.
    adapterName = entry->data(Qt::UserRole).toString();
    accept();
}

void TfrmSelectDevice::btnIdentifyClick()
{
    if (const QListWidgetItem* entry = m_ui->lbxDevices->currentItem())
        device::lib::identifyZubrex(entry->data(Qt::UserRole).toString());
}

int TfrmSelectDevice::showForMenu()
{
    QString names;
    // Each menu opening searches again, so adapters plugged in since start-up are listed.
    const int16_t count = device::lib::findAllDevices(names);
    probe(splitAdapterList(names, count));
    m_ui->lblInfo->setText(QStringLiteral("Select new Zubrex device from the list\n\n"
                                          "To identify a specific device press identify to make the green diode on the "
                                          "selected device light up"));
    return ui::dialogs().run(this);
}
