#pragma once

#include <functional>
#include <string>
#include <vector>

namespace korvane::bench {

// One measured benchmark over its floor, both by function name. A labelled ratio is printed on
// its own line; a ratio that decides is a candidate for the program's last line.
struct Ratio {
    std::string measured;
    std::string floor;
    std::string label = {};
    bool decides = true;
};

// Runs the program's benchmarks in a widgets application drawn offscreen, with preferences kept
// in memory so that no run reads or writes the user's settings. `release` frees what the
// benchmarks keep between runs while the application still exists. Then the labelled ratios are
// printed, and last "ratio: X", the largest deciding one, when any of them ran.
int runBenchmarks(int argc, char** argv, const std::vector<Ratio>& ratios,
                  const std::function<void()>& release = {});

}  // namespace korvane::bench
