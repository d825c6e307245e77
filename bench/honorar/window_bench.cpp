// SPDX-License-Identifier: MIT
// Start-up of the window Honorarermittlung: HonorarForm (stored layout
// compiled from its .ui file, kit controls, form manager, the derivation of
// a new calculation) on an SQLite database that exists, against a bare
// window that holds the same plain Qt widgets, built in code with the same
// texts and the same derivation text.
//
//   first-paint/pairs  both windows built in turn in every iteration, from
//                      construction until their first paint has been
//                      delivered, timed by the thread's CPU time so that the
//                      load of a shared machine falls on both alike; the
//                      medians give the ratio checked against the target
//                      (HonorarForm at most 1.3 times the bare window)
//
// The summary prints the ratio and the widget counts of both windows.  Runs
// on the offscreen platform unless QT_QPA_PLATFORM says otherwise.

#include "bench/common/first_paint.h"
#include "bench/common/ratio_report.h"
#include "honorar/honorar_form.h"
#include "Sys/cprg_UserLogin.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QVBoxLayout>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <memory>
#include <vector>

namespace {

TUserLogin *g_profile = nullptr;
QString g_derivation;

std::unique_ptr<QWidget> makeForm()
{
    return std::make_unique<qz::honorar::HonorarForm>(g_profile);
}

// The bare window: the same tree, every kit control replaced by a plain
// QWidget holding a QLabel and its editor (QLineEdit, QComboBox, QCheckBox).
std::unique_ptr<QWidget> makePlainWindow()
{
    auto window = std::make_unique<QWidget>();
    window->setWindowTitle(QStringLiteral("Honorarermittlung – hoai-honorar"));
    window->resize(1260, 820);
    auto *column = new QVBoxLayout(window.get());
    auto *row = new QHBoxLayout;
    column->addLayout(row);

    auto *list = new QVBoxLayout;
    list->addWidget(new QLabel(QStringLiteral("Übersicht: gespeicherte Ermittlungen")));
    list->addWidget(new QListWidget);
    auto *listButtons = new QGridLayout;
    listButtons->addWidget(new QPushButton(QStringLiteral("Neu")), 0, 0);
    listButtons->addWidget(new QPushButton(QStringLiteral("Öffnen")), 0, 1);
    listButtons->addWidget(new QPushButton(QStringLiteral("Kopieren")), 1, 0);
    listButtons->addWidget(new QPushButton(QStringLiteral("Löschen")), 1, 1);
    list->addLayout(listButtons);
    list->addWidget(new QLabel(QStringLiteral("Leistungsbilder dieser Ermittlung")));
    auto *parts = new QListWidget;
    parts->addItem(QStringLiteral("1. § 35 Abs. 1 – Gebäude\n    netto 0,00 €"));
    list->addWidget(parts);
    auto *partButtons = new QHBoxLayout;
    partButtons->addWidget(new QPushButton(QStringLiteral("Hinzufügen")));
    partButtons->addWidget(new QPushButton(QStringLiteral("Entfernen")));
    list->addLayout(partButtons);
    row->addLayout(list);

    const auto field = [](QLayout *layout, const QString &caption, QWidget *editor, const QString &unit = {}) {
        auto *holder = new QWidget;
        auto *line = new QHBoxLayout(holder);
        line->setContentsMargins(0, 0, 0, 0);
        auto *label = new QLabel(caption + QStringLiteral(" : "));
        label->setFixedWidth(150);
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        line->addWidget(label);
        line->addWidget(editor);
        if (!unit.isEmpty())
            line->addWidget(new QLabel(unit));
        layout->addWidget(holder);
        return holder;
    };
    const auto group = [](QVBoxLayout *into, const QString &title) {
        auto *box = new QGroupBox(title);
        auto *layout = new QVBoxLayout(box);
        into->addWidget(box);
        return layout;
    };
    auto *inputs = new QVBoxLayout;
    QVBoxLayout *auftrag = group(inputs, QStringLiteral("Auftrag"));
    field(auftrag, QStringLiteral("Büro"), new QLineEdit);
    field(auftrag, QStringLiteral("Auftraggeber"), new QLineEdit);
    field(auftrag, QStringLiteral("Ist Verbraucher"), new QCheckBox);
    field(auftrag, QStringLiteral("Projekt"), new QLineEdit);
    QVBoxLayout *grundlagen = group(inputs, QStringLiteral("Honorargrundlagen des Leistungsbilds"));
    auto *service = new QComboBox;
    for (const qz::honorar::ServiceChoice &choice : qz::honorar::serviceChoices())
        service->addItem(choice.text);
    field(grundlagen, QStringLiteral("Leistungsbild"), service);
    auto *zone = new QComboBox;
    zone->addItems({QStringLiteral("I"), QStringLiteral("II"), QStringLiteral("III"), QStringLiteral("IV"),
                    QStringLiteral("V"), QStringLiteral("nach Bewertungspunkten")});
    field(grundlagen, QStringLiteral("Honorarzone"), zone);
    field(grundlagen, QStringLiteral("Punkte"), new QLineEdit);
    field(grundlagen, QStringLiteral("Anrechenbare Kosten"), new QLineEdit, QStringLiteral("€"));
    auto *rate = new QComboBox;
    rate->addItems({QStringLiteral("Basissatz"), QStringLiteral("Viertelsatz"), QStringLiteral("Mittelsatz"),
                    QStringLiteral("Dreiviertelsatz"), QStringLiteral("oberer Satz")});
    field(grundlagen, QStringLiteral("Honorarsatz"), rate);
    auto *phases = new QGroupBox(QStringLiteral("Leistungsphasen"));
    auto *grid = new QGridLayout(phases);
    grid->addWidget(new QLabel(QStringLiteral("in % des Honorars")), 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("beauftragter Teil in %")), 0, 2);
    for (int i = 0; i < 9; ++i) {
        auto *checkHolder = new QWidget;
        auto *line = new QHBoxLayout(checkHolder);
        line->addWidget(new QLabel(QStringLiteral("LPH %1 Leistungsphase : ").arg(i + 1)));
        line->addWidget(new QCheckBox);
        grid->addWidget(checkHolder, i + 1, 0);
        // The percentage of the fee and the share of the phase.
        for (int column = 1; column <= 2; ++column) {
            auto *percentHolder = new QWidget;
            auto *percentLine = new QHBoxLayout(percentHolder);
            percentLine->addWidget(new QLabel);
            percentLine->addWidget(new QLineEdit(column == 1 ? QStringLiteral("2,00") : QStringLiteral("100,00")));
            percentLine->addWidget(new QLabel(QStringLiteral("%")));
            grid->addWidget(percentHolder, i + 1, column);
        }
    }
    inputs->addWidget(phases);
    QVBoxLayout *extras = group(inputs, QStringLiteral("Zuschläge und Nebenkosten des Leistungsbilds"));
    field(extras, QStringLiteral("Umbau/Modernisierung"), new QCheckBox);
    field(extras, QStringLiteral("Zuschlagssatz"), new QLineEdit, QStringLiteral("%"));
    field(extras, QStringLiteral("Nebenkostensatz"), new QLineEdit, QStringLiteral("%"));
    field(extras, QStringLiteral("als Pauschalbetrag in €"), new QCheckBox);
    QVBoxLayout *total = group(inputs, QStringLiteral("Summe der Ermittlung"));
    field(total, QStringLiteral("Umsatzsteuer"), new QLineEdit, QStringLiteral("%"));
    field(total, QStringLiteral("Netto"), new QLineEdit);
    field(total, QStringLiteral("Brutto"), new QLineEdit);
    inputs->addStretch();
    row->addLayout(inputs);

    auto *right = new QVBoxLayout;
    right->addWidget(new QLabel(QStringLiteral("Herleitung (Wert für Wert, auf volle Cent gerundet)")));
    auto *derivation = new QPlainTextEdit;
    derivation->setReadOnly(true);
    derivation->setPlainText(g_derivation);
    right->addWidget(derivation);
    row->addLayout(right);

    auto *panel = new QFrame;
    panel->setFrameShape(QFrame::StyledPanel);
    auto *buttons = new QHBoxLayout(panel);
    buttons->addWidget(new QLabel(QStringLiteral("Neue Ermittlung")));
    buttons->addStretch();
    for (const char *text : {"Speichern", "Rückgängig", "PDF …", "Drucken …", "Beenden"})
        buttons->addWidget(new QPushButton(QString::fromUtf8(text)));
    column->addWidget(panel);
    return window;
}

using qz::bench::showUntilPainted;
using qz::bench::widgetCount;

qz::bench::PaintPair g_pairs;

void firstPaintPairs(benchmark::State &state)
{
    g_pairs = qz::bench::firstPaintInTurn(state, makeForm, makePlainWindow);
    state.counters["HonorarForm_ms"] = g_pairs.form * 1e3;
    state.counters["bare_ms"] = g_pairs.plain * 1e3;
    state.counters["ratio"] = g_pairs.plain > 0 ? g_pairs.form / g_pairs.plain : 0;
}

void printSummary(int formWidgets, int plainWidgets)
{
    std::printf("\nsummary (widgets: HonorarForm %d, bare window %d)\n", formWidgets, plainWidgets);
    if (g_pairs.plain > 0) {
        const double ratio = g_pairs.form / g_pairs.plain;
        std::printf("  first-paint, in turn, CPU time medians: HonorarForm %.2f ms, bare window %.2f ms, ratio %.2f "
                    "(target <= 1.3) %s\n",
                    g_pairs.form * 1e3, g_pairs.plain * 1e3, ratio, qz::bench::verdict(ratio, 1.3));
    }
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    TUserLogin profile;
    profile.SetUserLoginModus(TUserLogin::umManual);
    profile.m_sDbType = QStringLiteral("SQLITE");
    profile.m_sDbDatabase = profile.m_sDbDatabaseFile = dir.filePath(QStringLiteral("honorar.sqlite"));
    g_profile = &profile;

    // One window of each first (it creates the tables, so every timed window
    // opens an existing database), the derivation text and the counts.
    int formWidgets = 0;
    int plainWidgets = 0;
    {
        auto form = std::make_unique<qz::honorar::HonorarForm>(g_profile);
        showUntilPainted(*form);
        formWidgets = widgetCount(*form);
        g_derivation = form->derivationText();
        std::unique_ptr<QWidget> plain = makePlainWindow();
        showUntilPainted(*plain);
        plainWidgets = widgetCount(*plain);
    }

    benchmark::RegisterBenchmark("first-paint/pairs", firstPaintPairs)->Unit(benchmark::kMillisecond)->Iterations(60);
    qz::bench::TimesReporter times;
    return qz::bench::runBenchmarks(argc, argv, times, [&] { printSummary(formWidgets, plainWidgets); });
}
