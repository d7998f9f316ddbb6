// A figure beside its floor, measured so that other work on the machine cannot tilt their ratio:
// the two are measured in alternate rounds, and the ratio is the median of the rounds' own.
#pragma once

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace bench {

inline double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

struct Pair {
    double figure;
    double floor;
    double ratio;
};

// Each function measures one round and returns its time (any unit, the same for both).
inline Pair alternate(const std::function<double()>& figure, const std::function<double()>& floor, int rounds = 5)
{
    std::vector<double> figures, floors, ratios;
    for (int i = 0; i < rounds; ++i) {
        figures.push_back(figure());
        floors.push_back(floor());
        ratios.push_back(figures.back() / floors.back());
    }
    return {median(figures), median(floors), median(ratios)};
}

inline void printHeader()
{
    std::printf("%-56s %10s %10s %7s %6s\n", "", "figure ms", "floor ms", "ratio", "goal");
}

// goal 0: the line is for information.
inline void printLine(const char* what, const Pair& measured, double goal)
{
    char goalText[16] = "";
    if (goal > 0)
        std::snprintf(goalText, sizeof goalText, "%.1f", goal);
    std::printf("%-56s %10.2f %10.2f %7.2f %6s\n", what, measured.figure, measured.floor, measured.ratio, goalText);
    std::fflush(stdout);
}

}  // namespace bench
