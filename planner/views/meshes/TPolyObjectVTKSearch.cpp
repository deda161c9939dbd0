// Search structures of a mesh object: OBB tree, closedness and collision.

#include "TPolyObjectVTK.h"
#include "TPolyObjectVTKInternal.h"

#include "ErrorReporting.h"
#include "TSimpleLogger.h"
#include "vtkCollisionDetectionFilter2.h"

#include <vtkActor.h>
#include <vtkFeatureEdges.h>
#include <vtkMatrix4x4.h>
#include <vtkNew.h>
#include <vtkOBBTree.h>
#include <vtkPolyData.h>

#include <algorithm>
#include <cmath>

using namespace polyobject;

// ---- search structures ---------------------------------------------------------------------------

vtkOBBTree* TPolyObjectVTK::GetOBBTree() {
  vtkPolyData* mesh = GetPolyData();
  // The tree is built on the first call and kept until ReleaseOBBTree, so its data set stays the
  // mesh it was made with. A mesh without cells gets a tree with nothing built, because there is
  // nothing to subdivide.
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
  // A negative closedState means not yet computed; later calls return the stored answer. Open
  // borders and edges shared by more than two faces both count against closedness, and one such
  // edge gives 0.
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

// The result 0 covers two cases: the meshes do not touch, or the pair could not be tested.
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
  // The filter maps the other mesh into this object's space through inverse(this matrix).
  const double determinant = actor->GetMatrix()->Determinant();
  // Written as a negated comparison so that a NaN determinant is rejected too. A uniform scale of
  // 0.00001 gives 1e-15 and also stops here, since such a matrix has no usable inverse.
  if (!(std::fabs(determinant) > 1e-12) || !std::isfinite(determinant)) return 0;
  vtkNew<vtkMatrix4x4> thisToWorld, otherToWorld;
  thisToWorld->DeepCopy(actor->GetMatrix());
  otherToWorld->DeepCopy(other->actor->GetMatrix());
  vtkOBBTree* treeA = GetOBBTree();
  vtkOBBTree* treeB = other->GetOBBTree();
  // Boxes that only touch must still be searched (an implant standing exactly on another's
  // platform): the walk separates boxes by this tree's tolerance, kept 0 for everything else.
  double a[6], b[6];
  mesh->GetBounds(a);
  target->GetBounds(b);
  const double size = std::max(std::hypot(a[1] - a[0], a[3] - a[2], a[5] - a[4]),
                               std::hypot(b[1] - b[0], b[3] - b[2], b[5] - b[4]));
  // The tolerance follows the larger of the two box diagonals: a diagonal of 50 gives 5e-8. It is
  // set after both GetOBBTree calls, since a tree built there starts with 0.
  treeA->SetTolerance(1e-9 * size);
  vtkNew<vtkCollisionDetectionFilter2> filter;
  filter->SetCollisionMode(vtkCollisionDetectionFilter2::VTK_FIRST_CONTACT);
  filter->SetInput(0, mesh);
  filter->SetInput(1, target);
  filter->SetMatrix(0, thisToWorld);
  filter->SetMatrix(1, otherToWorld);
  filter->SetOBBTrees(treeA, treeB);
  filter->Update();
  // The tree is cached and shared with other callers, so its tolerance goes back before either
  // return below.
  treeA->SetTolerance(0);
  if (!filter->GetLastRunComplete()) {
    // Empty contacts of a test that did not run say nothing about the pair.
    GlobalLog(QStringLiteral("Collides: the collision test could not run; the pair is unknown"));
    return 0;
  }
  vtkPolyData* contacts = filter->GetOutput(2);
  // The filter stops at the first contact, so one point is enough and the count says nothing about
  // the overlap's size.
  return contacts && contacts->GetNumberOfPoints() > 0 ? 1 : 0;
}

// Looser than IsClosed: only border edges count. Three faces meeting at one edge make IsClosed
// return 0 but do not matter here. A mesh without faces is not closed, and the answer is computed
// anew on each call.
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
