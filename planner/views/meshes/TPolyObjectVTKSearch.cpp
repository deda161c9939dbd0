// Search structures of a mesh object: OBB tree, closedness and collision.

#include "TPolyObjectVTK.h"
#include "TPolyObjectVTKInternal.h"

#include "ErrorReporting.h"

#include <vtkActor.h>
#include <vtkCollisionDetectionFilter.h>
#include <vtkFeatureEdges.h>
#include <vtkMatrix4x4.h>
#include <vtkNew.h>
#include <vtkOBBTree.h>
#include <vtkPolyData.h>

using namespace polyobject;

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
  vtkNew<vtkMatrix4x4> matrix0, matrix1;
  matrix0->DeepCopy(actor->GetMatrix());
  matrix1->DeepCopy(other->actor->GetMatrix());
  vtkNew<vtkCollisionDetectionFilter> collision;
  collision->SetCollisionModeToFirstContact();
  collision->SetInputData(0, mesh);
  collision->SetInputData(1, target);
  collision->SetMatrix(0, matrix0);
  collision->SetMatrix(1, matrix1);
  collision->Update();
  vtkPolyData* contacts = collision->GetContactsOutput();
  return contacts && contacts->GetNumberOfPoints() > 0 ? 1 : 0;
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
