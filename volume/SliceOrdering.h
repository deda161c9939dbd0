#pragma once
// Free helpers of the volume's slice ordering.  Slice positions are laid out by component:
// the x of every slice, then every y, then every z, so component `axis` of slice k is
// positions[axis * count + k].

// The value that most other values lie within 0.1 of.  Only values above 1e-6 count (a zero
// step is no step); the first value is the starting choice and a later value replaces the
// choice only when strictly more values lie near it, so ties keep the earlier one.  Returns 0
// for an empty array.
double MostFrequentValue(const double* values, int count);

// 1 when the positions advance strictly in one direction and ascend along the axis, 2 when they
// do so descending (or are all equal), 0 when the direction changes or a value is not a number.
// Fewer than two positions count as ascending.
int GetSliceOrder(const double* positions, int count, int axis);

// Stable sort of whole (x, y, z) triples into ascending order of their component along the
// axis; equal values keep their order.  Returns whether anything moved.
bool SortSlicePositions(double* positions, int count, int axis);
