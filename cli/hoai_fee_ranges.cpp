// SPDX-License-Identifier: MIT

#include "cli/hoai_fee_ranges.h"

#include "app/fee_range_lookup.h"
#include "cli/fee_derivation_pdf.h"
#include "cli/hoai_fee_output.h"
#include "util/cmod_string.h"

#include <QDate>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QRegularExpression>
#include <QString>

#include <cstdio>
#include <optional>

namespace qz {

namespace {

using namespace hoaifee;

int failure(int exitCode, const QString &message)
{
    print(stderr, QStringLiteral("hoai-fee: %1").arg(message));
    return exitCode;
}

const char *const kRoman[] = {"I", "II", "III", "IV", "V"};

QString roman(int zone)
{
    return zone >= 1 && zone <= 5 ? QLatin1String(kRoman[zone - 1]) : QString::number(zone);
}

// A zone as digits or as a Roman numeral I to V; nullopt when it is neither.
// A negative number is a zone too, one that no table has (reported as such).
std::optional<int> parseZone(const QString &text)
{
    static const QRegularExpression digits(QStringLiteral("^-?[0-9]+$"));
    if (digits.match(text).hasMatch()) {
        bool ok = false;
        const int zone = text.toInt(&ok);
        return ok ? std::optional<int>(zone) : std::nullopt;
    }
    for (int zone = 1; zone <= 5; ++zone)
        if (text.compare(QLatin1String(kRoman[zone - 1]), Qt::CaseInsensitive) == 0)
            return zone;
    return std::nullopt;
}

struct Rate {
    double value = 0;
    QString name;   // "Mittelsatz"; empty for a number
};

// A named rate, a number from 0 to 1, or a percentage from 0% to 100%.
std::optional<Rate> parseRate(const QString &text)
{
    if (const NamedRate *named = findNamedRate(text))
        return Rate{named->rate, QString::fromUtf8(named->name)};
    QString digits = text.trimmed();
    const bool percent = digits.endsWith(u'%');
    if (percent)
        digits.chop(1);
    double value = 0;
    if (!TryTextToFloat(digits, value))
        return std::nullopt;
    if (percent)
        value /= 100;
    if (!(value >= 0 && value <= 1))
        return std::nullopt;
    return Rate{value + 0.0, {}};   // + 0.0 turns "-0" into 0
}

QString rateText(const Rate &rate, bool given)
{
    if (!given)
        return QStringLiteral("Basissatz, p = 0 (kein Satz angegeben)");
    return rate.name.isEmpty() ? QStringLiteral("p = %1").arg(number(rate.value))
                               : QStringLiteral("%1, p = %2").arg(rate.name, number(rate.value));
}

QString tableName(const FeeRangeTable &table)
{
    return QStringLiteral("Honorartafel zu %1 HOAI %2 – %3")
        .arg(QString::fromUtf8(table.section)).arg(table.edition).arg(QString::fromUtf8(table.title));
}

struct Request {
    const FeeRangeTable *table = nullptr;
    int zone = 0;
    double aK = 0;
    Rate rate;
    bool rateGiven = false;
    bool explain = false;
    bool json = false;
    QString pdf;
};

// --- The derivation as text lines (--explain) ---

void explainTable(const FeeRangeTable &table)
{
    print(stdout, QStringLiteral("%1: %2 Zeilen, aK %3 bis %4, Honorarzonen I bis %5")
                      .arg(tableName(table)).arg(table.rows)
                      .arg(number(table.aK(1)), number(table.aK(table.rows)), roman(table.zones)));
}

void explainFee(const Request &request, const FeeRangeStep &step)
{
    const FeeRangeTable &table = *request.table;
    const int z = step.zone;
    const auto row = [&](const QString &label, int r) {
        print(stdout, QStringLiteral("%1 %2: aK %3, von %4, bis %5")
                          .arg(label).arg(r).arg(number(table.aK(r)), number(table.von(r, z)), number(table.bis(r, z))));
    };
    if (step.lowerRow == step.upperRow) {
        row(QStringLiteral("Zeile"), step.lowerRow);
        print(stdout, QStringLiteral("aK ist das aK der letzten Zeile: t = 0"));
        print(stdout, QStringLiteral("von = %1").arg(number(step.von)));
        print(stdout, QStringLiteral("bis = %1").arg(number(step.bis)));
    } else {
        row(QStringLiteral("untere Zeile"), step.lowerRow);
        row(QStringLiteral("obere Zeile"), step.upperRow);
        print(stdout, QStringLiteral("t = (%1 - %2) / (%3 - %2) = %4")
                          .arg(number(request.aK), number(table.aK(step.lowerRow)),
                               number(table.aK(step.upperRow)), number(step.t)));
        const auto interpolation = [&](const char *name, double low, double high, double result) {
            print(stdout, QStringLiteral("%1 = %2 + (%3 - %2) * %4 = %5")
                              .arg(QLatin1String(name), number(low), number(high), number(step.t), number(result)));
        };
        interpolation("von", table.von(step.lowerRow, z), table.von(step.upperRow, z), step.von);
        interpolation("bis", table.bis(step.lowerRow, z), table.bis(step.upperRow, z), step.bis);
    }
    print(stdout, QStringLiteral("Satz: %1").arg(rateText(request.rate, request.rateGiven)));
    print(stdout, QStringLiteral("Honorar = von + p * (bis - von) = %1 + %2 * (%3 - %1) = %4")
                      .arg(number(step.von), number(step.rate), number(step.bis), number(step.fee)));
}

// --- The derivation as a document (--pdf) ---

QString euros(double value)
{
    static const QLocale german(QLocale::German, QLocale::Germany);
    return german.toString(value, 'f', 2) + QStringLiteral(" €");
}

QString germanNumber(double value)
{
    static const QLocale german(QLocale::German, QLocale::Germany);
    return german.toString(value, 'g', QLocale::FloatingPointShortest);
}

QString derivationHtml(const Request &request, const FeeRangeStep &step)
{
    const FeeRangeTable &table = *request.table;
    const int z = step.zone;
    const auto esc = [](const QString &text) { return text.toHtmlEscaped(); };
    QString rate = request.rateGiven && !request.rate.name.isEmpty()
                       ? QStringLiteral("%1 (p = %2)").arg(request.rate.name, germanNumber(step.rate))
                       : QStringLiteral("p = %1").arg(germanNumber(step.rate));
    if (!request.rateGiven)
        rate = QStringLiteral("Basissatz (p = 0), da kein Satz vereinbart");

    QString html = QStringLiteral(
        "<html><body>"
        "<h2>Honorarermittlung nach HOAI %1</h2>"
        "<p>%2</p>"
        "<h3>Eingaben</h3>"
        "<table cellpadding=\"3\">"
        "<tr><td>Anrechenbare Kosten (aK)</td><td align=\"right\">%3</td></tr>"
        "<tr><td>Honorarzone</td><td align=\"right\">%4</td></tr>"
        "<tr><td>Honorarsatz</td><td align=\"right\">%5</td></tr>"
        "</table>")
        .arg(table.edition).arg(esc(tableName(table)), euros(request.aK), roman(z), esc(rate));

    html += QStringLiteral("<h3>Tafelzeilen (Honorarzone %1)</h3>"
                           "<table border=\"1\" cellspacing=\"0\" cellpadding=\"4\">"
                           "<tr><th>Zeile</th><th>aK</th><th>von</th><th>bis</th></tr>")
                .arg(roman(z));
    const int lastShown = step.upperRow;
    for (int r = step.lowerRow; r <= lastShown; ++r)
        html += QStringLiteral("<tr><td align=\"right\">%1</td><td align=\"right\">%2</td>"
                               "<td align=\"right\">%3</td><td align=\"right\">%4</td></tr>")
                    .arg(r).arg(euros(table.aK(r)), euros(table.von(r, z)), euros(table.bis(r, z)));
    html += QStringLiteral("</table>");

    html += QStringLiteral("<h3>Interpolation (§ 13 HOAI)</h3>");
    if (step.lowerRow == step.upperRow) {
        html += QStringLiteral("<p>aK ist das aK der letzten Zeile der Tafel: t = 0, von = %1, bis = %2</p>")
                    .arg(euros(step.von), euros(step.bis));
    } else {
        const auto line = [&](const QString &name, double low, double high, double result) {
            return QStringLiteral("<p>%1 = %2 + (%3 − %2) · %4 = %5</p>")
                .arg(name, euros(low), euros(high), germanNumber(step.t), euros(result));
        };
        html += QStringLiteral("<p>t = (%1 − %2) / (%3 − %2) = %4</p>")
                    .arg(euros(request.aK), euros(table.aK(step.lowerRow)), euros(table.aK(step.upperRow)),
                         germanNumber(step.t));
        html += line(QStringLiteral("von"), table.von(step.lowerRow, z), table.von(step.upperRow, z), step.von);
        html += line(QStringLiteral("bis"), table.bis(step.lowerRow, z), table.bis(step.upperRow, z), step.bis);
    }

    html += QStringLiteral("<h3>Honorar</h3>"
                           "<p>Honorar = von + p · (bis − von) = %1 + %2 · (%3 − %1)</p>"
                           "<p style=\"font-size:13pt\"><b>Honorar: %4</b></p>")
                .arg(euros(step.von), germanNumber(step.rate), euros(step.bis), euros(step.fee));
    html += QStringLiteral("<p style=\"font-size:8.5pt\">Die Werte der Honorartafeln sind Orientierungswerte "
                           "(„von“: Basishonorarsatz, „bis“: oberer Honorarsatz); Zwischenwerte werden linear "
                           "interpoliert. Erstellt am %1 mit hoai-fee.</p>"
                           "</body></html>")
                .arg(QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy")));
    return html;
}

// --- One JSON object (--format json) ---

QJsonObject jsonObject(const Request &request, const FeeRangeStep &step)
{
    const FeeRangeTable &table = *request.table;
    const bool found = step.outcome == FeeRangeOutcome::Fee;
    QJsonArray rows;
    if (found)
        for (int r = step.lowerRow; r <= step.upperRow; ++r)
            rows.append(QJsonObject{{QStringLiteral("row"), r},
                                    {QStringLiteral("aK"), table.aK(r)},
                                    {QStringLiteral("von"), table.von(r, step.zone)},
                                    {QStringLiteral("bis"), table.bis(r, step.zone)}});
    const auto value = [found](double v) { return found ? QJsonValue(v) : QJsonValue(QJsonValue::Null); };
    return QJsonObject{
        {QStringLiteral("edition"), table.edition},
        {QStringLiteral("table"), table.paragraph},
        {QStringLiteral("section"), QString::fromUtf8(table.section)},
        {QStringLiteral("title"), QString::fromUtf8(table.title)},
        {QStringLiteral("zone"), step.zone},
        {QStringLiteral("aK"), request.aK},
        {QStringLiteral("rate"), step.rate},
        {QStringLiteral("fee"), value(step.fee)},
        {QStringLiteral("von"), value(step.von)},
        {QStringLiteral("bis"), value(step.bis)},
        {QStringLiteral("t"), value(step.t)},
        {QStringLiteral("rows"), rows},
        {QStringLiteral("outside_table"), step.outcome == FeeRangeOutcome::OutsideTable},
    };
}

// Reads the arguments; an empty text when they make a request, else the reason they do not.
QString parseRequest(const QStringList &args, Request &request)
{
    QStringList positional;
    QString edition, rate, format;
    bool editionGiven = false, formatGiven = false, pdfGiven = false;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString &arg = args.at(i);
        const auto value = [&](QString &into, bool &given) {
            if (given)
                return QStringLiteral("„%1“ ist doppelt angegeben").arg(arg);
            if (i + 1 >= args.size())
                return QStringLiteral("nach „%1“ fehlt der Wert").arg(arg);
            into = args.at(++i);
            given = true;
            return QString();
        };
        QString error;
        if (arg == QLatin1String("--hoai"))
            error = value(edition, editionGiven);
        else if (arg == QLatin1String("--satz"))
            error = value(rate, request.rateGiven);
        else if (arg == QLatin1String("--format"))
            error = value(format, formatGiven);
        else if (arg == QLatin1String("--pdf"))
            error = value(request.pdf, pdfGiven);
        else if (arg == QLatin1String("--explain"))
            request.explain = true;
        else if (arg.startsWith(QLatin1String("--")))
            error = QStringLiteral("unbekannte Option „%1“").arg(arg);
        else
            positional.append(arg);
        if (!error.isEmpty())
            return error;
    }

    if (edition != QLatin1String("2021"))
        return QStringLiteral("unbekannte Ausgabe der HOAI „%1“ (bekannt: 2021)").arg(edition);
    if (formatGiven && format != QLatin1String("json") && format != QLatin1String("text"))
        return QStringLiteral("unbekanntes Format „%1“ (json oder text)").arg(format);
    request.json = format == QLatin1String("json");
    if (request.json && request.explain)
        return QStringLiteral("--explain und --format json schließen einander aus");
    if (pdfGiven && !request.explain)
        return QStringLiteral("--pdf gibt es nur zusammen mit --explain");
    if (pdfGiven && request.pdf.isEmpty())
        return QStringLiteral("nach „--pdf“ fehlt der Dateiname");
    if (positional.size() != 3)
        return positional.size() < 3 ? QStringLiteral("es fehlen Argumente") : QStringLiteral("zu viele Argumente");

    static const QRegularExpression digits(QStringLiteral("^[0-9]{1,4}$"));
    if (digits.match(positional.at(0)).hasMatch())
        request.table = findFeeRangeTable(2021, positional.at(0).toInt());
    if (!request.table)
        return QStringLiteral("unbekannte Honorartafel „%1“ (35, 44 oder 56)").arg(positional.at(0));
    const std::optional<int> zone = parseZone(positional.at(1));
    if (!zone)
        return QStringLiteral("die Honorarzone „%1“ ist keine Zonennummer (1 bis 5 oder I bis V)").arg(positional.at(1));
    request.zone = *zone;
    if (!TryTextToFloat(positional.at(2), request.aK))
        return QStringLiteral("der Betrag „%1“ ist keine Zahl").arg(positional.at(2));
    if (request.rateGiven) {
        const std::optional<Rate> parsed = parseRate(rate);
        if (!parsed)
            return QStringLiteral("der Satz „%1“ ist weder basis, viertel, mittel, dreiviertel, oberer "
                                  "noch eine Zahl von 0 bis 1").arg(rate);
        request.rate = *parsed;
    }
    return {};
}

} // namespace

bool isFeeRangeCommand(const QStringList &args)
{
    return args.contains(QLatin1String("--hoai"));
}

int runFeeRangeCommand(const QStringList &args)
{
    Request request;
    const QString error = parseRequest(args, request);
    if (!error.isEmpty())
        return usageError(error);

    const FeeRangeTable &table = *request.table;
    const FeeRangeStep step = rangeFee(table, request.zone, request.aK, request.rate.value);
    if (request.explain) {
        explainTable(table);
        print(stdout, QStringLiteral("Honorarzone %1, aK %2").arg(roman(request.zone), number(request.aK)));
    }

    switch (step.outcome) {
    case FeeRangeOutcome::ZoneOutside:
        return failure(kExitUsage, QStringLiteral("Die %1 hat keine Honorarzone %2 (nur I bis %3).")
                                       .arg(tableName(table), roman(request.zone), roman(table.zones)));
    case FeeRangeOutcome::RateOutside:   // parseRate lets only 0 to 1 through
        return usageError(QStringLiteral("der Satz %1 liegt nicht zwischen 0 und 1").arg(number(step.rate)));
    case FeeRangeOutcome::OutsideTable: {
        const QString where = request.aK < table.aK(1) ? QStringLiteral("unter der ersten Zeile")
                                                       : QStringLiteral("über der letzten Zeile");
        if (request.explain)
            print(stdout, QStringLiteral("aK %1 liegt %2 der Tafel: außerhalb der Tafel (aK %3 bis %4)")
                              .arg(number(request.aK), where, number(table.aK(1)), number(table.aK(table.rows))));
        if (request.json)
            print(stdout, QString::fromUtf8(QJsonDocument(jsonObject(request, step)).toJson(QJsonDocument::Compact)));
        return failure(kExitUsage, QStringLiteral("aK %1 liegt außerhalb der %2 (aK %3 bis %4); das Honorar ist "
                                                  "dann nach § 7 HOAI frei vereinbar.")
                                       .arg(number(request.aK), tableName(table), number(table.aK(1)),
                                            number(table.aK(table.rows))));
    }
    case FeeRangeOutcome::Fee:
        break;
    }

    if (request.json) {
        print(stdout, QString::fromUtf8(QJsonDocument(jsonObject(request, step)).toJson(QJsonDocument::Compact)));
        return 0;
    }
    if (!request.explain) {
        print(stdout, number(step.fee));
        return 0;
    }
    explainFee(request, step);
    if (request.pdf.isEmpty())
        return 0;
    const QString pdfError =
        writeDerivationPdf(request.pdf, QStringLiteral("Honorarermittlung nach HOAI %1").arg(table.edition),
                           derivationHtml(request, step));
    return pdfError.isEmpty() ? 0 : failure(kExitFailed, pdfError);
}

} // namespace qz
