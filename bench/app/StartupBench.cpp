// Start-up of the application object over the build's data: every step from the command line to the shown
// main window, with the shipped libraries as the library folder and with a user folder (short-form caches).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "app/CYAApp.h"
#include "app/StartupHooks.h"
#include "platform/core/Profile.h"

namespace {

QApplication& Qt() {
  static int argc = 1;
  static char name[] = "startup_bench";
  static char* argv[] = {name, nullptr};
  qputenv("QT_QPA_PLATFORM", "offscreen");
  static QApplication app(argc, argv);
  return app;
}

std::string PrepareFolders(bool userLibraries) {
  const std::filesystem::path root = std::filesystem::temp_directory_path() / "ostrel-startup-bench";
  std::filesystem::remove_all(root);
  std::filesystem::create_directories(root / "config");
  setenv("XDG_CONFIG_HOME", (root / "config").c_str(), 1);
  setenv("XDG_DATA_HOME", (root / "share").c_str(), 1);
  setenv("OSTREL_INSTALL_DIR", OSTREL_BENCH_BINARY_DIR, 1);
  if (userLibraries) {
    const std::filesystem::path libs = root / "libraries";
    std::filesystem::copy(OSTREL_BENCH_BINARY_DIR "/data/libraries", libs,
                          std::filesystem::copy_options::recursive);
    platform::Profile("Brenhold", "Corvelle").WriteString("5.80 FileInfo", "lib dir", libs.string());
  }
  return root.string();
}

void BM_Startup(benchmark::State& state) {
  Qt();
  const std::string root = PrepareFolders(state.range(0) != 0);
  for (auto _ : state) {
    StartupHooks hooks;
    CYAApp app(&hooks);
    benchmark::DoNotOptimize(app.InitInstance({}));
  }
  std::filesystem::remove_all(root);
}

BENCHMARK(BM_Startup)->Arg(0)->Arg(1)->ArgName("user_libraries")->Unit(benchmark::kMillisecond);

}  // namespace
