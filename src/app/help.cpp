// Help: the manual of the product mode in force, opened with the desktop's viewer.

#include "app/frmmain.h"

#include "ui/dialogs.h"
#include "ui/documents.h"
#include "ui/windowstate.h"

#include <QFileInfo>
#include <QPointer>

namespace app {

// Maps a product mode to its manual's file name. The advanced flag only matters for modes other
// than the four named here, where it chooses between the two KVR5E manuals. For example, ModeRq9
// gives the RQ9 manual whatever advanced is.
QString helpDocumentName(int productMode, bool advanced)
{
    switch (productMode) {
    case config::ModeBelmora:
        return QStringLiteral("WZQ-configurator.pdf");
    case config::ModeRq9:
        return QStringLiteral("RQ9-configurator.pdf");
    case config::ModeMz40Standard:
        return QStringLiteral("MZ40Std-configurator.pdf");
    case config::ModeMz40Advanced:
        return QStringLiteral("MZ40Adv-configurator.pdf");
    default:
        return advanced ? QStringLiteral("KVR5E-advanced-configurator.pdf") : QStringLiteral("KVR5E-configurator.pdf");
    }
}

void TfrmMain::mniHelpClick()
{
    const QString name = helpDocumentName(checkedMode(), m_state->advanced);
    // The copy beside the program wins over the one in the data directory.
    QString directory;
    // The name is appended with no separator, so each directory string must already end with one.
    // isFile rejects a directory that happens to carry the manual's name.
    if (QFileInfo(m_state->dataDirectory + name).isFile())
        directory = m_state->dataDirectory;
    if (QFileInfo(m_programDirectory + name).isFile())
        directory = m_programDirectory;
    // Empty only when neither location holds the file as a regular file.
    if (directory.isEmpty()) {
        ui::dialogs().information(this, QStringLiteral("Help file not found:\n\n") + name);
        return;
    }
    // If notOpened runs after the window has been destroyed, the QPointer is null and the message
    // is skipped instead of being given a deleted parent.
    const QPointer<TfrmMain> window(this);
    const auto notOpened = [window] {
        if (window)
            ui::dialogs().information(window, QStringLiteral("Could not open help file\n\nIs Adobe Acrobat Reader installed?"));
    };
    // A false return reports the failure at once. The same callback is also handed to openDocument
    // for its own use.
    if (!platform::openDocument(directory + name, notOpened))
        notOpened();
}

} // namespace app
