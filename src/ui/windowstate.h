#pragma once

// The window's configuration state: what the transfers, the value rules, the files and the box
// procedures know besides the controls. The main window owns it for the whole run.

#include "config/productmode.h"
#include "config/sessionvalues.h"
#include "rules/actuatortable.h"
#include "rules/memorytable.h"

#include <QChar>
#include <QString>

#include <array>

namespace config {

// The Settings > Mode items, by mode.
inline constexpr std::array<const char*, 5> kModeMenuItems = {"mniKVR5E", "mniWZQ", "mniRQ9", "mniMZ40STD", "mniMZ40ADV"};

struct WindowState
{
    // The product mode in force and the advanced flag (fixed at start-up).
    int productMode = ModeTavrin;
    bool advanced = false;
    // The layout the session is opened with: "KVR5E" or "MZ40".
    QString configurationType = QStringLiteral("KVR5E");
    // The system's decimal separator, taken once at start-up.
    QChar decimalSeparator = u'.';
    // The length unit in force (the menu item is toggled before its handler runs).
    bool inch = false;

    // Where the data files are, and the limits file of the mode.
    QString dataDirectory;
    QString limitsFilePath;
    // The file last loaded, the open dialog's current name.
    QString lastLoadedFile;
    // The folder of the last configuration file loaded or saved: where the file dialogs start.
    QString lastFolder;
    // The file last loaded, saved or compared with the box: where Compare with box's file chooser
    // starts.
    QString lastFileUsed;

    // The window's values as last loaded, read, saved, programmed or reset, as the program writes
    // them; empty until taken. Closing and Reset to defaults ask before dropping anything else.
    SessionValues keptValues;

    // The last transfer could represent the configuration (Program and Save follow it).
    bool programmable = true;
    // Keeps Read, Program, Load, Save and the initialization-lock reset from overlapping.
    bool operationGuard = false;
    // What the live status found: the connected box's product mode and whether it is busy.
    int connectedBoxMode = ModeTavrin;
    bool boxBusy = false;

    // The actuator table, and whether this transfer asked the actuator conflict question.
    rules::ActuatorTable actuators;
    bool conflictAsked = false;
    // Per aux output: its levels are percent (an LED output) rather than volts.
    std::array<bool, 4> auxLed{};
    // Per reference row: "sls_accelerate" read as 0 (acceleration off), written back as 0, else 1.
    std::array<bool, 4> slsAccelerationOff{};
    // The memory records with their value slots.
    rules::MemoryTable memory;
    // The memory order dialog's four choices (aux on, aux off, massage on, massage off): item 1
    // "after", item 0 "before". A choice made in the dialog stays even when it is cancelled.
    std::array<int, 4> memoryOrder{};
};

} // namespace config
