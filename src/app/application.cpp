/*
 * Builds the program's windows and takes them down again. The main window is made first and runs
 * its own start-up, then the device selection window and five smaller windows are made with it as
 * parent. Their pointers reach it as one Windows set only once all of them exist. The destructor
 * empties that set before destroying the windows in the reverse order, the main window last.
 * setUpApplication runs before any window; runProgram wraps creation and the message loop so that
 * an exception escaping either ends in an error box and status 1.
 */
#include "app/application.h"

#include "app/windows.h"
#include "dialogs/colortime.h"
#include "dialogs/formcompare.h"
#include "dialogs/formcomparedetails.h"
#include "dialogs/memorder.h"
#include "dialogs/memory.h"
#include "dialogs/selectdevice.h"
#include "ui/dialogs.h"

#include <QApplication>
#include <QFile>
#include <QFont>
#include <QIcon>
#include <QIconEngine>
#include <QPainter>

#include <exception>
#include <utility>

namespace app {

namespace {

// The built-in icon, read from its file when first drawn. An offscreen run (an unattended LOADSAVE)
// never draws it, and where the theme has the icon it is never used at all.
class LateIconEngine : public QIconEngine
{
public:
    explicit LateIconEngine(QString path)
        : m_path(std::move(path))
    {
    }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        icon().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override { return icon().pixmap(size, mode, state); }
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale) override
    {
        return icon().pixmap(size, scale, mode, state);
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return icon().actualSize(size, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override { return icon().availableSizes(mode, state); }
    // Before the first drawing only the file's existence is checked, so asking whether the icon is
    // null does not load it.
    bool isNull() override { return m_loaded ? m_icon.isNull() : !QFile::exists(m_path); }
    QString key() const override { return QStringLiteral("LateIconEngine"); }
    // A clone starts unloaded with the same path and reads the file on its own first use.
    QIconEngine* clone() const override { return new LateIconEngine(m_path); }

private:
    // The file is read on the first call only; every later call returns the same icon, even a null
    // one.
    const QIcon& icon()
    {
        if (!m_loaded) {
            m_icon = QIcon(m_path);
            m_loaded = true;
        }
        return m_icon;
    }

    QString m_path;
    QIcon m_icon;
    bool m_loaded = false;
};

} // namespace

void setUpApplication()
{
    QApplication::setApplicationName(QStringLiteral("Configurator"));
    // The desktop matches the windows to the menu entry and its icon by this name; the installed
    // theme icon wins, the built-in copy serves a build tree.
    QGuiApplication::setDesktopFileName(QStringLiteral("com.moxta.Configurator"));
    QIcon icon = QIcon::fromTheme(QStringLiteral("com.moxta.Configurator"));
    // The built-in copy is used only where the theme has no icon of that name.
    if (icon.isNull())
        icon = QIcon(new LateIconEngine(QStringLiteral(":/configurator.png")));
    QApplication::setWindowIcon(icon);
    QApplication::setFont(QFont(QStringLiteral("DejaVu Sans"), 9));
}

Application::Application(const StartOptions& options)
{
    Windows w;
    m_frmMain = std::make_unique<TfrmMain>(options);
    TfrmMain* main = m_frmMain.get();
    // When the main window's start-up already asked to end, the device selection window gets no
    // adapter start-up. Otherwise it gets the stored adapter name, a setter that stores the name
    // chosen, and a way to quit through the main window's Quit item.
    if (main->terminateRequested()) {
        m_frmSelectDevice = std::make_unique<TfrmSelectDevice>(main);
    } else {
        const AdapterStartup startup{main->settings().usbFileName(),
                                     [main](const QString& name) { main->settings().setUsbFileName(name); },
                                     [main] { main->menuItem(QStringLiteral("mniQuit"))->trigger(); }};
        m_frmSelectDevice = std::make_unique<TfrmSelectDevice>(main, &startup);
    }
    w.frmSelectDevice = m_frmSelectDevice.get();
    m_frmColorTime = std::make_unique<TfrmColorTime>(m_frmMain.get());
    w.frmColorTime = m_frmColorTime.get();
    m_frmMemory = std::make_unique<TfrmMemory>(m_frmMain.get());
    w.frmMemory = m_frmMemory.get();
    m_frmMemOrder = std::make_unique<TfrmMemOrder>(m_frmMain.get());
    w.frmMemOrder = m_frmMemOrder.get();
    m_fCompare = std::make_unique<TfCompare>(m_frmMain.get());
    w.fCompare = m_fCompare.get();
    m_fCompareDetails = std::make_unique<TfCompareDetails>(m_frmMain.get());
    w.fCompareDetails = m_fCompareDetails.get();
    // The main window gets the set only after all six other windows exist.
    main->setWindows(w);
}

Application::~Application()
{
    // The small windows are the main window's children; they go before it, which shuts down last.
    m_frmMain->setWindows(Windows());
    // Destroyed in the reverse order of their creation, after the main window has let go of its
    // pointers to them.
    m_fCompareDetails.reset();
    m_fCompare.reset();
    m_frmMemOrder.reset();
    m_frmMemory.reset();
    m_frmColorTime.reset();
    m_frmSelectDevice.reset();
    m_frmMain.reset();
}

int Application::exec()
{
    // After a requested end the window stays hidden, and the loop ends on the exit the quit
    // requester has queued.
    if (!m_frmMain->terminateRequested())
        m_frmMain->show();
    return QApplication::exec();
}

int runProgram(const std::function<std::unique_ptr<Application>()>& create)
{
    try {
        const std::unique_ptr<Application> program = create();
        return program->exec();
    } catch (const std::exception& e) {
        // No parent window: the failure may have come before or while the windows were made.
        ui::dialogs().error(nullptr, QString::fromLocal8Bit(e.what()));
    } catch (...) {
        ui::dialogs().error(nullptr, QStringLiteral("Unknown error"));
    }
    return 1;
}

} // namespace app
