/*
 * Grows the heap before Qt allocates anything, then runs the application with the command-line
 * arguments minus the program name.
 */
#include "app/application.h"
#include "platform/startheap.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    platform::prepareStartHeap();
    QApplication application(argc, argv);
    app::setUpApplication();
    app::StartOptions options;
    options.arguments = QApplication::arguments().mid(1);
    return app::runProgram([&options] { return std::make_unique<app::Application>(options); });
}
