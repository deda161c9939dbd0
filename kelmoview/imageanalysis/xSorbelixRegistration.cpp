#include "xSorbelixRegistration.h"

#include "MarkerIsoValue.h"
#include "vtkConnectivityFilter2.h"

#include <vtkActor.h>
#include <vtkAlgorithm.h>
#include <vtkCallbackCommand.h>
#include <vtkCommand.h>
#include <vtkIdTypeArray.h>
#include <vtkImageData.h>
#include <vtkImageResample.h>
#include <vtkIterativeClosestPointTransform.h>
#include <vtkLandmarkTransform.h>
#include <vtkMapper.h>
#include <vtkMarchingCubes.h>
#include <vtkMath.h>
#include <vtkMatrix4x4.h>
#include <vtkNew.h>
#include <vtkOBBTree.h>
#include <vtkObjectFactory.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkThreshold.h>
#include <vtkTransform.h>
#include <vtkTransformCollection.h>
#include <vtkTransformFilter.h>
#include <vtkUnstructuredGrid.h>

#include <cmath>
#include <cstring>
#include <thread>

vtkStandardNewMacro(xSorbelixRegistration);

namespace {

// A region is a marker candidate only strictly inside this window of cell counts (the reference
// marker's surface at 0.4 mm voxels).
constexpr vtkIdType kMinRegionCells = 2100;
constexpr vtkIdType kMaxRegionCells = 3360;
// A marker is about as long as it is wide: longer box axes over shorter ones above this are not.
constexpr double kMaxAxisRatio = 1.45;
// The largest mean landmark distance (millimetres) of an accepted fit.
constexpr double kMaxResidual = 0.37;
constexpr double kCoarseVoxel = 3.2;
constexpr double kFineVoxel = 0.4;

// The relay's client: the registration and the thread its Update runs on (VTK's threaded image
// filters may report from worker threads; the registration's observers expect the caller's).
struct ProgressRelay {
  xSorbelixRegistration* registration;
  std::thread::id thread;
};

// Maps a stage's own progress onto the whole search by the stage's class name.
double OverallProgress(const char* caller, double p) {
  if (std::strcmp(caller, "vtkImageResample") == 0) return p / 14;
  if (std::strcmp(caller, "vtkMarchingCubes") == 0) return 1.0 / 14 + 3 * p / 14;
  if (std::strcmp(caller, "vtkConnectivityFilter2") == 0) return 4.0 / 14 + 3 * p / 14;
  if (std::strcmp(caller, "xSorbelixRegistration") == 0) return 0.5 + p / 2;
  return p;
}

void RelayProgress(const char* caller, double p, ProgressRelay* relay) {
  if (std::this_thread::get_id() != relay->thread) return;
  double overall = OverallProgress(caller, p);
  relay->registration->InvokeEvent(vtkCommand::ProgressEvent, &overall);
}

void OnFilterProgress(vtkObject* caller, unsigned long, void* client, void* call) {
  const double p = call ? *static_cast<double*>(call) : 0.0;
  RelayProgress(caller->GetClassName(), p, static_cast<ProgressRelay*>(client));
}

double Length(const double v[3]) { return std::sqrt(vtkMath::Dot(v, v)); }

// The mean distance between the landmark pairs of the fit's last step, or a negative value
// without landmarks.
double MeanLandmarkDistance(vtkLandmarkTransform* fit) {
  vtkPoints* from = fit->GetSourceLandmarks();
  vtkPoints* to = fit->GetTargetLandmarks();
  if (!from || !to || from->GetNumberOfPoints() == 0 || to->GetNumberOfPoints() != from->GetNumberOfPoints())
    return -1;
  double sum = 0;
  for (vtkIdType i = 0; i < from->GetNumberOfPoints(); ++i)
    sum += std::sqrt(vtkMath::Distance2BetweenPoints(from->GetPoint(i), to->GetPoint(i)));
  return sum / static_cast<double>(from->GetNumberOfPoints());
}

}  // namespace

xSorbelixRegistration::xSorbelixRegistration() : RegistrationCollection(vtkTransformCollection::New()) {}

xSorbelixRegistration::~xSorbelixRegistration() {
  SetSource(nullptr);
  SetTarget(nullptr);
  RegistrationCollection->Delete();
}

void xSorbelixRegistration::SetSource(vtkActor* actor) { vtkSetObjectBodyMacro(Source, vtkActor, actor) }

void xSorbelixRegistration::SetTarget(vtkImageData* image) { vtkSetObjectBodyMacro(Target, vtkImageData, image) }

void xSorbelixRegistration::SetTargetResolution(const double resolution[3]) {
  SetTargetResolution(resolution[0], resolution[1], resolution[2]);
}

void xSorbelixRegistration::SetTargetResolution(double x, double y, double z) {
  if (TargetResolution[0] == x && TargetResolution[1] == y && TargetResolution[2] == z) return;
  TargetResolution[0] = x;
  TargetResolution[1] = y;
  TargetResolution[2] = z;
  Modified();
}

void xSorbelixRegistration::GetTargetResolution(double resolution[3]) const {
  for (int a = 0; a < 3; ++a) resolution[a] = TargetResolution[a];
}

void xSorbelixRegistration::GetTargetResolution(double& x, double& y, double& z) const {
  x = TargetResolution[0];
  y = TargetResolution[1];
  z = TargetResolution[2];
}

const double* xSorbelixRegistration::GetTargetResolution() const { return TargetResolution; }

vtkActor* xSorbelixRegistration::GetSource() const { return Source; }

vtkImageData* xSorbelixRegistration::GetTarget() const { return Target; }

vtkTransformCollection* xSorbelixRegistration::GetRegistrationCollection() const { return RegistrationCollection; }

void xSorbelixRegistration::PrintSelf(ostream& os, vtkIndent indent) {
  os << indent << "Target Resolution: (" << TargetResolution[0] << ", " << TargetResolution[1] << ", "
     << TargetResolution[2] << ")\n";
  vtkObject::PrintSelf(os, indent);
  const auto member = [&](const char* label, vtkObject* object) {
    os << indent << label;
    if (object) {
      os << "\n";
      object->PrintSelf(os, indent.GetNextIndent());
    } else {
      os << "(none)\n";
    }
  };
  member("Source: ", Source);
  member("Target: ", Target);
  member("Registration Collection: ", RegistrationCollection);
}

void xSorbelixRegistration::Update() {
  const double* R = TargetResolution;
  if (!Source || !Target || R[0] == 0 || R[1] == 0 || R[2] == 0) return;
  vtkMapper* mapper = Source->GetMapper();
  if (!mapper || !mapper->GetInputConnection(0, 0)) return;

  ProgressRelay relay{this, std::this_thread::get_id()};
  vtkNew<vtkCallbackCommand> progress;
  progress->SetClientData(&relay);
  progress->SetCallback(OnFilterProgress);

  // The coarse image and its histogram choose the iso value.
  vtkNew<vtkImageResample> resample;
  resample->SetInputData(Target);
  for (int a = 0; a < 3; ++a) resample->SetAxisMagnificationFactor(a, R[a] / kCoarseVoxel);
  resample->Update();
  double iso = 0;
  if (!vl::registration::MarkerIsoValue(resample->GetOutput(), iso))
    return;

  // The fine image's surface, split into regions.
  resample->AddObserver(vtkCommand::ProgressEvent, progress, 0);
  for (int a = 0; a < 3; ++a) resample->SetAxisMagnificationFactor(a, R[a] / kFineVoxel);
  resample->Update();
  vtkNew<vtkMarchingCubes> surface;
  surface->AddObserver(vtkCommand::ProgressEvent, progress, 0);
  surface->SetInputConnection(resample->GetOutputPort());
  surface->ComputeNormalsOff();
  surface->ComputeGradientsOff();
  surface->ComputeScalarsOff();
  surface->SetValue(0, static_cast<double>(static_cast<int>(iso)));
  vtkNew<vtkConnectivityFilter2> regions;
  regions->AddObserver(vtkCommand::ProgressEvent, progress, 0);
  regions->SetInputConnection(surface->GetOutputPort());
  regions->SetExtractionMode(VTK_EXTRACT_ALL_REGIONS);
  regions->InitializeSpecifiedRegionList();
  regions->ColorRegionsOn();
  regions->Update();

  // The reference, turned by T, is the fit's moving side.
  vtkNew<vtkTransform> T;
  T->PostMultiply();
  vtkNew<vtkTransformFilter> turned;
  turned->SetTransform(T);
  turned->SetInputConnection(mapper->GetInputConnection(0, 0));
  vtkNew<vtkIterativeClosestPointTransform> icp;
  icp->GetLandmarkTransform()->SetMode(VTK_LANDMARK_RIGIDBODY);
  icp->CheckMeanDistanceOn();
  icp->StartByMatchingCentroidsOn();
  icp->SetSource(vtkDataSet::SafeDownCast(turned->GetOutputDataObject(0)));

  // Residuals in millimetres: one image unit is F of them.
  const double F = R[0] / Target->GetSpacing()[0];
  vtkNew<vtkMatrix4x4> M8;

  vtkIdTypeArray* sizes = regions->GetRegionSizes();
  const vtkIdType regionCount = sizes ? sizes->GetNumberOfTuples() : 0;
  for (vtkIdType r = 0; r < regionCount; ++r) {
    RelayProgress("xSorbelixRegistration", static_cast<double>(r + 1) / static_cast<double>(regionCount), &relay);
    const vtkIdType cells = sizes->GetValue(r);
      if (cells <= kMinRegionCells || cells >= kMaxRegionCells) continue;
    vtkNew<vtkThreshold> pick;
    pick->SetInputConnection(regions->GetOutputPort());
    pick->SetLowerThreshold(static_cast<double>(r));
    pick->SetUpperThreshold(static_cast<double>(r));
    pick->SetThresholdFunction(vtkThreshold::THRESHOLD_BETWEEN);
    pick->Update();
    vtkUnstructuredGrid* candidate = pick->GetOutput();
    if (!candidate->GetPoints() || candidate->GetNumberOfPoints() == 0) continue;

    // Round enough: the oriented box's axes, longest first.
    double corner[3], axisMax[3], axisMid[3], axisMin[3], extent[3];
    vtkOBBTree::ComputeOBB(candidate->GetPoints(), corner, axisMax, axisMid, axisMin, extent);
    const double lMax = Length(axisMax), lMid = Length(axisMid), lMin = Length(axisMin);
    if (!(lMin > 0) || !(lMax > 0) || lMax / lMin > kMaxAxisRatio || lMid / lMax > kMaxAxisRatio) continue;

    // The box's axes may form a left-handed frame; a start from it would be a mirror, which the
    // rigid fit keeps: turn the longest axis round so that the start is a rotation.
    double midCrossMin[3];
    vtkMath::Cross(axisMid, axisMin, midCrossMin);
    if (vtkMath::Dot(midCrossMin, axisMax) < 0)
      for (double& c : axisMax) c = -c;

    icp->SetTarget(candidate);
    double best = -1;
    for (int j = 0; j < 4; ++j) {
      T->Identity();
      if (j % 2 == 0) {
        vtkMath::Normalize(axisMax);
        vtkMath::Normalize(axisMid);
        vtkMath::Normalize(axisMin);
        vtkNew<vtkMatrix4x4> start;
        for (int row = 0; row < 3; ++row) {
          start->SetElement(row, 0, axisMid[row]);
          start->SetElement(row, 1, axisMin[row]);
          start->SetElement(row, 2, axisMax[row]);
        }
        T->SetMatrix(start);
      } else if (axisMin[0] != 0 && axisMin[1] != 0) {
        T->RotateZ(vtkMath::DegreesFromRadians(std::atan2(-axisMin[0], axisMin[1])));
      }
      if (j >= 2) T->RotateX(180);
      T->Update();
      turned->Update();
      icp->Modified();
      icp->Update();
      const double distance = MeanLandmarkDistance(icp->GetLandmarkTransform());
      if (distance < 0) continue;
      const double S = F * distance;
      if (best < 0 || S < best) {
        best = S;
        T->Concatenate(icp->GetMatrix());
        M8->DeepCopy(T->GetMatrix());
      }
    }
      // The fit moved the mapper's input itself (the transform filter reads it, not the actor's
    // placement): the result is the fit alone, whatever the actor's matrix is.
    if (best >= 0 && best < kMaxResidual) {
      vtkNew<vtkTransform> found;
      found->SetMatrix(M8);
      RegistrationCollection->AddItem(found);
    }
  }
}
