// Times the visual editor offscreen on the game's data: one colour-channel change
// (inputs, drawing list and the painted canvas) and the show of a planet.
#include "window_bench.h"
#include "ui/app.h"
#include "ui/colour_preview.h"

#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QMainWindow>
#include <QTabWidget>

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

namespace {

namespace fs = std::filesystem;

fs::path config_path() { return fs::temp_directory_path() / "lunavex-visual-bench-config.json"; }

// The window with the visual tab in front, the game's planets loaded and the first shown.
struct Editor {
    bench::SilentDialogs dialogs;
    QMainWindow window;
    std::unique_ptr<ui::App> app;

    Editor() {
        app = std::make_unique<ui::App>(&window, dialogs, config_path());
        app->document().session().folder_var->set(LUNAVEX_SOURCE_DIR "/tests/data/fixtures/dw2");
        window.resize(1400, 1000);
        window.show();
        auto* notebook = window.findChild<QTabWidget*>(QStringLiteral("notebook"));
        notebook->setCurrentIndex(notebook->count() - 1);
        bench::click(window, "tab_visual", "visual_load");
        bench::settle();
    }

    void pick(int index) {
        bench::pick(window, "visual_type", index);
    }
};

void visual_colour_channel_change(benchmark::State& state) {
    Editor editor;
    auto* canvas = editor.window.findChild<ui::ColourPreview*>(QStringLiteral("visual_preview_canvas"));
    canvas->setFixedSize(260, 700);
    bench::settle();
    const inputs::TextVarPtr green =
        editor.app->document().visual()._visual_vars.find(*editor.app->document().visual()._visual_current_oid)->colours.begin()->second.channels[1];
    QImage image(canvas->size(), QImage::Format_RGB32);
    int value = 0;
    for (auto _ : state) {
        green->set(std::to_string(value++ % 256));
        canvas->render(&image);
        benchmark::DoNotOptimize(image.constBits());
    }
    state.counters["items"] = static_cast<double>(canvas->items().size());
}
BENCHMARK(visual_colour_channel_change)->Unit(benchmark::kMicrosecond);

// Alternates two planets so each show builds both panels anew; the pending layout and
// deletion of the old panels are part of the time.
void visual_show_planet(benchmark::State& state) {
    Editor editor;
    int i = 0;
    for (auto _ : state) {
        editor.pick(i++ % 2);
        bench::settle();
    }
}
BENCHMARK(visual_show_planet)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return bench::run_offscreen_benchmarks(argc, argv, [] { fs::remove(config_path()); });
}
