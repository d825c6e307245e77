// SPDX-License-Identifier: MIT

#include "app/fee_calculation.h"

#include <QRegularExpression>

#include <cmath>

namespace qz {

namespace {

// Computes fees from fee tables and explains them line by line. FeeCalculation::compute runs
// computePart for each input, which checks the input, interpolates between two table rows and
// splits the fee into phases, surcharge and Nebenkosten; the nets are then added up and taxed.
// Money is held in whole cents, keys and percentages as integers scaled by kMicro, so comparisons
// are exact and rounding happens at known steps. A problem is stored as outcome and message in its
// part, and derivation() prints the stored results, so it belongs after compute.
const char *const kRoman[] = {"I", "II", "III", "IV", "V"};

// Rows count from 1 to table.rows. Rounding to a scaled integer makes a typed key compare equal to
// the row it names, which the row search and the derivation rely on.
qint64 keyMicrosAt(const FeeRangeTable &table, int row)
{
    return std::llround(table.aK(row) * kMicro);
}

// Rounds instead of cutting off, because a product of doubles can fall just below the whole cent:
// 0.29 * 100 gives 28.999999999999996, which must become 29.
Cents cents(double euros)
{
    return std::llround(euros * 100);
}

QString utf8(const char *text)
{
    return QString::fromUtf8(text);
}

// --- Agreed percentages of a phase ---

// A percentage (or a range of them) that a rule of the regulation allows for a
// phase instead of the file's.
struct AllowedPercent {
    // Both ends are included; a rule that allows a single value has low equal to high.
    qint64 lowMicros;
    qint64 highMicros;
    QString provision;
};

// Collects the percentages that may replace the file's value for one phase. The rules are chosen
// by the profile's name and the phase's number as text, so renaming a profile in the tables
// silently switches its rules off. An empty list means that no other percentage is accepted.
QList<AllowedPercent> allowedPercents(const ServiceProfile &profile, const FeePhase &phase)
{
    const QString name = utf8(profile.name), lph = utf8(phase.lph);
    const qint64 file = std::llround(phase.percent * kMicro);
    const auto m = [](double percent) { return std::llround(percent * kMicro); };
    QList<AllowedPercent> allowed;
    // § 12 Abs. 2: Objektüberwachung or Bauoberleitung raised by up to 50 % of its rating.
    static const QStringList supervised{QStringLiteral("Gebäude"), QStringLiteral("Innenräume"),
                                        QStringLiteral("Freianlagen"), QStringLiteral("Ingenieurbauwerke"),
                                        QStringLiteral("Verkehrsanlagen"), QStringLiteral("Technische Ausrüstung")};
    // The upper end is one and a half times the file's value: a rating of 32 % may be agreed at
    // anything from 32 to 48 %.
    if (lph == QLatin1String("8") && supervised.contains(name))
        allowed.append({file, file + file / 2, QStringLiteral("§ 12 Abs. 2")});
    if (name == QLatin1String("Ingenieurbauwerke")) {
        if (lph == QLatin1String("2"))
            allowed.append({m(10), m(10), QStringLiteral("§ 43 Abs. 2")});
        if (lph == QLatin1String("4"))
            allowed.append({m(5), m(8), QStringLiteral("§ 43 Abs. 3")});
        if (lph == QLatin1String("5"))
            allowed.append({m(15), m(35), QStringLiteral("§ 43 Abs. 3")});
    }
    // Three rules with their own provisions: two fixed values and a range that begins at the
    // file's value. computePart takes the first one that fits, so the order decides which
    // provision is quoted if they overlap.
    if (name == QLatin1String("Tragwerksplanung") && lph == QLatin1String("5")) {
        allowed.append({m(30), m(30), QStringLiteral("§ 51 Abs. 2")});
        allowed.append({m(20), m(20), QStringLiteral("§ 51 Abs. 3")});
        allowed.append({file, file + m(4), QStringLiteral("§ 51 Abs. 4")});
    }
    if (name == QStringLiteral("Technische Ausrüstung") && lph == QLatin1String("5")) {
        // These are two fixed reductions, not a range: with a file value of 22 % the results are
        // 18 % and 14 %, and 16 % is refused.
        allowed.append({file - m(4), file - m(4), QStringLiteral("§ 55 Abs. 2")});
        allowed.append({file - m(8), file - m(8), QStringLiteral("§ 55 Abs. 2")});
    }
    if (name == QLatin1String("Bauvermessung") && lph == QLatin1String("4"))
        allowed.append({m(45), m(62), QStringLiteral("Anlage 1 Nr. 1.4.7 Abs. 4")});
    return allowed;
}

// Words one rule for the refusal message in computePart; a rule with equal ends is shown as a
// single value.
QString allowedText(const AllowedPercent &a)
{
    if (a.lowMicros == a.highMicros)
        return QStringLiteral("%1 nach %2").arg(germanPercent(a.lowMicros), a.provision);
    return QStringLiteral("%1 bis %2 nach %3").arg(germanPercent(a.lowMicros), germanPercent(a.highMicros), a.provision);
}

// --- The derivation's numbers ---

// t as a decimal: exact when it ends within ten places, else "≈" and ten places.
QString fractionText(qint64 numerator, qint64 denominator)
{
    // The product needs 128 bits: a numerator of 1,000,000,000 times ten billion is already beyond
    // the range of qint64.
    const __int128 scaled = __int128(numerator) * 10000000000LL;
    // Exact means that no remainder is left at ten places, so 1/4 is marked "=" and 1/3 is marked
    // "≈".
    const bool exact = scaled % denominator == 0;
    const qint64 tenBillionths = roundHalfUp(scaled, denominator);
    // The padding keeps leading zeros: 1/20 gives 500000000, padded to 0500000000 and then trimmed
    // to 05, so the text is 0,05 and not 0,5.
    QString digits = QString::number(tenBillionths % 10000000000LL).rightJustified(10, u'0');
    // A whole number loses all its zeros here, and the comma is then left out too.
    while (digits.endsWith(u'0'))
        digits.chop(1);
    QString text = QString::number(tenBillionths / 10000000000LL);
    if (!digits.isEmpty())
        text += u',' + digits;
    return (exact ? QStringLiteral("= ") : QStringLiteral("≈ ")) + text;
}

// The plain number without unit or name, for numerators and denominators in the derivation. Keys
// in euros get two places there, as in feeKeyText.
QString keyDifference(const FeeRangeTable &table, qint64 micros)
{
    return table.keyName == QLatin1String("aK") ? germanDecimal(micros, 2) : germanDecimal(micros);
}

} // namespace

// A number outside 1 to 5 is written in digits, because refusal messages must also be able to name
// a zone that does not exist.
QString romanZone(int zone)
{
    return zone >= 1 && zone <= 5 ? QLatin1String(kRoman[zone - 1]) : QString::number(zone);
}

QString feeTableName(const FeeRangeTable &table)
{
    return QStringLiteral("Honorartafel zu %1 HOAI %2 – %3").arg(utf8(table.section)).arg(table.edition).arg(utf8(table.title));
}

// A key in euros is written with its currency sign and without its name; for other keys the name
// follows the number like a unit.
QString feeKeyText(const FeeRangeTable &table, qint64 micros)
{
    const QString name = QLatin1String(table.keyName);
    if (name == QLatin1String("aK"))
        return germanDecimal(micros, 2) + QStringLiteral(" €");
    return germanDecimal(micros) + u' ' + name;
}

// Puts "aK" in front of euro amounts, whose text would not say what they measure. Other keys
// already carry their name from feeKeyText.
QString feeKeyLabel(const FeeRangeTable &table, qint64 micros)
{
    const QString text = feeKeyText(table, micros);
    return table.keyName == QLatin1String("aK") ? QStringLiteral("aK ") + text : text;
}

// Makes a plain ASCII key from a profile name: "Technische Ausrüstung" becomes
// "technische-ausruestung". Lowering the case first means that only small umlauts have to be
// replaced, and replacing them before the last step keeps them from turning into hyphens.
QString serviceProfileKey(const ServiceProfile &profile)
{
    QString key = utf8(profile.name).toLower();
    key.replace(u'ä', QLatin1String("ae")).replace(u'ö', QLatin1String("oe")).replace(u'ü', QLatin1String("ue"))
        .replace(u'ß', QLatin1String("ss"));
    static const QRegularExpression others(QStringLiteral("[^a-z0-9]+"));
    key.replace(others, QStringLiteral("-"));
    return key;
}

// Returns the position in table.profiles, the number that FeePartInput::profile expects, or -1.
// The key is compared with the converted form of the name, so it has to be given as
// serviceProfileKey writes it, in any case.
int findServiceProfile(const FeeRangeTable &table, QStringView key)
{
    for (int p = 0; p < table.profileCount; ++p)
        if (key.compare(serviceProfileKey(*table.profiles[p]), Qt::CaseInsensitive) == 0)
            return p;
    return -1;
}

std::optional<SurchargeLimit> surchargeLimit(const FeeRangeTable &table, const ServiceProfile &profile)
{
    // Names and table ids are compared byte for byte with those of the fee tables. A profile whose
    // limit depends on the table has one row per table id.
    static const struct {
        const char *profile;
        const char *table;   // empty: any table of the Leistungsbild
        double maxPercent;
        const char *provision;
    } limits[] = {
        {"Gebäude", "", 33, "§ 36 Abs. 1"},
        {"Innenräume", "", 50, "§ 36 Abs. 2"},
        {"Freianlagen", "", 33, "§ 40 Abs. 6"},
        {"Ingenieurbauwerke", "", 33, "§ 44 Abs. 6"},
        {"Verkehrsanlagen", "", 33, "§ 48 Abs. 6"},
        {"Tragwerksplanung", "", 50, "§ 52 Abs. 4"},
        {"Technische Ausrüstung", "", 50, "§ 56 Abs. 5"},
        {"Bauphysik", "1.2.3", 33, "Anlage 1 Nr. 1.2.3 Abs. 3"},
        {"Bauphysik", "1.2.4", 33, "Anlage 1 Nr. 1.2.4 Abs. 4"},
        {"Bauphysik", "1.2.5", 33, "Anlage 1 Nr. 1.2.5 Abs. 4"},
    };
    // The first fitting row counts. Bauphysik with table 1.2.4 gets 33 % under Abs. 4 of that
    // number; with a table not listed here it gets no limit, and computePart then refuses a
    // surcharge above 0.
    for (const auto &limit : limits)
        if (qstrcmp(limit.profile, profile.name) == 0 && (!*limit.table || qstrcmp(limit.table, table.id) == 0))
            return SurchargeLimit{std::llround(limit.maxPercent * kMicro), limit.provision};
    return std::nullopt;
}

// Reads a list such as "1-3,8=40.5" into one order per phase, here four. Returns an empty string
// on success, else the German error text. After an error orders may still hold the items read
// before it, so the returned text has to be checked first.
QString parsePhaseList(QStringView text, const ServiceProfile &profile, QList<PhaseOrder> &orders)
{
    orders.clear();
    // Gives the position in profile.phases, or -1. Ranges are compared by this position, not by
    // the text of the phase numbers.
    const auto indexOf = [&](QStringView lph) {
        for (int i = 0; i < profile.phaseCount; ++i)
            if (lph.compare(QLatin1String(profile.phases[i].lph), Qt::CaseInsensitive) == 0)
                return i;
        return -1;
    };
    QStringList known;
    for (int i = 0; i < profile.phaseCount; ++i)
        known.append(utf8(profile.phases[i].lph));
    const QString knownText = QStringLiteral("%1 hat die Leistungsphasen %2").arg(utf8(profile.name), known.join(u','));
    if (text.trimmed().isEmpty())
        return QStringLiteral("die Liste der Leistungsphasen ist leer");
    // Runs in step with orders: taken[k] is the phase index of orders[k]. The lookup for repeated
    // phases below depends on both lists growing together.
    QList<int> taken;
    // Commas separate the items, which is why a percentage has to use a point for its decimals:
    // "8=40,5" would fall apart into "8=40" and "5".
    for (QStringView item : text.split(u',')) {
        item = item.trimmed();
        QStringView value;
        // The value is cut off before the range test, so the search for a dash sees the phase part
        // alone.
        const qsizetype equals = item.indexOf(u'=');
        if (equals >= 0) {
            value = item.mid(equals + 1).trimmed();
            item = item.left(equals).trimmed();
        }
        int first = -1, last = -1;
        // A dash at the very start does not make a range; such an item goes to the other branch
        // and is looked up as a whole.
        if (const qsizetype dash = item.indexOf(u'-'); dash > 0) {
            first = indexOf(item.left(dash).trimmed());
            last = indexOf(item.mid(dash + 1).trimmed());
            // A range may not run backwards, so "5-3" is refused, while "3-3" is taken as a range
            // of one phase.
            if (first < 0 || last < 0 || last < first)
                return QStringLiteral("„%1“ ist kein Bereich von Leistungsphasen (%2)").arg(item.toString(), knownText);
            if (equals >= 0)
                return QStringLiteral("„%1=…“: ein vereinbarter Prozentsatz gilt für eine Leistungsphase, nicht für einen Bereich")
                    .arg(item.toString());
        } else {
            first = last = indexOf(item);
            if (first < 0)
                return QStringLiteral("„%1“ ist keine Leistungsphase (%2)").arg(item.toString(), knownText);
        }
        PhaseOrder order;
        if (equals >= 0) {
            // The percent sign changes the meaning: "8=50%" orders half of phase 8, while "8=40"
            // agrees on 40 % as the rating of the whole phase.
            const bool share = value.endsWith(u'%');
            qint64 micros = 0;
            if (readDecimal(share ? value.chopped(1) : value, micros) != DecimalRead::Ok || value.contains(u','))
                return QStringLiteral("„%1=%2“: der Prozentsatz ist keine Zahl (Nachkommastellen mit Punkt: 8=40.5)")
                    .arg(item.toString(), value.toString());
            // Zero is refused as well: a phase that is not wanted is left out of the list.
            if (micros <= 0 || micros > 100 * kMicro)
                return QStringLiteral("„%1=%2“: der Prozentsatz muss über 0 und höchstens 100 sein")
                    .arg(item.toString(), value.toString());
            if (share)
                order.shareMicros = micros;
            else
                order.agreedMicros = micros;
        }
        // A phase of a range given before may be given again with its percentage or share ("1-9,8=40").
        if (first == last && taken.contains(first) && equals >= 0) {
            // In "1-9,8=40" the second item finds phase 8 at position 7 of both lists and changes
            // that order in place.
            PhaseOrder &earlier = orders[taken.indexOf(first)];
            const bool share = order.shareMicros != 100 * kMicro;
            // Share and agreed percentage can each be filled in once. "1-9,8=40,8=50%" is
            // therefore accepted, but a second "8=45" falls through to the loop below and is
            // reported as a duplicate.
            if (share ? earlier.shareMicros == 100 * kMicro : !earlier.agreedMicros) {
                if (share)
                    earlier.shareMicros = order.shareMicros;
                else
                    earlier.agreedMicros = order.agreedMicros;
                // The order has been merged, so the loop below must not see it and call it a
                // duplicate.
                continue;
            }
        }
        // One order is added per phase of the range, written as the profile spells it. A plain
        // repetition such as "1-3,2" ends here with the duplicate message.
        for (int i = first; i <= last; ++i) {
            if (taken.contains(i))
                return QStringLiteral("die Leistungsphase %1 ist doppelt angegeben").arg(known.at(i));
            taken.append(i);
            order.lph = known.at(i);
            orders.append(order);
        }
    }
    return {};
}

// A rating of 32 % with a share of 50 % counts as 16 %. The amounts in computePart do not use this
// double; they are worked out from the scaled integers.
double PhaseLine::effectivePercent() const
{
    return microsToDouble(percentMicros) * microsToDouble(shareMicros) / 100;
}

// Null without a table, with no profile chosen (a negative index) and with an index beyond the
// table's profiles, so callers have to test the result.
const ServiceProfile *FeePart::profile() const
{
    return input.table && input.profile >= 0 && input.profile < input.table->profileCount
               ? input.table->profiles[input.profile]
               : nullptr;
}

double FeePart::phasesPercent() const
{
    double sum = 0;
    for (const PhaseLine &phase : phases)
        sum += phase.effectivePercent();
    // Rounding to six places removes the noise that adding doubles leaves behind, such as
    // 0.30000000000000004 for 0.1 + 0.2.
    return std::round(sum * 1e6) / 1e6;
}

namespace {

// Works on a copy and keeps what has been computed so far, so the derivation can still show the
// table, key and zone of a refused part.
FeePart refuse(FeePart part, FeeOutcome outcome, const QString &message)
{
    part.outcome = outcome;
    part.message = message;
    return part;
}

// Computes one part, or returns it with the first problem found. Input is checked before any table
// value is read. withPhases makes the split into phases compulsory even if the input does not ask
// for it, which compute needs for sums and tax.
FeePart computePart(const FeePartInput &input, bool withPhases)
{
    FeePart part;
    part.input = input;
    if (!input.table)
        return refuse(part, FeeOutcome::Refused, QStringLiteral("Es ist keine Honorartafel gewählt."));
    const FeeRangeTable &table = *input.table;
    const QString tableName = feeTableName(table);

    // The Leistungsbild: the table's only one, or the chosen one.
    FeePartInput &in = part.input;
    // The choice is written into the part's own copy of the input, because profile() and the
    // derivation read it from there.
    if (in.profile < 0 && table.profileCount == 1)
        in.profile = 0;
    if (in.profile >= table.profileCount)
        return refuse(part, FeeOutcome::Refused, QStringLiteral("Die %1 hat dieses Leistungsbild nicht.").arg(tableName));
    // A table that serves several profiles can still give the plain fee without a choice; phases
    // and points depend on the profile and cannot.
    const bool needsProfile = withPhases || in.wantsPhases() || in.zoneFromPoints;
    if (in.profile < 0 && needsProfile) {
        QStringList names;
        for (int p = 0; p < table.profileCount; ++p)
            names.append(utf8(table.profiles[p]->name));
        return refuse(part, FeeOutcome::ProfileMissing,
                      QStringLiteral("Die %1 dient den Leistungsbildern %2: bitte eines davon wählen.")
                          .arg(tableName, names.join(QStringLiteral(" und "))));
    }
    // May be null from here on, but not where phases or points are wanted, since those cases were
    // refused above. Code outside these branches must not dereference it.
    const ServiceProfile *profile = part.profile();

    // The zone: given, or from the points of the Bewertungsmerkmale.
    if (in.zoneFromPoints) {
        if (!profile->criterionCount)
            return refuse(part, FeeOutcome::Refused,
                          QStringLiteral("Für %1 wird die Honorarzone nicht nach Punkten bestimmt; bitte die Zone angeben.")
                              .arg(utf8(profile->name)));
        // There must be one entry per criterion, in the profile's order, because the loop below
        // pairs them by position.
        if (in.points.size() != profile->criterionCount)
            return refuse(part, FeeOutcome::Refused,
                          QStringLiteral("Für %1 sind %2 Bewertungsmerkmale zu bewerten (%3), angegeben sind %4.")
                              .arg(utf8(profile->name)).arg(profile->criterionCount)
                              .arg(utf8(profile->pointsProvision)).arg(in.points.size()));
        int sum = 0;
        for (int c = 0; c < profile->criterionCount; ++c) {
            const FeeCriterion &criterion = profile->criteria[c];
            const int p = in.points.at(c);
            if (p < criterion.minPoints || p > criterion.maxPoints)
                return refuse(part, FeeOutcome::Refused,
                              QStringLiteral("Das Bewertungsmerkmal %1 (%2) hat %3 bis %4 Punkte, angegeben sind %5.")
                                  .arg(c + 1).arg(utf8(criterion.name)).arg(criterion.minPoints)
                                  .arg(criterion.maxPoints).arg(p));
            sum += p;
        }
        // Stored before the zone is known, so that the derivation can quote the sum.
        part.pointsSum = sum;
        // Zones count from 1, while zonePoints starts at 0, so zone II is read from zonePoints[1].
        // Both ends of a range belong to the zone.
        for (int z = 1; z <= table.zones; ++z)
            if (sum >= profile->zonePoints[z - 1].minPoints && sum <= profile->zonePoints[z - 1].maxPoints)
                part.zone = z;
        if (part.zone == 0)   // the build checks the zones cover every sum; kept for safety
            return refuse(part, FeeOutcome::Refused, QStringLiteral("%1 Punkte gehören zu keiner Honorarzone.").arg(sum));
    } else {
        part.zone = in.zone;
    }
    // Applies to given zones and to those found from points. The zone is later used to pick a
    // column of the table, so nothing outside its columns may pass.
    if (part.zone < 1 || part.zone > table.zones)
        return refuse(part, FeeOutcome::Refused, QStringLiteral("Die %1 hat keine Honorarzone %2 (nur I bis %3).")
                                                     .arg(tableName, romanZone(part.zone), romanZone(table.zones)));
    // The rate is the position between the two table values: 0 gives von, kMicro gives bis.
    if (in.rateMicros < 0 || in.rateMicros > kMicro)
        return refuse(part, FeeOutcome::Refused,
                      QStringLiteral("Der Satz %1 liegt nicht zwischen 0 und 1.").arg(germanDecimal(in.rateMicros)));
    if (in.keyMicros <= 0)
        return refuse(part, FeeOutcome::Refused,
                      QStringLiteral("%1 ist keine Eingabe für die %2: der Wert muss größer als 0 sein.")
                          .arg(feeKeyLabel(table, in.keyMicros), tableName));

    // The phases and surcharges are checked before the key, so a wrong input is named as such.
    if (withPhases || in.wantsPhases()) {
        part.withPhases = true;
        QList<PhaseOrder> orders = in.phases;
        // Without a list from the user every phase of the profile is ordered with the file's
        // percentage and its full share.
        if (!in.phasesGiven) {
            orders.clear();
            for (int i = 0; i < profile->phaseCount; ++i)
                orders.append(PhaseOrder{utf8(profile->phases[i].lph), std::nullopt, 100 * kMicro});
        }
        // The outer loop follows the profile, so the lines stand in its order even if the user
        // wrote "8,1".
        for (int i = 0; i < profile->phaseCount; ++i) {
            const FeePhase &phase = profile->phases[i];
            for (const PhaseOrder &order : std::as_const(orders)) {
                if (order.lph.compare(QLatin1String(phase.lph), Qt::CaseInsensitive) != 0)
                    continue;
                PhaseLine line;
                line.lph = utf8(phase.lph);
                line.name = utf8(phase.name);
                line.filePercentMicros = line.percentMicros = std::llround(phase.percent * kMicro);
                line.shareMicros = order.shareMicros;
                if (order.shareMicros <= 0 || order.shareMicros > 100 * kMicro)
                    return refuse(part, FeeOutcome::Refused,
                                  QStringLiteral("Der Anteil %1 an der Leistungsphase %2 muss über 0 und höchstens 100 % sein.")
                                      .arg(germanPercent(order.shareMicros), line.lph));
                // An agreed value equal to the file's needs no rule and is not shown as an
                // agreement in the derivation.
                if (order.agreedMicros && *order.agreedMicros != line.filePercentMicros) {
                    const QList<AllowedPercent> allowed = allowedPercents(*profile, phase);
                    // Agreeing on 20 % for phase 5 of Ingenieurbauwerke lies between 15 and 35 %,
                    // so the line quotes § 43 Abs. 3. The provision also serves as the sign that a
                    // rule was found.
                    for (const AllowedPercent &a : allowed)
                        if (*order.agreedMicros >= a.lowMicros && *order.agreedMicros <= a.highMicros) {
                            line.rule = a.provision;
                            break;
                        }
                    if (line.rule.isEmpty()) {
                        QStringList texts;
                        for (const AllowedPercent &a : allowed)
                            texts.append(allowedText(a));
                        return refuse(part, FeeOutcome::Refused,
                                      QStringLiteral("Die Leistungsphase %1 (%2) von %3 wird mit %4 bewertet; %5")
                                          .arg(line.lph, line.name, utf8(profile->name), germanPercent(line.filePercentMicros),
                                               texts.isEmpty()
                                                   ? QStringLiteral("die HOAI lässt dafür keinen anderen Prozentsatz zu (angegeben: %1).")
                                                         .arg(germanPercent(*order.agreedMicros))
                                                   : QStringLiteral("%1 lässt die HOAI nicht zu (zulässig: %2).")
                                                         .arg(germanPercent(*order.agreedMicros), texts.join(QStringLiteral(", ")))));
                    }
                    // filePercentMicros keeps the file's value, which the derivation prints beside
                    // the agreed one.
                    line.percentMicros = *order.agreedMicros;
                }
                part.phases.append(line);
            }
        }
        // An order that matches no phase adds no line above, so an unknown phase shows up as a
        // difference in the counts.
        if (part.phases.size() != orders.size())
            return refuse(part, FeeOutcome::Refused,
                          QStringLiteral("Eine angegebene Leistungsphase gibt es bei %1 nicht.").arg(utf8(profile->name)));
        // A surcharge can be asked for without a value; the default then takes its place and has
        // to pass the same limit.
        if (in.surcharge) {
            part.surchargeMicros = in.surchargeMicros.value_or(kDefaultSurchargeMicros);
            const std::optional<SurchargeLimit> limit = surchargeLimit(table, *profile);
            // A surcharge of 0 is accepted even where the regulation provides for none.
            if (!limit && part.surchargeMicros > 0)
                return refuse(part, FeeOutcome::Refused,
                              QStringLiteral("Für %1 regelt die HOAI keinen Umbau- oder Modernisierungszuschlag "
                                             "(§ 6 Abs. 2 Satz 3).").arg(utf8(profile->name)));
            if (limit && (part.surchargeMicros < 0 || part.surchargeMicros > limit->maxMicros))
                return refuse(part, FeeOutcome::Refused,
                              QStringLiteral("Der Umbauzuschlag %1 liegt über dem Höchstwert von %2 für %3 (%4).")
                                  .arg(germanPercent(part.surchargeMicros), germanPercent(limit->maxMicros),
                                       utf8(profile->name), utf8(limit->provision)));
        }
        if (in.nebenkosten == NebenkostenKind::Percent && (in.nebenkostenMicros < 0 || in.nebenkostenMicros > 100 * kMicro))
            return refuse(part, FeeOutcome::Refused,
                          QStringLiteral("Die Nebenkosten %1 liegen nicht zwischen 0 und 100 %.")
                              .arg(germanPercent(in.nebenkostenMicros)));
        if (in.nebenkosten == NebenkostenKind::Amount && in.nebenkostenAmount < 0)
            return refuse(part, FeeOutcome::Refused, QStringLiteral("Die Nebenkosten dürfen nicht unter 0 liegen."));
    }

    // The key within the table (§ 13: linear interpolation between the enclosing rows).
    const qint64 key = in.keyMicros;
    // Ends the calculation before the row search, which needs a key between the first and the last
    // row. This is an outcome of its own: the input is valid, but the table has no value for it.
    const qint64 first = keyMicrosAt(table, 1), last = keyMicrosAt(table, table.rows);
    if (key < first || key > last)
        return refuse(part, FeeOutcome::OutsideTable,
                      QStringLiteral("Die %1 gibt für %2 keinen Orientierungswert an (sie reicht von %3 bis %4); "
                                     "das Honorar ist zu vereinbaren.")
                          .arg(tableName, feeKeyLabel(table, key),
                               feeKeyText(table, first), feeKeyText(table, last)));
    // Finds the last row whose key is not above the input. With rows at 100, 200 and 300 a key of
    // 250 gives rows 2 and 3; a key of 300 gives row 3 for both.
    int lower = 1;
    while (lower < table.rows && keyMicrosAt(table, lower + 1) <= key)
        ++lower;
    part.lowerRow = lower;
    part.upperRow = lower < table.rows ? lower + 1 : lower;
    const int z = part.zone;
    const qint64 numerator = key - keyMicrosAt(table, part.lowerRow);
    // On the last row both rows are the same and their difference would be 0. The numerator is 0
    // there, so dividing by 1 leaves the row's own value.
    const qint64 denominator = part.upperRow == part.lowerRow ? 1 : keyMicrosAt(table, part.upperRow) - keyMicrosAt(table, part.lowerRow);
    // Rounds once, after multiplying: from 1000 to 1500 cents at 50 of 100 the result is 1250. The
    // product is taken in 128 bits because cents times a scaled key can outgrow qint64.
    const auto interpolate = [&](Cents low, Cents high) {
        return low + roundHalfUp(__int128(high - low) * numerator, denominator);
    };
    part.von = interpolate(cents(table.von(part.lowerRow, z)), cents(table.von(part.upperRow, z)));
    part.bis = interpolate(cents(table.bis(part.lowerRow, z)), cents(table.bis(part.upperRow, z)));
    // Starts from von and bis as already rounded to cents, the figures the derivation prints. With
    // 10000, 20000 and a rate of one half the fee is 15000 cents.
    part.fee = part.von + roundHalfUp(__int128(part.bis - part.von) * in.rateMicros, kMicro);

    if (part.withPhases) {
        for (PhaseLine &line : part.phases) {
            // Both factors are scaled percentages, hence the squared divisor. A fee of 1,000,000
            // cents at 32 % and a share of 50 % gives 160,000 cents.
            line.amount = roundHalfUp(__int128(part.fee) * line.percentMicros * line.shareMicros,
                                      __int128(100 * kMicro) * (100 * kMicro));
            // Adds the rounded amounts instead of rounding the sum, so the printed phases add up
            // to the printed total to the cent.
            part.phasesAmount += line.amount;
        }
        // The surcharge is taken on the ordered phases, not on the full fee: 20 % of 100,000 cents
        // is 20,000.
        part.surcharge = roundHalfUp(__int128(part.phasesAmount) * part.surchargeMicros, 100 * kMicro);
        // The percentage is applied to phases and surcharge together. Continuing with 100,000 and
        // 20,000 cents, 5 % gives 6,000 and a net of 126,000.
        if (in.nebenkosten == NebenkostenKind::Percent)
            part.nebenkosten = roundHalfUp(__int128(part.phasesAmount + part.surcharge) * in.nebenkostenMicros, 100 * kMicro);
        else if (in.nebenkosten == NebenkostenKind::Amount)
            part.nebenkosten = in.nebenkostenAmount;
        part.net = part.phasesAmount + part.surcharge + part.nebenkosten;
    } else {
        // Without phases the net is the whole fee; surcharge and Nebenkosten play no part.
        part.net = part.fee;
    }
    part.outcome = FeeOutcome::Fee;
    return part;
}

} // namespace

// Computes all parts first and the totals last. net, vat and gross are worked out only if each
// part has a fee, so callers should look at outcome() before using them.
FeeCalculation FeeCalculation::compute(const QList<FeePartInput> &inputs, qint64 vatMicros, bool vatGiven)
{
    FeeCalculation calculation;
    calculation.vatMicros = vatMicros;
    // Several Leistungsbilder are added up from their phases, and so is a fee with its Umsatzsteuer.
    const bool withPhases = inputs.size() > 1 || vatGiven;
    // A refused part does not stop the loop, so the derivation can show the others as well.
    for (const FeePartInput &input : inputs)
        calculation.parts.append(computePart(input, withPhases));
    if (vatMicros < 0 || vatMicros > 100 * kMicro) {
        // The calculation has no message of its own, so a wrong tax rate is recorded in the first
        // part. If that part was already refused, its own message stays.
        if (!calculation.parts.isEmpty() && calculation.parts.first().outcome == FeeOutcome::Fee)
            calculation.parts.first() = refuse(calculation.parts.first(), FeeOutcome::Refused,
                                               QStringLiteral("Die Umsatzsteuer %1 liegt nicht zwischen 0 und 100 %.")
                                                   .arg(germanPercent(vatMicros)));
        return calculation;
    }
    if (calculation.outcome() != FeeOutcome::Fee)
        return calculation;
    for (const FeePart &part : std::as_const(calculation.parts))
        calculation.net += part.net;
    // The tax is rounded once on the total, not per part: 19 % of 126,000 cents is 23,940, which
    // makes 149,940 gross.
    calculation.vat = roundHalfUp(__int128(calculation.net) * vatMicros, 100 * kMicro);
    calculation.gross = calculation.net + calculation.vat;
    return calculation;
}

// The first part without a fee decides, in input order. An empty list counts as refused, so Fee
// also guarantees at least one part.
FeeOutcome FeeCalculation::outcome() const
{
    if (parts.isEmpty())
        return FeeOutcome::Refused;
    for (const FeePart &part : parts)
        if (part.outcome != FeeOutcome::Fee)
            return part.outcome;
    return FeeOutcome::Fee;
}

// Searches in the same order as outcome(), so both speak of the same part. Empty when there is a
// fee.
QString FeeCalculation::message() const
{
    if (parts.isEmpty())
        return QStringLiteral("Die Honorarermittlung enthält kein Leistungsbild.");
    for (const FeePart &part : parts)
        if (part.outcome != FeeOutcome::Fee)
            return part.message;
    return {};
}

// Writes the calculation as German text lines from the values that computePart stored. It works
// for refused parts too, whose lines end with the message.
QStringList FeeCalculation::derivation() const
{
    QStringList lines;
    for (const FeePart &part : parts) {
        // Without a table there is nothing to describe; the reason is still available from
        // message().
        if (!part.input.table)
            continue;
        const FeeRangeTable &table = *part.input.table;
        lines.append(QStringLiteral("%1: %2 Zeilen, %3 bis %4, Honorarzonen I bis %5")
                         .arg(feeTableName(table)).arg(table.rows)
                         .arg(feeKeyLabel(table, keyMicrosAt(table, 1)), feeKeyText(table, keyMicrosAt(table, table.rows)),
                              romanZone(table.zones)));
        const ServiceProfile *profile = part.profile();
        // The profile is named where it mattered, or where the table serves several and the choice
        // should be visible.
        if (profile && (part.withPhases || part.input.zoneFromPoints || table.profileCount > 1))
            lines.append(QStringLiteral("Leistungsbild %1 (%2)").arg(utf8(profile->name), utf8(profile->provision)));
        // The zone is still 0 if the points were refused; then there is no range to quote and the
        // line is left out.
        if (part.input.zoneFromPoints && part.zone > 0 && profile && profile->criterionCount) {
            QStringList points;
            for (int p : part.input.points)
                points.append(QString::number(p));
            const FeeZonePoints &range = profile->zonePoints[part.zone - 1];
            lines.append(QStringLiteral("Bewertungspunkte: %1 = %2 Punkte: Honorarzone %3 (%4 bis %5 Punkte, %6)")
                             .arg(points.join(QStringLiteral(" + "))).arg(part.pointsSum).arg(romanZone(part.zone))
                             .arg(range.minPoints).arg(range.maxPoints).arg(utf8(profile->pointsProvision)));
        }
        // A part refused before its zone was settled has zone 0. The line then shows the zone as
        // entered, or says that it was to come from points.
        lines.append(QStringLiteral("Honorarzone %1, %2")
                         .arg(part.zone || !part.input.zoneFromPoints ? romanZone(part.zone ? part.zone : part.input.zone)
                                                                      : QStringLiteral("nach Punkten"),
                              feeKeyLabel(table, part.input.keyMicros)));
        if (part.outcome != FeeOutcome::Fee) {
            lines.append(part.message);
            continue;
        }

        const int z = part.zone;
        const auto row = [&](const QString &label, int r) {
            lines.append(QStringLiteral("%1 %2: %3, von %4, bis %5")
                             .arg(label).arg(r).arg(feeKeyLabel(table, keyMicrosAt(table, r)),
                                                    germanEuros(cents(table.von(r, z))), germanEuros(cents(table.bis(r, z)))));
        };
        const qint64 lowKey = keyMicrosAt(table, part.lowerRow), highKey = keyMicrosAt(table, part.upperRow);
        // On a row's own key there is nothing to interpolate. This branch also takes the last row,
        // where both rows are the same, so the denominator in the other branch is not 0.
        if (part.input.keyMicros == lowKey) {
            row(QStringLiteral("Zeile"), part.lowerRow);
            lines.append(QStringLiteral("%1 ist der Wert der Zeile %2: von = %3, bis = %4")
                             .arg(feeKeyLabel(table, part.input.keyMicros)).arg(part.lowerRow)
                             .arg(germanEuros(part.von), germanEuros(part.bis)));
        } else {
            row(QStringLiteral("untere Zeile"), part.lowerRow);
            row(QStringLiteral("obere Zeile"), part.upperRow);
            const qint64 numerator = part.input.keyMicros - lowKey, denominator = highKey - lowKey;
            lines.append(QStringLiteral("t = (%1 − %2) / (%3 − %2) = %4 / %5 %6")
                             .arg(feeKeyText(table, part.input.keyMicros), feeKeyText(table, lowKey), feeKeyText(table, highKey),
                                  keyDifference(table, numerator), keyDifference(table, denominator),
                                  fractionText(numerator, denominator)));
            // Prints the formula with the table's values and the stored result; nothing is
            // calculated again, so text and fee cannot drift apart.
            const auto interpolation = [&](const QString &name, double low, double high, Cents result) {
                lines.append(QStringLiteral("%1 = %2 + (%3 − %2) × %4 / %5 = %6")
                                 .arg(name, germanEuros(cents(low)), germanEuros(cents(high)),
                                      keyDifference(table, numerator), keyDifference(table, denominator), germanEuros(result)));
            };
            interpolation(QStringLiteral("von"), table.von(part.lowerRow, z), table.von(part.upperRow, z), part.von);
            interpolation(QStringLiteral("bis"), table.bis(part.lowerRow, z), table.bis(part.upperRow, z), part.bis);
        }
        const QString rate = germanDecimal(part.input.rateMicros);
        if (!part.input.rateGiven)
            lines.append(QStringLiteral("Satz: Basissatz, p = 0 (kein Satz angegeben)"));
        else if (!part.input.rateName.isEmpty())
            lines.append(QStringLiteral("Satz: %1, p = %2").arg(part.input.rateName, rate));
        else
            lines.append(QStringLiteral("Satz: p = %1").arg(rate));
        lines.append(QStringLiteral("Honorar = von + p × (bis − von) = %1 + %2 × (%3 − %1) = %4")
                         .arg(germanEuros(part.von), rate, germanEuros(part.bis), germanEuros(part.fee)));
        // For a plain fee the line above is the result; phases, surcharge and net would have
        // nothing to show.
        if (!part.withPhases)
            continue;

        QStringList amounts;
        for (const PhaseLine &phase : part.phases) {
            // An agreed percentage is followed by its provision and the file's value, a partial
            // share by its factor, so the product on the line can be followed by hand.
            QString percent = germanPercent(phase.percentMicros);
            if (!phase.rule.isEmpty())
                percent += QStringLiteral(" (vereinbart, %1; sonst %2)").arg(phase.rule, germanPercent(phase.filePercentMicros));
            if (phase.shareMicros != 100 * kMicro)
                percent += QStringLiteral(" × %1 (Teil der Leistungsphase, § 8 Abs. 2)").arg(germanPercent(phase.shareMicros));
            lines.append(QStringLiteral("LPH %1 %2: %3 × %4 = %5")
                             .arg(phase.lph, phase.name, percent, germanEuros(part.fee), germanEuros(phase.amount)));
            amounts.append(germanEuros(phase.amount));
        }
        // With a single term the sum is left out, which avoids a line that states the same amount
        // twice.
        const auto sum = [](const QString &label, const QStringList &terms, Cents result) {
            return terms.size() == 1 ? QStringLiteral("%1 = %2").arg(label, germanEuros(result))
                                     : QStringLiteral("%1 = %2 = %3").arg(label, terms.join(QStringLiteral(" + ")), germanEuros(result));
        };
        lines.append(sum(QStringLiteral("Leistungsphasen zusammen"), amounts, part.phasesAmount));
        QStringList netParts{germanEuros(part.phasesAmount)};
        // Printed whenever a surcharge was asked for, even at 0. The note is added when the
        // default was used because no value was given.
        if (part.input.surcharge) {
            lines.append(QStringLiteral("Umbau-/Modernisierungszuschlag = %1 × %2 = %3%4")
                             .arg(germanPercent(part.surchargeMicros), germanEuros(part.phasesAmount), germanEuros(part.surcharge),
                                  part.input.surchargeMicros ? QString()
                                                             : QStringLiteral(" (ohne vereinbarten Wert 20 %, § 6 Abs. 2)")));
            netParts.append(germanEuros(part.surcharge));
        }
        if (part.input.nebenkosten == NebenkostenKind::Percent)
            lines.append(QStringLiteral("Nebenkosten = %1 × (%2 + %3) = %4")
                             .arg(germanPercent(part.input.nebenkostenMicros), germanEuros(part.phasesAmount),
                                  germanEuros(part.surcharge), germanEuros(part.nebenkosten)));
        else if (part.input.nebenkosten == NebenkostenKind::Amount)
            lines.append(QStringLiteral("Nebenkosten (Betrag) = %1").arg(germanEuros(part.nebenkosten)));
        // Added under the same condition as the lines above, so the terms match what went into
        // part.net.
        if (part.input.nebenkosten != NebenkostenKind::None)
            netParts.append(germanEuros(part.nebenkosten));
        lines.append(sum(QStringLiteral("Honorar netto"), netParts, part.net));
    }
    // Totals are not computed if a part has no fee, so the text ends with the parts.
    if (outcome() != FeeOutcome::Fee)
        return lines;
    if (parts.size() > 1) {
        QStringList nets;
        for (const FeePart &part : parts)
            nets.append(germanEuros(part.net));
        lines.append(QStringLiteral("Summe netto = %1 = %2").arg(nets.join(QStringLiteral(" + ")), germanEuros(net)));
    }
    // A single plain fee ends without tax lines. first() can be called here because an empty list
    // has already returned above.
    if (parts.size() > 1 || parts.first().withPhases) {
        lines.append(QStringLiteral("Umsatzsteuer = %1 × %2 = %3").arg(germanPercent(vatMicros), germanEuros(net), germanEuros(vat)));
        lines.append(QStringLiteral("Honorar brutto = %1 + %2 = %3").arg(germanEuros(net), germanEuros(vat), germanEuros(gross)));
    }
    return lines;
}

} // namespace qz
