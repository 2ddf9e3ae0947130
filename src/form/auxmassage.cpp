/*
 * Applies the Aux/Massage tab's rules when a box changes or is left. The type handler sets each
 * aux output's unit label and shows or hides its boxes. When an output changes between volts and
 * percent, it resets the output's levels to full scale, and `state.auxLed` remembers the output's
 * last unit so this reset happens only on a real change. The aux and massage exit handlers share
 * one sequence: check limits, put the high and low ends in order with a message, and repair a step
 * wider than the span, using the smallest low and step from the limits file.
 * `massageConsistencyCheck` runs separately and clears pulse and wave modes when the intensities
 * are equal.
 */
#include "form/auxmassage.h"

#include "config/conversions.h"
#include "form/entryrules.h"
#include "rules/valuerules.h"
#include "ui/dialogs.h"
#include "ui/formview.h"
#include "ui/windowstate.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>

#include <array>
#include <cmath>

namespace rules {

namespace {

// The values are compared with the type list's current index, so the list's item order must be
// USB, DC, LED, relay.
enum AuxType { Usb = 0, Dc = 1, Led = 2, Relay = 3 };

const QString kExchanging = QStringLiteral("Max < min. Exchanging");
using config::kVoltStep;

QComboBox* box(const ui::FormView& view, int output, ui::AuxMember member)
{
    // Outputs are numbered 1 to 4 and the array is indexed from 0, so callers must keep the number
    // in that range. The cast gives null when the member is not a combo box.
    return qobject_cast<QComboBox*>(view.arrays().aux[std::size_t(output - 1)][member]);
}

QComboBox* named(const ui::FormView& view, const char* name)
{
    return view.control<QComboBox>(QString::fromLatin1(name));
}

void exchangeTexts(QComboBox* a, QComboBox* b)
{
    // The first text is saved before it is overwritten, so the swap keeps both values.
    const QString text = a->currentText();
    setText(a, b->currentText());
    setText(b, text);
}

QString general(double value, QChar separator)
{
    return config::formatGeneral(value, separator);
}

// Whole numbers of the intensity and cycle rules: the number truncated toward zero.
std::optional<long> wholeOf(const QComboBox* b, QChar separator)
{
    const std::optional<double> n = numberOf(b, separator);
    if (!n)
        return std::nullopt;
    // For example, 7.9 gives 7 and -2.5 gives -2.
    return long(std::trunc(*n));
}

// The massage rules' step repair in whole numbers, with the smallest low and step from the limits file.
void repairWholeStep(const ui::FormView& view, const config::WindowState& state, long high, long low, QComboBox* highBox,
                     QComboBox* lowBox, QComboBox* stepBox, const char* lowSection, const char* stepSection)
{
    // The limits file holds raw minima; scaling by `kVoltStep` and truncating gives the whole
    // numbers the boxes show.
    const double smallestLow = std::trunc(double(readMinimum(state.limitsFilePath, QString::fromLatin1(lowSection))) * kVoltStep);
    const double smallestStep = std::trunc(double(readMinimum(state.limitsFilePath, QString::fromLatin1(stepSection))) * kVoltStep);
    inform(view, kStepTooLarge);
    // The step is passed as 0, so the repair works from the high and low ends and the two minima
    // only.
    const Range r = repairStep({double(high), double(low), 0}, smallestLow, smallestStep);
    setText(stepBox, QString::number(qlonglong(r.step)));
    // Only the ends the repair actually moved are written back, so a box the user left unchanged
    // keeps its own text.
    if (r.low != double(low))
        setText(lowBox, QString::number(qlonglong(r.low)));
    if (r.high != double(high))
        setText(highBox, QString::number(qlonglong(r.high)));
}

} // namespace

void cmbAuxTypeChange(ui::FormView& view, config::WindowState& state)
{
    const bool mode4 = state.productMode == config::ModeMz40Advanced;
    bool anyVariable = false;
    // Each of the four outputs is handled alone; `anyVariable` collects whether at least one of
    // them shows its variable boxes.
    for (int n = 1; n <= 4; ++n) {
        QComboBox* type = box(view, n, ui::cmbAuxType);
        if (!type)
            continue;
        const int t = type->currentIndex();
        const bool percent = t == Led;
        // DC and relay show V and LED shows %; USB keeps its old text, because its unit label is
        // hidden below (outside MZ40 advanced).
        auto* unit = qobject_cast<QLabel*>(view.arrays().aux[std::size_t(n - 1)][ui::lblAuxUnit]);
        if (unit && (t == Dc || t == Relay))
            unit->setText(QStringLiteral("V"));
        else if (unit && t == Led)
            unit->setText(QStringLiteral("%"));
        // From volts to percent or back: the levels start again at full scale.
        if (percent != state.auxLed[std::size_t(n - 1)]) {
            // Full scale is 100 for percent and 11.9 for volts; it is written into the setting,
            // minimum and step alike.
            const QString full = general(percent ? 100.0 : 11.9, state.decimalSeparator);
            for (ui::AuxMember m : {ui::cmbAuxMax, ui::cmbAuxMin, ui::cmbAuxStep})
                setText(box(view, n, m), full);
            state.auxLed[std::size_t(n - 1)] = percent;
        }
        // In MZ40 advanced mode, the visibility of the rows is left alone, and the shared labels
        // at the end are hidden.
        if (mode4)
            continue;
        const auto& row = view.arrays().aux[std::size_t(n - 1)];
        auto* variable = qobject_cast<QCheckBox*>(row[ui::cbxAuxVar]);
        // Only DC and LED outputs can vary; for the other types, the hidden check box is also
        // unchecked, so it cannot stay on unseen.
        const bool canVary = t == Dc || t == Led;
        if (variable) {
            variable->setVisible(canVary);
            if (!canVary)
                variable->setChecked(false);
        }
        for (ui::AuxMember m : {ui::cmbAuxMax, ui::lblAuxUnit})
            if (row[m])
                row[m]->setVisible(t != Usb);
        const bool varies = variable && variable->isChecked();
        // The minimum, step and circular boxes appear only while the output is marked variable.
        for (ui::AuxMember m : {ui::cmbAuxMin, ui::cmbAuxStep, ui::cbxAuxCirUp, ui::cbxAuxCirDw, ui::cbxAuxCirStop})
            if (row[m])
                row[m]->setVisible(varies);
        anyVariable = anyVariable || varies;
    }
    // The column labels are shared by all four outputs, so they show when any one of them varies.
    for (const char* label : {"lblAuxMin", "lblAuxStepsize", "lblAuxCircular", "lblAuxUp", "lblAuxDown", "lblAuxStop"})
        if (QWidget* l = view.resolvedControl(label))
            l->setVisible(!mode4 && anyVariable);
}

void cmbAuxMaxExit(ui::FormView& view, config::WindowState& state, QComboBox* left)
{
    const int n = outputOf(left);
    if (n < 1 || n > 4)
        return;
    const QChar sep = state.decimalSeparator;
    const bool led = state.auxLed[std::size_t(n - 1)];
    // An LED level is a percentage: for example, 150 becomes 100 before the limits check.
    if (const std::optional<double> v = numberOf(left, sep); led && v && *v > 100)
        setText(left, QStringLiteral("100"));
    const double factor = factorOf(config::Unit::AuxLevel, state, n);
    limitsCheck(view, state, left, factor);

    // An output that is not variable has one level: the setting is its minimum and step too.
    for (int k = 1; k <= 4; ++k) {
        auto* variable = qobject_cast<QCheckBox*>(view.arrays().aux[std::size_t(k - 1)][ui::cbxAuxVar]);
        // The mirroring applies only when the box left is the output's setting box, not its
        // minimum or step.
        if (left == box(view, k, ui::cmbAuxMax) && variable && !variable->isChecked()) {
            setText(box(view, k, ui::cmbAuxMin), left->currentText());
            setText(box(view, k, ui::cmbAuxStep), left->currentText());
        }
    }

    QComboBox* maxBox = box(view, n, ui::cmbAuxMax);
    QComboBox* minBox = box(view, n, ui::cmbAuxMin);
    QComboBox* stepBox = box(view, n, ui::cmbAuxStep);
    std::optional<double> high = numberOf(maxBox, sep);
    std::optional<double> low = numberOf(minBox, sep);
    if (!high || !low)
        return;
    // The values are swapped along with the texts, so the step check below uses the ends in order.
    if (*high < *low) {
        inform(view, kExchanging);
        exchangeTexts(maxBox, minBox);
        std::swap(high, low);
    }
    // Equal ends leave no span, so any step is accepted.
    if (*high == *low)
        return;
    const std::optional<double> step = numberOf(stepBox, sep);
    // The texts have two decimals at most: 5.3 - 4.7 is a step of 0.6, whatever the binary sum says.
    if (!step || *step <= *high - *low + 1e-6)
        return;
    // The smallest low end and step as the boxes show them: two decimals, rounded up to stay within.
    auto shown = [factor](long raw) { return std::ceil(double(raw) * 100.0 / factor - 1e-9) / 100.0; };
    // For example, a raw minimum of 47 with factor 10 gives ceil(470 - 1e-9) / 100 = 4.7; the
    // small offset keeps an exact hundredth from being rounded up by float noise.
    const double smallestLow = shown(readMinimum(state.limitsFilePath, QStringLiteral("cmbAuxMin")));
    const double smallestStep = shown(readMinimum(state.limitsFilePath, QStringLiteral("cmbAuxStep")));
    inform(view, kStepTooLarge);
    const Range r = repairStep({*high, *low, *step}, smallestLow, smallestStep);
    setText(stepBox, general(r.step, sep));
    if (r.low != *low)
        setText(minBox, general(r.low, sep));
    if (r.high != *high)
        setText(maxBox, general(r.high, sep));
}

// Works in truncated whole numbers: for example, a high of 5.7 and a low of 5.2 both count as 5,
// so they are not exchanged and the step is not checked.
void cmbMasIntLowExit(ui::FormView& view, const config::WindowState& state, QComboBox* left)
{
    const QChar sep = state.decimalSeparator;
    limitsCheck(view, state, left, factorOf(config::Unit::Volt, state));
    QComboBox* highBox = named(view, "cmbMasIntHi");
    QComboBox* lowBox = named(view, "cmbMasIntLow");
    QComboBox* stepBox = named(view, "cmbMasIntStep");
    QComboBox* waveBox = named(view, "cmbMasWaveMin");
    std::optional<long> high = wholeOf(highBox, sep);
    std::optional<long> low = wholeOf(lowBox, sep);
    if (!high || !low)
        return;
    if (*low > *high) {
        inform(view, kExchanging);
        exchangeTexts(highBox, lowBox);
        std::swap(high, low);
    }
    // When the ends are equal, the step is skipped, but the wave-minimum rule below still runs.
    if (*high != *low) {
        const std::optional<long> step = wholeOf(stepBox, sep);
        if (!step)
            return;
        if (*step > *high - *low)
            repairWholeStep(view, state, *high, *low, highBox, lowBox, stepBox, "cmbMasIntMin", "cmbMasIntStep");
    }
    const std::optional<long> wave = wholeOf(waveBox, sep);
    // The comparison uses the low end after any exchange, and the wave box takes the low box's
    // text unchanged.
    if (wave && *wave < *low) {
        inform(view, QStringLiteral("Cannot have wave min < min intensity. Modifying."));
        setText(waveBox, lowBox->currentText());
    }
}

void cmbMasCycleLowExit(ui::FormView& view, const config::WindowState& state, QComboBox* left)
{
    const QChar sep = state.decimalSeparator;
    limitsCheck(view, state, left, factorOf(config::Unit::Period, state));
    QComboBox* highBox = named(view, "cmbMasCycleHi");
    QComboBox* lowBox = named(view, "cmbMasCycleLow");
    QComboBox* stepBox = named(view, "cmbMasCycleStep");
    // Unlike the intensity rule, the order is checked on the full numbers: a high of 10.4 and a
    // low of 10.6 are exchanged, then both truncate to 10 and the step is left alone.
    if (const auto h = numberOf(highBox, sep), l = numberOf(lowBox, sep); h && l && *l > *h) {
        inform(view, kExchanging);
        exchangeTexts(highBox, lowBox);
    }
    const std::optional<long> high = wholeOf(highBox, sep);
    const std::optional<long> low = wholeOf(lowBox, sep);
    if (!high || !low || *high == *low)
        return;
    const std::optional<long> step = wholeOf(stepBox, sep);
    if (step && *step > *high - *low)
        repairWholeStep(view, state, *high, *low, highBox, lowBox, stepBox, "cmbMasCycleMin", "cmbMasCycleStep");
}

void massageConsistencyCheck(ui::FormView& view, QChar decimalSeparator)
{
    // The check runs only while the massage-mode group and the Aux tab are shown.
    QWidget* modes = view.resolvedControl("gbMassageModes");
    if (!modes || modes->isHidden() || !view.tabShown(QStringLiteral("tsAux")))
        return;
    // A box that is missing or not a number counts as 0.
    auto number = [&](const char* name) { return numberOf(named(view, name), decimalSeparator).value_or(0.0); };
    const QComboBox* high = named(view, "cmbMasIntHi");
    const char* const pulseAndWave[] = {"cbxHardPulse", "cbxHardWave", "cbxSoftPulse", "cbxSoftWave"};
    bool anyMode = false;
    for (const char* name : pulseAndWave)
        if (auto* box = view.control<QCheckBox>(QString::fromLatin1(name)))
            anyMode = anyMode || box->isChecked();
    // Both intensities must read the same number, the high box must not say Default, and at least
    // one of the four modes must be checked.
    if (number("cmbMasIntHi") == number("cmbMasIntLow") && high && high->currentText() != QStringLiteral("Default") && anyMode) {
        inform(view, QStringLiteral("Cannot do pulse/wave massage when Low=High. Disabling."));
        for (const char* name : pulseAndWave)
            if (auto* box = view.control<QCheckBox>(QString::fromLatin1(name)))
                box->setChecked(false);
    }
}

} // namespace rules
