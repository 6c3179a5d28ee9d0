#pragma once

#include <map>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

namespace korvane::bench {

// The console report, keeping each benchmark's real time per iteration by its function name
// (the last of its arguments) and by its name with its arguments ("BM_Edit/100"), so a program
// can print the ratio of two of them last.
class RecordingReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.iterations > 0) {
                times[run.run_name.function_name] = run.GetAdjustedRealTime();
                if (!run.run_name.args.empty()) {
                    times[run.run_name.function_name + '/' + run.run_name.args] =
                        run.GetAdjustedRealTime();
                }
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }
    // One benchmark's time over another's, or 0 when either did not run.
    double ratio(const std::string& measured, const std::string& floor) const {
        const auto m = times.find(measured);
        const auto f = times.find(floor);
        return m != times.end() && f != times.end() && f->second > 0 ? m->second / f->second : 0.0;
    }
    std::map<std::string, double> times;
};

}  // namespace korvane::bench
