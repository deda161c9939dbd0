#pragma once
// What the benchmarks that draw through Qt widgets share.

#include "MessageSink.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QMessageBox>

namespace benchqt {

// The main of a benchmark on Qt widgets: the application, every message box answered with OK (a
// box would wait for a user), then the benchmarks.
inline int RunBenchmarksAnsweringBoxes(int argc, char** argv) {
  QApplication app(argc, argv);
  vl::SetMessageSink([](const vl::MessageRequest&) { return int(QMessageBox::Ok); });
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

// The main of a benchmark that needs a Qt application but shows nothing: offscreen unless the
// caller chose a platform.
inline int RunOffscreenBenchmarks(int argc, char** argv) {
  if (qgetenv("QT_QPA_PLATFORM").isEmpty()) qputenv("QT_QPA_PLATFORM", QByteArray("offscreen"));
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

// Lets Qt deliver the show, resize and expose events of a window just shown.
inline void Settle() {
  for (int i = 0; i < 10; ++i) QApplication::processEvents();
}

}  // namespace benchqt
