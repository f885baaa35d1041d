#include "main_window.h"

#include <QApplication>

#include <benchmark/benchmark.h>

namespace {

// "Neues Spiel": a new deal and a board refresh that repaints nearly every tile one by one.
void NewGameRefresh(benchmark::State& run) {
    TForm1 form1;
    form1.show();
    for (auto _ : run) {
        form1.InitGame();
        form1.ShowImages();
    }
}
BENCHMARK(NewGameRefresh)->Unit(benchmark::kMillisecond);

} // namespace

// The window needs an application object; without a display use QT_QPA_PLATFORM=offscreen.
// scores.dat is created in the working directory, so run it from a scratch directory.
int main(int argc, char** argv) {
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
