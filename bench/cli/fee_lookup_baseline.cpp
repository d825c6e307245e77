// SPDX-License-Identifier: MIT
// bench_cli_fee_lookup FILE COLUMN AK: the yardstick of one hoai-fee lookup.
// A plain C++ program that reads one of the fee table CSV files (aK in the
// first column, the fees in the others, ";" between fields, one header line),
// finds the rows enclosing AK and interpolates the fee of COLUMN linearly
// between them.  Nothing beyond the C++ standard library is loaded.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

int main(int argc, char **argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: bench_cli_fee_lookup FILE COLUMN AK\n");
        return 2;
    }
    std::ifstream in(argv[1]);
    const int column = std::atoi(argv[2]);
    std::string key = argv[3], line;
    for (char &c : key)
        if (c == ',')
            c = '.';
    const double aK = std::strtod(key.c_str(), nullptr);
    double lowK = 0, lowFee = 0;
    bool first = true;
    std::getline(in, line);   // the header
    while (std::getline(in, line)) {
        const char *field = line.c_str();
        const double k = std::strtod(field, nullptr);
        for (int i = 0; i < column && field; ++i)
            if ((field = std::strchr(field, ';')))
                ++field;
        if (!field)
            return 1;
        const double fee = std::strtod(field, nullptr);
        if (k >= aK) {
            std::printf("%.2f\n", first ? fee : lowFee + (fee - lowFee) * (aK - lowK) / (k - lowK));
            return 0;
        }
        lowK = k;
        lowFee = fee;
        first = false;
    }
    std::printf("%.2f\n", lowFee);
    return 0;
}
