/*
 * Finds where the program lives, where its data files are and where the user's settings go, on a
 * Unix-like system. It draws on Qt, the environment and the password database. Environment lookups
 * go through a passed-in function, so settingsDirectory can be tried without the process
 * environment; systemEnvironment is the default. programDirectory and dataDirectoryFor end in '/',
 * so file names can be appended directly.
 */
#include "platform/directories.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

namespace platform {

namespace {

QString withSlash(QString dir)
{
    if (!dir.endsWith(u'/'))
        dir += u'/';
    return dir;
}

// The user's home: $HOME, else the password database; never the root directory.
QString homeDirectory(const EnvironmentLookup& env)
{
    QString home = env("HOME");
    if (home.isEmpty()) {
        if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir)
            home = QString::fromLocal8Bit(pw->pw_dir);
    }
    home = QDir::cleanPath(home);
    // cleanPath turns "//" or "/./" into "/", so such a HOME gives no home, as an empty or
    // relative one does. A HOME that is set is never checked against the password database.
    if (home.isEmpty() || home == u"/" || QDir::isRelativePath(home))
        return QString();
    return home;
}

} // namespace

QString programDirectory()
{
    QString path;
    // Without an application object the executable's link is resolved instead, and section drops
    // the file name: "/opt/app/bin/tool" gives "/opt/app/bin".
    if (QCoreApplication::instance())
        path = QCoreApplication::applicationDirPath();
    else
        path = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath().section(u'/', 0, -2);
    return withSlash(path);
}

QString dataDirectoryFor(const QString& programDirectory)
{
    const QString dir = withSlash(programDirectory);
    if (QFileInfo::exists(dir + QStringLiteral("Actuators.ini")))
        return dir;
    return dir + QStringLiteral("../");
}

QString systemEnvironment(const char* name)
{
    const char* value = std::getenv(name);
    return value ? QString::fromLocal8Bit(value) : QString();
}

QString settingsDirectory(const EnvironmentLookup& env)
{
    const QString tail = QStringLiteral("Moxta/configurator");
    if (const QString appData = env("APPDATA"); !appData.isEmpty())
        return withSlash(appData) + tail;
    if (const QString xdg = env("XDG_CONFIG_HOME"); !xdg.isEmpty() && QDir::isAbsolutePath(xdg))
        return withSlash(xdg) + tail;
    const QString home = homeDirectory(env);
    if (home.isEmpty())
        return QString();
    return home + QStringLiteral("/.config/") + tail;
}

QString prepareSettingsFile(const QString& settingsDirectory)
{
    if (settingsDirectory.isEmpty())
        return QString();
    QDir().mkpath(settingsDirectory);
    return withSlash(settingsDirectory) + QStringLiteral("configurator.ini");
}

bool nobodyMayWrite(const QFileInfo& file)
{
    return !(file.permissions() & (QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther));
}

QString documentsFolder()
{
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // A documents location that is not an existing directory falls back to the home folder, as an
    // empty one does.
    return !documents.isEmpty() && QFileInfo(documents).isDir() ? documents : QDir::homePath();
}

} // namespace platform
