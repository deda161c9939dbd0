// Search structures of a mesh object: OBB tree, closedness and collision.

#include "TPolyObjectVTK.h"
#include "TPolyObjectVTKInternal.h"

#include "ErrorReporting.h"

#include <vtkActor.h>
#include <vtkIdList.h>
#include <vtkFeatureEdges.h>
#include <vtkMatrix4x4.h>
#include <vtkNew.h>
#include <vtkOBBTree.h>
#include <vtkPolyData.h>
#include <vtkTriangle.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

using namespace polyobject;

namespace {

// The triangles of one cell (a triangle, a polygon or quad as a fan, a strip), each as its three
// points in the cell's mesh space moved through the matrix (null: unchanged).
void CellTriangles(vtkPolyData* mesh, vtkIdType cellId, vtkMatrix4x4* matrix,
                   std::vector<std::array<double, 9>>& out) {
  out.clear();
  const int type = mesh->GetCellType(cellId);
  vtkIdType count = 0;
  const vtkIdType* ids = nullptr;
  mesh->GetCellPoints(cellId, count, ids);
  if (count < 3) return;
  std::vector<std::array<double, 3>> points(static_cast<size_t>(count));
  for (vtkIdType i = 0; i < count; ++i) {
    double p[4] = {0, 0, 0, 1};
    mesh->GetPoint(ids[i], p);
    if (matrix) {
      double moved[4];
      matrix->MultiplyPoint(p, moved);
      for (int k = 0; k < 3; ++k) p[k] = moved[k] / (moved[3] != 0 ? moved[3] : 1.0);
    }
    points[static_cast<size_t>(i)] = {p[0], p[1], p[2]};
  }
  auto add = [&](size_t a, size_t b, size_t c) {
    std::array<double, 9> t;
    for (int k = 0; k < 3; ++k) {
      t[static_cast<size_t>(k)] = points[a][static_cast<size_t>(k)];
      t[static_cast<size_t>(3 + k)] = points[b][static_cast<size_t>(k)];
      t[static_cast<size_t>(6 + k)] = points[c][static_cast<size_t>(k)];
    }
    out.push_back(t);
  };
  const auto n = static_cast<size_t>(count);
  if (type == VTK_TRIANGLE_STRIP) {
    for (size_t i = 0; i + 2 < n; ++i) add(i, i + 1, i + 2);
  } else if (type == VTK_TRIANGLE || type == VTK_POLYGON || type == VTK_QUAD) {
    for (size_t i = 1; i + 1 < n; ++i) add(0, i, i + 1);
  }
}

struct ContactSearch {
  vtkPolyData* meshA;
  vtkPolyData* meshB;
  std::vector<std::array<double, 9>> trianglesA, trianglesB;
  bool found = false;
};

// Called for every pair of overlapping leaf boxes; a negative return ends the walk at once.
int LeafContact(vtkOBBNode* nodeA, vtkOBBNode* nodeB, vtkMatrix4x4* bToA, void* data) {
  auto* search = static_cast<ContactSearch*>(data);
  for (vtkIdType i = 0; i < nodeA->Cells->GetNumberOfIds(); ++i) {
    CellTriangles(search->meshA, nodeA->Cells->GetId(i), nullptr, search->trianglesA);
    if (search->trianglesA.empty()) continue;
    for (vtkIdType j = 0; j < nodeB->Cells->GetNumberOfIds(); ++j) {
      CellTriangles(search->meshB, nodeB->Cells->GetId(j), bToA, search->trianglesB);
      for (const auto& a : search->trianglesA)
        for (const auto& b : search->trianglesB)
          if (vtkTriangle::TrianglesIntersect(&a[0], &a[3], &a[6], &b[0], &b[3], &b[6])) {
            search->found = true;
            return -2;  // one contact is enough: a negative value ends the walk
          }
    }
  }
  return 0;
}

}  // namespace

bool TPolyObjectVTK::FirstContact(vtkOBBTree* treeA, vtkPolyData* meshA, vtkOBBTree* treeB,
                                  vtkPolyData* meshB, vtkMatrix4x4* bToA) {
  if (!treeA || !treeB) return false;
  ContactSearch search{meshA, meshB, {}, {}, false};
  // The walk's own count is not used: how it passes on the early stop differs between versions.
  treeA->IntersectWithOBBTree(treeB, bToA, LeafContact, &search);
  return search.found;
}

// ---- search structures ---------------------------------------------------------------------------

vtkOBBTree* TPolyObjectVTK::GetOBBTree() {
  vtkPolyData* mesh = GetPolyData();
  if (!obbTree) {
    obbTree = vtkSmartPointer<vtkOBBTree>::New();
    obbTree->SetDataSet(mesh);
    obbTree->AutomaticOn();
    if (mesh->GetNumberOfCells() > 0) obbTree->BuildLocator();
    obbTree->SetTolerance(0);
  }
  return obbTree;
}

void TPolyObjectVTK::ReleaseOBBTree() { obbTree = nullptr; }

int TPolyObjectVTK::IsClosed() {
  vtkPolyData* mesh = GetPolyData();
  if (closedState < 0) {
    vtkNew<vtkFeatureEdges> edges;
    edges->SetInputData(mesh);
    edges->FeatureEdgesOff();
    edges->BoundaryEdgesOn();
    edges->NonManifoldEdgesOn();
    edges->ManifoldEdgesOff();
    edges->Update();
    closedState = edges->GetOutput()->GetNumberOfCells() == 0 ? 1 : 0;
  }
  return closedState;
}

int TPolyObjectVTK::Collides(TPolyObjectVTK* other) {
  vtkPolyData* mesh = GetPolyData();
  if (!mesh->GetPoints() || mesh->GetNumberOfPoints() == 0) {
    CatchException("Invalid: GetPolyData()->GetPoints()->GetNumberOfPoints()");
    return 0;
  }
  vtkPolyData* target = other ? other->GetPolyData() : nullptr;
  if (!target) {
    CatchException("Invalid: target->GetPolyData()");
    return 0;
  }
  if (!target->GetPoints() || target->GetNumberOfPoints() == 0) {
    CatchException("Invalid: target->GetPolyData()->GetPoints()->GetNumberOfPoints()");
    return 0;
  }
  if (mesh->GetNumberOfCells() == 0 || target->GetNumberOfCells() == 0) return 0;
  // The other mesh is brought into this object's space: inverse(this matrix) * other matrix.
  vtkNew<vtkMatrix4x4> thisToWorld, otherToThis;
  thisToWorld->DeepCopy(actor->GetMatrix());
  const double determinant = thisToWorld->Determinant();
  if (!(std::fabs(determinant) > 1e-12) || !std::isfinite(determinant)) return 0;
  vtkNew<vtkMatrix4x4> worldToThis;
  vtkMatrix4x4::Invert(thisToWorld, worldToThis);
  vtkMatrix4x4::Multiply4x4(worldToThis, other->actor->GetMatrix(), otherToThis);
  vtkOBBTree* treeA = GetOBBTree();
  vtkOBBTree* treeB = other->GetOBBTree();
  // Boxes that only touch must still be searched (an implant standing exactly on another's
  // platform): the walk separates boxes by this tree's tolerance, kept 0 for everything else.
  double a[6], b[6];
  mesh->GetBounds(a);
  target->GetBounds(b);
  const double size = std::max(std::hypot(a[1] - a[0], a[3] - a[2], a[5] - a[4]),
                               std::hypot(b[1] - b[0], b[3] - b[2], b[5] - b[4]));
  treeA->SetTolerance(1e-9 * size);
  const bool contact = FirstContact(treeA, mesh, treeB, target, otherToThis);
  treeA->SetTolerance(0);
  return contact ? 1 : 0;
}

bool TPolyObjectVTK::IsSurfaceClosed() {
  vtkPolyData* mesh = GetPolyData();
  if (mesh->GetNumberOfPolys() + mesh->GetNumberOfStrips() == 0) return false;
  vtkNew<vtkFeatureEdges> edges;
  edges->SetInputData(mesh);
  edges->FeatureEdgesOff();
  edges->BoundaryEdgesOn();
  edges->NonManifoldEdgesOff();
  edges->ManifoldEdgesOff();
  edges->Update();
  return edges->GetOutput()->GetNumberOfCells() == 0;
}
