#include "vtkRANSACPlane.h"

#include <vtkInformation.h>
#include <vtkInformationVector.h>
#include <vtkMath.h>
#include <vtkNew.h>
#include <vtkObjectFactory.h>
#include <vtkPlane.h>
#include <vtkPlaneSource.h>
#include <vtkPointSet.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>

#include <cmath>
#include <iostream>

vtkStandardNewMacro(vtkRANSACPlane);

namespace {

// Calls visit(i, p) for every point, reading float and double coordinates in place.
template <typename Visit>
void ForEachPoint(vtkPoints* points, Visit visit) {
  const vtkIdType n = points->GetNumberOfPoints();
  const int type = points->GetDataType();
  if (type == VTK_FLOAT || type == VTK_DOUBLE) {
    const void* raw = points->GetVoidPointer(0);
    for (vtkIdType i = 0; i < n; ++i) {
      double p[3];
      for (int c = 0; c < 3; ++c)
        p[c] = type == VTK_FLOAT ? double(static_cast<const float*>(raw)[3 * i + c])
                                 : static_cast<const double*>(raw)[3 * i + c];
      visit(i, p);
    }
    return;
  }
  for (vtkIdType i = 0; i < n; ++i) {
    double p[3];
    points->GetPoint(i, p);
    visit(i, p);
  }
}

}  // namespace

vtkRANSACPlane::vtkRANSACPlane() : BestPlane(vtkSmartPointer<vtkPlane>::New()) {
  SetNumberOfInputPorts(1);
  SetNumberOfOutputPorts(1);
}

vtkRANSACPlane::~vtkRANSACPlane() = default;

void vtkRANSACPlane::SetInlierThreshold(double threshold) {
  if (threshold == InlierThreshold) return;
  InlierThreshold = threshold;
  Modified();
}

void vtkRANSACPlane::SetMaxIterations(double iterations) {
  if (iterations == double(MaxIterations)) return;
  MaxIterations = iterations > 0 ? static_cast<unsigned int>(iterations) : 0u;
  Modified();
}

void vtkRANSACPlane::SetInlierRatio(double ratio) {
  if (ratio == InlierRatio) return;
  InlierRatio = ratio;
  Modified();
}

double* vtkRANSACPlane::GetNormal() { return BestPlane->GetNormal(); }

double* vtkRANSACPlane::GetOrigin() { return BestPlane->GetOrigin(); }

int vtkRANSACPlane::FillInputPortInformation(int port, vtkInformation* info) {
  if (port != 0) return 0;
  info->Set(vtkAlgorithm::INPUT_REQUIRED_DATA_TYPE(), "vtkPointSet");
  return 1;
}

void vtkRANSACPlane::FitPlaneToPoints(vtkPoints* points, vtkPlane* plane) {
  const vtkIdType n = points ? points->GetNumberOfPoints() : 0;
  if (n == 0) return;
  double centre[3] = {0, 0, 0};
  ForEachPoint(points, [&](vtkIdType, const double p[3]) {
    for (int c = 0; c < 3; ++c) centre[c] += p[c];
  });
  for (double& c : centre) c /= double(n);
  double covariance[3][3] = {};
  ForEachPoint(points, [&](vtkIdType, const double p[3]) {
    const double d[3] = {p[0] - centre[0], p[1] - centre[1], p[2] - centre[2]};
    for (int j = 0; j < 3; ++j)
      for (int k = j; k < 3; ++k) covariance[j][k] += d[j] * d[k];
  });
  // A single point has no spread: the zero matrix keeps the identity axes, normal (0, 0, 1).
  const double divisor = n > 1 ? double(n - 1) : 1.0;
  for (int j = 0; j < 3; ++j)
    for (int k = j; k < 3; ++k) covariance[k][j] = covariance[j][k] /= divisor;
  double values[3], axes[3][3];
  double* rows[3] = {covariance[0], covariance[1], covariance[2]};
  double* axisRows[3] = {axes[0], axes[1], axes[2]};
  vtkMath::Jacobi(rows, values, axisRows);
  plane->SetNormal(axes[0][2], axes[1][2], axes[2][2]);
  plane->SetOrigin(centre);
}

std::vector<vtkIdType> vtkRANSACPlane::FindInliers(vtkPoints* points, vtkPlane* plane) const {
  std::vector<vtkIdType> inliers;
  if (!points) return inliers;
  const double* normal = plane->GetNormal();
  const double* origin = plane->GetOrigin();
  ForEachPoint(points, [&](vtkIdType i, const double p[3]) {
    const double d = (p[0] - origin[0]) * normal[0] + (p[1] - origin[1]) * normal[1] +
                     (p[2] - origin[2]) * normal[2];
    if (std::fabs(d) < InlierThreshold) inliers.push_back(i);
  });
  return inliers;
}

int vtkRANSACPlane::RequestData(vtkInformation*, vtkInformationVector** inputVector,
                                vtkInformationVector* outputVector) {
  vtkPointSet* input = vtkPointSet::GetData(inputVector[0]);
  vtkPolyData* output = vtkPolyData::GetData(outputVector);
  BestPlane = vtkSmartPointer<vtkPlane>::New();
  bestInliers = 0;
  vtkPoints* points = input ? input->GetPoints() : nullptr;
  const vtkIdType n = points ? points->GetNumberOfPoints() : 0;
  // Every sample holds all points in index order, so one fit and one count serve every
  // iteration; the iterations are still reported as they run.
  vtkNew<vtkPlane> plane;
  FitPlaneToPoints(points, plane);
  const vtkIdType count = n > 0 ? vtkIdType(FindInliers(points, plane).size()) : 0;
  for (unsigned int i = 0; i < MaxIterations; ++i) {
    std::cout << "Iteration: " << i << "\n";
    std::cout << "Number of inliers: " << count << "\n";
    if (count > bestInliers) {
      bestInliers = count;
      BestPlane->SetNormal(plane->GetNormal());
      BestPlane->SetOrigin(plane->GetOrigin());
      const double* normal = BestPlane->GetNormal();
      std::cout << "normal: " << normal[0] << " " << normal[1] << " " << normal[2] << "\n";
    }
    if (double(count) > double(n) * InlierRatio) break;
  }
  const double* normal = BestPlane->GetNormal();
  std::cout << "Best plane: \n---------------\nInliers: " << bestInliers << "\n";
  std::cout << "normal: " << normal[0] << " " << normal[1] << " " << normal[2] << "\n";
  vtkNew<vtkPlaneSource> source;
  source->SetNormal(BestPlane->GetNormal());
  source->SetCenter(BestPlane->GetOrigin());
  source->Update();
  output->ShallowCopy(source->GetOutput());
  return 1;
}
