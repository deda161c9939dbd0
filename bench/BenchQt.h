#pragma once
// What the benchmarks that draw through Qt widgets share.

#include <QApplication>

namespace benchqt {

// Lets Qt deliver the show, resize and expose events of a window just shown.
inline void Settle() {
  for (int i = 0; i < 10; ++i) QApplication::processEvents();
}

}  // namespace benchqt
