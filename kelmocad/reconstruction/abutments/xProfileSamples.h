#pragma once
// SkipProfileSamples: moves past the samples a column of the emergence profile writes.  A column
// of n steps writes two points per step but one, which writes a single point (the first or the
// last step, as last says): 2 n - 1 samples in all, the same total either way.  The cursor walks
// over xyz float triples; n <= 0 skips nothing.

void SkipProfileSamples(float*& cursor, int& counter, bool last, int n);
