// The yardstick of the start-up and LOADSAVE figures: a bare Qt Widgets main window, shown, up to
// the end of its first activation, then it quits. Prints what bench_startup prints.

#include "processclock.h"

#include <QApplication>
#include <QEvent>
#include <QMainWindow>
#include <QTimer>

#include <cstdio>
#include <sys/resource.h>

namespace {

class BareWindow : public QMainWindow
{
protected:
    bool event(QEvent* event) override
    {
        if (event->type() == QEvent::WindowActivate && !m_activated) {
            m_activated = true;
            rusage usage{};
            getrusage(RUSAGE_SELF, &usage);
            std::printf("first_activation_ms=%.0f peak_rss_kib=%ld\n", bench::secondsSinceProcessStart() * 1000.0,
                        usage.ru_maxrss);
            QTimer::singleShot(0, qApp, &QCoreApplication::quit);
        }
        return QMainWindow::event(event);
    }

private:
    bool m_activated = false;
};

} // namespace

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    BareWindow window;
    window.show();
    window.activateWindow();
    return QApplication::exec();
}
