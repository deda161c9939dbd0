/*
 * Fits one least-squares plane to all input points and outputs a small square lying in it.
 * RequestData drives the work: FitPlaneToPoints gives the plane, CountInliers counts the points
 * near it, and the loop keeps the plane if that count beats the best so far. BestPlane and
 * bestInliers carry the result and are reset at the start of each run, so the normal and origin
 * getters are meaningful only after an update.
 */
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

template <typename T, typename Visit>
void ForEachStoredPoint(const T* xyz, vtkIdType n, Visit& visit) {
  for (vtkIdType i = 0; i < n; ++i) {
    const double p[3] = {double(xyz[3 * i]), double(xyz[3 * i + 1]), double(xyz[3 * i + 2])};
    visit(i, p);
  }
}

// Calls visit(i, p) for every point, reading float and double coordinates in place (the type
// is decided once, not per coordinate, so the loops stay tight).
template <typename Visit>
void ForEachPoint(vtkPoints* points, Visit visit) {
  const vtkIdType n = points->GetNumberOfPoints();
  const int type = points->GetDataType();
  if (type == VTK_FLOAT) {
    ForEachStoredPoint(static_cast<const float*>(points->GetVoidPointer(0)), n, visit);
    return;
  }
  if (type == VTK_DOUBLE) {
    ForEachStoredPoint(static_cast<const double*>(points->GetVoidPointer(0)), n, visit);
    return;
  }
  // Other coordinate types, such as integers, go through GetPoint, which converts each point to
  // double.
  for (vtkIdType i = 0; i < n; ++i) {
    double p[3];
    points->GetPoint(i, p);
    visit(i, p);
  }
}

// The number of points strictly closer to the plane than threshold (FindInliers' count).
vtkIdType CountInliers(vtkPoints* points, vtkPlane* plane, double threshold) {
  const double* normal = plane->GetNormal();
  const double* origin = plane->GetOrigin();
  const double nx = normal[0], ny = normal[1], nz = normal[2];
  const double ox = origin[0], oy = origin[1], oz = origin[2];
  vtkIdType count = 0;
  ForEachPoint(points, [&](vtkIdType, const double p[3]) {
    const double d = (p[0] - ox) * nx + (p[1] - oy) * ny + (p[2] - oz) * nz;
    // The dot product is a true distance only for a normal of unit length, which the axes from
    // Jacobi have. With normal (0, 0, 1) and origin z = 2, a point at z = 2.5 has d = 0.5 and is
    // not counted at threshold 0.5. A threshold of 0 counts nothing, not even points on the plane.
    count += std::fabs(d) < threshold ? 1 : 0;
  });
  return count;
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
  // The fraction is cut off, so 10.7 stores 10; zero, negative and NaN values store 0. With 0
  // iterations RequestData never copies the fit, and the default plane remains.
  MaxIterations = iterations > 0 ? static_cast<unsigned int>(iterations) : 0u;
  Modified();
}

void vtkRANSACPlane::SetInlierRatio(double ratio) {
  if (ratio == InlierRatio) return;
  InlierRatio = ratio;
  Modified();
}

// The pointer leads into BestPlane, which RequestData replaces with a new object, so copy the
// three values rather than keep the pointer across an update.
double* vtkRANSACPlane::GetNormal() { return BestPlane->GetNormal(); }

double* vtkRANSACPlane::GetOrigin() { return BestPlane->GetOrigin(); }

int vtkRANSACPlane::FillInputPortInformation(int port, vtkInformation* info) {
  if (port != 0) return 0;
  info->Set(vtkAlgorithm::INPUT_REQUIRED_DATA_TYPE(), "vtkPointSet");
  return 1;
}

// Takes the centroid as origin and, as normal, the direction in which the points spread least,
// found as an eigenvector of their covariance matrix. For the corners (0,0,0), (2,0,0), (0,2,0),
// (2,2,0) the centre is (1,1,0), the variances are 4/3, 4/3 and 0, and the normal lies along z.
// Null or empty points leave the plane as it was.
void vtkRANSACPlane::FitPlaneToPoints(vtkPoints* points, vtkPlane* plane) {
  const vtkIdType n = points ? points->GetNumberOfPoints() : 0;
  if (n == 0) return;
  double sx = 0, sy = 0, sz = 0;
  ForEachPoint(points, [&](vtkIdType, const double p[3]) {
    sx += p[0];
    sy += p[1];
    sz += p[2];
  });
  double centre[3] = {sx, sy, sz};
  for (double& c : centre) c /= double(n);
  // The six sums in locals, added in the same order as ever, so the fit is unchanged.
  double xx = 0, xy = 0, xz = 0, yy = 0, yz = 0, zz = 0;
  const double cx = centre[0], cy = centre[1], cz = centre[2];
  ForEachPoint(points, [&](vtkIdType, const double p[3]) {
    const double dx = p[0] - cx, dy = p[1] - cy, dz = p[2] - cz;
    xx += dx * dx;
    xy += dx * dy;
    xz += dx * dz;
    yy += dy * dy;
    yz += dy * dz;
    zz += dz * dz;
  });
  double covariance[3][3] = {{xx, xy, xz}, {0, yy, yz}, {0, 0, zz}};
  // A single point has no spread: the zero matrix keeps the identity axes, normal (0, 0, 1).
  const double divisor = n > 1 ? double(n - 1) : 1.0;
  // Each upper entry is divided once and then mirrored below the diagonal, as Jacobi needs a
  // symmetric matrix: with four points, a sum xy of 6 becomes 2 in both places.
  for (int j = 0; j < 3; ++j)
    for (int k = j; k < 3; ++k) covariance[k][j] = covariance[j][k] /= divisor;
  double values[3], axes[3][3];
  double* rows[3] = {covariance[0], covariance[1], covariance[2]};
  double* axisRows[3] = {axes[0], axes[1], axes[2]};
  vtkMath::Jacobi(rows, values, axisRows);
  // Jacobi sorts eigenvalues in decreasing order and stores the eigenvectors as columns, so the
  // third column belongs to the smallest spread. Reading a row instead would give a wrong normal.
  plane->SetNormal(axes[0][2], axes[1][2], axes[2][2]);
  plane->SetOrigin(centre);
}

// Applies the same strict test as CountInliers but returns the point indices, in ascending order.
// Change both together, or the list and the reported count will disagree. Null points give an
// empty list.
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
  // A fresh vtkPlane has normal (0, 0, 1) and origin (0, 0, 0), which is what a run without points
  // or inliers reports.
  BestPlane = vtkSmartPointer<vtkPlane>::New();
  bestInliers = 0;
  vtkPoints* points = input ? input->GetPoints() : nullptr;
  const vtkIdType n = points ? points->GetNumberOfPoints() : 0;
  // Every sample holds all points in index order, so one fit and one count serve every
  // iteration; the iterations are still reported as they run.
  vtkNew<vtkPlane> plane;
  FitPlaneToPoints(points, plane);
  const vtkIdType count = n > 0 ? CountInliers(points, plane, InlierThreshold) : 0;
  for (unsigned int i = 0; i < MaxIterations; ++i) {
    std::cout << "Iteration: " << i << "\n";
    std::cout << "Number of inliers: " << count << "\n";
    // The count is the same in each pass, so the plane is copied at most once, in the first pass,
    // and not at all when the count is 0.
    if (count > bestInliers) {
      bestInliers = count;
      BestPlane->SetNormal(plane->GetNormal());
      BestPlane->SetOrigin(plane->GetOrigin());
      const double* normal = BestPlane->GetNormal();
      std::cout << "normal: " << normal[0] << " " << normal[1] << " " << normal[2] << "\n";
    }
    // The ratio is a share of all points and must be exceeded: of 200 points at 0.5, 100 inliers
    // go on and 101 stop. At a ratio of 1 or more, or without points, all MaxIterations passes
    // run.
    if (double(count) > double(n) * InlierRatio) break;
  }
  const double* normal = BestPlane->GetNormal();
  std::cout << "Best plane: \n---------------\nInliers: " << bestInliers << "\n";
  std::cout << "normal: " << normal[0] << " " << normal[1] << " " << normal[2] << "\n";
  // The source keeps its default size, a unit square, so the output shows the plane's position and
  // tilt but not the extent of the points.
  vtkNew<vtkPlaneSource> source;
  source->SetNormal(BestPlane->GetNormal());
  source->SetCenter(BestPlane->GetOrigin());
  source->Update();
  // The output shares the arrays by reference count, so they outlive the local source.
  output->ShallowCopy(source->GetOutput());
  return 1;
}
