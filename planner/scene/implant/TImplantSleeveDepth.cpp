// TImplant: the sleeve depth probe and the automatic drill length.  A guide's sleeve must stand
// clear of the patient's surface model: the probe (a stack of four regular prisms between the
// sleeve's outer and inner radius, reaching far above the implant) is tested against the
// collision model, and the part of the model it meets nearest to the implant tells how far
// above the platform the drill must start.

#include "TImplant.h"

#include "BusyCursor.h"
#include "ImplantMath.h"
#include "TImplantVTK.h"
#include "TItem3DCollection.h"
#include "TObjectType.h"
#include "TPlannerServices.h"
#include "vtkCollisionDetectionFilter2.h"


#include <vtkActor.h>
#include <vtkAppendPolyData.h>
#include <vtkCellArray.h>
#include <vtkIdList.h>
#include <vtkIdTypeArray.h>
#include <vtkLinearExtrusionFilter.h>
#include <vtkMatrix4x4.h>
#include <vtkOBBTree.h>
#include <vtkNew.h>
#include <vtkPolyData.h>
#include <vtkPoints.h>
#include <vtkPolyDataConnectivityFilter.h>
#include <vtkRegularPolygonSource.h>
#include <vtkTransform.h>
#include <vtkTriangleFilter.h>

#include <cmath>
#include <unordered_map>

namespace {

// The probe reaches this many sleeve lengths above the connection point.
constexpr double kProbeReach = 13;
constexpr int kProbeSides[4] = {13, 11, 7, 5};

// Four regular polygons from the outer radius down to the inner one, extruded along +z.
vtkSmartPointer<vtkPolyData> BuildProbe(double outerRadius, double innerRadius, double height) {
  const double step = (outerRadius - innerRadius) / 3;
  vtkNew<vtkAppendPolyData> append;
  for (int i = 0; i < 4; ++i) {
    vtkNew<vtkRegularPolygonSource> polygon;
    polygon->SetCenter(0, 0, 0);
    polygon->SetNormal(0, 0, 1);
    polygon->SetRadius(outerRadius - i * step);
    polygon->SetNumberOfSides(kProbeSides[i]);
    polygon->GeneratePolygonOn();
    polygon->GeneratePolylineOff();
    polygon->Update();
    append->AddInputData(polygon->GetOutput());
  }
  vtkNew<vtkLinearExtrusionFilter> extrusion;
  extrusion->SetInputConnection(append->GetOutputPort());
  extrusion->SetExtrusionTypeToVectorExtrusion();
  extrusion->SetVector(0, 0, 1);
  extrusion->SetScaleFactor(height);
  extrusion->CappingOn();
  vtkNew<vtkTriangleFilter> triangles;
  triangles->SetInputConnection(extrusion->GetOutputPort());
  triangles->Update();
  auto probe = vtkSmartPointer<vtkPolyData>::New();
  probe->DeepCopy(triangles->GetOutput());
  return probe;
}

// The collision model: the surface model (kind 29) or, without one, the prosthesis (kind 30).
TImplantVTK* CollisionModelMesh() {
  TItem3DCollection* collection = PlannerServices().GetItem3DCollection();
  if (!collection) return nullptr;
  TObject3D* model = collection->FindItemOfType(_MODEL);
  if (!model) model = collection->FindItemOfType(_PROSTHESIS);
  auto* owner = qobject_cast<TImplant*>(model);
  return owner ? owner->GetImplantMesh() : nullptr;
}

}  // namespace

double TImplant::GetSleeveContactDepth() {
  TImplantVTK* model = CollisionModelMesh();
  TPolyObjectVTK* sleeve = parts[kSleeve].get();
  if (!model || !sleeve || !body) return -1;
  vtkPolyData* modelMesh = model->GetPolyData();
  if (!modelMesh || modelMesh->GetNumberOfCells() == 0) return -1;
  const BusyCursor busy(Qt::BusyCursor);

  vtkSmartPointer<vtkPolyData> probe =
      BuildProbe(sleeveOuterRadius, sleeveInnerRadius, kProbeReach * sleeveLength);
  vtkNew<vtkTransform> probePlacement;
  probePlacement->SetMatrix(sleeve->GetActor()->GetMatrix());
  probePlacement->Translate(0, 0, -sleeveOffset);
  vtkNew<vtkMatrix4x4> probeMatrix;
  probeMatrix->DeepCopy(probePlacement->GetMatrix());
  vtkNew<vtkMatrix4x4> modelMatrix;
  modelMatrix->DeepCopy(model->GetActor()->GetMatrix());

  // Every model cell the probe touches; the probe's box tree is new, the model's is the one
  // its mesh keeps for all contact tests.
  vtkNew<vtkOBBTree> probeTree;
  probeTree->SetDataSet(probe);
  probeTree->AutomaticOn();
  probeTree->BuildLocator();
  vtkSmartPointer<vtkIdTypeArray> cells = vtkCollisionDetectionFilter2::TouchingCells(
      probe, probeTree, probeMatrix, modelMesh, model->GetOBBTree(), modelMatrix);
  if (cells->GetNumberOfTuples() == 0) return -1;

  // The model cells in contact, on only the points they use: the nearest-region search below
  // looks at every point it is given, and must neither walk the whole model nor seed on a model
  // point no touched cell uses (it would find no region at all).
  auto touched = vtkSmartPointer<vtkPolyData>::New();
  vtkNew<vtkPoints> touchedPoints;
  touchedPoints->SetDataTypeToDouble();
  vtkNew<vtkCellArray> polys;
  vtkNew<vtkIdList> cellPoints;
  std::unordered_map<vtkIdType, vtkIdType> pointIds;
  for (vtkIdType i = 0; i < cells->GetNumberOfTuples(); ++i) {
    const vtkIdType cell = cells->GetValue(i);
    if (cell < 0 || cell >= modelMesh->GetNumberOfCells()) continue;
    modelMesh->GetCellPoints(cell, cellPoints);
    for (vtkIdType k = 0; k < cellPoints->GetNumberOfIds(); ++k) {
      const vtkIdType id = cellPoints->GetId(k);
      auto found = pointIds.find(id);
      if (found == pointIds.end())
        found = pointIds.emplace(id, touchedPoints->InsertNextPoint(modelMesh->GetPoint(id))).first;
      cellPoints->SetId(k, found->second);
    }
    polys->InsertNextCell(cellPoints);
  }
  touched->SetPoints(touchedPoints);
  touched->SetPolys(polys);

  // Only the touched region nearest the platform counts (the probe may also meet the far side
  // of the model): platform point and axis in the model's own frame.
  vtkNew<vtkMatrix4x4> toModel;
  vtkMatrix4x4::Invert(modelMatrix, toModel);
  double platform[4] = {0, 0, 0, 1};
  GetPlatformPoint(platform);
  platform[3] = 1;
  double q[4];
  toModel->MultiplyPoint(platform, q);
  double axisWorld[4] = {0, 0, 1, 0};
  probeMatrix->MultiplyPoint(axisWorld, axisWorld);
  double n[4];
  toModel->MultiplyPoint(axisWorld, n);
  if (!implantmath::Normalise(n)) return -1;

  vtkNew<vtkPolyDataConnectivityFilter> region;
  region->SetInputData(touched);
  region->SetExtractionModeToClosestPointRegion();
  region->SetClosestPoint(q[0], q[1], q[2]);
  region->ScalarConnectivityOff();
  region->Update();
  vtkPolyData* nearest = region->GetOutput();
  if (nearest->GetNumberOfPoints() == 0) return -1;
  double depth = -1;
  for (vtkIdType i = 0; i < nearest->GetNumberOfPoints(); ++i) {
    double p[3];
    nearest->GetPoint(i, p);
    const double along = std::fabs((p[0] - q[0]) * n[0] + (p[1] - q[1]) * n[1] + (p[2] - q[2]) * n[2]);
    depth = std::max(depth, along);
  }
  return depth;
}

void TImplant::ChooseDrillLength() {
  if (IsFixationPin() || drillLengths.size() < 2) return;
  const double depth = GetSleeveContactDepth();
  minimumDrillLength = implantmath::MmToModel(GetImplantLength()) + depth + sleeveLength +
                       implantmath::MmToModel(sleeveReductionMm);
  double chosen = -1;
  for (double length : drillLengths) {
    if (length > minimumDrillLength) {
      chosen = length;
      break;
    }
  }
  // A drill length the user chose stays.
  if (drillLength > 0) return;
  if (depth < 0 || chosen < 0) {
    SetDrillLength(drillLengths.first(), 1);
    return;
  }
  SetDrillLength(chosen, 1);
  double origin[3];
  BodyCentre(origin);
  SetPosition(origin);
  PlannerServices().UpdateObjectRow(this);
}
