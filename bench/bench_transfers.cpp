// The two transfers on the full advanced window: configuration to window and window to
// configuration, in the desk mode (0) and the bed mode (1). Run offscreen.

#include "app/application.h"
#include "app/frmmain.h"
#include "form/transfers.h"

#include <moxtasim.h>

#include <QApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

// The quit requester is made a no-op, so a start-up that asks to end queues no application exit
// during the benchmark.
std::unique_ptr<app::TfrmMain> window(int mode)
{
    app::TfrmMain::quitRequester() = [](int) {};
    // A bench with no box: the transfers work on the window alone.
    moxtasim::loadBench("[bench]\nlin_baud=0\n");
    app::StartOptions options;
    options.arguments = {QStringLiteral("COMBINED")};
    // Built without the application's other windows and never shown.
    auto w = std::make_unique<app::TfrmMain>(options);
    // Mode 0 is the desk mode and mode 1 the bed mode.
    w->modeItem(mode)->trigger();
    return w;
}

void BM_ShowConfiguration(benchmark::State& state)
{
    auto w = window(int(state.range(0)));
    // Each iteration times one whole transfer on the same window and state.
    for (auto _ : state)
        config::showConfiguration(*w, w->state());
}
BENCHMARK(BM_ShowConfiguration)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_StoreConfiguration(benchmark::State& state)
{
    auto w = window(int(state.range(0)));
    for (auto _ : state)
        config::storeConfiguration(*w, w->state());
}
BENCHMARK(BM_StoreConfiguration)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir settings;
    qputenv("APPDATA", settings.path().toLocal8Bit());
    // The application and its font exist before any benchmark builds a window.
    QApplication application(argc, argv);
    app::setUpApplication();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
