// The main window's list filled with a file's lines and its first screen painted, beside a plain
// QStringListModel and QListView given the same lines as ready-made QStrings (uniform item sizes
// on, its fastest setting). Both views are new for each round, as on a start-up, and painted
// into an image of the same size on Qt's offscreen platform.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QListView>
#include <QPainter>
#include <QStringListModel>
#include <cstdlib>
#include <string>

#include "LineFile.h"
#include "PaintedList.h"
#include "SampleLines.h"

namespace {

constexpr QSize kListSize(230, 600);

kalvox::LineList sampleLines(std::size_t count) {
  static std::string bytes;
  bytes = kalvox::bench::sampleFileBytes(count);  // kept alive by the static for the views
  return kalvox::LineList(nullptr, kalvox::splitLines(bytes));
}

void paintFirstScreen(QListView& view) {
  view.resize(kListSize);
  QImage image(kListSize, QImage::Format_RGB32);
  view.render(&image);
  benchmark::DoNotOptimize(image.constBits());
}

void FillAndPaintMainList(benchmark::State& state) {
  const auto lines = sampleLines(static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) {
    kalvox::ui::PaintedList list;
    list.setLines(lines);
    paintFirstScreen(list);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

void FillAndPaintQListViewBaseline(benchmark::State& state) {
  const auto lines = sampleLines(static_cast<std::size_t>(state.range(0)));
  QStringList strings;
  strings.reserve(static_cast<qsizetype>(lines.size()));
  for (auto line : lines) strings.push_back(QString::fromLatin1(line.data(), static_cast<qsizetype>(line.size())));
  for (auto _ : state) {
    QListView view;
    view.setUniformItemSizes(true);
    QStringListModel model;
    model.setStringList(strings);
    view.setModel(&model);
    paintFirstScreen(view);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

// 1k to 1M lines; the goal names 200,000.
void lineCounts(benchmark::internal::Benchmark* b) {
  for (long lines : {1'000L, 10'000L, 100'000L, 200'000L, 1'000'000L}) b->Arg(lines);
  b->Unit(benchmark::kMillisecond)->UseRealTime();
}

}  // namespace

BENCHMARK(FillAndPaintMainList)->Apply(lineCounts);
BENCHMARK(FillAndPaintQListViewBaseline)->Apply(lineCounts);

int main(int argc, char** argv) {
  if (std::getenv("QT_QPA_PLATFORM") == nullptr) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QApplication application(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
