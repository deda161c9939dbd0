#pragma once
// Small point sequences for the point-sequence tests: built from a list, read back as a list.

#include <vtkPoints.h>
#include <vtkSmartPointer.h>

#include <array>
#include <vector>

namespace pointseq {

using P = std::array<float, 3>;

inline vtkSmartPointer<vtkPoints> Seq(const std::vector<P>& points) {
  auto s = vtkSmartPointer<vtkPoints>::New();
  s->SetDataTypeToFloat();
  for (const P& p : points) s->InsertNextPoint(p[0], p[1], p[2]);
  return s;
}

inline std::vector<P> Read(vtkPoints* s) {
  std::vector<P> out;
  for (vtkIdType i = 0; i < s->GetNumberOfPoints(); ++i) {
    double q[3];
    s->GetPoint(i, q);
    out.push_back({float(q[0]), float(q[1]), float(q[2])});
  }
  return out;
}

}  // namespace pointseq
