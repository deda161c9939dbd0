// CXml save and load of a project-sized store (one 200 MB value and 10,000 small tags) against a
// plain write and read of the same number of bytes, in the same run.  Counter `ratio` is
// ours / reference of the median times per iteration (`ours_ms`, `reference_ms`): a file system's
// occasional stall on one iteration should not decide the result.  The save also reports
// `ratio_replace` against the same bytes written as our save must write them: into a new file
// beside the target, renamed over it (the old file's blocks are freed), so a failed save never
// leaves a half-written project.
#include "CXml.h"

#include "BenchTiming.h"

#include <benchmark/benchmark.h>

#include <QByteArray>
#include <QFile>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QTemporaryFile>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

const int kBigValueBytes = benchtiming::Sized(200 * 1000 * 1000, 2 * 1000 * 1000);
constexpr int kGroups = 100;
constexpr int kTagsPerGroup = 100;

using benchtiming::Clock;
using benchtiming::Seconds;

// The store, its file, and a buffer of the same size for the reference, made once.
struct Fixture {
  Fixture() {
    if (!dir.isValid()) std::abort();
    std::unique_ptr<char[]> big(new char[kBigValueBytes]);
    for (int i = 0; i < kBigValueBytes; ++i) big[i] = char(i * 31 + (i >> 12));
    store.SetBinaryData("VOLUME::VOXELS", big.get(), kBigValueBytes);
    for (int g = 0; g < kGroups; ++g) {
      const std::string group = "OBJECTS::OBJECT_" + std::to_string(g) + "::";
      for (int t = 0; t < kTagsPerGroup; t += 2) {
        store.SetIntData((group + "COUNT_" + std::to_string(t)).c_str(), g * t);
        store.SetDoubleData((group + "POSITION_" + std::to_string(t + 1)).c_str(), g * 0.001 + t);
      }
    }
    oursPath = dir.filePath("ours.pr");
    referencePath = dir.filePath("reference.bin");
    if (store.SaveToFile(oursPath) != 1) std::abort();
    fileBytes = QFile(oursPath).size();
    // The reference writes the same bytes count: the big value and the rest in a second buffer.
    rest = QByteArray(int(fileBytes - kBigValueBytes), 'x');
    bigCopy = std::move(big);
  }

  static Fixture& Get() {
    static Fixture fixture;
    return fixture;
  }

  QTemporaryDir dir;
  CXml store;
  QString oursPath;
  QString referencePath;
  qint64 fileBytes = 0;
  std::unique_ptr<char[]> bigCopy;
  QByteArray rest;
};

// A plain write of the same bytes: the file opened, truncated, written in two writes, closed.
bool PlainWrite(Fixture& f) {
  QFile file(f.referencePath);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
  const bool ok = file.write(f.bigCopy.get(), kBigValueBytes) == kBigValueBytes &&
                  file.write(f.rest) == f.rest.size();
  file.close();
  return ok;
}

// The same bytes written the safe way: a new file in the same folder, renamed over the target.
bool ReplaceWrite(Fixture& f) {
  QTemporaryFile file(f.referencePath + QStringLiteral(".XXXXXX"));
  if (!file.open()) return false;
  const bool ok = file.write(f.bigCopy.get(), kBigValueBytes) == kBigValueBytes &&
                  file.write(f.rest) == f.rest.size() && file.flush();
  file.close();
  if (!ok || std::rename(QFile::encodeName(file.fileName()).constData(),
                         QFile::encodeName(f.referencePath).constData()) != 0)
    return false;
  file.setAutoRemove(false);
  return true;
}

// A plain read of the whole file into one buffer.
std::unique_ptr<char[]> PlainRead(const QString& path, qint64 size) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) std::abort();
  std::unique_ptr<char[]> buffer(new char[size_t(size)]);
  if (file.read(buffer.get(), size) != size) std::abort();
  return buffer;
}

void Report(benchmark::State& state, const std::vector<double>& ours, const std::vector<double>& reference,
            qint64 bytes) {
  benchtiming::ReportRatio(state, ours, reference);
  state.SetBytesProcessed(int64_t(state.iterations()) * bytes);
}

void BM_CXmlSave(benchmark::State& state) {
  Fixture& f = Fixture::Get();
  // Both files exist and have been replaced once before the first timed write.
  for (int warm = 0; warm < 2; ++warm) {
    if (f.store.SaveToFile(f.oursPath) != 1 || !PlainWrite(f)) std::abort();
  }
  std::vector<double> ours, reference, replaced;
  benchtiming::RunAlternating(
      state,
      [&] {
        const auto t0 = Clock::now();
        if (f.store.SaveToFile(f.oursPath) != 1) state.SkipWithError("SaveToFile failed");
        return Seconds(t0, Clock::now());
      },
      [&] {
        const auto t0 = Clock::now();
        if (!PlainWrite(f)) state.SkipWithError("plain write failed");
        const double plain = Seconds(t0, Clock::now());
        const auto t1 = Clock::now();
        if (!ReplaceWrite(f)) state.SkipWithError("replacing write failed");
        replaced.push_back(Seconds(t1, Clock::now()));
        return plain;
      },
      ours, reference);
  Report(state, ours, reference, f.fileBytes);
  state.counters["replace_reference_ms"] = 1000.0 * benchtiming::Median(replaced);
  state.counters["ratio_replace"] = benchtiming::Median(ours) / benchtiming::Median(replaced);
}

void BM_CXmlLoad(benchmark::State& state) {
  Fixture& f = Fixture::Get();
  if (f.store.SaveToFile(f.oursPath) != 1 || !PlainWrite(f)) std::abort();
  std::vector<double> ours, reference;
  benchtiming::RunAlternating(
      state,
      [&] {
        auto loaded = std::make_unique<CXml>();
        const auto t0 = Clock::now();
        if (loaded->LoadFromFile(f.oursPath) != 0) state.SkipWithError("LoadFromFile failed");
        const double seconds = Seconds(t0, Clock::now());
        benchmark::DoNotOptimize(loaded->FirstChild());
        return seconds;
      },
      [&] {
        const auto t0 = Clock::now();
        auto bytes = PlainRead(f.referencePath, f.fileBytes);
        const double seconds = Seconds(t0, Clock::now());
        benchmark::DoNotOptimize(bytes.get());
        return seconds;
      },
      ours, reference);
  Report(state, ours, reference, f.fileBytes);
}

BENCHMARK(BM_CXmlSave)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(benchtiming::Iterations(9));
BENCHMARK(BM_CXmlLoad)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(benchtiming::Iterations(9));

}  // namespace

BENCHMARK_MAIN();
