// One frame of a film (orvendel-sim run --frames) in its parts: the drawing, the PNG encoding
// and the atomic save, on the window's 48-taon lattice at the default view.
#include <benchmark/benchmark.h>

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageWriter>
#include <QTemporaryDir>
#include <string>
#include <string_view>

#include "image/film_writer.h"
#include "image/picture_files.h"
#include "model/file_io.h"
#include "model/model.h"
#include "model/structure_file.h"
#include "view/shown_view.h"

namespace {

Model Shown() {
  return LoadStructure(ORVENDEL_EXAMPLES "/lattice.gwo");
}

QByteArray Encoded(const QImage& image) {
  QByteArray png;
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  QImageWriter writer(&buffer, "png");
  writer.write(image);
  return png;
}

void BM_FrameDrawn(benchmark::State& state) {
  const Model m = Shown();
  const PictureSetup setup;
  for (auto _ : state) benchmark::DoNotOptimize(PicturePixels(m, setup));
}
BENCHMARK(BM_FrameDrawn)->Unit(benchmark::kMillisecond);

void BM_FrameEncoded(benchmark::State& state) {
  const QImage image = PicturePixels(Shown(), PictureSetup{});
  for (auto _ : state) benchmark::DoNotOptimize(Encoded(image));
  state.counters["bytes"] = static_cast<double>(Encoded(image).size());
}
BENCHMARK(BM_FrameEncoded)->Unit(benchmark::kMillisecond);

// Into a fresh name each time, as a film's frames are.
void BM_FrameSaved(benchmark::State& state) {
  const QByteArray png = Encoded(PicturePixels(Shown(), PictureSetup{}));
  const QTemporaryDir dir;
  int n = 0;
  for (auto _ : state)
    WriteFileAtomically(dir.path().toStdString() + "/frame-" + std::to_string(n++) + ".png",
                        std::string_view(png.constData(), static_cast<std::size_t>(png.size())));
}
BENCHMARK(BM_FrameSaved)->Unit(benchmark::kMillisecond);

// All three, as SavePng after PicturePixels.
void BM_FrameWhole(benchmark::State& state) {
  const Model m = Shown();
  const QTemporaryDir dir;
  int n = 0;
  for (auto _ : state)
    SavePng(PicturePixels(m, PictureSetup{}),
            dir.path().toStdString() + "/frame-" + std::to_string(n++) + ".png");
}
BENCHMARK(BM_FrameWhole)->Unit(benchmark::kMillisecond);

// Twenty frames of a film drawn and saved: each in turn on the drawing thread (0), or handed
// to a FilmWriter of that many encoders, which has saved them all when the iteration ends.
void BM_Film(benchmark::State& state) {
  const Model m = Shown();
  const QTemporaryDir dir;
  const int encoders = static_cast<int>(state.range(0));
  int n = 0;
  auto name = [&] { return dir.path().toStdString() + "/frame-" + std::to_string(n++) + ".png"; };
  for (auto _ : state) {
    if (encoders == 0) {
      for (int k = 0; k < 20; ++k) SavePng(PicturePixels(m, PictureSetup{}), name());
    } else {
      FilmWriter film(encoders);
      for (int k = 0; k < 20; ++k) film.Add(PicturePixels(m, PictureSetup{}), name());
      film.Wait();
    }
  }
  state.counters["frames/s"] = benchmark::Counter(20.0 * static_cast<double>(state.iterations()),
                                                  benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Film)
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Arg(4)
    ->Arg(8)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
