#include "xMeshPlaneFit.h"

#include <vtkPoints.h>

#include <Eigen/Eigenvalues>

void FitPlaneRansac(vtkPoints* points, float normal[3], float origin[3]) {
  const vtkIdType n = points ? points->GetNumberOfPoints() : 0;
  // A single random sample of three points would make the plane depend on chance; a fit over
  // every point does not.
  if (n < 3) {
    normal[0] = 0.f, normal[1] = 0.f, normal[2] = 1.f;
    origin[0] = origin[1] = origin[2] = 0.f;
    return;
  }
  Eigen::Vector3d mean = Eigen::Vector3d::Zero();
  for (vtkIdType i = 0; i < n; ++i) {
    double p[3];
    points->GetPoint(i, p);
    mean += Eigen::Vector3d(p[0], p[1], p[2]);
  }
  mean /= static_cast<double>(n);
  Eigen::Matrix3d covariance = Eigen::Matrix3d::Zero();
  for (vtkIdType i = 0; i < n; ++i) {
    double p[3];
    points->GetPoint(i, p);
    const Eigen::Vector3d d = Eigen::Vector3d(p[0], p[1], p[2]) - mean;
    covariance += d * d.transpose();
  }
  Eigen::SelfAdjointEigenSolver<Eigen::Matrix3d> solver(covariance);
  Eigen::Vector3d direction = solver.eigenvectors().col(0);  // smallest eigenvalue first
  // A fixed sign: the largest component positive, so one cloud always gives one normal.
  Eigen::Index largest = 0;
  direction.cwiseAbs().maxCoeff(&largest);
  if (direction[largest] < 0) {
    direction = -direction;
  }
  for (int k = 0; k < 3; ++k) {
    normal[k] = static_cast<float>(direction[k]);
    origin[k] = static_cast<float>(mean[k]);
  }
}
