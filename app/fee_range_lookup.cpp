// SPDX-License-Identifier: MIT

#include "app/fee_range_lookup.h"

#include "app/hoai2021_tables.h"

#include <QString>

namespace qz {

const std::array<FeeRangeTable, 20> &feeRangeTables()
{
    return kFeeRangeTables;
}

const FeeRangeTable *findFeeRangeTable(int edition, int paragraph)
{
    // A table whose paragraph is 0 can't be found by number, even when 0 is asked for; the
    // overload taking an id still reaches it. The result points into the shared array, so callers
    // must not delete it.
    for (const FeeRangeTable &table : kFeeRangeTables)
        if (table.edition == edition && table.paragraph != 0 && table.paragraph == paragraph)
            return &table;
    return nullptr;
}

const FeeRangeTable *findFeeRangeTable(int edition, QAnyStringView id)
{
    // The id must match in case as well, unlike the key in findNamedRate.
    for (const FeeRangeTable &table : kFeeRangeTables)
        if (table.edition == edition && QAnyStringView::compare(id, QLatin1String(table.id)) == 0)
            return &table;
    return nullptr;
}

const NamedRate *findNamedRate(QAnyStringView key)
{
    for (const NamedRate &rate : kNamedRates)
        if (QAnyStringView::compare(key, QLatin1String(rate.key), Qt::CaseInsensitive) == 0)
            return &rate;
    return nullptr;
}

// Interpolates in doubles and rounds nothing. The inputs are stored first, so a refused step still
// tells what was asked; on refusal the rows and amounts are not computed.
FeeRangeStep rangeFee(const FeeRangeTable &table, int iZone, double rAK, double rRate)
{
    FeeRangeStep step;
    step.zone = iZone;
    step.aK = rAK;
    step.rate = rRate;
    if (iZone < 1 || iZone > table.zones) {
        step.outcome = FeeRangeOutcome::ZoneOutside;
        return step;
    }
    if (!(rRate >= 0 && rRate <= 1)) {   // written so that NaN is refused as well
        step.outcome = FeeRangeOutcome::RateOutside;
        return step;
    }
    // Both end rows belong to the table, and NaN is refused here too. The search below relies on
    // this check.
    if (!(rAK >= table.aK(1) && rAK <= table.aK(table.rows))) {
        step.outcome = FeeRangeOutcome::OutsideTable;
        return step;
    }

    // The first row above aK; the last row itself when aK is the last row's.
    int upper = 2;
    // Needs rows with ascending aK. A key equal to an inner row's aK moves past it, making that
    // row the lower one with t = 0. The bound is tested first, so no row beyond the last is read.
    while (upper <= table.rows && !(rAK < table.aK(upper)))
        ++upper;
    if (upper > table.rows) {
        // On the last row there is no row above to divide by, so both rows are the same and von
        // and bis are its own values.
        step.lowerRow = step.upperRow = table.rows;
        step.t = 0;
    } else {
        step.lowerRow = upper - 1;
        step.upperRow = upper;
        // The share of the way between the rows: a key of 150 between 100 and 200 gives t = 0.5,
        // and amounts of 10 and 20 then give 15.
        step.t = (rAK - table.aK(step.lowerRow)) / (table.aK(step.upperRow) - table.aK(step.lowerRow));
    }
    const auto interpolate = [&](double low, double high) { return low + (high - low) * step.t; };
    step.von = interpolate(table.von(step.lowerRow, iZone), table.von(step.upperRow, iZone));
    step.bis = interpolate(table.bis(step.lowerRow, iZone), table.bis(step.upperRow, iZone));
    // A rate of 0 yields von, 1 yields bis.
    step.fee = step.von + rRate * (step.bis - step.von);
    return step;
}

} // namespace qz
