// SPDX-License-Identifier: MIT

#include "app/frm_Kalkora_fees.h"

#include <QString>

#include <algorithm>
#include <iterator>

namespace {

using qz::FeeInterpolation;

// The lookup over one table, rows stored one after the other with zones + 1
// cells each.  The build guarantees at least one row and a strictly ascending
// aK column, so the first row above the amount can be found by bisection; it is
// the row the plain top-down search would stop at.
inline FeeInterpolation interpolate(const double *cells, int rows, int zones, int iHOZ, double rAK)
{
    const int stride = zones + 1;
    const int z = std::clamp(iHOZ, 1, zones);
    const auto aK = [&](int i) { return cells[std::ptrdiff_t(i) * stride]; };   // i counted from 0
    const auto fee = [&](int i) { return cells[std::ptrdiff_t(i) * stride + z]; };

    const int last = rows - 1;
    if (rAK >= aK(last))
        return {z, rows, rows, 0, fee(last)};
    if (!(rAK > aK(0)))   // written so that a NaN amount takes the first row
        return {z, 1, 1, 0, fee(0)};

    // First index i in 1..last with rAK < aK(i); it exists since rAK < aK(last).
    int i = 1;
    int count = last;
    while (count > 0) {
        const int half = count / 2;
        if (aK(i + half) <= rAK) {
            i += half + 1;
            count -= half + 1;
        } else {
            count = half;
        }
    }
    const double t = (rAK - aK(i - 1)) / (aK(i) - aK(i - 1));
    return {z, i, i + 1, t, fee(i - 1) + (fee(i) - fee(i - 1)) * t};
}

template <std::size_t N, std::size_t C>
FeeInterpolation interpolate(const double (&table)[N][C], int iHOZ, double rAK)
{
    return interpolate(&table[0][0], int(N), int(C) - 1, iHOZ, rAK);
}

template <std::size_t N, std::size_t C>
constexpr int zonesOf(const double (&)[N][C])
{
    return int(C) - 1;
}

} // namespace

double GetHonorarsatz034(int iHOZ, double rAK) { return interpolate(HS034, iHOZ, rAK).fee; }
double GetHonorarsatz043(int iHOZ, double rAK) { return interpolate(HS043, iHOZ, rAK).fee; }
double GetHonorarsatz054(int iHOZ, double rAK) { return interpolate(HS054, iHOZ, rAK).fee; }
double GetHonorarsatz207(int iHOZ, double rAK) { return interpolate(HS207, iHOZ, rAK).fee; }
double GetHonorarsatzAHO(int iHOZ, double rAK) { return interpolate(HSAHO, iHOZ, rAK).fee; }

namespace qz {

const std::array<FeeTable, 5> &feeTables()
{
    static const std::array<FeeTable, 5> tables{{
        {"034", "§ 34 HOAI", &HS034[0][0], MAXHOT034, zonesOf(HS034), 29, &GetHonorarsatz034},
        {"043", "§ 43 HOAI", &HS043[0][0], MAXHOT043, zonesOf(HS043), 32, &GetHonorarsatz043},
        {"054", "§ 54 HOAI", &HS054[0][0], MAXHOT054, zonesOf(HS054), 30, &GetHonorarsatz054},
        {"207", "§ 207 HOAI", &HS207[0][0], MAXHOT207, zonesOf(HS207), 50, &GetHonorarsatz207},
        {"AHO", "AHO", &HSAHO[0][0], MAXHOTAHO, zonesOf(HSAHO), 26, &GetHonorarsatzAHO},
    }};
    return tables;
}

const FeeTable *findFeeTable(QAnyStringView key)
{
    for (const FeeTable &table : feeTables())
        if (QAnyStringView::compare(key, QLatin1String(table.key), Qt::CaseInsensitive) == 0)
            return &table;
    return nullptr;
}

FeeInterpolation interpolateFee(const FeeTable &table, int iHOZ, double rAK)
{
    return interpolate(table.cells, table.rows, table.zones, iHOZ, rAK);
}

FeeRange feeRangeOf(const FeeTable &table, double rAK)
{
    if (rAK > table.aK(table.rows))
        return FeeRange::AboveLastRow;
    if (!(rAK >= table.aK(1)))   // as the lookup: a NaN amount takes the first row
        return FeeRange::BelowFirstRow;
    return FeeRange::Within;
}

} // namespace qz
