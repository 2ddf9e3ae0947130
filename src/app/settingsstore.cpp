/*
 * Reads and writes the user's preferences as keys of one INI section in the file given at
 * construction, through the platform INI helpers. Each write goes both to the file and to an
 * in-memory copy. Each read checks that copy first, so a key written this run reads back from
 * memory. Number and flag keys are stored as text and parsed with atolLike. Flags are written as
 * "1" or "0" and read as true when the parsed value is above 0. readAdvancedMode reads a different
 * file and does not touch the in-memory copy.
 */
#include "app/settingsstore.h"

#include "platform/inifile.h"

namespace app {

namespace {

// The one section that every key of the store uses; readAdvancedMode looks in the same section
// name of its own file.
const QString kSection = QStringLiteral("CONFIG");

QString flag(bool on)
{
    return on ? QStringLiteral("1") : QStringLiteral("0");
}

} // namespace

SettingsStore::SettingsStore(QString settingsFilePath)
    : m_path(std::move(settingsFilePath))
{
}

QString SettingsStore::readText(const QString& key, const QString& defaultValue, int bufferSize) const
{
    // Only keys written during this run come from memory; every other key comes from the file,
    // with the caller's default and buffer size.
    if (m_writtenThisRun.contains(kSection, key))
        return m_writtenThisRun.value(kSection, key, defaultValue, bufferSize);
    return platform::getProfileString(kSection, key, defaultValue, bufferSize, m_path);
}

long SettingsStore::readInteger(const QString& key, const QString& defaultValue) const
{
    return platform::atolLike(readText(key, defaultValue, platform::kIniReadBufferSize));
}

void SettingsStore::write(const QString& key, const QString& text)
{
    // The in-memory copy is set before the file write and whatever the file write does, so later
    // reads in this run see the new text.
    m_writtenThisRun.setValue(kSection, key, text);
    platform::writeProfileString(kSection, key, text, m_path);
}

QString SettingsStore::hintLanguage() const
{
    return readText(QStringLiteral("HintLanguage"), QStringLiteral("English"), platform::kIniReadBufferSize);
}

void SettingsStore::setHintLanguage(const QString& language)
{
    write(QStringLiteral("HintLanguage"), language);
}

bool SettingsStore::lengthUnitInch() const
{
    // Any parsed value above 0 counts as inch, so "2" reads as inch too; 0 or a negative value
    // reads as mm.
    return readInteger(QStringLiteral("LengthUnit"), QString()) > 0;
}

void SettingsStore::setLengthUnitInch(bool inch)
{
    write(QStringLiteral("LengthUnit"), flag(inch));
}

long SettingsStore::conflictHandler() const
{
    return readInteger(QStringLiteral("ConflictHandler"), QStringLiteral("0"));
}

void SettingsStore::setConflictHandler(int handler)
{
    write(QStringLiteral("ConflictHandler"), QString::number(handler));
}

long SettingsStore::timeFormat() const
{
    return readInteger(QStringLiteral("TimeFormat"), QStringLiteral("0"));
}

void SettingsStore::setTimeFormat(int index)
{
    write(QStringLiteral("TimeFormat"), QString::number(index));
}

long SettingsStore::colorTimer() const
{
    return readInteger(QStringLiteral("ColorTimer"), QStringLiteral("5"));
}

void SettingsStore::setColorTimer(long seconds)
{
    write(QStringLiteral("ColorTimer"), QString::number(seconds));
}

long SettingsStore::colorType() const
{
    return readInteger(QStringLiteral("ColorType"), QStringLiteral("0"));
}

void SettingsStore::setColorType(int type)
{
    write(QStringLiteral("ColorType"), QString::number(type));
}

bool SettingsStore::showHints() const
{
    // Like the other flags, a stored value above 0 means on; the default text "1" makes the flag
    // on when the key is absent.
    return readInteger(QStringLiteral("ShowHints"), QStringLiteral("1")) > 0;
}

void SettingsStore::setShowHints(bool show)
{
    write(QStringLiteral("ShowHints"), flag(show));
}

bool SettingsStore::warnOnChange() const
{
    return readInteger(QStringLiteral("WarnOnChange"), QStringLiteral("1")) > 0;
}

void SettingsStore::setWarnOnChange(bool warn)
{
    write(QStringLiteral("WarnOnChange"), flag(warn));
}

bool SettingsStore::verifyAfterProgram() const
{
    return readInteger(QStringLiteral("VerifyAfterProgram"), QStringLiteral("0")) > 0;
}

void SettingsStore::setVerifyAfterProgram(bool verify)
{
    write(QStringLiteral("VerifyAfterProgram"), flag(verify));
}

bool SettingsStore::showMultiparallel() const
{
    return readInteger(QStringLiteral("ShowMultiparallel"), QStringLiteral("0")) > 0;
}

void SettingsStore::setShowMultiparallel(bool show)
{
    write(QStringLiteral("ShowMultiparallel"), flag(show));
}

long SettingsStore::hardware() const
{
    return readInteger(QStringLiteral("Hardware"), QStringLiteral("0"));
}

void SettingsStore::setHardware(int mode)
{
    // modeSwitch calls this on every switch, so the last mode shown is what a later COMBINED start
    // is handed.
    write(QStringLiteral("Hardware"), QString::number(mode));
}

QString SettingsStore::usbFileName() const
{
    // Read with a 100-character buffer instead of the shared INI read size.
    return readText(QStringLiteral("usbfilename"), QString(), 100);
}

void SettingsStore::setUsbFileName(const QString& name)
{
    write(QStringLiteral("usbfilename"), name);
}

bool readAdvancedMode(const QString& advancedSettingsFilePath)
{
    // Reads the given file directly, so nothing written through a SettingsStore this run affects
    // the result.
    return platform::readIniBool(kSection, QStringLiteral("AdvancedMode"), QString(), advancedSettingsFilePath);
}

} // namespace app
