#pragma once

// The two transfers between the configuration session and the window, and what depends on them.

namespace ui {
class FormView;
}

namespace config {

class SessionValues;
struct WindowState;

// Fills every control from the session and decides whether the configuration can be represented.
void showConfiguration(ui::FormView& view, WindowState& state);
// Rebuilds the session from a fresh one with what the visible part of the window owns.
void storeConfiguration(ui::FormView& view, WindowState& state);
// Program and Save need a configuration the window could decode, or the factory defaults asked for.
bool programSaveAllowed(const ui::FormView& view, const WindowState& state);
// Program and Save follow that rule.
void updateProgramSaveState(ui::FormView& view, const WindowState& state);
// The window's values as Program and Save would write them, the session left as it was; false when
// they cannot be taken so.
bool readWindowValues(ui::FormView& view, WindowState& state, SessionValues& out);
// What the window shows now is what was loaded, read or reset: nothing of it is unsaved.
void keepWindowValues(ui::FormView& view, WindowState& state);
// The window holds values that were neither loaded, read, saved nor programmed. False when that
// cannot be told.
bool windowChanged(ui::FormView& view, WindowState& state);
// File > Reset to defaults.
void mniResetClick(ui::FormView& view, WindowState& state);
// The snore memory and speed only matter while a snore time is set.
void cmbSnoreTimeSelect(ui::FormView& view);

} // namespace config
