// SPDX-License-Identifier: MIT
// The form data manager on forms of 200, 1 000 and 10 000 text controls against a
// plain loop over as many QLineEdits doing the same work by hand:
//   edit/begin-end  TQZM_::QzmBeginEdit + QzmEndeEdit, against: keep each line
//                   edit's text as its reference, make it writable and paint its
//                   input colour; then read-only and the display colour.
//   edit/set-values every value changed in edit mode and set back (two changes
//                   per control), against: set the text, paint the changed or
//                   input colour and enable save and undo while some text differs
//                   from its reference (kept as a count).
//   edit/undo       QzmRueckEdit after every value changed, against: set each
//                   reference back, paint the input colour, disable save and undo.
//   update/half     QzmSQLUpdate with every second control changed, against:
//                   compare each text with its reference and append
//                   ",column='text'" (quotes doubled) for the changed ones.
// The summary prints each ratio per size with its target (at most 2, and not
// growing with the size).

#include "bench/common/ratio_report.h"
#include "controls/cprg_QZ_Controls.h"

#include <QApplication>
#include <QLineEdit>
#include <QList>
#include <QPalette>
#include <QPushButton>
#include <QWidget>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>

namespace {

constexpr int kSizes[] = {200, 1000, 10000};
constexpr double kTarget = 2.0;

QString value(int i) { return QStringLiteral("Wert %1").arg(i); }
QString changed(int i) { return QStringLiteral("Neu's %1").arg(i); }

struct Buttons {
    explicit Buttons(QWidget *form)
        : save(new QPushButton(QStringLiteral("Speichern"), form)),
          undo(new QPushButton(QStringLiteral("Rückgängig"), form)),
          exit(new QPushButton(QStringLiteral("Schließen"), form))
    {
    }
    QPushButton *save, *undo, *exit;
};

struct ManagedForm {
    explicit ManagedForm(int count) : buttons(&form)
    {
        manager = new TQZM_(&form);
        manager->SetQzmTableName(QStringLiteral("ADR_Adressen"));
        manager->SetQzmButtonSpeichern(buttons.save);
        manager->SetQzmButtonRueck(buttons.undo);
        manager->SetQzmButtonExit(buttons.exit);
        for (int i = 0; i < count; ++i) {
            auto *control = new Tqzm_EDT_(&form);
            control->setObjectName(QStringLiteral("qzm_EDT_ADR_Feld%1").arg(i));
            control->SetQzmText(value(i));
            control->SetQZM(manager);
            controls.append(control);
        }
    }
    QWidget form;
    Buttons buttons;
    TQZM_ *manager = nullptr;
    QList<Tqzm_EDT_ *> controls;
};

struct PlainForm {
    explicit PlainForm(int count) : buttons(&form)
    {
        for (int i = 0; i < count; ++i) {
            auto *edit = new QLineEdit(value(i), &form);
            edit->setObjectName(QStringLiteral("qzm_EDT_ADR_Feld%1").arg(i));
            edit->setReadOnly(true);
            edits.append(edit);
            references.append(edit->text());
        }
    }
    // What a change costs by hand: the colour of the edit and the state of the buttons.
    void changedText(int i)
    {
        const bool differs = edits[i]->text() != references[i];
        if (differs != bool(modified[i])) {
            modified[i] = differs;
            modifiedCount += differs ? 1 : -1;
        }
        paint(edits[i], differs ? qRgb(0xFF, 0xFF, 0xC0) : qRgb(0xF5, 0xF5, 0xF5));
        buttons.save->setEnabled(modifiedCount > 0);
        buttons.undo->setEnabled(modifiedCount > 0);
        buttons.exit->setEnabled(modifiedCount == 0);
    }
    static void paint(QLineEdit *edit, QRgb rgb)
    {
        QPalette palette = edit->palette();
        palette.setColor(QPalette::Base, QColor(rgb));
        edit->setPalette(palette);
    }
    void beginEdit()
    {
        modified.assign(edits.size(), 0);
        modifiedCount = 0;
        for (int i = 0; i < edits.size(); ++i) {
            references[i] = edits[i]->text();
            edits[i]->setReadOnly(false);
            paint(edits[i], qRgb(0xF5, 0xF5, 0xF5));
        }
    }
    QWidget form;
    Buttons buttons;
    QList<QLineEdit *> edits;
    QStringList references;
    std::vector<char> modified;
    int modifiedCount = 0;
};

void managerBeginEnd(benchmark::State &state)
{
    ManagedForm f(int(state.range(0)));
    for (auto _ : state) {
        f.manager->QzmBeginEdit(false, false);
        f.manager->QzmEndeEdit();
    }
}

void baselineBeginEnd(benchmark::State &state)
{
    PlainForm f(int(state.range(0)));
    for (auto _ : state) {
        f.beginEdit();
        for (QLineEdit *edit : f.edits) {
            edit->setReadOnly(true);
            PlainForm::paint(edit, qRgb(0xD4, 0xD0, 0xC8));
        }
    }
}

void managerSetValues(benchmark::State &state)
{
    ManagedForm f(int(state.range(0)));
    f.manager->QzmBeginEdit(false, false);
    for (auto _ : state) {
        for (int i = 0; i < f.controls.size(); ++i)
            f.controls[i]->SetQzmValue(changed(i));
        for (int i = 0; i < f.controls.size(); ++i)
            f.controls[i]->SetQzmValue(value(i));
    }
}

void baselineSetValues(benchmark::State &state)
{
    PlainForm f(int(state.range(0)));
    f.beginEdit();
    for (auto _ : state) {
        for (int i = 0; i < f.edits.size(); ++i) {
            f.edits[i]->setText(changed(i));
            f.changedText(i);
        }
        for (int i = 0; i < f.edits.size(); ++i) {
            f.edits[i]->setText(value(i));
            f.changedText(i);
        }
    }
}

void managerUndo(benchmark::State &state)
{
    ManagedForm f(int(state.range(0)));
    f.manager->QzmBeginEdit(false, false);
    for (auto _ : state) {
        state.PauseTiming();
        for (int i = 0; i < f.controls.size(); ++i)
            f.controls[i]->SetQzmValue(changed(i));
        state.ResumeTiming();
        f.manager->QzmRueckEdit(false);
    }
}

void baselineUndo(benchmark::State &state)
{
    PlainForm f(int(state.range(0)));
    f.beginEdit();
    for (auto _ : state) {
        state.PauseTiming();
        for (int i = 0; i < f.edits.size(); ++i) {
            f.edits[i]->setText(changed(i));
            f.changedText(i);
        }
        state.ResumeTiming();
        for (int i = 0; i < f.edits.size(); ++i) {
            f.edits[i]->setText(f.references[i]);
            f.changedText(i);
        }
    }
}

void managerUpdate(benchmark::State &state)
{
    ManagedForm f(int(state.range(0)));
    f.manager->QzmBeginEdit(false, false);
    for (int i = 0; i < f.controls.size(); i += 2)
        f.controls[i]->SetQzmValue(changed(i));
    QString sql;
    for (auto _ : state) {
        f.manager->QzmSQLUpdate(sql, 17, false, false);
        benchmark::DoNotOptimize(sql.size());
    }
}

void baselineUpdate(benchmark::State &state)
{
    PlainForm f(int(state.range(0)));
    for (int i = 0; i < f.edits.size(); i += 2)
        f.edits[i]->setText(changed(i));
    QString sql;
    for (auto _ : state) {
        QString assignments;
        for (int i = 0; i < f.edits.size(); ++i) {
            const QString text = f.edits[i]->text();
            if (text == f.references[i])
                continue;
            QString literal = text;
            literal.replace(QLatin1Char('\''), QLatin1String("''"));
            assignments += QLatin1Char(',') + f.edits[i]->objectName().mid(8) + QLatin1String("='") + literal
                + QLatin1Char('\'');
        }
        sql = QLatin1String("UPDATE ADR_Adressen SET ") + assignments.mid(1) + QLatin1String(" WHERE ADR_ID=17");
        benchmark::DoNotOptimize(sql.size());
    }
}

const char *const kOperations[] = {"edit/begin-end", "edit/set-values", "edit/undo", "update/half"};

// Times in us, medians of the repetitions; the ratio per size, and whether it
// grows with the size (the largest against the smallest, at most 1.5 apart).
void printSummary(qz::bench::TimesReporter &times)
{
    std::printf("\nsummary (TQZM_ against a plain QLineEdit loop, us; median [lowest..highest])\n");
    for (const char *operation : kOperations) {
        std::vector<double> ratios;
        for (int size : kSizes) {
            const std::string suffix = std::string(operation) + "/" + std::to_string(size);
            qz::bench::printRatio(times, suffix, "manager/" + suffix, "baseline/" + suffix, kTarget, "us");
            if (const auto p = times.pair("manager/" + suffix, "baseline/" + suffix))
                ratios.push_back(p->ratio());
        }
        if (ratios.size() == std::size(kSizes)) {
            const double growth = ratios.back() / ratios.front();
            // The UPDATE text has no target of growth: it is built once per save.
            const bool judged = std::string(operation) != "update/half";
            if (judged)
                (growth <= 1.5 ? times.met : times.missed) += 1;
            std::printf("  %-40s ratio at %d against %d controls: %.2f%s%s\n", operation, kSizes[std::size(kSizes) - 1],
                        kSizes[0], growth, judged ? " (target <= 1.50: does not grow) " : "",
                        judged ? qz::bench::verdict(growth, 1.5) : "");
        }
    }
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const struct {
        const char *operation;
        void (*manager)(benchmark::State &);
        void (*baseline)(benchmark::State &);
    } benchmarks[] = {{"edit/begin-end", managerBeginEnd, baselineBeginEnd},
                      {"edit/set-values", managerSetValues, baselineSetValues},
                      {"edit/undo", managerUndo, baselineUndo},
                      {"update/half", managerUpdate, baselineUpdate}};
    for (const auto &b : benchmarks) {
        for (int size : kSizes) {
            const std::string suffix = std::string(b.operation) + "/" + std::to_string(size);
            // The size is in the name for the summary and passed as the argument.
            benchmark::RegisterBenchmark(("manager/" + suffix).c_str(), b.manager)
                ->Arg(size)->Unit(benchmark::kMicrosecond);
            benchmark::RegisterBenchmark(("baseline/" + suffix).c_str(), b.baseline)
                ->Arg(size)->Unit(benchmark::kMicrosecond);
        }
    }

    qz::bench::TimesReporter times;
    return qz::bench::runBenchmarks(argc, argv, times, [&] { printSummary(times); });
}
