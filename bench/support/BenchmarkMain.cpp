#include "bench/support/BenchmarkMain.h"

#include <algorithm>
#include <cstdio>

#include <benchmark/benchmark.h>
#include <QApplication>

#include "bench/support/RecordingReporter.h"
#include "platform/Preferences.h"

namespace korvane::bench {

int runBenchmarks(int argc, char** argv, const std::vector<Ratio>& ratios,
                  const std::function<void()>& release) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    setStandardPreferences(makeMemoryPreferences());
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    if (release) {
        release();
    }
    double largest = 0.0;
    for (const Ratio& ratio : ratios) {
        const double value = reporter.ratio(ratio.measured, ratio.floor);
        if (value <= 0.0) {
            continue;
        }
        if (!ratio.label.empty()) {
            std::printf("%s: %.2f\n", ratio.label.c_str(), value);
        }
        if (ratio.decides) {
            largest = std::max(largest, value);
        }
    }
    if (largest > 0.0) {
        std::printf("ratio: %.2f\n", largest);
    }
    std::fflush(stdout);
    return 0;
}

}  // namespace korvane::bench
