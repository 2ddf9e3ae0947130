// Configuration files: Load and Save of .cfg files and the unattended LOADSAVE run. The device
// library reads and writes the files; this is everything around its two calls.

#include "procedures/configfiles.h"

#include "config/access.h"
#include "config/catalog.h"
#include "config/sessionvalues.h"
#include "device/moxtalib.h"
#include "files/filenames.h"
#include "form/auxmassage.h"
#include "form/channelcontrols.h"
#include "form/transfers.h"
#include "platform/directories.h"
#include "ui/dialogs.h"
#include "ui/formview.h"
#include "ui/windowstate.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>

namespace files {

namespace {

const QString kFilter = QStringLiteral("Configuration files (*.cfg)");

// Why a file could not be written, as far as the file system tells; else only which file.
QString saveFailureReason(const QString& path)
{
    const QFileInfo file(path);
    const QFileInfo folder(file.absolutePath());
    const QString fileName = QDir::toNativeSeparators(file.absoluteFilePath());
    const QString folderName = QDir::toNativeSeparators(folder.absoluteFilePath());
    const QString notWritten = QStringLiteral("The file %1 could not be written").arg(fileName);
    if (!folder.isDir())
        return notWritten + QStringLiteral(": the folder %1 does not exist.").arg(folderName);
    if (file.isDir())
        return notWritten + QStringLiteral(": it is a folder.");
    if (file.exists() && platform::nobodyMayWrite(file))
        return QStringLiteral("The file %1 is read-only.").arg(fileName);
    if (!folder.isWritable() || platform::nobodyMayWrite(folder))
        return notWritten + QStringLiteral(": the folder %1 may not be written to.").arg(folderName);
    return notWritten + u'.';
}

// The library's status first, then which file and why, as far as the file system tells.
QString saveFailedMessage(const QString& path, int16_t status)
{
    return QStringLiteral("Could not save config file (") + device::lib::errorMessage(status) + QStringLiteral(")\n\n")
           + saveFailureReason(path);
}

} // namespace

QString dialogFolder(const config::WindowState& state)
{
    const QString& folder = state.lastFolder;
    return !folder.isEmpty() && QFileInfo(folder).isDir() ? folder : platform::documentsFolder();
}

QString dialogStart(const config::WindowState& state)
{
    const QString folder = dialogFolder(state);
    if (!state.lastLoadedFile.isEmpty() && QFileInfo(state.lastLoadedFile).absolutePath() == folder)
        return state.lastLoadedFile;
    return folder;
}

void loadCommand(ui::FormView& view, config::WindowState& state)
{
    view.restoreNormalColour();
    if (state.operationGuard)
        return;
    state.operationGuard = true;
    const QString path = ui::dialogs().openFile(view.dialogParent(), QString(), dialogStart(state), kFilter);
    if (!path.isEmpty()) {
        const bool loaded = fileLoad(view, state, path);
        config::referenceSelectClick(view, state);
        if (loaded)
            config::keepWindowValues(view, state);
    }
    state.operationGuard = false;
}

bool fileLoad(ui::FormView& view, config::WindowState& state, const QString& path, QString* storedFirmware)
{
    state.lastLoadedFile = path;
    state.lastFolder = QFileInfo(path).absolutePath();
    const QString titleBefore = view.fileInTitle();
    view.showFileInTitle(QFileInfo(path).fileName());
    // A file that is not taken leaves the window and the session as they were.
    config::SessionKeeper sessionBefore;
    device::lib::openConfig(state.configurationType);
    QString hexFile;
    if (device::lib::loadConfig(path, hexFile) < 0) {
        ui::dialogs().information(view.dialogParent(), QStringLiteral("Could not read config file (not for supported hardware?)"));
        return false;
    }

    bool keep = true;
    const int mode = modeOfProductTag(config::readString(QStringLiteral("ConfType")));
    if (mode >= 0 && mode != state.productMode) {
        keep = false;
        const QString name = config::productNameOfMode(mode);
        if (view.menuItem(QStringLiteral("mniMode"))->isVisible()) {
            keep = !view.menuItem(QStringLiteral("mniWarn"))->isChecked()
                   || ui::dialogs().question(view.dialogParent(), QStringLiteral("Configurator needs to change mode to continue.\n\n"
                                                                                 "Are you sure you want to change to ")
                                                                      + name);
            if (keep) {
                view.switchMode(mode);
                // The switch reopened the session with the new type's defaults: the window must show
                // the file, so it is read once more.
                device::lib::loadConfig(path, hexFile);
            }
        } else {
            ui::dialogs().information(view.dialogParent(),
                                      QStringLiteral("Please use ") + name + QStringLiteral(" configurator to read this file"));
        }
    }
    if (!keep) {
        // Refused: nothing the window showed is lost, and the title names what it shows.
        view.showFileInTitle(titleBefore);
        return false;
    }
    sessionBefore.dismiss();
    state.lastFileUsed = path;
    config::showConfiguration(view, state);
    if (storedFirmware)
        *storedFirmware = hexFile;

    auto* hex = view.control<QLineEdit>(QStringLiteral("edtHexFile"));
    if (hex) {
        hex->clear();
        QFont font = hex->font();
        const bool named = !hexFile.isEmpty() && view.tabShown(QStringLiteral("tsProgrammer"));
        if (named)
            hex->setText(hexFile);
        font.setBold(named);
        hex->setFont(font);
    }
    return true;
}

void saveCommand(ui::FormView& view, config::WindowState& state)
{
    view.restoreNormalColour();
    if (state.operationGuard)
        return;
    state.operationGuard = true;
    rules::massageConsistencyCheck(view, state.decimalSeparator);
    const QString chosen = ui::dialogs().saveFile(view.dialogParent(), QString(), dialogStart(state), kFilter);
    if (chosen.isEmpty()) {
        state.operationGuard = false;
        return;
    }
    const QString path = withCfgExtension(chosen);
    if (QFileInfo::exists(path) && !ui::dialogs().question(view.dialogParent(), QStringLiteral("File exists. Overwrite?"))) {
        state.operationGuard = false;
        return;
    }
    const QString titleBefore = view.fileInTitle();
    view.showFileInTitle(QFileInfo(chosen).fileName());
    config::storeConfiguration(view, state);
    const auto* hex = view.control<QLineEdit>(QStringLiteral("edtHexFile"));
    const QString firmware = (view.tabShown(QStringLiteral("tsProgrammer")) && hex) ? hex->text() : QString();
    const int16_t status = device::lib::saveConfig(path, firmware);
    state.lastFolder = QFileInfo(path).absolutePath();
    if (status >= 0) {
        state.lastFileUsed = path;
        config::keepWindowValues(view, state);
    } else {
        // Nothing was written: say so, and the title does not name a file that does not hold this.
        view.showFileInTitle(titleBefore);
        ui::dialogs().information(view.dialogParent(), saveFailedMessage(path, status));
    }
    state.operationGuard = false;
}

void loadSaveRun(ui::FormView& view, config::WindowState& state, const QString& path)
{
    QString firmware;
    if (!fileLoad(view, state, path, &firmware)) {
        // Never write the start-up defaults over a file that did not load.
        view.requestQuit(1);
        return;
    }
    // The window's rows follow the file's channels before the window is stored.
    config::referenceSelectClick(view, state);
    // A configuration the window cannot decode is not saved here either, as Save is out of reach
    // in the window: written back, the file would hold the window's guess instead of what it held.
    if (!config::programSaveAllowed(view, state)) {
        view.requestQuit(1);
        return;
    }
    config::storeConfiguration(view, state);
    // The firmware file name the file carried goes back into it.
    const int16_t status = device::lib::saveConfig(path, firmware);
    if (status < 0) {
        ui::dialogs().information(view.dialogParent(), saveFailedMessage(path, status));
        view.requestQuit(1);
        return;
    }
    view.requestQuit(0);
}

} // namespace files
