#include "app/frmmain.h"

#include "app/hintlanguage.h"
#include "app/picture.h"
#include "app/preferences.h"
#include "app/productmodes.h"
#include "app/windows.h"
#include "device/moxtalib.h"
#include "dialogs/formcompare.h"
#include "dialogs/frmboxdifferences.h"
#include "dialogs/selectdevice.h"
#include "files/backups.h"
#include "form/actuators.h"
#include "form/channelcontrols.h"
#include "form/entryrules.h"
#include "form/memorypositions.h"
#include "form/parameterdescriber.h"
#include "form/transfers.h"
#include "platform/directories.h"
#include "platform/intervals.h"
#include "platform/startheap.h"
#include "platform/version.h"
#include "procedures/boxoperations.h"
#include "procedures/configfiles.h"
#include "procedures/livestatus.h"
#include "procedures/multiparallel.h"
#include "ui/boxtext.h"
#include "ui/dialogs.h"
#include "ui/documents.h"
#include "ui/events.h"
#include "ui/pages.h"
#include "ui/windowstate.h"

#include "ui_frmMain.h"

#include <QAbstractButton>
#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>

#include <utility>

namespace app {

namespace intervals = platform::intervals;

namespace {

// The file of an unattended run (LOADSAVE file, or PRODUCT LOADSAVE file); empty when the
// arguments ask for none or the file does not exist (then the window starts as usual).
QString loadSaveFileOf(const QStringList& arguments)
{
    QString file;
    if (arguments.size() >= 2) {
        if (arguments[0].toUpper() == u"LOADSAVE")
            file = arguments[1];
        else if (arguments[1].toUpper() == u"LOADSAVE" && arguments.size() >= 3)
            file = arguments[2];
    }
    return !file.isEmpty() && QFileInfo::exists(file) ? file : QString();
}

} // namespace

std::function<void(int)>& TfrmMain::quitRequester()
{
    static std::function<void(int)> requester = [](int exitCode) {
        QMetaObject::invokeMethod(qApp, [exitCode] { QCoreApplication::exit(exitCode); }, Qt::QueuedConnection);
    };
    return requester;
}

std::function<bool(const QString&, const QStringList&)>& TfrmMain::processStarter()
{
    static std::function<bool(const QString&, const QStringList&)> starter =
        [](const QString& program, const QStringList& args) { return QProcess::startDetached(program, args); };
    return starter;
}

TfrmMain::TfrmMain(const StartOptions& options, QWidget* parent)
    : QMainWindow(parent)
    , m_ui(std::make_unique<Ui::frmMain>())
    , m_state(std::make_unique<config::WindowState>())
    , m_live(std::make_unique<device::LiveStatus>(*this, *m_state, m_poll))
    , m_box(std::make_unique<device::BoxOperations>(*this, *m_state, m_poll, *m_live))
    , m_parallel(std::make_unique<device::Multiparallel>(*this, m_poll))
    , m_arguments(options.arguments)
{
    ui::setUnattendedRun(!loadSaveFileOf(m_arguments).isEmpty());
    construct(options);
    formCreate();
}

TfrmMain::~TfrmMain()
{
    formDestroy();
}

void TfrmMain::construct(const StartOptions& options)
{
    m_ui->setupUi(this);
    ui::addPages(m_ui->pgcMain);
    // Up to ten tabs share the bar in the desk mode; a narrower padding keeps them all in view.
    m_ui->pgcMain->tabBar()->setStyleSheet(QStringLiteral("QTabBar::tab { padding: 4px 7px; }"));
    m_side = ui::createSidePanel(m_ui->pnlClient);
    m_side->move(m_ui->pgcMain->geometry().right() + 9, m_ui->pgcMain->y());
    m_multiparallel = ui::createMultiparallelPanel(m_ui->pnlClient);
    m_multiparallel->move(m_side->geometry().right() + 13, m_ui->pgcMain->y());
    // Every control of the window exists from here: what a lookup indexed before is indexed afresh.
    m_controls.clear();
    m_menuItems.clear();
    m_namesIndexed = false;

    // The client area ends 32 pixels below the logo; the window cannot shrink below its first size.
    auto* logo = control<QLabel>(QStringLiteral("imgMoxta"));
    const int logoBottom = logo ? logo->mapTo(m_ui->pnlClient, QPoint(0, logo->height())).y()
                                : m_ui->pgcMain->geometry().bottom();
    const int clientHeight = std::max(logoBottom, m_ui->pgcMain->geometry().bottom()) + 32;
    m_ui->pnlClient->setMinimumSize(m_multiparallel->geometry().right() + 9, clientHeight);
    setWindowFlag(Qt::WindowMaximizeButtonHint, false);
    adjustSize();
    resize(minimumSizeHint().expandedTo(sizeHint()));
    // The layout would otherwise put its own (menu and status bar) minimum height in place of ours
    // when the window is shown.
    layout()->setSizeConstraint(QLayout::SetNoConstraint);
    setMinimumSize(size());
    m_ui->pnlClient->setMinimumSize(0, 0);
    applyMultiparallel(false);
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());

    m_programDirectory = options.programDirectory.isEmpty() ? platform::programDirectory() : options.programDirectory;
    if (!m_programDirectory.endsWith(u'/'))
        m_programDirectory += u'/';
    m_state->dataDirectory = platform::dataDirectoryFor(m_programDirectory);
    m_advancedSettingsPath = m_state->dataDirectory + QStringLiteral("Adv.ini");

    m_guiTimer = new QTimer(this);
    m_guiTimer->setObjectName(QStringLiteral("GuiTimer"));
    m_guiTimer->setInterval(intervals::pause(intervals::kGuiTick));
    connect(m_guiTimer, &QTimer::timeout, this, &TfrmMain::GuiTimerTimer);
    m_guiTimer->start();
    m_lastShownPage = m_ui->pgcMain->currentIndex();
    connect(m_ui->pgcMain, &QTabWidget::currentChanged, this, &TfrmMain::activePageChanged);

    // The window's colour shows around the tabs and the white groups.
    centralWidget()->setAutoFillBackground(true);
    m_preferences = new DisplayPreferences(*this, *this, *m_state, m_settings, *m_live, m_windows,
                                           [this](const std::function<void()>& reshow) { keepUnchangedAcross(reshow); });
    QPalette tabs = m_ui->pgcMain->palette();
    tabs.setColor(QPalette::Window, tabs.color(QPalette::Window));
    m_ui->pgcMain->setPalette(tabs);

    m_modes = new ProductModes(*m_ui->pgcMain, *this, *m_state, m_settings,
                               [this](const std::function<void()>& reshow) { keepUnchangedAcross(reshow); });
    m_modes->connectItems();
    // The information panel's context menu.
    auto* resetAct = new QMenu(this);
    resetAct->setObjectName(QStringLiteral("mnuResetAct"));
    QAction* resetActItem = resetAct->addAction(QStringLiteral("Reset activation stats when configuring"));
    resetActItem->setObjectName(QStringLiteral("mniResetAct"));
    resetActItem->setCheckable(true);
    if (QWidget* info = control(QStringLiteral("gbInfo"))) {
        info->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(info, &QWidget::customContextMenuRequested, this,
                [info, resetAct](const QPoint& at) { resetAct->popup(info->mapToGlobal(at)); });
    }

    connect(menuItem(QStringLiteral("menuFileRestart")), &QAction::triggered, this, &TfrmMain::menuFileRestartClick);
    connect(menuItem(QStringLiteral("mniQuit")), &QAction::triggered, this, &TfrmMain::mniQuitClick);
    connect(menuItem(QStringLiteral("mniMultiparallel")), &QAction::triggered, this, &TfrmMain::mniMultiparallelClick);
    connect(menuItem(QStringLiteral("mniUsbDevice")), &QAction::triggered, this, &TfrmMain::mniUsbDeviceClick);
    connect(menuItem(QStringLiteral("mniHelp")), &QAction::triggered, this, &TfrmMain::mniHelpClick);
    m_picture = std::make_unique<ConfigurationPicture>(*this, *pgcMain(), *this, *m_state, *m_live);
    connect(menuItem(QStringLiteral("mniPrint")), &QAction::triggered, this, [this] { m_picture->print(); });
    // File > Open backup folder: the backups of every Read, in the desktop's file manager.
    connect(menuItem(QStringLiteral("mniOpenBackups")), &QAction::triggered, this, [this] {
        const QString folder = files::backupDirectory();
        const auto notOpened = [this, folder] {
            ui::dialogs().information(this, QStringLiteral("Could not open the backup folder\n\n") + QDir::toNativeSeparators(folder));
        };
        if (folder.isEmpty() || !QDir().mkpath(folder) || !platform::openDocument(folder, notOpened))
            notOpened();
    });
    addComparisonItems();
    connect(m_box.get(), &device::BoxOperations::downloadEnded, this, [this] {
        if (m_afterDownload != AfterDownload::Nothing)
            QTimer::singleShot(0, this, &TfrmMain::finishDeferredAction);
    });
}

void TfrmMain::addComparisonItems()
{
    // File > Compare with box, after Program, and its button on the Programmer tab: both offered
    // whenever Read is.
    QAction* compareItem = menuItem(QStringLiteral("mniCompareBox"));
    auto* compareButton = control<QPushButton>(QStringLiteral("btnCompareBox"));
    if (compareButton)
        connect(compareButton, &QPushButton::clicked, this, &TfrmMain::mniCompareBoxClick);
    connect(compareItem, &QAction::triggered, this, &TfrmMain::mniCompareBoxClick);
    QAction* read = menuItem(QStringLiteral("mniRead"));
    const auto followRead = [read, compareItem, compareButton] {
        compareItem->setEnabled(read->isEnabled());
        if (compareButton)
            compareButton->setEnabled(read->isEnabled());
    };
    connect(read, &QAction::changed, this, followRead);
    followRead();

    // Settings > Verify after programming.
    QAction* verify = menuItem(QStringLiteral("mniVerifyProgram"));
    connect(verify, &QAction::triggered, this, [this, verify] { m_settings.setVerifyAfterProgram(verify->isChecked()); });

    m_box->showDifferences = [this](const device::BoxDifferences& found) { showDifferences(found); };
}

void TfrmMain::showDifferences(const device::BoxDifferences& found)
{
    // Closed while the box was being read: the program is ending.
    if (m_closed)
        return;
    // Made for each showing: the groups and units follow the mode and unit in force.
    const compare::ParameterDescriber describer(*this, *m_state);
    TfrmBoxDifferences window(describer, this);
    TfrmBoxDifferences::Setup setup;
    setup.title = found.verify ? QStringLiteral("Verify after programming") : QStringLiteral("Compare with box");
    setup.boxText = found.boxText;
    setup.box = found.box;
    setup.other = found.other;
    setup.otherHeading = found.verify ? QStringLiteral("Programmed") : QStringLiteral("Window");
    setup.fileChoice = !found.verify;
    setup.readFile = [](const QString& path, config::SessionValues& values) { return config::readFileValues(path, values); };
    setup.statusText = [](int16_t status) { return device::lib::errorMessage(status); };
    setup.alarm = found.verify;
    // The file chooser starts where the last file loaded, saved or compared with was.
    setup.startFile = m_state->lastFileUsed.isEmpty() ? files::dialogFolder(*m_state) : m_state->lastFileUsed;
    window.setUp(std::move(setup));
    ui::dialogs().run(&window);
    if (!window.comparedFile().isEmpty())
        m_state->lastFileUsed = window.comparedFile();
}

void TfrmMain::mniCompareBoxClick()
{
    // A value being typed is checked first, as for Program: the comparison takes the window as it
    // stands.
    if (!ui::finishEntry(this))
        return;
    m_box->compareWithBox();
}

void TfrmMain::formCreate()
{
    config::WindowState& state = *m_state;
    state.programmable = true;
    m_settings = SettingsStore(platform::prepareSettingsFile(platform::settingsDirectory()));
    setTabShown(tab(QStringLiteral("tsErrList")), false);
    state.decimalSeparator = QLocale().toString(1.2).at(1);
    state.advanced = readAdvancedMode(m_advancedSettingsPath);
    m_hintLanguage = std::make_unique<HintLanguageMenu>(namedMenu(QStringLiteral("mniHintLanguage")), *this, *m_state,
                                                        m_settings, m_state->dataDirectory + QStringLiteral("Hints.ini"));
    m_hintLanguage->build();

    state.configurationType = QStringLiteral("KVR5E");
    if (device::lib::openConfig(state.configurationType) < 0) {
        ui::dialogs().information(this, QStringLiteral("MoxtaUsbDll is out of date\n\nProgram terminating"));
        requestTerminate();
        return;
    }

    m_preferences->apply();
    menuItem(QStringLiteral("mniVerifyProgram"))->setChecked(m_settings.verifyAfterProgram());

    m_arrays.resolve(*this);
    connectHandlers();
    state.memory.reset();
    m_versionText = platform::versionText();
    // The information panel shows no box until the poll finds one.
    m_live->drawNoBox();
    m_live->setMultiparallel(m_parallel.get());
    config::referenceSelectClick(*this, state);
    createProgressBar();

    // Widgets draw double-buffered already, so the error list needs nothing more for a flicker-free refresh.
    m_poll.state() = device::PollIdle;
    if (!m_poll.start()) {
        ui::dialogs().information(this, QStringLiteral("Not enough resources\n\nProgram terminating"));
        requestTerminate();
    }

    m_windowCaption = m_modes->productSelection(m_arguments, m_settings.hardware()) + u' ' + m_versionText;
    if (state.advanced) {
        setTabShown(tab(QStringLiteral("tsSettings")), false);
    } else {
        for (int i = 0; i < pgcMain()->count(); ++i)
            setTabShown(pgcMain()->widget(i), pgcMain()->widget(i) == tab(QStringLiteral("tsSettings")));
        menuItem(QStringLiteral("mniSelectConflict"))->setVisible(false);
    }
    showFileInTitle(QString());
    config::mniResetClick(*this, state);
    rules::buildActuatorFileMenu(*this, state);
    menuItem(QStringLiteral("mniMultiparallel"))->setVisible(state.advanced);
    // The panel as the user last left it; the standard view has neither the item nor the panel.
    if (state.advanced && m_settings.showMultiparallel()) {
        menuItem(QStringLiteral("mniMultiparallel"))->setChecked(true);
        applyMultiparallel(true);
    }
    m_firstActivation = true;
}

void TfrmMain::connectHandlers()
{
    m_preferences->connectItems();
    qApp->installEventFilter(this);
    const std::pair<const char*, void (TfrmMain::*)()> buttons[] = {
        {"btnReadConfig", &TfrmMain::mniReadClick},
        {"btnLoadConfig", &TfrmMain::mniLoadClick},
        {"btnSaveConfig", &TfrmMain::mniSaveClick},
        {"btnProgramConfig", &TfrmMain::mniProgramClick},
        {"btnFileSelect", &TfrmMain::btnFileSelectClick},
        {"btnDownloadOnly", &TfrmMain::btnDownloadOnlyClick},
        {"btnResetInitLock", &TfrmMain::btnResetInitLockClick},
        {"ButtonResetMemoryPositions", &TfrmMain::ButtonResetMemoryPositionsClick},
    };
    for (const auto& [name, handler] : buttons)
        if (auto* button = control<QAbstractButton>(QString::fromLatin1(name)))
            connect(button, &QAbstractButton::clicked, this, handler);
    connect(menuItem(QStringLiteral("mniRead")), &QAction::triggered, this, &TfrmMain::mniReadClick);
    connect(menuItem(QStringLiteral("mniLoad")), &QAction::triggered, this, &TfrmMain::mniLoadClick);
    connect(menuItem(QStringLiteral("mniSave")), &QAction::triggered, this, &TfrmMain::mniSaveClick);
    menuItem(QStringLiteral("mniLoad"))->setShortcut(QKeySequence(QStringLiteral("Ctrl+O")));
    menuItem(QStringLiteral("mniSave"))->setShortcut(QKeySequence(QStringLiteral("Ctrl+S")));
    connect(menuItem(QStringLiteral("mniProgram")), &QAction::triggered, this, &TfrmMain::mniProgramClick);
    // Any change of the field, also one the program makes (Read clears it).
    if (auto* hex = control<QLineEdit>(QStringLiteral("edtHexFile")))
        connect(hex, &QLineEdit::textChanged, this, [this] { m_box->hexFileChanged(); });
    config::connectChannelHandlers(*this, *m_state);
    rules::connectActuatorHandlers(*this, *m_state);
    rules::connectValueRules(*this, *m_state);
    for (int memory = 1; memory <= 6; ++memory) {
        if (auto* button = control<QAbstractButton>(QStringLiteral("btnSetMem%1").arg(memory)))
            connect(button, &QAbstractButton::clicked, this, [this, button] { btnSetMemValuesClick(button); });
        if (auto* button = control<QAbstractButton>(QStringLiteral("btnSetOrd%1").arg(memory)))
            connect(button, &QAbstractButton::clicked, this, [this, button] { btnSetMemOrderClick(button); });
    }
    for (int device = 0; device < 4; ++device)
        if (auto* button = control<QAbstractButton>(QStringLiteral("ButtonDevice%1").arg(device)))
            connect(button, &QAbstractButton::clicked, this, [this, button] { ButtonDeviceClick(button); });
    if (auto* button = control<QAbstractButton>(QStringLiteral("ButtonUpdateDevices")))
        connect(button, &QAbstractButton::clicked, this, &TfrmMain::ButtonUpdateDevicesClick);
    if (auto* button = control<QAbstractButton>(QStringLiteral("ButtonCompareDevs")))
        connect(button, &QAbstractButton::clicked, this, &TfrmMain::ButtonCompareDevsClick);
    connect(menuItem(QStringLiteral("mniReset")), &QAction::triggered, this, [this] {
        if (discardAllowed())
            config::mniResetClick(*this, *m_state);
    });
    ui::onUserEdit(control(QStringLiteral("cmbSnoreTime")), [this](QWidget*) { config::cmbSnoreTimeSelect(*this); });
    ui::onUserEdit(control(QStringLiteral("cbxFactoryDefaults")),
                   [this](QWidget*) { config::updateProgramSaveState(*this, *m_state); });
}

void TfrmMain::formActivate()
{
    if (!m_firstActivation)
        return;
    m_firstActivation = false;
    platform::endStartHeap();

    if (m_state->advanced) {
        const int mode = m_state->productMode;
        const char* start = mode == config::ModeRq9 ? "tsRQ9" : (config::isMz40(mode) ? "tsMZ40" : "tsRefs");
        setActivePage(tab(QString::fromLatin1(start)));
    } else {
        setActivePage(tab(QStringLiteral("tsSettings")));
    }

    const QString adapter = m_windows.frmSelectDevice ? m_windows.frmSelectDevice->adapterName : QString();
    if (adapter.isEmpty()) {
        m_poll.state() = device::PollIdle;
    } else if (m_poll.state() == device::PollIdle && device::lib::openSpecificDevice(adapter)) {
        if (device::lib::setUsageOfControlLink(8)) {
            m_poll.setAdapter(adapter);
            m_poll.state() = device::PollSense;
        } else
            ui::dialogs().information(
                this, QStringLiteral("The currently selected ZUBREX is too old for configuration.\n\nCannot Read/Program."));
    }

    m_commandLineText = m_arguments.join(u' ');

    if (const QString file = loadSaveFileOf(m_arguments); !file.isEmpty())
        loadSaveRun(file);
    emit firstActivationDone();
}

void TfrmMain::formDestroy()
{
    device::lib::closeConfig();
    const bool locked = m_poll.mutex().try_lock_for(intervals::timeout(intervals::kClosingAdapterWait));
    m_poll.state() = device::PollStop;
    if (locked)
        m_poll.mutex().unlock();
    m_poll.waitForEnd(intervals::timeout(intervals::kClosingPollEnd));
    device::lib::setUsageOfControlLink(0);
    device::lib::closeDevice();
}

void TfrmMain::requestTerminate(int exitCode)
{
    m_terminateRequested = true;
    quitRequester()(exitCode);
}

bool TfrmMain::event(QEvent* event)
{
    // The status bar keeps the program's text: passing over a menu item must not wipe "Done".
    if (event->type() == QEvent::StatusTip)
        return true;
    return QMainWindow::event(event);
}

void TfrmMain::closeEvent(QCloseEvent* event)
{
    if (m_box->downloadRunning()) {
        event->ignore();
        deferUntilDownloadEnds(AfterDownload::Close);
        return;
    }
    if (!discardAllowed()) {
        event->ignore();
        return;
    }
    m_discardConfirmed = true;
    QMainWindow::closeEvent(event);
    m_closed = event->isAccepted();
}

bool TfrmMain::discardAllowed()
{
    // Asked once: Quit, Restart or an earlier close said yes already. Nobody answers in an unattended run.
    if (m_discardConfirmed || ui::unattendedRun() || !config::windowChanged(*this, *m_state))
        return true;
    return ui::dialogs().question(this, QStringLiteral("The configuration has changes that are not saved or programmed. Discard them?"),
                                  true);
}

void TfrmMain::keepUnchangedAcross(const std::function<void()>& reshow)
{
    // Showing the window anew (another mode or unit) is no edit: a window that held nothing unsaved
    // before holds nothing unsaved after.
    const bool unchanged = !m_state->keptValues.isEmpty() && !config::windowChanged(*this, *m_state);
    reshow();
    if (unchanged)
        config::keepWindowValues(*this, *m_state);
}

void TfrmMain::deferUntilDownloadEnds(AfterDownload action)
{
    // A box in the middle of a download must not be left to an invisible process: the window stays
    // and says so, and does what was asked once the download has ended.
    if (m_afterDownload != AfterDownload::Restart)
        m_afterDownload = action;
    const QString closing = m_afterDownload == AfterDownload::Restart ? QStringLiteral("restarts") : QStringLiteral("closes");
    const QString notice = QStringLiteral("The program %1 when the download has ended").arg(closing);
    // The progress bar covers the status text beyond its start: while it is shown, it carries the notice.
    if (m_progressBar) {
        m_progressBar->setFormat(notice + QStringLiteral(" (%p%)"));
        m_progressBar->setTextVisible(true);
    }
    if (!m_progressBar || m_progressBar->isHidden())
        setStatusText(QStringLiteral("Programming hexfile - ") + notice.toLower());
}

void TfrmMain::finishDeferredAction()
{
    const AfterDownload action = std::exchange(m_afterDownload, AfterDownload::Nothing);
    switch (action) {
    case AfterDownload::Nothing: break;
    case AfterDownload::Close: close(); break;
    case AfterDownload::Quit:
        if (discardAllowed())
            requestTerminate();
        break;
    case AfterDownload::Restart:
        m_discardConfirmed = true;
        processStarter()(QCoreApplication::applicationFilePath(), m_arguments);
        close();
        break;
    }
}

void TfrmMain::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // Not every platform activates a window that is shown; the first showing counts as activation.
    QTimer::singleShot(0, this, &TfrmMain::formActivate);
}

void TfrmMain::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        formActivate();
}

bool TfrmMain::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::ToolTip && !m_preferences->hintsShown())
        return true; // hints are off
    if (event->type() == QEvent::KeyPress) {
        // Ctrl+Tab, Ctrl+Shift+Tab, Ctrl+PageDown and Ctrl+PageUp step through the shown tabs from
        // anywhere in the window, also from a box that would take the key for itself.
        const auto* key = static_cast<QKeyEvent*>(event);
        const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
        int step = 0;
        if (mods == Qt::ControlModifier && (key->key() == Qt::Key_Tab || key->key() == Qt::Key_PageDown))
            step = 1;
        else if ((mods == Qt::ControlModifier && key->key() == Qt::Key_PageUp)
                 || (mods == (Qt::ControlModifier | Qt::ShiftModifier) && (key->key() == Qt::Key_Backtab || key->key() == Qt::Key_Tab)))
            step = -1;
        if (auto* target = qobject_cast<QWidget*>(watched); step != 0 && target && target->window() == this) {
            stepPage(step);
            return true;
        }
    }
    if (watched == statusBar() && event->type() == QEvent::Resize)
        placeProgressBar();
    return QMainWindow::eventFilter(watched, event);
}

void TfrmMain::createProgressBar()
{
    m_progressBar = new QProgressBar(statusBar());
    m_progressBar->setRange(0, 100);
    m_progressBar->setValue(0);
    m_progressBar->setTextVisible(false);
    m_progressBar->hide();
    statusBar()->installEventFilter(this);
    placeProgressBar();
}

void TfrmMain::placeProgressBar()
{
    if (m_progressBar)
        m_progressBar->setGeometry(200, 4, std::max(0, statusBar()->width() - 200 - 20), std::max(0, statusBar()->height() - 6));
}

void TfrmMain::menuFileRestartClick()
{
    if (!ui::dialogs().question(this, QStringLiteral("This will restart the program. All settings will be lost !\n\nContinue?"),
                                true))
        return;
    if (m_box->downloadRunning()) {
        deferUntilDownloadEnds(AfterDownload::Restart);
        return;
    }
    // The new instance gets the same arguments, each one whole; the question above said what is lost.
    m_discardConfirmed = true;
    processStarter()(QCoreApplication::applicationFilePath(), m_arguments);
    close();
}

void TfrmMain::mniQuitClick()
{
    if (m_box->downloadRunning()) {
        deferUntilDownloadEnds(AfterDownload::Quit);
        return;
    }
    if (!discardAllowed())
        return;
    m_discardConfirmed = true;
    requestTerminate();
}

void TfrmMain::mniMultiparallelClick()
{
    const bool shown = menuItem(QStringLiteral("mniMultiparallel"))->isChecked();
    m_settings.setShowMultiparallel(shown);
    applyMultiparallel(shown);
}

void TfrmMain::applyMultiparallel(bool shown)
{
    QWidget* group = control(QStringLiteral("gbMultiparallelInfo"));
    if (!group || shown == m_multiparallelShown)
        return;
    m_multiparallelShown = shown;
    const int change = group->width() + 12;
    group->setVisible(shown);
    m_multiparallel->setVisible(shown);
    // While it is shown, the poll notices boxes that begin or stop answering.
    m_poll.scanParallel() = shown;
    setMinimumWidth(minimumWidth() + (shown ? change : -change));
    // A maximised window stays maximised; it takes its new width when it is restored.
    if (windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen))
        return;
    resize(minimumWidth(), height());
    // Grown to the right past the screen's edge, the window moves left as far as it must (never
    // past the left edge): the panel and the window's right side stay on the screen.
    const QScreen* display = screen() ? screen() : QGuiApplication::primaryScreen();
    if (!display)
        return;
    const QRect area = display->availableGeometry();
    // Not shown yet (the panel as last left, at start): centred as the window is without it; its
    // frame is not known before it is shown.
    if (!isVisible()) {
        move(std::max(area.left(), area.center().x() - rect().center().x()), std::max(area.top(), area.center().y() - rect().center().y()));
        return;
    }
    const QRect frame = frameGeometry();
    const int left = std::max(area.left(), std::min(frame.left(), area.right() + 1 - frame.width()));
    if (left != frame.left())
        move(left, frame.top());
}

void TfrmMain::ButtonDeviceClick(QObject* button)
{
    // The box switched to is not identified yet: Read and Program wait for it from now on.
    if (m_parallel->ButtonDeviceClick(button->property("tag").toInt()))
        m_live->tick();
}

void TfrmMain::ButtonUpdateDevicesClick()
{
    m_parallel->ButtonUpdateDevicesClick(m_windows.frmSelectDevice ? m_windows.frmSelectDevice->adapterName : QString());
}

void TfrmMain::ButtonCompareDevsClick()
{
    TfCompare* compare = m_windows.fCompare;
    if (!compare)
        return;
    compare->setLink({this,
                      [this](int device, QStringList& names, QStringList& values) {
                          return device::readBoxParameters(m_poll, *this, m_state->configurationType, device, names, values);
                      },
                      m_windows.fCompareDetails});
    compare->FormShow();
    ui::dialogs().run(compare);
}

// ---- Talking to the box ---------------------------------------------------------------------

void TfrmMain::mniReadClick()
{
    m_box->read();
}

void TfrmMain::mniProgramClick()
{
    // From the menu or a shortcut the focus stays in the box being typed in: its value is checked
    // first, and a corrected value is shown rather than programmed unseen.
    if (!ui::finishEntry(this))
        return;
    m_box->program();
}

void TfrmMain::btnFileSelectClick()
{
    m_box->selectHexFile();
}

void TfrmMain::btnDownloadOnlyClick()
{
    m_box->downloadOnly();
}

void TfrmMain::btnResetInitLockClick()
{
    m_box->resetInitLock();
}

void TfrmMain::ButtonResetMemoryPositionsClick()
{
    m_box->eraseMemoryPositions(m_windows.frmSelectDevice ? m_windows.frmSelectDevice->adapterName : QString());
}

void TfrmMain::mniUsbDeviceClick()
{
    m_box->chooseAdapter(m_windows.frmSelectDevice);
}

void TfrmMain::GuiTimerTimer()
{
    m_live->tick();
}

void TfrmMain::pgcMainChange()
{
    m_live->pageChanged();
}

// ---- Memory positions -----------------------------------------------------------------------

void TfrmMain::btnSetMemValuesClick(QObject* button)
{
    const QString name = button->objectName();
    rules::btnSetMemValuesClick(*this, *m_state, m_windows.frmMemory, name.back().digitValue());
}

void TfrmMain::btnSetMemOrderClick(QObject* button)
{
    const QString name = button->objectName();
    rules::btnSetMemOrderClick(*this, *m_state, m_windows.frmMemOrder, name.back().digitValue());
}

// ---- Configuration files --------------------------------------------------------------------

void TfrmMain::mniLoadClick()
{
    files::loadCommand(*this, *m_state);
}

void TfrmMain::mniSaveClick()
{
    if (!ui::finishEntry(this))
        return;
    files::saveCommand(*this, *m_state);
}

bool TfrmMain::fileLoad(const QString& path, QString* storedFirmware)
{
    return files::fileLoad(*this, *m_state, path, storedFirmware);
}

void TfrmMain::loadSaveRun(const QString& path)
{
    files::loadSaveRun(*this, *m_state, path);
}

// ---- The window seam ------------------------------------------------------------------------

QTabWidget* TfrmMain::pgcMain() const
{
    return m_ui->pgcMain;
}

QWidget* TfrmMain::tab(const QString& name) const
{
    // The pages are named controls of the window: the index knows them.
    if (QWidget* page = control(name); page && m_ui->pgcMain->indexOf(page) >= 0)
        return page;
    return m_ui->pgcMain->findChild<QWidget*>(name);
}

void TfrmMain::setTabShown(QWidget* page, bool shown)
{
    const int index = page ? m_ui->pgcMain->indexOf(page) : -1;
    if (index < 0)
        return;
    // The bar lays all its tabs out again at every change: one that changes nothing is left out.
    if (m_ui->pgcMain->isTabVisible(index) == shown && m_ui->pgcMain->tabBar()->isTabEnabled(index) == shown)
        return;
    // Hiding the active tab moves the active page: that is the program's change, not the user's.
    ++m_pageChangesByProgram;
    m_ui->pgcMain->setTabVisible(index, shown);
    // This toolkit's tab bar still steps onto hidden tabs with the arrow keys, the wheel and
    // Ctrl+Tab, but never onto disabled ones. Only the bar's tab is disabled: the page's controls
    // keep their own enabled state.
    m_ui->pgcMain->tabBar()->setTabEnabled(index, shown);
    --m_pageChangesByProgram;
}

bool TfrmMain::tabShown(const QWidget* page) const
{
    const int index = page ? m_ui->pgcMain->indexOf(const_cast<QWidget*>(page)) : -1;
    return index >= 0 && m_ui->pgcMain->isTabVisible(index);
}

QWidget* TfrmMain::activePage() const
{
    return m_ui->pgcMain->currentWidget();
}

void TfrmMain::setActivePage(QWidget* page)
{
    if (!tabShown(page))
        return;
    ++m_pageChangesByProgram;
    m_ui->pgcMain->setCurrentWidget(page);
    --m_pageChangesByProgram;
}

void TfrmMain::stepPage(int step)
{
    QTabWidget* tabs = m_ui->pgcMain;
    const int count = tabs->count();
    for (int i = 1; i < count; ++i) {
        const int index = ((tabs->currentIndex() + step * i) % count + count) % count;
        if (tabs->isTabVisible(index) && tabs->isTabEnabled(index)) {
            tabs->setCurrentIndex(index);
            return;
        }
    }
}

void TfrmMain::activePageChanged(int index)
{
    QTabWidget* tabs = m_ui->pgcMain;
    if (index >= 0 && !tabs->isTabVisible(index)) {
        // No path leads onto a hidden tab: back to the page that was active, or the first one shown.
        int back = (m_lastShownPage >= 0 && tabs->isTabVisible(m_lastShownPage)) ? m_lastShownPage : -1;
        for (int i = 0; back < 0 && i < tabs->count(); ++i)
            if (tabs->isTabVisible(i))
                back = i;
        if (back >= 0) {
            ++m_pageChangesByProgram;
            tabs->setCurrentIndex(back);
            --m_pageChangesByProgram;
        }
        return;
    }
    m_lastShownPage = index;
    if (m_pageChangesByProgram == 0)
        pgcMainChange();
}

namespace {

// Every object of the tree below parent, in the order findChild searches it (a parent's own children
// before any deeper one), so that of two objects of one name the one a search would find comes first.
template <typename Visit>
void walkInSearchOrder(const QObject* parent, const Visit& visit)
{
    const QObjectList& children = parent->children();
    for (QObject* child : children)
        visit(child);
    for (const QObject* child : children)
        walkInSearchOrder(child, visit);
}

} // namespace

void TfrmMain::indexNames() const
{
    m_namesIndexed = true;
    QHash<QString, QPointer<QObject>> menus;
    walkInSearchOrder(this, [this, &menus](QObject* object) {
        const QString name = object->objectName();
        if (name.isEmpty())
            return;
        if (object->isWidgetType() && !m_controls.contains(name))
            m_controls.insert(name, static_cast<QWidget*>(object));
        // A menu item is an action of that name, else the item of a menu of that name.
        if (qobject_cast<QAction*>(object) && !m_menuItems.contains(name))
            m_menuItems.insert(name, object);
        else if (qobject_cast<QMenu*>(object) && !menus.contains(name))
            menus.insert(name, object);
    });
    for (auto menu = menus.cbegin(); menu != menus.cend(); ++menu)
        if (!m_menuItems.contains(menu.key()))
            m_menuItems.insert(menu.key(), menu.value());
}

QWidget* TfrmMain::control(const QString& name) const
{
    // The whole window is indexed in one walk at the first lookup (searching it once per name was a
    // fifth of a start); what was found is kept while it lives under its name, and anything else is
    // searched for again, so a control made after the walk is found.
    if (!m_namesIndexed)
        indexNames();
    if (const auto cached = m_controls.constFind(name); cached != m_controls.constEnd())
        if (QWidget* w = cached.value(); w && w->objectName() == name)
            return w;
    QWidget* found = name.isEmpty() ? nullptr : findChild<QWidget*>(name);
    if (found)
        m_controls.insert(name, found);
    return found;
}

QAction* TfrmMain::menuItem(const QString& name) const
{
    if (!m_namesIndexed)
        indexNames();
    if (const auto cached = m_menuItems.constFind(name); cached != m_menuItems.constEnd())
        if (QObject* item = cached.value(); item && item->objectName() == name) {
            if (auto* action = qobject_cast<QAction*>(item))
                return action;
            return static_cast<QMenu*>(item)->menuAction();
        }
    if (name.isEmpty())
        return nullptr;
    if (auto* action = findChild<QAction*>(name)) {
        m_menuItems.insert(name, action);
        return action;
    }
    if (auto* menu = findChild<QMenu*>(name)) {
        m_menuItems.insert(name, menu);
        return menu->menuAction();
    }
    return nullptr;
}

QMenu* TfrmMain::namedMenu(const QString& name) const
{
    if (QAction* item = menuItem(name))
        if (auto* menu = item->menu<QMenu*>(); menu && menu->objectName() == name)
            return menu;
    return findChild<QMenu*>(name);
}

void TfrmMain::showFileInTitle(const QString& fileName)
{
    m_fileInTitle = fileName;
    setWindowTitle(fileName.isEmpty() ? m_windowCaption : fileName + QStringLiteral(" - ") + m_windowCaption);
}

void TfrmMain::showProgress(bool shown)
{
    if (m_progressBar)
        m_progressBar->setVisible(shown);
}

void TfrmMain::setProgress(int percent)
{
    if (m_progressBar)
        m_progressBar->setValue(percent);
}

void TfrmMain::requestQuit(int exitCode)
{
    requestTerminate(exitCode);
}

void TfrmMain::switchMode(int mode)
{
    m_modes->switchMode(mode);
}

QAction* TfrmMain::modeItem(int mode) const
{
    return m_modes->modeItem(mode);
}

int TfrmMain::checkedMode() const
{
    return m_modes->checkedMode();
}

void TfrmMain::reflowGroups()
{
    if (m_modes)
        m_modes->reflowGroups();
}

bool TfrmMain::modeCheck()
{
    return m_modes->modeCheck();
}

void TfrmMain::setStatusText(const QString& text)
{
    statusBar()->showMessage(text);
    statusBar()->repaint();
}

// ---- Display preferences --------------------------------------------------------------------

int TfrmMain::colorType() const
{
    return m_preferences->colorType();
}

bool TfrmMain::hintsShown() const
{
    return m_preferences->hintsShown();
}

QTimer* TfrmMain::tmrColorChange() const
{
    return m_preferences->colourTimer();
}

void TfrmMain::tmrColorChangeTimer()
{
    m_preferences->restoreNormalColour();
}

void TfrmMain::restoreNormalColour()
{
    if (m_preferences)
        m_preferences->restoreNormalColour();
}

bool TfrmMain::colorFeedback(bool success)
{
    // Before the preferences exist, feedback is off: the caller says it in words.
    return !m_preferences || m_preferences->colorFeedback(success);
}

} // namespace app
