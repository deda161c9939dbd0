#include "vtkCollisionDetectionFilter2.h"

#include "xCellTriangles.h"

#include <vtkIdList.h>
#include <vtkIdTypeArray.h>
#include <vtkInformationVector.h>
#include <vtkMatrix4x4.h>
#include <vtkNew.h>
#include <vtkOBBTree.h>
#include <vtkObjectFactory.h>
#include <vtkPolyData.h>
#include <vtkTriangle.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <set>
#include <vector>

vtkStandardNewMacro(vtkCollisionDetectionFilter2);

vtkCollisionDetectionFilter2::vtkCollisionDetectionFilter2() { CollinearEdgesTouch = true; }

vtkCollisionDetectionFilter2::~vtkCollisionDetectionFilter2() = default;

void vtkCollisionDetectionFilter2::SetOBBTrees(vtkOBBTree* tree0, vtkOBBTree* tree1) {
  GivenTree0 = tree0;
  GivenTree1 = tree1;
}

int vtkCollisionDetectionFilter2::RequestData(vtkInformation* request, vtkInformationVector** inputVector,
                                              vtkInformationVector* outputVector) {
  // What the base needs to walk the trees: without it the base only leaves empty outputs.
  LastRunComplete = vtkPolyData::GetData(inputVector[0]) && vtkPolyData::GetData(inputVector[1]) &&
                    GetMatrix(0) && GetMatrix(1) && GivenTree0 && GivenTree1;
  const int done = Superclass::RequestData(request, inputVector, outputVector);
  return LastRunComplete ? done : 0;
}

bool vtkCollisionDetectionFilter2::PrepareTrees(vtkPolyData*, vtkPolyData*, vtkOBBTree*& tree0,
                                                vtkOBBTree*& tree1) {
  if (!GivenTree0 || !GivenTree1) {
    vtkErrorMacro(<< "No OBB tree defined!");
    return false;
  }
  tree0 = GivenTree0;
  tree1 = GivenTree1;
  return true;
}

namespace {

using Triangle = std::array<double, 9>;

// The triangles of a cell, its points moved through the matrix (null: unchanged).
void CellTriangles(xCellTriangles& cells, vtkIdType cell, vtkMatrix4x4* matrix,
                   std::vector<Triangle>& out) {
  out.clear();
  int count = 0;
  const double* corners = cells.Get(cell, count);
  for (int t = 0; t < count; ++t) {
    Triangle triangle;
    for (int k = 0; k < 3; ++k) {
      double p[4] = {corners[9 * t + 3 * k], corners[9 * t + 3 * k + 1], corners[9 * t + 3 * k + 2],
                     1.0};
      if (matrix) {
        double moved[4];
        matrix->MultiplyPoint(p, moved);
        std::copy(moved, moved + 3, p);
      }
      std::copy(p, p + 3, triangle.begin() + 3 * k);
    }
    out.push_back(triangle);
  }
}

// A triangle's bounds, widened by a millionth of its size (and a hair more) so that the
// triangle test's own rounding never meets a pair the bounds have already ruled out.
struct Bounds {
  double low[3], high[3];
  explicit Bounds(const Triangle& t) {
    for (int d = 0; d < 3; ++d) {
      low[d] = std::min({t[size_t(d)], t[size_t(3 + d)], t[size_t(6 + d)]});
      high[d] = std::max({t[size_t(d)], t[size_t(3 + d)], t[size_t(6 + d)]});
      const double margin = 1e-6 * (high[d] - low[d] + std::fabs(low[d]) + std::fabs(high[d])) + 1e-12;
      low[d] -= margin;
      high[d] += margin;
    }
  }
  bool Overlaps(const Bounds& o) const {
    return low[0] <= o.high[0] && o.low[0] <= high[0] && low[1] <= o.high[1] && o.low[1] <= high[1] &&
           low[2] <= o.high[2] && o.low[2] <= high[2];
  }
};

struct Search {
  xCellTriangles cells0;
  xCellTriangles cells1;
  std::vector<Triangle> cellTriangles, leafTriangles, triangles1;
  std::vector<Bounds> leafBounds;
  std::set<vtkIdType> touching;
  Search(vtkPolyData* mesh0, vtkPolyData* mesh1) : cells0(mesh0), cells1(mesh1) {}
};

// Every pair of overlapping leaf boxes: the cells of mesh1 not yet found are tested against the
// leaf's triangles of mesh0 (in mesh0's space, gathered once per leaf pair).
int LeafPairs(vtkOBBNode* node0, vtkOBBNode* node1, vtkMatrix4x4* oneToZero, void* data) {
  auto* search = static_cast<Search*>(data);
  search->leafTriangles.clear();
  for (vtkIdType i = 0; i < node0->Cells->GetNumberOfIds(); ++i) {
    CellTriangles(search->cells0, node0->Cells->GetId(i), nullptr, search->cellTriangles);
    search->leafTriangles.insert(search->leafTriangles.end(), search->cellTriangles.begin(),
                                 search->cellTriangles.end());
  }
  if (search->leafTriangles.empty()) return 0;
  // Most pairs of a leaf pair lie apart: their bounds say so far more cheaply than the exact test.
  search->leafBounds.clear();
  for (const Triangle& a : search->leafTriangles) search->leafBounds.emplace_back(a);
  for (vtkIdType j = 0; j < node1->Cells->GetNumberOfIds(); ++j) {
    const vtkIdType cell1 = node1->Cells->GetId(j);
    if (search->touching.count(cell1) != 0) continue;
    CellTriangles(search->cells1, cell1, oneToZero, search->triangles1);
    bool touches = false;
    for (const Triangle& b : search->triangles1) {
      const Bounds bBounds(b);
      for (size_t i = 0; i < search->leafTriangles.size(); ++i) {
        if (!bBounds.Overlaps(search->leafBounds[i])) continue;
        const Triangle& a = search->leafTriangles[i];
        if (vtkTriangle::TrianglesIntersect(&a[0], &a[3], &a[6], &b[0], &b[3], &b[6])) {
          touches = true;
          break;
        }
      }
      if (touches) break;
    }
    if (touches) search->touching.insert(cell1);
  }
  return 0;
}

}  // namespace

vtkSmartPointer<vtkIdTypeArray> vtkCollisionDetectionFilter2::TouchingCells(
    vtkPolyData* mesh0, vtkOBBTree* tree0, vtkMatrix4x4* matrix0, vtkPolyData* mesh1,
    vtkOBBTree* tree1, vtkMatrix4x4* matrix1) {
  auto cells = vtkSmartPointer<vtkIdTypeArray>::New();
  if (!mesh0 || !mesh1 || !tree0 || !tree1 || mesh0->GetNumberOfCells() == 0 ||
      mesh1->GetNumberOfCells() == 0) {
    return cells;
  }
  const double determinant = matrix0->Determinant();
  if (!(std::fabs(determinant) > 1e-12) || !std::isfinite(determinant)) return cells;
  vtkNew<vtkMatrix4x4> worldToZero, oneToZero;
  vtkMatrix4x4::Invert(matrix0, worldToZero);
  vtkMatrix4x4::Multiply4x4(worldToZero, matrix1, oneToZero);
  Search search(mesh0, mesh1);
  tree0->IntersectWithOBBTree(tree1, oneToZero, LeafPairs, &search);
  for (vtkIdType cell : search.touching) cells->InsertNextValue(cell);
  return cells;
}
