// SPDX-License-Identifier: MIT

#include "cli/hoai_fee_ranges.h"

#include "app/fee_calculation.h"
#include "app/fee_range_lookup.h"
#include "cli/fee_derivation_pdf.h"
#include "cli/hoai_fee_output.h"

#include <QDate>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QString>

#include <cstdio>
#include <optional>

namespace qz {

namespace {

using namespace hoaifee;

// For a well-formed command that still yields no result: the message stands without the usage line
// that usageError adds. It returns the code it was given, so a caller can report and leave in one
// statement.
int failure(int exitCode, const QString &message)
{
    print(stderr, QStringLiteral("hoai-fee: %1").arg(message));
    return exitCode;
}

// A zone as digits or as a Roman numeral I to V; nullopt when it is neither.
// A negative number is a zone too, one that no table has (reported as such).
std::optional<int> parseZone(const QString &text)
{
    // Digits are tried first and without a range check, so 9 passes here and is left to the
    // calculation to judge. A leading '+' is refused.
    if (const std::optional<int> zone = wholeNumber(text, false))
        return zone;
    // Compares with the numerals romanZone writes, ignoring case, so "iii" gives 3. Numerals
    // beyond V are not recognised, though the digits 6 and above are.
    for (int zone = 1; zone <= 5; ++zone)
        if (text.compare(romanZone(zone), Qt::CaseInsensitive) == 0)
            return zone;
    return std::nullopt;
}

// A fee rate in fixed point: 0 is the lowest rate of the table and kMicro the highest. Integers
// keep a typed rate exact where a double might not.
struct Rate {
    qint64 micros = 0;
    QString name;   // "Mittelsatz"; empty for a number
};

// A named rate, a number from 0 to 1, or a percentage from 0% to 100%.
std::optional<Rate> parseRate(const QString &text)
{
    // Names are tried before numbers. Rounding, not truncating, keeps a rate whose double lies
    // just below its decimal value from losing one micro.
    if (const NamedRate *named = findNamedRate(text))
        return Rate{std::llround(named->rate * kMicro), QString::fromUtf8(named->name)};
    QString digits = text.trimmed();
    const bool percent = digits.endsWith(u'%');
    if (percent)
        digits.chop(1);
    qint64 micros = 0;
    // A percentage may have four decimals and a plain number six, so both reach the same finest
    // step. Dividing by 100 then loses nothing: 12.5% is read as 12.5 * kMicro and becomes 0.125 *
    // kMicro, and 0.0001% becomes exactly one micro.
    if (readDecimal(digits, micros, percent ? 4 : 6) != DecimalRead::Ok)
        return std::nullopt;
    if (percent)
        micros /= 100;
    // The upper end is included: 1 and 100% both give kMicro, the highest rate.
    if (micros > kMicro)
        return std::nullopt;
    return Rate{micros, {}};
}

// The command line once it is read, before anything is calculated. part goes to the calculation as
// it stands, while explain, json and pdf just choose the output. parseRequest may leave it half
// filled when it returns an error, so it is to be used after success alone.
struct Request {
    FeePartInput part;
    qint64 vatMicros = kDefaultVatMicros;
    // Serves twice: it catches a repeated --ust while parsing, and it tells the calculation
    // whether the VAT rate was typed or is the default.
    bool vatGiven = false;
    bool explain = false;
    bool json = false;
    QString pdf;
};

// The message for a table of several Leistungsbilder when none is chosen, with the option that chooses one.
QString profileMissing(const FeeRangeTable &table)
{
    // The names are for reading, the keys for typing: the first are joined with "und", the second
    // with "|" as in a usage line.
    QStringList names, keys;
    for (int p = 0; p < table.profileCount; ++p) {
        names.append(QString::fromUtf8(table.profiles[p]->name));
        keys.append(serviceProfileKey(*table.profiles[p]));
    }
    return QStringLiteral("Die %1 dient den Leistungsbildern %2: bitte mit --leistungsbild %3 eines davon wählen.")
        .arg(feeTableName(table), names.join(QStringLiteral(" und ")), keys.join(u'|'));
}

// --- The derivation as a document (--pdf) ---

QString derivationHtml(const Request &request, const FeeCalculation &calculation)
{
    // Called once the outcome is a fee, so the amounts are valid and no empty case is handled. The
    // request holds one part, hence first().
    const FeePart &part = calculation.parts.first();
    const FeeRangeTable &table = *part.input.table;
    // Whatever is not markup has to pass through this before it enters the HTML; a bare "&" or "<"
    // in a name would otherwise be read as markup.
    const auto esc = [](const QString &text) { return text.toHtmlEscaped(); };
    const QString rateValue = germanDecimal(part.input.rateMicros);
    QString rate = part.input.rateName.isEmpty() ? QStringLiteral("p = %1").arg(rateValue)
                                                 : QStringLiteral("%1 (p = %2)").arg(part.input.rateName, rateValue);
    // Replaces the text built above: without --satz the lowest rate applies because none was
    // agreed, and the document says so instead of showing a rate as if it had been chosen.
    if (!part.input.rateGiven)
        rate = QStringLiteral("Basissatz (p = 0), da kein Satz vereinbart");

    QString html = QStringLiteral(
        "<html><body>"
        "<h2>Honorarermittlung nach HOAI %1</h2>"
        "<p>%2</p>"
        "<h3>Eingaben</h3>"
        "<table cellpadding=\"3\">")
        .arg(table.edition).arg(esc(feeTableName(table)));
    // Escapes both cells itself, so callers hand over plain text; text escaped beforehand would
    // show its entities on the page.
    const auto input = [&html, &esc](const QString &label, const QString &value) {
        html += QStringLiteral("<tr><td>%1</td><td align=\"right\">%2</td></tr>").arg(esc(label), esc(value));
    };
    // The profile matters to the reader when phases are charged. The pointer is tested too,
    // because a part may have none.
    if (const ServiceProfile *profile = part.profile(); profile && part.withPhases)
        input(QStringLiteral("Leistungsbild"), QString::fromUtf8(profile->name));
    input(table.keyName == QLatin1String("aK") ? QStringLiteral("Anrechenbare Kosten (aK)")
                                               : QStringLiteral("%1").arg(QLatin1String(table.keyName)),
          feeKeyText(table, part.input.keyMicros));
    input(QStringLiteral("Honorarzone"), romanZone(part.zone));
    input(QStringLiteral("Honorarsatz"), rate);
    if (part.withPhases) {
        // The percentage comes from the calculated part, not from its input, since --umbau may
        // stand without a number and the input then holds none that the user typed.
        if (part.input.surcharge)
            input(QStringLiteral("Umbau-/Modernisierungszuschlag"), germanPercent(part.surchargeMicros));
        if (part.input.nebenkosten == NebenkostenKind::Percent)
            input(QStringLiteral("Nebenkosten"), germanPercent(part.input.nebenkostenMicros));
        else if (part.input.nebenkosten == NebenkostenKind::Amount)
            input(QStringLiteral("Nebenkosten"), germanEuros(part.input.nebenkostenAmount));
        input(QStringLiteral("Umsatzsteuer"), germanPercent(calculation.vatMicros));
    }
    html += QStringLiteral("</table>");

    html += QStringLiteral("<h3>Herleitung (jeder Schritt auf volle Cent gerundet)</h3>");
    for (const QString &line : calculation.derivation())
        html += QStringLiteral("<p>%1</p>").arg(esc(line));

    // Without phases the fee from the table is the whole result. Surcharge, expenses and VAT are
    // neither listed among the inputs above nor added up here.
    if (!part.withPhases) {
        html += QStringLiteral("<p style=\"font-size:13pt\"><b>Honorar: %1</b></p>").arg(germanEuros(part.fee));
    } else {
        html += QStringLiteral("<h3>Zusammenstellung</h3>"
                               "<table border=\"1\" cellspacing=\"0\" cellpadding=\"4\">"
                               "<tr><th>LPH</th><th>Leistungsphase</th><th>Prozent</th><th>Betrag</th></tr>");
        // All texts are filled in by one arg call, which replaces each marker in a single pass.
        // Chained calls could take a percent sign followed by a digit in an inserted value for
        // another marker.
        const auto row = [&html, &esc](const QString &lph, const QString &name, const QString &percent, const QString &amount,
                                       bool bold = false) {
            // The tags go in unescaped while the texts beside them are escaped. Both are empty for
            // an ordinary row, so one template serves both kinds.
            const QString b = bold ? QStringLiteral("<b>") : QString(), e = bold ? QStringLiteral("</b>") : QString();
            html += QStringLiteral("<tr><td>%1</td><td>%2%3%4</td><td align=\"right\">%5</td><td align=\"right\">%2%6%4</td></tr>")
                        .arg(esc(lph), b, esc(name), e, esc(percent), esc(amount));
        };
        for (const PhaseLine &phase : part.phases) {
            QString percent = germanPercent(phase.percentMicros);
            // A phase rendered in full shows its percentage alone. With a share of 50 percent, a
            // phase of 15 percent shows both figures joined by "×", so the reader can follow the
            // amount.
            if (phase.shareMicros != 100 * kMicro)
                percent += QStringLiteral(" × ") + germanPercent(phase.shareMicros);
            row(phase.lph, phase.name, percent, germanEuros(phase.amount));
        }
        row(QString(), QStringLiteral("Leistungsphasen zusammen"), QString(), germanEuros(part.phasesAmount));
        if (part.input.surcharge)
            row(QString(), QStringLiteral("Umbau-/Modernisierungszuschlag"), germanPercent(part.surchargeMicros),
                germanEuros(part.surcharge));
        // Expenses given as a fixed amount leave the percent column empty; the amount column is
        // filled either way.
        if (part.input.nebenkosten != NebenkostenKind::None)
            row(QString(), QStringLiteral("Nebenkosten"),
                part.input.nebenkosten == NebenkostenKind::Percent ? germanPercent(part.input.nebenkostenMicros) : QString(),
                germanEuros(part.nebenkosten));
        // The totals are taken from the calculation and not summed up from the rows, so the
        // document cannot differ from the figure printed on the terminal.
        row(QString(), QStringLiteral("Honorar netto"), QString(), germanEuros(calculation.net), true);
        row(QString(), QStringLiteral("Umsatzsteuer"), germanPercent(calculation.vatMicros), germanEuros(calculation.vat));
        row(QString(), QStringLiteral("Honorar brutto"), QString(), germanEuros(calculation.gross), true);
        html += QStringLiteral("</table>");
        html += QStringLiteral("<p style=\"font-size:13pt\"><b>Honorar brutto: %1</b></p>").arg(germanEuros(calculation.gross));
    }
    // Carries the current date, so the same request made on another day gives a different
    // document.
    html += QStringLiteral("<p style=\"font-size:8.5pt\">Die Werte der Honorartafeln sind Orientierungswerte "
                           "(„von“: Basishonorarsatz, „bis“: oberer Honorarsatz); Zwischenwerte werden linear "
                           "interpoliert. Erstellt am %1 mit hoai-fee.</p>"
                           "</body></html>")
                .arg(QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy")));
    Q_UNUSED(request);
    return html;
}

// --- One JSON object (--format json) ---

QJsonValue lphValue(const QString &lph)
{
    // A phase label that is a whole number becomes a JSON number, any other stays text: "3" gives
    // 3, "2a" gives "2a". Readers of the output must expect both types.
    bool ok = false;
    const int number = lph.toInt(&ok);
    return ok ? QJsonValue(number) : QJsonValue(lph);
}

QJsonObject jsonObject(const FeeCalculation &calculation)
{
    // Built for a fee and for a key outside the table alike. The amounts keep their keys in both
    // cases, so a reader tests outside_table or null and not whether a key is there.
    const FeePart &part = calculation.parts.first();
    const FeeRangeTable &table = *part.input.table;
    const bool found = part.outcome == FeeOutcome::Fee;
    // Null stands for "no fee", so an amount that was never calculated cannot be mistaken for a
    // fee of 0.
    const auto money = [found](Cents cents) { return found ? QJsonValue(centsToDouble(cents)) : QJsonValue(QJsonValue::Null); };
    // Holds the rows the fee was read from: one when both row numbers are equal, two when the key
    // lies between them, and none outside the table, where the row numbers are not used.
    QJsonArray rows;
    if (found)
        for (int r = part.lowerRow; r <= part.upperRow; ++r)
            rows.append(QJsonObject{{QStringLiteral("row"), r},
                                    {QStringLiteral("aK"), table.aK(r)},
                                    {QStringLiteral("von"), table.von(r, part.zone)},
                                    {QStringLiteral("bis"), table.bis(r, part.zone)}});
    // Tables with a paragraph number give it as a number; where paragraph is 0 the id is given as
    // text.
    QJsonObject o{
        {QStringLiteral("edition"), table.edition},
        {QStringLiteral("table"), table.paragraph ? QJsonValue(table.paragraph) : QJsonValue(QLatin1String(table.id))},
        {QStringLiteral("section"), QString::fromUtf8(table.section)},
        {QStringLiteral("title"), QString::fromUtf8(table.title)},
        {QStringLiteral("key"), QLatin1String(table.keyName)},
        {QStringLiteral("zone"), part.zone},
        {QStringLiteral("aK"), microsToDouble(part.input.keyMicros)},
        {QStringLiteral("rate"), microsToDouble(part.input.rateMicros)},
        {QStringLiteral("von"), money(part.von)},
        {QStringLiteral("bis"), money(part.bis)},
        {QStringLiteral("fee"), money(part.fee)},
        {QStringLiteral("outside_table"), part.outcome == FeeOutcome::OutsideTable},
        {QStringLiteral("rows"), rows},
    };
    // t between the rows, for information: von and bis are computed from the exact fraction.
    if (found) {
        // Equal rows would divide by zero, so t is 0 there. Between rows at 200000 and 300000 a
        // key of 250000 gives 50000 / 100000 = 0.5.
        const double low = table.aK(part.lowerRow), high = table.aK(part.upperRow);
        o.insert(QStringLiteral("t"), part.upperRow == part.lowerRow ? 0.0 : (microsToDouble(part.input.keyMicros) - low) / (high - low));
    } else {
        o.insert(QStringLiteral("t"), QJsonValue(QJsonValue::Null));
    }
    // The points appear only when the zone was derived from them; with a typed zone both keys are
    // left out.
    if (part.input.zoneFromPoints) {
        QJsonArray points;
        for (int p : part.input.points)
            points.append(p);
        o.insert(QStringLiteral("points"), points);
        o.insert(QStringLiteral("points_sum"), part.pointsSum);
    }
    const ServiceProfile *profile = part.profile();
    // The profile is named where it had a bearing on the result or where the table offered a
    // choice. A plain lookup in a table with one profile leaves it out.
    if (profile && (part.withPhases || table.profileCount > 1 || part.input.zoneFromPoints))
        o.insert(QStringLiteral("leistungsbild"), QString::fromUtf8(profile->name));
    // A plain table lookup ends here, so the keys below are absent from it, not null.
    if (!part.withPhases)
        return o;
    QJsonArray phases;
    for (const PhaseLine &phase : part.phases)
        phases.append(QJsonObject{{QStringLiteral("lph"), lphValue(phase.lph)},
                                  {QStringLiteral("name"), phase.name},
                                  {QStringLiteral("percent"), phase.effectivePercent()},
                                  {QStringLiteral("amount"), money(phase.amount)}});
    o.insert(QStringLiteral("phases"), phases);
    o.insert(QStringLiteral("phases_percent"), part.phasesPercent());
    o.insert(QStringLiteral("phases_amount"), money(part.phasesAmount));
    o.insert(QStringLiteral("umbau_percent"), microsToDouble(part.surchargeMicros));
    o.insert(QStringLiteral("umbau"), money(part.surcharge));
    // Null here covers both a fixed amount and no expenses at all; the nebenkosten key beside it
    // carries the money in either case.
    o.insert(QStringLiteral("nebenkosten_percent"), part.input.nebenkosten == NebenkostenKind::Percent
                                                        ? QJsonValue(microsToDouble(part.input.nebenkostenMicros))
                                                        : QJsonValue(QJsonValue::Null));
    o.insert(QStringLiteral("nebenkosten"), money(part.nebenkosten));
    o.insert(QStringLiteral("net"), money(calculation.net));
    o.insert(QStringLiteral("ust_percent"), microsToDouble(calculation.vatMicros));
    o.insert(QStringLiteral("ust"), money(calculation.vat));
    o.insert(QStringLiteral("gross"), money(calculation.gross));
    return o;
}

// --- The arguments ---

QString percentError(const QString &option, const QString &value)
{
    return QStringLiteral("„%1 %2“: kein Prozentsatz (20, 20% oder 20,5)").arg(option, value);
}

// Reads the arguments; an empty text when they make a request, else the reason they do not.
// A reason that starts with '!' is no usage error but a value the table does not take.
QString parseRequest(const QStringList &args, Request &request)
{
    // Option values are first gathered as text and interpreted after the loop, because their
    // meaning depends on the table and the profile, which may come later on the command line.
    // Three positional arguments have to remain.
    QStringList positional;
    QString edition, rate, format, lph, umbau, nebenkosten, ust, punkte, profile;
    bool editionGiven = false, rateGiven = false, formatGiven = false, pdfGiven = false, lphGiven = false,
         umbauGiven = false, nebenkostenGiven = false, punkteGiven = false, profileGiven = false;
    FeePartInput &part = request.part;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString &arg = args.at(i);
        // Moves i past the value so that the loop does not read it again as an argument. The next
        // argument is taken as it stands, even one that begins with "--". A repeated option is
        // reported before a missing value.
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
            error = value(rate, rateGiven);
        else if (arg == QLatin1String("--format"))
            error = value(format, formatGiven);
        else if (arg == QLatin1String("--pdf"))
            error = value(request.pdf, pdfGiven);
        else if (arg == QLatin1String("--lph"))
            error = value(lph, lphGiven);
        else if (arg == QLatin1String("--nebenkosten"))
            error = value(nebenkosten, nebenkostenGiven);
        else if (arg == QLatin1String("--ust"))
            error = value(ust, request.vatGiven);
        else if (arg == QLatin1String("--punkte"))
            error = value(punkte, punkteGiven);
        else if (arg == QLatin1String("--leistungsbild"))
            error = value(profile, profileGiven);
        else if (arg == QLatin1String("--umbau")) {
            // "Umbau" without a value: the next argument is another option or there is none.
            if (umbauGiven)
                error = QStringLiteral("„%1“ ist doppelt angegeben").arg(arg);
            else if (i + 1 < args.size() && !args.at(i + 1).startsWith(QLatin1String("--")))
                umbau = args.at(++i);
            // umbau stays empty when no number follows, so this flag alone tells a bare --umbau
            // from none. Since any following argument without "--" is taken as the percentage, the
            // option must not stand directly before TAFEL, ZONE or AK.
            umbauGiven = true;
        } else if (arg == QLatin1String("--explain"))
            request.explain = true;
        else if (arg.startsWith(QLatin1String("--")))
            error = QStringLiteral("unbekannte Option „%1“").arg(arg);
        else
            positional.append(arg);
        // Ends at the first bad argument; later ones are not looked at.
        if (!error.isEmpty())
            return error;
    }

    if (edition != QLatin1String("2021"))
        return QStringLiteral("unbekannte Ausgabe der HOAI „%1“ (bekannt: 2021)").arg(edition);
    if (formatGiven && format != QLatin1String("json") && format != QLatin1String("text"))
        return QStringLiteral("unbekanntes Format „%1“ (json oder text)").arg(format);
    // "text" is accepted as the name of the default and sets nothing.
    request.json = format == QLatin1String("json");
    // Both write to stdout, and lines of text around the JSON object would make it unreadable for
    // a program.
    if (request.json && request.explain)
        return QStringLiteral("--explain und --format json schließen einander aus");
    if (pdfGiven && !request.explain)
        return QStringLiteral("--pdf gibt es nur zusammen mit --explain");
    if (pdfGiven && request.pdf.isEmpty())
        return QStringLiteral("nach „--pdf“ fehlt der Dateiname");
    // Only "--" marks an option in the loop above, so "-" as the zone and a negative AK are
    // counted here as positional arguments.
    if (positional.size() != 3)
        return positional.size() < 3 ? QStringLiteral("es fehlen Argumente") : QStringLiteral("zu viele Argumente");

    // The table comes first because the checks of profile and phases below, and their messages,
    // depend on it.
    part.table = findFeeRangeTable(2021, positional.at(0));
    if (!part.table)
        return QStringLiteral("unbekannte Honorartafel „%1“ (20, 21, 28 bis 32, 35, 40, 44, 48, 52, 56, 1.1.2, "
                              "1.2.3, 1.2.4, 1.2.5, 1.3.4, 1.4.8.1 oder 1.4.8.2)").arg(positional.at(0));
    const FeeRangeTable &table = *part.table;

    // A zone of "-" and --punkte require each other. Either one alone is an error, so a typed zone
    // and one derived from points can never compete.
    if (positional.at(1) == QLatin1String("-")) {
        if (!punkteGiven)
            return QStringLiteral("die Honorarzone „-“ gibt es nur mit --punkte");
        part.zoneFromPoints = true;
        for (const QString &item : punkte.split(u',')) {
            // One to four digits keep toInt from overflowing, so its result needs no check. Blanks
            // around an item are allowed, an empty item is not: "6, 4" gives two values, "6,,4" is
            // refused. The pattern is static so it is compiled once.
            static const QRegularExpression digits(QStringLiteral("^[0-9]{1,4}$"));
            if (!digits.match(item.trimmed()).hasMatch())
                return QStringLiteral("„--punkte %1“: die Punkte sind ganze Zahlen, durch Kommas getrennt").arg(punkte);
            part.points.append(item.trimmed().toInt());
        }
    } else {
        if (punkteGiven)
            return QStringLiteral("--punkte gibt es nur mit der Honorarzone „-“");
        const std::optional<int> zone = parseZone(positional.at(1));
        if (!zone)
            return QStringLiteral("die Honorarzone „%1“ ist keine Zonennummer (1 bis 5, I bis V oder - mit --punkte)")
                .arg(positional.at(1));
        // Any whole number gets this far; whether the table has such a zone is for the calculation
        // to decide.
        part.zone = *zone;
    }

    // The minus sign is taken off before the number is read and put back afterwards, so the number
    // reader gets the magnitude alone. "-5" ends as -5 * kMicro and goes on to the calculation as
    // a number.
    QString key = positional.at(2).trimmed();
    const bool negative = key.startsWith(u'-');
    if (negative)
        key.remove(0, 1);
    switch (readDecimal(key, part.keyMicros)) {
    case DecimalRead::Ok:
        break;
    // Extra decimals are refused instead of rounded, so the key that is calculated with is exactly
    // the one typed.
    case DecimalRead::TooManyDecimals:
        return QStringLiteral("der Betrag „%1“ hat mehr als sechs Nachkommastellen").arg(positional.at(2));
    case DecimalRead::TooLarge:
        return QStringLiteral("der Betrag „%1“ hat mehr als zwölf Stellen vor dem Komma").arg(positional.at(2));
    case DecimalRead::NotANumber:
        return QStringLiteral("der Betrag „%1“ ist keine Zahl").arg(positional.at(2));
    }
    if (negative)
        part.keyMicros = -part.keyMicros;

    // Without --satz the part keeps its default rate and rateGiven stays false, which the PDF uses
    // to word the rate as not agreed.
    if (rateGiven) {
        const std::optional<Rate> parsed = parseRate(rate);
        if (!parsed)
            return QStringLiteral("der Satz „%1“ ist weder basis, viertel, mittel, dreiviertel, oberer "
                                  "noch eine Zahl von 0 bis 1").arg(rate);
        part.rateMicros = parsed->micros;
        part.rateName = parsed->name;
        part.rateGiven = true;
    }

    if (profileGiven) {
        part.profile = findServiceProfile(table, profile);
        // A negative index means that no profile is chosen. Here one was named but not found, so
        // the message lists the keys this table accepts.
        if (part.profile < 0) {
            QStringList keys;
            for (int p = 0; p < table.profileCount; ++p)
                keys.append(serviceProfileKey(*table.profiles[p]));
            return QStringLiteral("die %1 kennt das Leistungsbild „%2“ nicht (%3)")
                .arg(feeTableName(table), profile, keys.join(QStringLiteral(", ")));
        }
    } else if (table.profileCount == 1) {
        // With one profile there is nothing to choose. With several the index stays unset, which
        // becomes an error when --lph needs it or when the calculation reports the profile as
        // missing.
        part.profile = 0;
    }
    if (lphGiven) {
        // Has to come before the profile array is indexed below. The '!' makes the caller print
        // the message without the usage line.
        if (part.profile < 0)
            return u'!' + profileMissing(table);
        // Phases are read against the chosen profile, so this can run only after --leistungsbild
        // has been dealt with.
        const QString error = parsePhaseList(lph, *table.profiles[part.profile], part.phases);
        if (!error.isEmpty())
            return QStringLiteral("„--lph %1“: %2").arg(lph, error);
        part.phasesGiven = true;
    }
    if (umbauGiven) {
        // The surcharge is switched on even without a percentage; surchargeMicros then keeps its
        // default, and the calculated part supplies the percentage shown in the output.
        part.surcharge = true;
        if (!umbau.isEmpty()) {
            qint64 micros = 0;
            if (readPercent(umbau, micros) != DecimalRead::Ok)
                return percentError(QStringLiteral("--umbau"), umbau);
            part.surchargeMicros = micros;
        }
    }
    if (nebenkostenGiven) {
        QString text = nebenkosten.trimmed();
        // The euro sign decides the kind: "1500€" is an amount, "5" and "5%" are percentages. It
        // is cut off before the number is read.
        if (text.endsWith(u'€')) {
            text.chop(1);
            qint64 micros = 0;
            if (readDecimal(text, micros, 2) != DecimalRead::Ok)
                return QStringLiteral("„--nebenkosten %1“: kein Betrag (1500€, 1.500,50 €)").arg(nebenkosten);
            part.nebenkosten = NebenkostenKind::Amount;
            // kMicro / 100 micros make one cent. With at most two decimals allowed the division
            // leaves no remainder: 1500,50 € is 1500.5 * kMicro and gives 150050 cents.
            part.nebenkostenAmount = micros / (kMicro / 100);
        } else {
            if (readPercent(text, part.nebenkostenMicros) != DecimalRead::Ok)
                return percentError(QStringLiteral("--nebenkosten"), nebenkosten) + QStringLiteral(" oder Betrag mit €");
            part.nebenkosten = NebenkostenKind::Percent;
        }
    }
    // Without --ust the default set in Request stays in place. This is the last check, so an empty
    // text returned below means that the request is complete.
    if (request.vatGiven && readPercent(ust, request.vatMicros) != DecimalRead::Ok)
        return percentError(QStringLiteral("--ust"), ust);
    return {};
}

} // namespace

// Looks at every argument, because the options of these commands may come before --hoai.
bool isFeeRangeCommand(const QStringList &args)
{
    return args.contains(QLatin1String("--hoai"));
}

// Parses, calculates once and then reports; each form of output draws on that one calculation.
// Errors go to stderr, results to stdout. Exit code 2 covers both bad arguments and requests the
// table cannot answer, and 1 is kept for a PDF that could not be made.
int runFeeRangeCommand(const QStringList &args)
{
    Request request;
    const QString error = parseRequest(args, request);
    // Has to be tested before the general case, or the '!' would be printed and the usage line
    // added.
    if (error.startsWith(u'!'))
        return failure(kExitUsage, error.mid(1));
    if (!error.isEmpty())
        return usageError(error);

    const FeeCalculation calculation = FeeCalculation::compute({request.part}, request.vatMicros, request.vatGiven);
    const FeePart &part = calculation.parts.first();
    const FeeOutcome outcome = calculation.outcome();
    // Comes before the outcome is examined, so --explain also prints whatever derivation exists
    // when the request ends in an error below.
    if (request.explain)
        for (const QString &line : calculation.derivation())
            print(stdout, line);

    switch (outcome) {
    case FeeOutcome::ProfileMissing:
        return failure(kExitUsage, profileMissing(*part.input.table));
    case FeeOutcome::Refused:
        return failure(kExitUsage, calculation.message());
    case FeeOutcome::OutsideTable:
        // A key outside the table still produces the JSON object, with null amounts, besides the
        // message on stderr and exit code 2. The other failures write no JSON.
        if (request.json)
            print(stdout, QString::fromUtf8(QJsonDocument(jsonObject(calculation)).toJson(QJsonDocument::Compact)));
        return failure(kExitUsage, calculation.message());
    case FeeOutcome::Fee:
        break;
    }

    if (request.json) {
        print(stdout, QString::fromUtf8(QJsonDocument(jsonObject(calculation)).toJson(QJsonDocument::Compact)));
        return 0;
    }
    if (!request.explain) {
        // Once phases are charged the answer is the gross total including VAT; a plain lookup
        // prints the fee from the table without it.
        print(stdout, plainEuros(part.withPhases ? calculation.gross : part.fee));
        return 0;
    }
    if (request.pdf.isEmpty())
        return 0;
    // Written last, after the derivation is already on stdout. If it fails, the user still has the
    // text, and the exit code is 1.
    const QString pdfError =
        writeDerivationPdf(request.pdf, QStringLiteral("Honorarermittlung nach HOAI %1").arg(part.input.table->edition),
                           derivationHtml(request, calculation));
    return pdfError.isEmpty() ? 0 : failure(kExitFailed, pdfError);
}

} // namespace qz
