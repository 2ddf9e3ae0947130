#pragma once

// Per-reference, per-aux-output and per-memory-slot lists of main window controls, resolved once at
// start-up from name patterns in which '#' stands for the index counted from 1.

#include <QString>
#include <QWidget>

#include <array>
#include <initializer_list>
#include <vector>

namespace ui {

class FormView;

// Members of a reference record, in order.
enum RefMember {
    lblRefRef, cmbAct, cmbInitPlug, lblSetRef, cmbStroke, cmbLower, cmbSpeed, cmbSpeedDown, cbxIgnUp, cbxIgnDw,
    lblSlsRef, cmbAcEnable, cmbActUp, cmbActDw, cmbEopUp, cmbEopDw, cmbEopRetUp, cmbEopRetDw, cmbSlsRetUp,
    cmbSlsRetDw, lblStopMaxRef, cmbSafeStrokeMax, cmbSafeStrokeMin, cmbSafeSpeedUp, cmbSafeSpeedDw,
    lblStopMinRef, cbxSafeMaxUp, cbxSafeMaxDw, cbxSafeMinUp, cbxSafeMinDw, cbxSafeSpeedMaxUp, cbxSafeSpeedMaxDw,
    cbxSafeSpeedMinUp, cbxSafeSpeedMinDw, cbxUnlockMax, cbxUnlockMin, cbxSafetyMem, lblVariRef, cbxImpUp,
    cbxImpDw, cbxImpMem, lblImpRef, cmbChan, lblRefCh,
    RefMemberCount
};

enum AuxMember {
    cmbAuxTO, cmbAuxType, cmbAuxMax, lblAuxUnit, cbxAuxVar, cmbAuxMin, cmbAuxStep, cbxAuxCirUp, cbxAuxCirDw,
    cbxAuxCirStop,
    AuxMemberCount
};

enum MemMember { memPos, memMas, memAux1, memAux2, memAux3, memAux4, memImp, memLock, MemMemberCount };

inline constexpr int kReferenceRecords = 4;
inline constexpr int kAuxRecords = 4;
inline constexpr int kMemoryRecords = 8;

// The name pattern of each member.
extern const std::array<const char*, RefMemberCount> kReferencePatterns;
extern const std::array<const char*, AuxMemberCount> kAuxPatterns;
extern const std::array<const char*, MemMemberCount> kMemoryPatterns;

// The pattern with every '#' replaced by index + 1.
QString resolvePattern(const QString& pattern, int index);

// Looks the resolved name up in the window; when there is none, shows "<name> not found!" and gives null.
// The pattern is one of the program's own tables (see FormView::resolvedControl).
QWidget* lookupControl(const FormView& view, const char* pattern, int index);

// The control is one of these members of the row.
template <typename Row>
bool isMemberOf(const QWidget* control, const Row& row, std::initializer_list<RefMember> members)
{
    for (RefMember m : members)
        if (row[m] == control)
            return true;
    return false;
}

struct ControlArrays
{
    std::array<std::array<QWidget*, RefMemberCount>, kReferenceRecords> refs{};
    // Every control of a reference row: its members, then the controls of the reference
    // parameters' records that are not members (a parameter added to the records is in its row).
    std::array<std::vector<QWidget*>, kReferenceRecords> rows{};
    std::array<std::array<QWidget*, AuxMemberCount>, kAuxRecords> aux{};
    std::array<std::array<QWidget*, MemMemberCount>, kMemoryRecords> mem{};

    // References 1 to 4 (the 44 reference and 10 aux members of each index), memory slots 1 to 6,
    // then the reset-drive records 7 (down) and 8 (up) from their check boxes.
    void resolve(const FormView& view);

    template <typename T>
    T* ref(int reference, RefMember member) const
    {
        return qobject_cast<T*>(refs[std::size_t(reference)][member]);
    }
};

} // namespace ui
