// SPDX-License-Identifier: MIT
// A record and the bound controls of a form, at 200, 1 000 and 10 000 text fields
// on a form with its data manager, against a plain loop over as many QLineEdits
// doing the same work by hand.  Like the record, the loop finds the field of each
// line edit of the form by its name ("qzm_EDT_" + field, the field looked up in
// a hash of the field names built once per call):
//   mask/push    TQZRecord::PushIntoMask of values that differ from the shown
//                ones, then of the shown ones again, against: set each text
//                from the field's value and paint its colour as the kit does
//                (background and text colours of every group, skipped when the
//                line edit's own palette already holds them).
//   mask/pull    PullFromMask after every control changed, against: read each
//                text and keep it where it differs from the field's value.
//   mask/change  ChangeInMask where nothing differs (every control is looked
//                at), against: compare each text with the field's value.
// The summary prints each ratio per size with its target (at most 2, and not
// growing with the size).

#include "bench/common/ratio_report.h"
#include "controls/cprg_QZ_Controls.h"
#include "records/cpas_QZ_odv_record.h"

#include <QApplication>
#include <QHash>
#include <QLineEdit>
#include <QList>
#include <QPalette>

#include <utility>
#include <QWidget>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr int kSizes[] = {200, 1000, 10000};
constexpr double kTarget = 2.0;

QString fieldName(int i) { return QStringLiteral("ADR_Feld%1").arg(i); }
QString value(int i, int round) { return QStringLiteral("Wert %1 %2").arg(i).arg(round); }

// A record of text fields ADR_Feld0 ... held in a list.
class TextRecord : public TQZRecord {
public:
    explicit TextRecord(int count)
    {
        for (int i = 0; i < count; ++i) {
            m_names.append(fieldName(i));
            m_values.append(value(i, 0));
        }
    }
    int ClassGetVarCount() const override { return int(m_names.size()); }
    QString ClassGetNamByNr(int Nr) const override { return m_names.value(Nr - 1); }
    QString ClassGetTypByNr(int) const override { return QStringLiteral("STR"); }
    QString ClassGetSizByNr(int) const override { return QStringLiteral("60"); }
    QString GetString(int Nr) const override { return m_values.value(Nr - 1); }
    void SetString(int Nr, const QString &Value) override
    {
        if (Nr >= 1 && Nr <= m_values.size())
            m_values[Nr - 1] = Value;
    }
    void fill(int round)
    {
        for (int i = 0; i < m_values.size(); ++i)
            m_values[i] = value(i, round);
    }

private:
    QStringList m_names;
    QStringList m_values;
};

struct ManagedForm {
    explicit ManagedForm(int count) : record(count)
    {
        manager = new TQZM_(&form);
        manager->SetQzmTableName(QStringLiteral("ADR_Adressen"));
        for (int i = 0; i < count; ++i) {
            auto *control = new Tqzm_EDT_(&form);
            control->setObjectName(QStringLiteral("qzm_EDT_") + fieldName(i));
            control->SetQZM(manager);
            controls.append(control);
        }
        record.PushIntoMask(&form);
    }
    QWidget form;
    TQZM_ *manager = nullptr;
    QList<Tqzm_EDT_ *> controls;
    TextRecord record;
};

struct PlainForm {
    explicit PlainForm(int count)
    {
        for (int i = 0; i < count; ++i) {
            names.append(fieldName(i));
            values.append(value(i, 0));
            auto *edit = new QLineEdit(values.last(), &form);
            edit->setObjectName(QStringLiteral("qzm_EDT_") + fieldName(i));
        }
    }
    void fill(int round)
    {
        for (int i = 0; i < values.size(); ++i)
            values[i] = value(i, round);
    }
    // Calls fn(line edit, field index) for every line edit of the form bound to a field.
    template <typename Fn>
    void forEachBound(Fn fn)
    {
        QHash<QString, int> numbers;
        for (int i = 0; i < names.size(); ++i)
            numbers.insert(names[i].toCaseFolded(), i);
        for (QObject *child : form.children()) {
            auto *edit = qobject_cast<QLineEdit *>(child);
            if (!edit || !edit->objectName().startsWith(QLatin1String("qzm_EDT_"), Qt::CaseInsensitive))
                continue;
            const auto it = numbers.constFind(edit->objectName().mid(8).toCaseFolded());
            if (it != numbers.constEnd())
                fn(edit, it.value());
        }
    }
    // The kit's work on a colour: the background (Base and Window) and the text
    // colours of every colour group, left alone when the palette set on the
    // line edit already holds them (every push repaints the same colour).
    static void paint(QLineEdit *edit)
    {
        static const QColor background(qRgb(0xD4, 0xD0, 0xC8));
        static const QColor text(Qt::black), disabledText(qRgb(0x5A, 0x59, 0x55));
        constexpr QPalette::ColorGroup groups[] = {QPalette::Active, QPalette::Inactive, QPalette::Disabled};
        auto holds = [&](const QPalette &palette) {
            for (const QPalette::ColorGroup group : groups) {
                const QColor groupText = group == QPalette::Disabled ? disabledText : text;
                for (const auto &[role, color] : {std::pair{QPalette::Base, background}, std::pair{QPalette::Window, background},
                                                  std::pair{QPalette::Text, groupText},
                                                  std::pair{QPalette::WindowText, groupText}}) {
                    if (!palette.isBrushSet(group, role))
                        return false;
                    const QBrush &brush = palette.brush(group, role);
                    if (brush.style() != Qt::SolidPattern || brush.color() != color || !brush.transform().isIdentity())
                        return false;
                }
            }
            return true;
        };
        if (edit->autoFillBackground() && edit->testAttribute(Qt::WA_SetPalette) && holds(edit->palette()))
            return;
        QPalette palette = edit->palette();
        for (const QPalette::ColorGroup group : groups) {
            const QColor groupText = group == QPalette::Disabled ? disabledText : text;
            palette.setColor(group, QPalette::Base, background);
            palette.setColor(group, QPalette::Window, background);
            palette.setColor(group, QPalette::Text, groupText);
            palette.setColor(group, QPalette::WindowText, groupText);
            palette.setColor(group, QPalette::PlaceholderText, disabledText);
        }
        edit->setPalette(palette);
        edit->setAutoFillBackground(true);
    }
    void push()
    {
        forEachBound([this](QLineEdit *edit, int i) {
            edit->setText(values[i]);
            paint(edit);
        });
    }
    QWidget form;
    QStringList names;
    QStringList values;
};

void managerPush(benchmark::State &state)
{
    ManagedForm f(int(state.range(0)));
    for (auto _ : state) {
        f.record.fill(1);
        f.record.PushIntoMask(&f.form);
        f.record.fill(0);
        f.record.PushIntoMask(&f.form);
    }
}

void baselinePush(benchmark::State &state)
{
    PlainForm f(int(state.range(0)));
    for (auto _ : state) {
        f.fill(1);
        f.push();
        f.fill(0);
        f.push();
    }
}

void managerPull(benchmark::State &state)
{
    ManagedForm f(int(state.range(0)));
    for (int i = 0; i < f.controls.size(); ++i)
        f.controls[i]->SetQzmValue(value(i, 2));
    for (auto _ : state) {
        state.PauseTiming();
        f.record.fill(0);
        state.ResumeTiming();
        f.record.PullFromMask(&f.form);
    }
}

void baselinePull(benchmark::State &state)
{
    PlainForm f(int(state.range(0)));
    f.forEachBound([](QLineEdit *edit, int i) { edit->setText(value(i, 2)); });
    for (auto _ : state) {
        state.PauseTiming();
        f.fill(0);
        state.ResumeTiming();
        f.forEachBound([&f](QLineEdit *edit, int i) {
            const QString text = edit->text();
            if (text != f.values[i])
                f.values[i] = text;
        });
    }
}

void managerChange(benchmark::State &state)
{
    ManagedForm f(int(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(f.record.ChangeInMask(&f.form));
}

void baselineChange(benchmark::State &state)
{
    PlainForm f(int(state.range(0)));
    for (auto _ : state) {
        bool differs = false;
        f.forEachBound([&](QLineEdit *edit, int i) { differs = differs || edit->text() != f.values[i]; });
        benchmark::DoNotOptimize(differs);
    }
}

const struct {
    const char *operation;
    void (*ours)(benchmark::State &);
    void (*baseline)(benchmark::State &);
} kBenchmarks[] = {{"mask/push", managerPush, baselinePush},
                   {"mask/pull", managerPull, baselinePull},
                   {"mask/change", managerChange, baselineChange}};

// Times in us, medians of the repetitions; the ratio per size, and whether it
// grows with the size (the largest against the smallest, at most 1.5 apart).
void printSummary(qz::bench::TimesReporter &times)
{
    std::printf("\nsummary (TQZRecord on a form against a plain QLineEdit loop, us; median [lowest..highest])\n");
    for (const auto &b : kBenchmarks) {
        std::vector<double> ratios;
        for (int size : kSizes) {
            const std::string suffix = std::string(b.operation) + "/" + std::to_string(size);
            qz::bench::printRatio(times, suffix, "record/" + suffix, "baseline/" + suffix, kTarget, "us");
            if (const auto p = times.pair("record/" + suffix, "baseline/" + suffix))
                ratios.push_back(p->ratio());
        }
        if (ratios.size() == std::size(kSizes)) {
            const double growth = ratios.back() / ratios.front();
            (growth <= 1.5 ? times.met : times.missed) += 1;
            std::printf("  %-40s ratio at %d against %d fields: %.2f (target <= 1.50: does not grow) %s\n", b.operation,
                        kSizes[std::size(kSizes) - 1], kSizes[0], growth, qz::bench::verdict(growth, 1.5));
        }
    }
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    for (const auto &b : kBenchmarks) {
        for (int size : kSizes) {
            const std::string suffix = std::string(b.operation) + "/" + std::to_string(size);
            benchmark::RegisterBenchmark(("record/" + suffix).c_str(), b.ours)->Arg(size)->Unit(benchmark::kMicrosecond);
            benchmark::RegisterBenchmark(("baseline/" + suffix).c_str(), b.baseline)
                ->Arg(size)
                ->Unit(benchmark::kMicrosecond);
        }
    }
    qz::bench::TimesReporter times;
    return qz::bench::runBenchmarks(argc, argv, times, [&] { printSummary(times); });
}
