#include "xProfileSamples.h"

void SkipProfileSamples(float*& cursor, int& counter, bool last, int n) {
  if (n <= 0) return;
  // Where the single-point step falls does not change how far the column reaches.
  const int samples = last ? (n - 1) * 2 + 1 : 1 + (n - 1) * 2;
  cursor += 3 * samples;
  counter += samples;
}
