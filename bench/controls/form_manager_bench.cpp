// The form data manager on a form of 200 text controls against a plain loop
// over 200 QLineEdits doing the same work by hand:
//   edit/begin-end   TQZM_::QzmBeginEdit + QzmEndeEdit, against: keep each
//                    line edit's text as its reference, make it writable and
//                    paint its input colour; then read-only and the display colour.
//   update/100-of-200  QzmSQLUpdate with every second control changed, against:
//                    compare each text with its reference and append
//                    ",column='text'" (quotes doubled) for the changed ones.
// A summary prints our time as a ratio of the baseline's.

#include "bench/common/ratio_report.h"
#include "controls/cprg_QZ_Controls.h"

#include <QApplication>
#include <QLineEdit>
#include <QList>
#include <QPalette>
#include <QWidget>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>

namespace {

constexpr int kControls = 200;

struct ManagedForm {
    ManagedForm()
    {
        manager = new TQZM_(&form);
        manager->SetQzmTableName(QStringLiteral("ADR_Adressen"));
        for (int i = 0; i < kControls; ++i) {
            auto *control = new Tqzm_EDT_(&form);
            control->setObjectName(QStringLiteral("qzm_EDT_ADR_Feld%1").arg(i));
            control->SetQzmText(QStringLiteral("Wert %1").arg(i));
            control->SetQZM(manager);
            controls.append(control);
        }
    }
    QWidget form;
    TQZM_ *manager = nullptr;
    QList<Tqzm_EDT_ *> controls;
};

struct PlainForm {
    PlainForm()
    {
        for (int i = 0; i < kControls; ++i) {
            auto *edit = new QLineEdit(QStringLiteral("Wert %1").arg(i), &form);
            edit->setObjectName(QStringLiteral("qzm_EDT_ADR_Feld%1").arg(i));
            edit->setReadOnly(true);
            edits.append(edit);
            references.append(edit->text());
        }
    }
    QWidget form;
    QList<QLineEdit *> edits;
    QStringList references;
};

void paint(QLineEdit *edit, QRgb rgb)
{
    QPalette palette = edit->palette();
    palette.setColor(QPalette::Base, QColor(rgb));
    edit->setPalette(palette);
}

void managerBeginEnd(benchmark::State &state)
{
    ManagedForm f;
    for (auto _ : state) {
        f.manager->QzmBeginEdit(false, false);
        f.manager->QzmEndeEdit();
    }
}

void baselineBeginEnd(benchmark::State &state)
{
    PlainForm f;
    for (auto _ : state) {
        for (int i = 0; i < kControls; ++i) {
            f.references[i] = f.edits[i]->text();
            f.edits[i]->setReadOnly(false);
            paint(f.edits[i], qRgb(0xF5, 0xF5, 0xF5));
        }
        for (QLineEdit *edit : f.edits) {
            edit->setReadOnly(true);
            paint(edit, qRgb(0xD4, 0xD0, 0xC8));
        }
    }
}

void managerUpdate(benchmark::State &state)
{
    ManagedForm f;
    f.manager->QzmBeginEdit(false, false);
    for (int i = 0; i < kControls; i += 2)
        f.controls[i]->SetQzmValue(QStringLiteral("Neu's %1").arg(i));
    QString sql;
    for (auto _ : state) {
        f.manager->QzmSQLUpdate(sql, 17, false, false);
        benchmark::DoNotOptimize(sql.size());
    }
}

void baselineUpdate(benchmark::State &state)
{
    PlainForm f;
    for (int i = 0; i < kControls; i += 2)
        f.edits[i]->setText(QStringLiteral("Neu's %1").arg(i));
    QString sql;
    for (auto _ : state) {
        QString assignments;
        for (int i = 0; i < kControls; ++i) {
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

// Times in us.
void printSummary(const qz::bench::TimesReporter &times)
{
    std::printf("\nsummary (%d controls)\n", kControls);
    for (const char *name : {"edit/begin-end", "update/100-of-200"}) {
        const auto p = times.pair(std::string("manager/") + name, std::string("baseline/") + name);
        if (!p)
            continue;
        std::printf("  %s: TQZM_ %.1f us, plain QLineEdit loop %.1f us, ratio %.2f\n", name, p->ours, p->base,
                    p->ratio());
    }
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::RegisterBenchmark("manager/edit/begin-end", managerBeginEnd)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("baseline/edit/begin-end", baselineBeginEnd)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("manager/update/100-of-200", managerUpdate)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("baseline/update/100-of-200", baselineUpdate)->Unit(benchmark::kMicrosecond);

    qz::bench::TimesReporter times;
    return qz::bench::runBenchmarks(argc, argv, times, [&] { printSummary(times); });
}
