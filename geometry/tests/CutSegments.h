#pragma once
// The line segments of a cut, as a sorted list that two cutters can be compared by: each
// segment's end points (the lexicographically smaller first), sorted by the segment's midpoint.
// Composite outputs (pieces, blocks) are walked leaf by leaf.

#include <gtest/gtest.h>

#include <vtkCell.h>
#include <vtkCompositeDataIterator.h>
#include <vtkCompositeDataSet.h>
#include <vtkPolyData.h>
#include <vtkSmartPointer.h>

#include <algorithm>
#include <array>
#include <vector>

namespace vltest {

using CutSegment = std::array<double, 6>;

inline void AppendSegments(vtkDataObject* data, std::vector<CutSegment>& out) {
  if (auto* composite = vtkCompositeDataSet::SafeDownCast(data)) {
    vtkSmartPointer<vtkCompositeDataIterator> it;
    it.TakeReference(composite->NewIterator());
    for (it->InitTraversal(); !it->IsDoneWithTraversal(); it->GoToNextItem()) {
      AppendSegments(it->GetCurrentDataObject(), out);
    }
    return;
  }
  auto* cut = vtkPolyData::SafeDownCast(data);
  if (!cut) return;
  for (vtkIdType c = 0; c < cut->GetNumberOfCells(); ++c) {
    vtkCell* cell = cut->GetCell(c);
    if (cell->GetNumberOfPoints() != 2) continue;
    std::array<double, 3> a, b;
    cut->GetPoint(cell->GetPointId(0), a.data());
    cut->GetPoint(cell->GetPointId(1), b.data());
    if (b < a) std::swap(a, b);
    out.push_back({a[0], a[1], a[2], b[0], b[1], b[2]});
  }
}

inline std::vector<CutSegment> CutSegments(vtkDataObject* data) {
  std::vector<CutSegment> out;
  AppendSegments(data, out);
  auto mid = [](const CutSegment& s) {
    return std::array<double, 3>{s[0] + s[3], s[1] + s[4], s[2] + s[5]};
  };
  std::sort(out.begin(), out.end(),
            [&](const CutSegment& l, const CutSegment& r) { return mid(l) < mid(r); });
  return out;
}

inline void ExpectSameSegments(const std::vector<CutSegment>& ours,
                               const std::vector<CutSegment>& theirs, double tolerance = 1e-5) {
  ASSERT_EQ(ours.size(), theirs.size());
  for (size_t i = 0; i < ours.size(); ++i) {
    for (int k = 0; k < 6; ++k) ASSERT_NEAR(ours[i][k], theirs[i][k], tolerance) << "segment " << i;
  }
}

}  // namespace vltest
