/*
 * Binds each key of the hint file to the controls that show its text, and applies one language's
 * texts to them. hintBindings joins a fixed table, built with the one/four/six/eight helpers, with
 * one entry per parameter record hint. applyHintLanguage sets each control's tool tip and records
 * in the hintTag property where its reference placeholder stands. It then copies four Settings-tab
 * hints and fills cmbAct1's placeholder. fillHintPlaceholder rewrites that one character to name a
 * reference in the given product mode.
 */
#include "ui/hints.h"

#include "config/catalog.h"
#include "platform/inifile.h"
#include "ui/controlarrays.h"
#include "ui/formview.h"

#include <QVariant>
#include <QWidget>

#include <iterator>
#include <vector>

namespace ui {

namespace {

// Count 0 marks one control named as it stands; the others give the pattern's count, with '#'
// standing for 1 to that count.
constexpr HintTarget one(const char* name)
{
    return {name, 0};
}
constexpr HintTarget four(const char* pattern)
{
    return {pattern, 4};
}
constexpr HintTarget six(const char* pattern)
{
    return {pattern, 6};
}
constexpr HintTarget eight(const char* pattern)
{
    return {pattern, 8};
}

// The keys of the controls that show no parameter, and of those that share one key with other
// controls; the parameters' own controls have theirs in their records.
constexpr HintEntry kHintTable[] = {
    // Configuration buttons and the Programmer tab
    {"ReadConfig", {one("btnReadConfig")}},
    {"ProgramConfig", {one("btnProgramConfig")}},
    {"LoadConfig", {one("btnLoadConfig")}},
    {"SaveConfig", {one("btnSaveConfig")}},
    {"Download", {one("btnDownloadOnly")}},
    {"FileSelect", {one("btnFileSelect")}},
    {"HexFile", {one("edtHexFile")}},
    {"FactoryDefaults", {one("cbxFactoryDefaults")}},
    // Information panel
    {"Software", {one("lblSoftware")}},
    {"Version", {one("lblVersion")}},
    {"Serial", {one("lblSerial")}},
    {"Date", {one("lblDate")}},
    {"Hardware", {one("lblHW")}},
    {"Revision", {one("lblRev")}},
    {"Type", {one("lblType")}},
    {"State", {one("lblReady")}},
    {"Activations", {one("lblActivations")}},
    {"SitStands", {one("lblSitStands")}},
    // References
    {"Chan", {four("cmbChan#")}},
    {"ChanB", {four("cmbChan#B")}},
    {"Act", {four("cmbAct#")}},
    {"NoReferences", {one("gbRefSelection")}},
    {"3par", {one("rb3par")}},
    {"1Ref", {one("rb1Ref")}},
    {"2par", {one("rb2par")}},
    {"2p2par", {one("rb2p2par")}},
    {"Single", {one("rbSingle")}},
    {"Custom", {one("rbCustom")}},
    {"PnP", {one("rbPnP")}},
    // Stop Max and Stop Min
    {"SafeMemory", {four("cbxSafetyMem#")}},
    // Various
    {"ImpulseEnable", {four("cbxImpUp#"), four("cbxImpDw#"), four("cbxImpMem#")}},
    {"ImpulseStop", {one("rbImpStopAll"), one("rbImpStopExclude")}},
    // Aux
    {"AuxVar", {four("cbxAuxVar#")}},
    // Memory
    {"MemoryPos", {six("cbxMem#Pos")}},
    {"MemoryMassage", {six("cbxMem#Mas")}},
    {"MemoryAux1", {six("cbxMem#Aux1")}},
    {"MemoryAux2", {six("cbxMem#Aux2")}},
    {"MemoryAux3", {six("cbxMem#Aux3")}},
    {"MemoryAux4", {six("cbxMem#Aux4")}},
    {"MemoryImpulse", {six("cbxMem#Imp")}},
    {"MemoryLock", {six("cbxMem#Lock")}},
    {"MemorySetVal", {six("btnSetMem#")}},
    {"MemorySetOrder", {six("btnSetOrd#")}},
    // Reset
    {"ResetUpTarget", {eight("cmbRefUp#")}},
    {"ResetDownTarget", {eight("cmbRefDown#")}},
    {"ResetUpMassage", {one("cbxResDrvUpMas")}},
    {"ResetDownMassage", {one("cbxResDrvDownMas")}},
    {"ResetUpAUX", {four("cbxResDrvUpAux#")}},
    {"ResetDownAUX", {four("cbxResDrvDownAux#")}},
    {"ResetOrderPairUp", {one("cmbRefPairUp")}},
    {"ResetOrderPairDown", {one("cmbRefPairDown")}},
    {"ResetOrderDirectionUp", {one("cmbRefOrderUp")}},
    {"ResetOrderDirectionDown", {one("cmbRefOrderDown")}},
};

} // namespace

// Record hints come after the table, each with one target. The two unset targets keep a null name,
// which ends the target loop in applyHintLanguage.
std::vector<HintEntry> hintBindings()
{
    std::vector<HintEntry> all(std::begin(kHintTable), std::end(kHintTable));
    for (const config::RecordHint& hint : config::recordHints())
        all.push_back({hint.key, {HintTarget{hint.control, hint.count}}});
    return all;
}

// cmbStrokeLt is not among the reference-1 copies of old; without it the box would keep the
// form's English hint in every other language.
const std::array<HintCopy, 4> kHintCopies = {{
    {"cmbActLt", "cmbAct1"},
    {"cmbLowerLt", "cmbLower1"},
    {"cmbSafeStrokeMinLt", "cmbSafeStrokeMin1"},
    {"cmbStrokeLt", "cmbStroke1"},
}};

QStringList hintLanguages(const platform::IniFile& hints)
{
    return hints.sectionNames(platform::kIniSectionListBufferSize);
}

void applyHintLanguage(const FormView& view, const platform::IniFile& hints, const QString& language, int productMode)
{
    for (const HintEntry& entry : hintBindings()) {
        // An empty text, the default for a missing key or language, skips the entry, so its
        // controls keep the hint they had.
        const QString text = hints.value(language, QString::fromLatin1(entry.key), QString());
        if (text.isEmpty())
            continue;
        for (const HintTarget& target : entry.targets) {
            if (!target.name)
                break;
            // A single control gets tag 0, which fillHintPlaceholder treats as having no
            // placeholder.
            if (target.count == 0) {
                if (QWidget* control = lookupControl(view, target.name, 0)) {
                    control->setToolTip(text);
                    control->setProperty(kHintTagProperty, 0);
                }
                continue;
            }
            // The position of the first '$' in the text before replacement, or -1 when there is
            // none. With "Ref $ up", cmbAct3 gets "Ref 3 up" and tag 4, the digit's position: each
            // '$' gives way to one character while the count stays below 10.
            const int placeholder = int(text.indexOf(u'$'));
            for (int i = 0; i < target.count; ++i)
                if (QWidget* control = lookupControl(view, target.name, i)) {
                    QString hint = text;
                    control->setToolTip(hint.replace(u'$', QString::number(i + 1)));
                    control->setProperty(kHintTagProperty, placeholder);
                }
        }
    }
    // This runs after all bindings, so each copy takes the text just set in this language for the
    // reference-1 box.
    for (const HintCopy& copy : kHintCopies) {
        QWidget* to = view.resolvedControl(copy.to);
        const QWidget* from = view.resolvedControl(copy.from);
        if (to && from) {
            to->setToolTip(from->toolTip());
            // The placeholder goes along, so the Settings tab's hints name reference 1 in every mode.
            to->setProperty(kHintTagProperty, from->property(kHintTagProperty));
        }
    }
    // cmbAct1 holds the digit 1 from the pattern loop; this call rewrites it with the mark of
    // reference 0 in the current mode.
    fillHintPlaceholder(view.resolvedControl("cmbAct1"), 0, productMode);
}

void fillHintPlaceholder(QWidget* control, int reference, int productMode)
{
    if (!control)
        return;
    const int tag = control->property(kHintTagProperty).toInt();
    QString hint = control->toolTip();
    // A tag below 1 (no '$', or '$' at the start) or past the end leaves the hint unchanged.
    if (tag < 1 || tag >= hint.size())
        return;
    QChar mark = u'?';
    // Mode 0 gives the reference's digit, so reference 2 gives '3'. Any other mode takes the
    // letter at the reference's position in the string, so reference 0 gives 'B'. References
    // outside 0 to 7 get '?'.
    if (reference >= 0 && reference <= 7)
        mark = productMode == 0 ? QChar(u'1' + reference) : QChar(QStringLiteral("BLHFEEEE").at(reference));
    hint[tag] = mark;
    control->setToolTip(hint);
}

} // namespace ui
