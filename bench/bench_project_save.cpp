// Saving a 512 x 512 x 400 planning project (the voxel file in ten chunks with progress, then
// the item store and the project store, all through temporary files renamed into place) against
// a plain write of the same voxel bytes and CXml saves of the same two stores, in the same run.
// Counter `ratio` is ours / reference of the median times per iteration (`ours_ms`,
// `reference_ms`).
#include "CXml.h"
#include "TProjectFileSet.h"

#include "BenchTiming.h"

#include <benchmark/benchmark.h>

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <cstdlib>
#include <memory>
#include <vector>

namespace {

constexpr int kDims[3] = {512, 512, 400};
constexpr qint64 kVoxelBytes = qint64(kDims[0]) * kDims[1] * kDims[2] * 2;

using benchtiming::Clock;
using benchtiming::Seconds;

// The stores a saved project holds: the volume header, a screenshot, a 2D collection, bookmarks
// and the embedded templates in the project store; a few hundred items in the item store.
struct Fixture {
  Fixture() {
    if (!dir.isValid()) std::abort();
    voxels.reset(new short[size_t(kVoxelBytes / 2)]);
    for (qint64 i = 0; i < kVoxelBytes / 2; ++i) voxels[size_t(i)] = short((i * 7) % 3000 - 1000);
    for (int i = 0; i < 3; ++i) {
      store.SetIntData(QStringLiteral("DIM_%1").arg(i), kDims[i]);
      store.SetDoubleData(QStringLiteral("MM_%1").arg(i), 0.3);
    }
    store.SetIntData("WW", 4000);
    store.SetIntData("WL", 1000);
    store.SetStringData(QStringLiteral("PATIENT_DATA"), QStringLiteral("Phantom^Cbct\nVLPH0001"));
    for (int i = 0; i < 3; ++i) store.SetDoubleData(QStringLiteral("OFFSET_%1").arg(i), -75.0);
    QImage shot(1920, 1080, QImage::Format_RGB32);
    shot.fill(Qt::darkGray);
    // The screenshot's BMP bytes, as the store keeps a pixmap (no GUI application here).
    QByteArray bmp;
    QBuffer buffer(&bmp);
    buffer.open(QIODevice::WriteOnly);
    shot.save(&buffer, "BMP");
    store.SetBinaryData(QStringLiteral("PROJECT_SCREENSHOT"), bmp.constData(), bmp.size());
    for (int i = 0; i < 50; ++i) {
      const QString p = QStringLiteral("COLLECTION_2D::OBJECT_%1::").arg(i);
      store.SetIntData(p + "TYPE", 3);
      const double points[6] = {i * 1.0, 2.0, 3.0, 4.0, 5.0, 6.0};
      store.SetDoubleArrayData(p + "POINTS", points, 6);
    }
    store.SetIntData(QStringLiteral("BOOKMARKS::LAYOUT::BOOKMARKS_COUNT"), 0);
    const std::vector<char> templateBytes(300 * 1024, 't');
    for (const QString& name : TProjectFileSet::DentalTemplateNames()) {
      store.SetBinaryData(name + "::FileStream", templateBytes.data(), int(templateBytes.size()));
    }
    for (int i = 0; i < 300; ++i) {
      const QString p = QStringLiteral("COLLECTION_3D::OBJECT_%1::").arg(i);
      items.SetIntData(p + "TYPE", 8);
      const double matrix[16] = {1, 0, 0, i * 0.5, 0, 1, 0, 2, 0, 0, 1, 3, 0, 0, 0, 1};
      items.SetDoubleArrayData(p + "MATRIX", matrix, 16);
    }
  }

  static Fixture& Get() {
    static Fixture fixture;
    return fixture;
  }

  QTemporaryDir dir;
  std::unique_ptr<short[]> voxels;
  CXml store;
  CXml items;
};

bool PlainSave(Fixture& f) {
  QFile file(f.dir.filePath("reference.prinfo"));
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
  const bool ok = file.write(reinterpret_cast<const char*>(f.voxels.get()), kVoxelBytes) == kVoxelBytes;
  file.close();
  return ok && f.items.SaveToFile(f.dir.filePath("reference.stlinfo")) == 1 &&
         f.store.SaveToFile(f.dir.filePath("reference.pr")) == 1;
}

bool ProjectSave(Fixture& f, int& lastProgress) {
  TProjectFileSet set(f.dir.path(), "ours");
  return set.Write(reinterpret_cast<const char*>(f.voxels.get()), kVoxelBytes, f.store, &f.items,
                   [&lastProgress](int percent) { lastProgress = percent; }, nullptr);
}

void BM_ProjectSave(benchmark::State& state) {
  Fixture& f = Fixture::Get();
  std::vector<double> ours, reference;
  int lastProgress = 0;
  bool oursFirst = true;
  for (auto _ : state) {
    // Alternate the order, so neither side always finds the page cache warmed by the other.
    for (int side = 0; side < 2; ++side) {
      const bool runOurs = (side == 0) == oursFirst;
      const Clock::time_point t0 = Clock::now();
      const bool ok = runOurs ? ProjectSave(f, lastProgress) : PlainSave(f);
      const Clock::time_point t1 = Clock::now();
      if (!ok) {
        state.SkipWithError(runOurs ? "project save failed" : "reference save failed");
        return;
      }
      (runOurs ? ours : reference).push_back(Seconds(t0, t1));
    }
    oursFirst = !oursFirst;
  }
  if (lastProgress != 100) state.SkipWithError("progress did not reach 100");
  benchtiming::ReportRatio(state, ours, reference);
  state.SetBytesProcessed(int64_t(state.iterations()) * kVoxelBytes);
}

BENCHMARK(BM_ProjectSave)->Unit(benchmark::kMillisecond)->Iterations(benchtiming::Iterations(20))->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
