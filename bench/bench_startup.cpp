// Start-up cost: the program's own start (the eight windows, the main window's start-up) up to the
// end of the first activation, then it quits. Prints the time since the process started and the
// peak resident memory; bench/startup.sh runs it repeatedly. STARTUP_PROGRAM_DIRECTORY, when set,
// is the program directory the data files are found from (the script's advanced view uses it).

#include "app/application.h"
#include "app/frmmain.h"
#include "platform/startheap.h"
#include "processclock.h"

#include <QApplication>
#include <QTimer>

#include <cstdio>
#include <sys/resource.h>

int main(int argc, char* argv[])
{
    platform::prepareStartHeap();
    QApplication application(argc, argv);
    app::setUpApplication();
    app::StartOptions options;
    options.arguments = QApplication::arguments().mid(1);
    options.programDirectory = qEnvironmentVariable("STARTUP_PROGRAM_DIRECTORY");
    app::Application program(options);
    QObject::connect(&program.mainWindow(), &app::TfrmMain::firstActivationDone, [] {
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        std::printf("first_activation_ms=%.0f peak_rss_kib=%ld\n", bench::secondsSinceProcessStart() * 1000.0, usage.ru_maxrss);
        QTimer::singleShot(0, qApp, &QCoreApplication::quit);
    });
    return program.exec();
}
