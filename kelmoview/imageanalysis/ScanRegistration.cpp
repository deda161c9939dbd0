#include "ScanRegistration.h"

#include "ResampledIsoSurface.h"

#include <vtkAppendPolyData.h>
#include <vtkCleanPolyData.h>
#include <vtkGeometryFilter.h>
#include <vtkIterativeClosestPointTransform.h>
#include <vtkLandmarkTransform.h>
#include <vtkMatrix4x4.h>
#include <vtkNew.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkTransform.h>
#include <vtkTransformPolyDataFilter.h>

#include <algorithm>
#include <cmath>

namespace vl::registration {

vtkSmartPointer<vtkMatrix4x4> RigidLandmarkMatrix(const std::vector<Point3>& source, const std::vector<Point3>& target) {
  const size_t n = std::min(source.size(), target.size());
  if (n == 0) return nullptr;
  vtkNew<vtkPoints> from;
  vtkNew<vtkPoints> to;
  for (size_t i = 0; i < n; ++i) {
    from->InsertNextPoint(source[i].data());
    to->InsertNextPoint(target[i].data());
  }
  vtkNew<vtkLandmarkTransform> landmarks;
  landmarks->SetSourceLandmarks(from);
  landmarks->SetTargetLandmarks(to);
  landmarks->SetModeToRigidBody();
  landmarks->Update();
  auto matrix = vtkSmartPointer<vtkMatrix4x4>::New();
  matrix->DeepCopy(landmarks->GetMatrix());
  return matrix;
}

vtkSmartPointer<vtkPolyData> VolumeIsoSurface(vtkImageData* image, double isoValue, const double* boxMin,
                                              const double* boxMax) {
  return ResampledIsoSurface(image, isoValue, boxMin, boxMax);
}

vtkSmartPointer<vtkPolyData> CutScanPatches(vtkPolyData* scan, vtkMatrix4x4* transform,
                                            const std::vector<Point3>& centres, double halfSize) {
  auto empty = vtkSmartPointer<vtkPolyData>::New();
  if (!scan || centres.empty() || !(halfSize > 0.0)) return empty;
  vtkSmartPointer<vtkPolyData> moved = scan;
  if (transform) {
    vtkNew<vtkTransform> move;
    move->SetMatrix(transform);
    vtkNew<vtkTransformPolyDataFilter> filter;
    filter->SetInputData(scan);
    filter->SetTransform(move);
    filter->Update();
    moved = filter->GetOutput();
  }
  vtkNew<vtkAppendPolyData> append;
  for (const Point3& c : centres) {
    vtkNew<vtkGeometryFilter> box;
    box->SetInputData(moved);
    box->ExtentClippingOn();
    box->SetExtent(c[0] - halfSize, c[0] + halfSize, c[1] - halfSize, c[1] + halfSize, c[2] - halfSize,
                   c[2] + halfSize);
    box->Update();
    vtkNew<vtkPolyData> piece;
    piece->ShallowCopy(box->GetOutput());
    append->AddInputData(piece);
  }
  vtkNew<vtkCleanPolyData> clean;
  clean->SetInputConnection(append->GetOutputPort());
  clean->Update();
  auto patches = vtkSmartPointer<vtkPolyData>::New();
  patches->ShallowCopy(clean->GetOutput());
  return patches;
}

vtkSmartPointer<vtkMatrix4x4> BestFitMatrix(vtkPolyData* source, vtkPolyData* target) {
  if (!source || !target || source->GetNumberOfPoints() == 0 || target->GetNumberOfPoints() == 0) return nullptr;
  vtkNew<vtkIterativeClosestPointTransform> icp;
  icp->SetSource(source);
  icp->SetTarget(target);
  icp->GetLandmarkTransform()->SetModeToRigidBody();
  icp->CheckMeanDistanceOn();
  icp->Modified();
  icp->Update();
  auto matrix = vtkSmartPointer<vtkMatrix4x4>::New();
  matrix->DeepCopy(icp->GetMatrix());
  return matrix;
}

double PointRms(vtkPolyData* a, vtkPolyData* b) {
  if (!a || !b) return 0.0;
  const vtkIdType n = std::min(a->GetNumberOfPoints(), b->GetNumberOfPoints());
  if (n == 0) return 0.0;
  double sum = 0.0;
  for (vtkIdType i = 0; i < n; ++i) {
    double p[3], q[3];
    a->GetPoint(i, p);
    b->GetPoint(i, q);
    sum += (p[0] - q[0]) * (p[0] - q[0]) + (p[1] - q[1]) * (p[1] - q[1]) + (p[2] - q[2]) * (p[2] - q[2]);
  }
  return std::sqrt(sum / static_cast<double>(n));
}

}  // namespace vl::registration
