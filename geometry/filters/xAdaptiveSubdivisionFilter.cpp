#include "xAdaptiveSubdivisionFilter.h"

#include <vtkCellArray.h>
#include <vtkIdList.h>
#include <vtkInformation.h>
#include <vtkInformationVector.h>
#include <vtkMath.h>
#include <vtkNew.h>
#include <vtkObjectFactory.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <unordered_map>
#include <vector>

vtkStandardNewMacro(xAdaptiveSubdivisionFilter);

namespace {

using Triangle = std::array<vtkIdType, 3>;

double Area(const double a[3], const double b[3], const double c[3]) {
  double u[3], v[3], n[3];
  for (int k = 0; k < 3; ++k) {
    u[k] = b[k] - a[k];
    v[k] = c[k] - a[k];
  }
  vtkMath::Cross(u, v, n);
  return 0.5 * vtkMath::Norm(n);
}

std::uint64_t EdgeKey(vtkIdType a, vtkIdType b) {
  const auto lo = static_cast<std::uint64_t>(std::min(a, b));
  const auto hi = static_cast<std::uint64_t>(std::max(a, b));
  return (hi << 32) | lo;
}

}  // namespace

xAdaptiveSubdivisionFilter::xAdaptiveSubdivisionFilter() {
  MaximumEdgeLength = 0.1;
  MaximumTriangleArea = 1.0;
  MaximumNumberOfTriangles = VTK_ID_MAX;
  MaximumNumberOfPasses = VTK_ID_MAX;
}

void xAdaptiveSubdivisionFilter::SetMaximumEdgeLength(double length) {
  const double clamped = std::clamp(length, 1e-6, 1e299);
  if (clamped != MaximumEdgeLength) {
    MaximumEdgeLength = clamped;
    Modified();
  }
}

void xAdaptiveSubdivisionFilter::SetPointMask(const std::uint8_t* mask) {
  if (mask != pointMask) {
    pointMask = mask;
    Modified();
  }
}

int xAdaptiveSubdivisionFilter::RequestData(vtkInformation* request,
                                            vtkInformationVector** inputVector,
                                            vtkInformationVector* outputVector) {
  if (!pointMask) {
    return vtkAdaptiveSubdivisionFilter::RequestData(request, inputVector, outputVector);
  }
  vtkPolyData* input = vtkPolyData::GetData(inputVector[0]);
  vtkPolyData* output = vtkPolyData::GetData(outputVector);
  if (!input || !output || !input->GetPoints() || !input->GetPolys()) {
    return 1;
  }
  // Edges are split where both ends are free and the edge is too long, or the triangle too
  // large; one split decision per edge keeps neighbouring triangles conforming.
  const vtkIdType inputPoints = input->GetNumberOfPoints();
  vtkNew<vtkPoints> points;
  points->SetDataType(input->GetPoints()->GetDataType());
  points->DeepCopy(input->GetPoints());
  std::vector<Triangle> triangles;
  vtkNew<vtkIdList> cell;
  for (vtkIdType c = 0; c < input->GetPolys()->GetNumberOfCells(); ++c) {
    input->GetPolys()->GetCellAtId(c, cell);
    if (cell->GetNumberOfIds() == 3) triangles.push_back({cell->GetId(0), cell->GetId(1), cell->GetId(2)});
  }
  auto masked = [&](vtkIdType p) { return p < inputPoints && pointMask[p] != 0; };
  const double maxLength2 = MaximumEdgeLength * MaximumEdgeLength;
  for (vtkIdType pass = 0; pass < MaximumNumberOfPasses; ++pass) {
    std::unordered_map<std::uint64_t, vtkIdType> splits;
    for (const Triangle& t : triangles) {
      double p[3][3];
      for (int k = 0; k < 3; ++k) points->GetPoint(t[k], p[k]);
      const bool large = Area(p[0], p[1], p[2]) > MaximumTriangleArea;
      for (int k = 0; k < 3; ++k) {
        const vtkIdType a = t[k], b = t[(k + 1) % 3];
        if (masked(a) || masked(b)) continue;
        if (large || vtkMath::Distance2BetweenPoints(p[k], p[(k + 1) % 3]) > maxLength2) {
          splits.emplace(EdgeKey(a, b), -1);
        }
      }
    }
    if (splits.empty() ||
        static_cast<vtkIdType>(triangles.size() + 3 * splits.size()) > MaximumNumberOfTriangles) {
      break;
    }
    for (auto& split : splits) {
      const auto a = static_cast<vtkIdType>(split.first & 0xffffffffu);
      const auto b = static_cast<vtkIdType>(split.first >> 32);
      double pa[3], pb[3];
      points->GetPoint(a, pa);
      points->GetPoint(b, pb);
      split.second = points->InsertNextPoint(0.5 * (pa[0] + pb[0]), 0.5 * (pa[1] + pb[1]),
                                             0.5 * (pa[2] + pb[2]));
    }
    std::vector<Triangle> next;
    next.reserve(triangles.size() * 2);
    for (const Triangle& t : triangles) {
      vtkIdType mid[3];
      int count = 0, first = -1;
      for (int k = 0; k < 3; ++k) {
        const auto it = splits.find(EdgeKey(t[k], t[(k + 1) % 3]));
        mid[k] = it == splits.end() ? -1 : it->second;
        if (mid[k] >= 0) {
          ++count;
          if (first < 0) first = k;
        }
      }
      if (count == 0) {
        next.push_back(t);
      } else if (count == 3) {
        next.push_back({t[0], mid[0], mid[2]});
        next.push_back({mid[0], t[1], mid[1]});
        next.push_back({mid[2], mid[1], t[2]});
        next.push_back({mid[0], mid[1], mid[2]});
      } else if (count == 1) {
        const int k = first;
        next.push_back({t[k], mid[k], t[(k + 2) % 3]});
        next.push_back({mid[k], t[(k + 1) % 3], t[(k + 2) % 3]});
      } else {
        // Two split edges: k is the whole one; fan the quad beside it from its far midpoint.
        int k = 0;
        while (mid[k] >= 0) ++k;
        const vtkIdType a = t[k], b = t[(k + 1) % 3], c = t[(k + 2) % 3];
        const vtkIdType mbc = mid[(k + 1) % 3], mca = mid[(k + 2) % 3];
        next.push_back({mbc, c, mca});
        next.push_back({a, b, mbc});
        next.push_back({a, mbc, mca});
      }
    }
    triangles.swap(next);
  }
  vtkNew<vtkCellArray> polys;
  polys->AllocateExact(static_cast<vtkIdType>(triangles.size()),
                       static_cast<vtkIdType>(3 * triangles.size()));
  for (const Triangle& t : triangles) polys->InsertNextCell(3, t.data());
  output->SetPoints(points);
  output->SetPolys(polys);
  return 1;
}
