/*
 * Both fits start from PrincipalFrame, which reduces the points to a mean and three perpendicular
 * axes taken from the eigenvectors of their scatter matrix. FitPlane returns the mean and normal
 * directly. FitCircle projects the points onto the two in-plane axes, solves a linear system there
 * and lifts the centre back into space.
 */
#include "xPointFits.h"

#include <Eigen/Dense>

#include <algorithm>
#include <cmath>

namespace {

struct Frame {
  Eigen::Vector3d mean, normal, u, v;
};

// The points' mean and principal axes (normal: least spread, u: most); none when degenerate.
std::optional<Frame> PrincipalFrame(const std::vector<std::array<double, 3>>& points) {
  if (points.size() < 3) return std::nullopt;
  Eigen::Vector3d mean = Eigen::Vector3d::Zero();
  for (const auto& p : points) mean += Eigen::Vector3d(p[0], p[1], p[2]);
  mean /= static_cast<double>(points.size());
  Eigen::Matrix3d covariance = Eigen::Matrix3d::Zero();
  for (const auto& p : points) {
    const Eigen::Vector3d q = Eigen::Vector3d(p[0], p[1], p[2]) - mean;
    covariance += q * q.transpose();
  }
  // The solver sorts eigenvalues in ascending order, so column 0 has the least spread and column 2
  // the most. The negated test below also rejects NaN.
  const Eigen::SelfAdjointEigenSolver<Eigen::Matrix3d> solver(covariance);
  // Points on one line spread along one axis only.
  if (!(solver.eigenvalues()(1) > 1e-12 * std::max(1.0, solver.eigenvalues()(2)))) return std::nullopt;
  Frame frame;
  frame.mean = mean;
  // An eigenvector's sign is arbitrary, so the normal may point to either side of the plane.
  frame.normal = solver.eigenvectors().col(0).normalized();
  frame.u = solver.eigenvectors().col(2).normalized();
  frame.v = frame.normal.cross(frame.u);
  if (!frame.normal.allFinite()) return std::nullopt;
  return frame;
}

std::array<double, 3> ToArray(const Eigen::Vector3d& v) { return {v.x(), v.y(), v.z()}; }

}  // namespace

std::optional<xFittedPlane> FitPlane(const std::vector<std::array<double, 3>>& points) {
  const std::optional<Frame> frame = PrincipalFrame(points);
  if (!frame) return std::nullopt;
  return xFittedPlane{ToArray(frame->mean), ToArray(frame->normal)};
}

std::optional<xFittedCircle> FitCircle(const std::vector<std::array<double, 3>>& points) {
  const std::optional<Frame> frame = PrincipalFrame(points);
  if (!frame) return std::nullopt;
  // In the plane: 2ax + 2by + c = x^2 + y^2, r^2 = c + a^2 + b^2.
  Eigen::MatrixXd a(points.size(), 3);
  Eigen::VectorXd b(points.size());
  for (size_t i = 0; i < points.size(); ++i) {
    const Eigen::Vector3d q = Eigen::Vector3d(points[i][0], points[i][1], points[i][2]) - frame->mean;
    const double x = q.dot(frame->u), y = q.dot(frame->v);
    a.row(static_cast<Eigen::Index>(i)) << 2.0 * x, 2.0 * y, 1.0;
    b(static_cast<Eigen::Index>(i)) = x * x + y * y;
  }
  // For in-plane points (1,0), (-1,0), (0,1), (0,-1) every b is 1, so the solution is (0, 0, 1)
  // and r2 is 1.
  const Eigen::Vector3d s = a.colPivHouseholderQr().solve(b);
  const double r2 = s(2) + s(0) * s(0) + s(1) * s(1);
  if (!s.allFinite() || !(r2 > 0.0)) return std::nullopt;
  xFittedCircle circle;
  circle.centre = ToArray(frame->mean + s(0) * frame->u + s(1) * frame->v);
  circle.normal = ToArray(frame->normal);
  circle.radius = std::sqrt(r2);
  return circle;
}
