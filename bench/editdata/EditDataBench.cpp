// Opening the Edit Data dialog and pressing OK, by number of points, against the same texts put
// into and read back from a plain QTableWidget. Prints each time, its ratio to the reference
// and the growth from one size to the next against linear growth.

#include "datatable/DataTableIds.h"
#include "datatable/EditDataDlg.h"

#include "crt/CrtNumbers.h"
#include "framework/testing/ScriptedPrompts.h"
#include "support/RatioReporter.h"
#include "vbx/Vbx.h"

#include <benchmark/benchmark.h>

#include <QAbstractButton>
#include <QApplication>
#include <QTableWidget>

#include <chrono>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {

// Times a modal dialog from construction until OK, and a bare table filled with and read back from
// the same numbers, at each of these sizes. Points supplies both benchmarks with identical input.
// The results travel through RatioReporter: main runs everything first, then looks each time up by
// its full benchmark name and derives ratios and growth from it.
const std::vector<int> kSizes = {1000, 10000, 32767};

void Points(int n, std::vector<double> &x, std::vector<double> &y)
{
    // The dialog benchmark passes the same two vectors in on every iteration, so without clearing,
    // a second call would append n more points.
    x.clear();
    y.clear();
    for (int i = 0; i < n; ++i) {
        x.push_back(i * 0.731 + 1.0 / (i + 3));
        y.push_back(-i * 1.37e-3);
    }
}

void BM_EditDataOpenAndOk(benchmark::State &state)
{
    const int n = static_cast<int>(state.range(0));
    std::vector<double> x, y;
    double openSeconds = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Points(n, x, y);
        ScriptedPrompts prompts;
        auto start = std::chrono::steady_clock::now();
        // The action has to be queued before DoModal blocks. It captures start by reference, so it
        // measures from the value assigned after ResumeTiming, not from the one above; start is
        // declared early only so that the lambda can name it.
        prompts.QueueDialogAction([&](CDialog &d) {
            openSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            qobject_cast<QAbstractButton *>(d.GetDlgItem(IDOK))->click();
        });
        state.ResumeTiming();
        start = std::chrono::steady_clock::now();
        CEditDataDlg dlg(x, y);
        if (dlg.DoModal() != IDOK || x.size() != static_cast<std::size_t>(n))
            state.SkipWithError("the dialog did not give the points back");
    }
    // kAvgIterations divides the sum by the iteration count: 10 openings totalling 0.5 s are
    // reported as 50 ms.
    state.counters["open_ms"] = benchmark::Counter(openSeconds * 1000, benchmark::Counter::kAvgIterations);
}

void BM_PlainTableReference(benchmark::State &state)
{
    const int n = static_cast<int>(state.range(0));
    std::vector<double> x, y;
    Points(n, x, y);
    for (auto _ : state) {
        // The five extra rows never get items, so item() returns null for them and the reading
        // loop has to test for it. The table owns the items set into it and frees them at the end
        // of each iteration, inside the measured time.
        QTableWidget table(n + 5, 2);
        for (int i = 0; i < n; ++i) {
            table.setItem(i, 0, new QTableWidgetItem(QString::fromStdString(crt::FormatG(x[i]))));
            table.setItem(i, 1, new QTableWidgetItem(QString::fromStdString(crt::FormatG(y[i]))));
        }
        double sum = 0;
        for (int i = 0; i < n + 5; ++i) {
            for (int c = 0; c < 2; ++c)
                if (const QTableWidgetItem *item = table.item(i, c))
                    sum += crt::Atof(item->text().toStdString());
        }
        benchmark::DoNotOptimize(sum);
    }
}

void Sizes(benchmark::internal::Benchmark *b)
{
    for (int n : kSizes)
        b->Arg(n);
    // The minimum time becomes part of each benchmark's name, so a change here must also be made
    // in the lookup in main.
    b->Unit(benchmark::kMillisecond)->MinTime(0.5);
}

BENCHMARK(BM_EditDataOpenAndOk)->Apply(Sizes);
BENCHMARK(BM_PlainTableReference)->Apply(Sizes);

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("PATH", QByteArray(PIXVAL_BIN_DIR ":") + qgetenv("PATH"));
    QApplication app(argc, argv);
    EnableVBX();
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    // Builds names such as BM_EditDataOpenAndOk/1000/min_time:0.500. Anything not above zero comes
    // back as 0.0, which the divisions below test for.
    auto time = [&](const char *name, int n) {
        const double seconds = reporter.Seconds(std::string(name) + "/" + std::to_string(n) + "/min_time:0.500");
        return seconds > 0 ? seconds : 0.0;
    };
    std::printf("\nEdit Data open + OK against a plain QTableWidget filled and read back:\n");
    for (int n : kSizes) {
        const double dialog = time("BM_EditDataOpenAndOk", n);
        const double plain = time("BM_PlainTableReference", n);
        std::printf("  %6d points: %8.2f ms, reference %8.2f ms, ratio %.2f%s\n", n, dialog * 1e3, plain * 1e3,
                    plain > 0 ? dialog / plain : 0.0,
                    n == 10000 ? (dialog < 0.2 ? "  (goal < 200 ms: met)" : "  (goal < 200 ms: missed)") : "");
    }
    for (std::size_t i = 1; i < kSizes.size(); ++i) {
        const double a = time("BM_EditDataOpenAndOk", kSizes[i - 1]);
        const double b = time("BM_EditDataOpenAndOk", kSizes[i]);
        // From 1000 to 10000 points linear growth is x10; a measured x12 would print as x1.20 per
        // point.
        const double linear = static_cast<double>(kSizes[i]) / kSizes[i - 1];
        std::printf("  growth %d -> %d points: x%.2f (linear x%.2f, per point x%.2f)\n", kSizes[i - 1], kSizes[i],
                    a > 0 ? b / a : 0.0, linear, a > 0 ? b / a / linear : 0.0);
    }
    benchmark::Shutdown();
    return 0;
}
