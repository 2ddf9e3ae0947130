/*
 * Fills the ControlArrays tables by looking up the main window's controls through name patterns in
 * which '#' becomes the index counted from 1. Three constant tables give each enum member its
 * pattern and are built at compile time by byMember, so every member has exactly one. resolve
 * walks the reference, aux and memory indices and turns each pattern into a control with
 * lookupControl. lookupControl reports every missing name in a message and leaves null in its
 * place.
 */
#include "ui/controlarrays.h"

#include "config/catalog.h"
#include "ui/dialogs.h"
#include "ui/formview.h"

#include <algorithm>

namespace ui {

namespace {

template <typename Member, std::size_t N>
struct Named
{
    Member member;
    const char* pattern;
};

// The patterns by member, each named beside its member: a member without one, or with two, does not
// compile.
template <typename Member, std::size_t Count, std::size_t N>
constexpr std::array<const char*, Count> byMember(const Named<Member, Count> (&named)[N])
{
    // With N equal to Count and no member named twice, every slot gets a pattern. Reaching the
    // throw ends the constant evaluation, so a duplicate fails to compile.
    static_assert(N == Count, "every member has exactly one pattern");
    std::array<const char*, Count> patterns{};
    for (const auto& n : named) {
        if (patterns[std::size_t(n.member)] != nullptr)
            throw "a member is named twice";
        patterns[std::size_t(n.member)] = n.pattern;
    }
    return patterns;
}

using R = Named<RefMember, RefMemberCount>;
using A = Named<AuxMember, AuxMemberCount>;
using M = Named<MemMember, MemMemberCount>;

} // namespace

// The order inside the braces does not matter: byMember puts each pattern at its member's enum
// value. Index 0 of "cmbAct#" resolves to "cmbAct1".
constexpr std::array<const char*, RefMemberCount> kReferencePatterns = byMember<RefMember, RefMemberCount>({
    R{lblRefRef, "lblRefRef#"}, R{cmbAct, "cmbAct#"}, R{cmbInitPlug, "cmbInitPlug#"}, R{lblSetRef, "lblSetRef#"},
    R{cmbStroke, "cmbStroke#"}, R{cmbLower, "cmbLower#"}, R{cmbSpeed, "cmbSpeed#"}, R{cmbSpeedDown, "cmbSpeedDown#"},
    R{cbxIgnUp, "cbxIgnUp#"}, R{cbxIgnDw, "cbxIgnDw#"}, R{lblSlsRef, "lblSlsRef#"}, R{cmbAcEnable, "cmbAcEnable#"},
    R{cmbActUp, "cmbActUp#"}, R{cmbActDw, "cmbActDw#"}, R{cmbEopUp, "cmbEopUp#"}, R{cmbEopDw, "cmbEopDw#"},
    R{cmbEopRetUp, "cmbEopRetUp#"}, R{cmbEopRetDw, "cmbEopRetDw#"}, R{cmbSlsRetUp, "cmbSlsRetUp#"},
    R{cmbSlsRetDw, "cmbSlsRetDw#"}, R{lblStopMaxRef, "lblStopMaxRef#"}, R{cmbSafeStrokeMax, "cmbSafeStrokeMax#"},
    R{cmbSafeStrokeMin, "cmbSafeStrokeMin#"}, R{cmbSafeSpeedUp, "cmbSafeSpeedUp#"},
    R{cmbSafeSpeedDw, "cmbSafeSpeedDw#"}, R{lblStopMinRef, "lblStopMinRef#"}, R{cbxSafeMaxUp, "cbxSafeMaxUp#"},
    R{cbxSafeMaxDw, "cbxSafeMaxDw#"}, R{cbxSafeMinUp, "cbxSafeMinUp#"}, R{cbxSafeMinDw, "cbxSafeMinDw#"},
    R{cbxSafeSpeedMaxUp, "cbxSafeSpeedMaxUp#"}, R{cbxSafeSpeedMaxDw, "cbxSafeSpeedMaxDw#"},
    R{cbxSafeSpeedMinUp, "cbxSafeSpeedMinUp#"}, R{cbxSafeSpeedMinDw, "cbxSafeSpeedMinDw#"},
    R{cbxUnlockMax, "cbxUnlockMax#"}, R{cbxUnlockMin, "cbxUnlockMin#"}, R{cbxSafetyMem, "cbxSafetyMem#"},
    R{lblVariRef, "lblVariRef#"}, R{cbxImpUp, "cbxImpUp#"}, R{cbxImpDw, "cbxImpDw#"}, R{cbxImpMem, "cbxImpMem#"},
    R{lblImpRef, "lblImpRef#"}, R{cmbChan, "cmbChan#"}, R{lblRefCh, "lblRefCh#"},
});

constexpr std::array<const char*, AuxMemberCount> kAuxPatterns = byMember<AuxMember, AuxMemberCount>({
    A{cmbAuxTO, "cmbAuxTO#"}, A{cmbAuxType, "cmbAuxType#"}, A{cmbAuxMax, "cmbAuxMax#"}, A{lblAuxUnit, "lblAuxUnit#"},
    A{cbxAuxVar, "cbxAuxVar#"}, A{cmbAuxMin, "cmbAuxMin#"}, A{cmbAuxStep, "cmbAuxStep#"},
    A{cbxAuxCirUp, "cbxAuxCirUp#"}, A{cbxAuxCirDw, "cbxAuxCirDw#"}, A{cbxAuxCirStop, "cbxAuxCirStop#"},
});

// Here '#' sits inside the name: index 1 of memAux3 resolves to "cbxMem2Aux3".
constexpr std::array<const char*, MemMemberCount> kMemoryPatterns = byMember<MemMember, MemMemberCount>({
    M{memPos, "cbxMem#Pos"}, M{memMas, "cbxMem#Mas"}, M{memAux1, "cbxMem#Aux1"}, M{memAux2, "cbxMem#Aux2"},
    M{memAux3, "cbxMem#Aux3"}, M{memAux4, "cbxMem#Aux4"}, M{memImp, "cbxMem#Imp"}, M{memLock, "cbxMem#Lock"},
});

QString resolvePattern(const QString& pattern, int index)
{
    QString name = pattern;
    // QString::replace works in place, hence the copy, and it replaces every '#', not only the
    // first.
    return name.replace(u'#', QString::number(index + 1));
}

QWidget* lookupControl(const FormView& view, const char* pattern, int index)
{
    // resolvedControl takes the number itself, so index 0 is passed as 1, matching the name in the
    // message below.
    QWidget* control = view.resolvedControl(pattern, index + 1);
    if (!control)
        dialogs().information(view.dialogParent(),
                              resolvePattern(QString::fromLatin1(pattern), index) + QStringLiteral(" not found!"));
    return control;
}

void ControlArrays::resolve(const FormView& view)
{
    // The aux rows are filled in the same loop over the reference count; both constants are 4.
    for (int i = 0; i < kReferenceRecords; ++i) {
        for (int m = 0; m < RefMemberCount; ++m)
            refs[std::size_t(i)][std::size_t(m)] = lookupControl(view, kReferencePatterns[std::size_t(m)], i);
        // The row's members, then the control of every reference parameter's record not among them.
        std::vector<QWidget*>& all = rows[std::size_t(i)];
        all.assign(refs[std::size_t(i)].begin(), refs[std::size_t(i)].end());
        // Records with an empty control name are skipped. The find keeps a control that is already
        // a member, or one named by two records, from being added twice; a missing control is
        // reported but not added.
        for (const config::Row& row : config::referenceRows())
            if (*row.control)
                if (QWidget* control = lookupControl(view, row.control, i);
                    control && std::find(all.begin(), all.end(), control) == all.end())
                    all.push_back(control);
        for (int m = 0; m < AuxMemberCount; ++m)
            aux[std::size_t(i)][std::size_t(m)] = lookupControl(view, kAuxPatterns[std::size_t(m)], i);
    }
    for (int slot = 0; slot < 6; ++slot)
        for (int m = 0; m < MemMemberCount; ++m)
            mem[std::size_t(slot)][std::size_t(m)] = lookupControl(view, kMemoryPatterns[std::size_t(m)], slot);
    // The reset drive: massage and the four aux outputs only.
    const char* const down[] = {"cbxResDrvDownMas", "cbxResDrvDownAux1", "cbxResDrvDownAux2", "cbxResDrvDownAux3", "cbxResDrvDownAux4"};
    const char* const up[] = {"cbxResDrvUpMas", "cbxResDrvUpAux1", "cbxResDrvUpAux2", "cbxResDrvUpAux3", "cbxResDrvUpAux4"};
    // memMas + m walks memMas to memAux4, the five members that have a reset-drive check box.
    // These names have no '#', so index 0 is only passed along.
    for (int m = 0; m < 5; ++m) {
        mem[6][std::size_t(memMas + m)] = lookupControl(view, down[m], 0);
        mem[7][std::size_t(memMas + m)] = lookupControl(view, up[m], 0);
    }
    // Position, impulse and lock have no reset-drive control, so these members of records 7 and 8
    // stay null.
    mem[6][memPos] = mem[6][memImp] = mem[6][memLock] = nullptr;
    mem[7][memPos] = mem[7][memImp] = mem[7][memLock] = nullptr;
}

} // namespace ui
