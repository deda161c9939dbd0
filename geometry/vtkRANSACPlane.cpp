#include "vtkRANSACPlane.h"

#include "xMeshPlaneFit.h"

#include <vtkInformation.h>
#include <vtkInformationVector.h>
#include <vtkNew.h>
#include <vtkObjectFactory.h>
#include <vtkPlane.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>

#include <cmath>
#include <random>

vtkStandardNewMacro(vtkRANSACPlane);

vtkRANSACPlane::vtkRANSACPlane() : bestPlane(vtkSmartPointer<vtkPlane>::New()) {
  bestPlane->SetNormal(0, 0, 1);
  bestPlane->SetOrigin(0, 0, 0);
}

vtkRANSACPlane::~vtkRANSACPlane() = default;

vtkPlane* vtkRANSACPlane::GetBestPlane() const { return bestPlane; }

void vtkRANSACPlane::SetInlierDistance(double distance) {
  if (distance != inlierDistance) {
    inlierDistance = distance;
    Modified();
  }
}

void vtkRANSACPlane::SetIterationLimit(double limit) {
  const int value = std::max(1, static_cast<int>(limit));
  if (value != iterationLimit) {
    iterationLimit = value;
    Modified();
  }
}

int vtkRANSACPlane::RequestData(vtkInformation*, vtkInformationVector** inputVector,
                                vtkInformationVector* outputVector) {
  vtkPolyData* input = vtkPolyData::GetData(inputVector[0]);
  vtkPolyData* output = vtkPolyData::GetData(outputVector);
  output->ShallowCopy(input);
  bestPlane->SetNormal(0, 0, 1);
  bestPlane->SetOrigin(0, 0, 0);
  inliers = 0;
  vtkPoints* points = input ? input->GetPoints() : nullptr;
  const vtkIdType n = points ? points->GetNumberOfPoints() : 0;
  if (n < 3) return 1;
  std::mt19937_64 random(20241228);
  std::uniform_int_distribution<vtkIdType> pick(0, n - 1);
  double bestNormal[3] = {0, 0, 1}, bestOrigin[3] = {0, 0, 0};
  for (int it = 0; it < iterationLimit; ++it) {
    const vtkIdType a = pick(random), b = pick(random), c = pick(random);
    if (a == b || b == c || a == c) continue;
    double pa[3], pb[3], pc[3], u[3], v[3], normal[3];
    points->GetPoint(a, pa);
    points->GetPoint(b, pb);
    points->GetPoint(c, pc);
    for (int i = 0; i < 3; ++i) {
      u[i] = pb[i] - pa[i];
      v[i] = pc[i] - pa[i];
    }
    normal[0] = u[1] * v[2] - u[2] * v[1];
    normal[1] = u[2] * v[0] - u[0] * v[2];
    normal[2] = u[0] * v[1] - u[1] * v[0];
    const double length = std::sqrt(normal[0] * normal[0] + normal[1] * normal[1] + normal[2] * normal[2]);
    if (length == 0) continue;
    for (double& x : normal) x /= length;
    vtkIdType count = 0;
    for (vtkIdType i = 0; i < n; ++i) {
      double p[3];
      points->GetPoint(i, p);
      const double d = (p[0] - pa[0]) * normal[0] + (p[1] - pa[1]) * normal[1] + (p[2] - pa[2]) * normal[2];
      if (std::fabs(d) <= inlierDistance) ++count;
    }
    if (count > inliers) {
      inliers = count;
      std::copy(normal, normal + 3, bestNormal);
      std::copy(pa, pa + 3, bestOrigin);
    }
  }
  if (inliers < 3) return 1;
  // The least-squares plane of the best sample's inliers.
  vtkNew<vtkPoints> inside;
  for (vtkIdType i = 0; i < n; ++i) {
    double p[3];
    points->GetPoint(i, p);
    const double d = (p[0] - bestOrigin[0]) * bestNormal[0] + (p[1] - bestOrigin[1]) * bestNormal[1] +
                     (p[2] - bestOrigin[2]) * bestNormal[2];
    if (std::fabs(d) <= inlierDistance) inside->InsertNextPoint(p);
  }
  float normal[3], origin[3];
  FitPlaneRansac(inside, normal, origin);
  bestPlane->SetNormal(normal[0], normal[1], normal[2]);
  bestPlane->SetOrigin(origin[0], origin[1], origin[2]);
  return 1;
}
