/*
 * Fits a linear transform that carries weighted source landmarks onto their targets in the
 * least-squares sense. The setters only store their input and mark the transform as modified; the
 * matrix is computed in InternalUpdate. That step centres both sets on their weighted means, finds
 * the linear block from the centred products and derives the translation last. Rigid and
 * similarity fits share a quaternion solution, while the affine fit solves normal equations.
 */
#include "xLandmarkTransform.h"

#include <vtkFloatArray.h>
#include <vtkMath.h>
#include <vtkMatrix4x4.h>
#include <vtkObjectFactory.h>
#include <vtkPoints.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <vector>

vtkStandardNewMacro(xLandmarkTransform);

xLandmarkTransform::xLandmarkTransform() : defaultWeights(vtkSmartPointer<vtkFloatArray>::New()) {}

xLandmarkTransform::~xLandmarkTransform() = default;

// When the point count differs from that of the default weights, those are resized to ones and
// replace any weights in use, so custom weights are to be set after the source. The same pointer
// is accepted again because its point count may have changed.
void xLandmarkTransform::SetSourceLandmarks(vtkPoints* points) {
  if (!points) return;
  if (source != points) source = points;
  const vtkIdType n = points->GetNumberOfPoints();
  if (defaultWeights->GetNumberOfTuples() != n) {
    defaultWeights->SetNumberOfTuples(n);
    defaultWeights->Fill(1.0);
    weights = defaultWeights;
  }
  Modified();
}

void xLandmarkTransform::SetTargetLandmarks(vtkPoints* points) {
  if (!points || target == points) return;
  target = points;
  Modified();
}

void xLandmarkTransform::SetWeights(vtkFloatArray* value) {
  if (!value || weights == value) return;
  weights = value;
  Modified();
}

void xLandmarkTransform::SetMode(int value) {
  if (mode == value) return;
  mode = value;
  Modified();
}

// Includes the times of the point sets, so moving landmarks in place and marking them modified
// leads to a new fit without a setter call.
vtkMTimeType xLandmarkTransform::GetMTime() {
  vtkMTimeType t = vtkLinearTransform::GetMTime();
  if (source) t = std::max(t, source->GetMTime());
  if (target) t = std::max(t, target->GetMTime());
  return t;
}

// Swaps the roles of the landmarks and fits again instead of inverting the matrix. For an affine
// fit the result is in general the matrix inverse only if the landmarks match exactly.
void xLandmarkTransform::Inverse() {
  std::swap(source, target);
  Modified();
}

vtkAbstractTransform* xLandmarkTransform::MakeTransform() { return xLandmarkTransform::New(); }

void xLandmarkTransform::InternalDeepCopy(vtkAbstractTransform* other) {
  auto* that = static_cast<xLandmarkTransform*>(other);
  SetMode(that->mode);
  if (that->source) SetSourceLandmarks(that->source);
  if (that->target) SetTargetLandmarks(that->target);
  Modified();
}

void xLandmarkTransform::PrintSelf(ostream& os, vtkIndent indent) {
  vtkLinearTransform::PrintSelf(os, indent);
  const char* name = mode == RigidBody    ? "RigidBody"
                     : mode == Similarity ? "Similarity"
                     : mode == Affine     ? "Affine"
                                          : "Unrecognized";
  os << indent << "Mode: " << name << "\n";
  os << indent << "SourceLandmarks: " << source.Get() << "\n";
  if (source) source->PrintSelf(os, indent.GetNextIndent());
  os << indent << "TargetLandmarks: " << target.Get() << "\n";
  if (target) target->PrintSelf(os, indent.GetNextIndent());
}

// Leaves the identity behind, so a refused fit does not keep an earlier matrix.
void xLandmarkTransform::FailFit(const char* reason) {
  vtkErrorMacro(<< "Update: " << reason);
  Matrix->Identity();
}

void xLandmarkTransform::InternalUpdate() {
  if (!source || !target) {
    Matrix->Identity();
    return;
  }
  const vtkIdType n = source->GetNumberOfPoints();
  if (target->GetNumberOfPoints() != n) {
    vtkErrorMacro("Update: Source and Target Landmarks contain a different number of points");
    return;
  }
  if (n == 0) {
    Matrix->Identity();
    return;
  }
  if (!weights || weights->GetNumberOfValues() < n) {
    vtkErrorMacro("Update: Weights hold fewer values than there are landmarks");
    return;
  }
  // Coordinates as single precision, read in place when they are stored so.
  std::vector<float> sourceCopy, targetCopy;
  // Returns a pointer either into the point set or into copy, which is why the copies are declared
  // outside and live as long as the pointers are read.
  const auto coordinates = [n](vtkPoints* points, std::vector<float>& copy) -> const float* {
    if (points->GetDataType() == VTK_FLOAT) return static_cast<const float*>(points->GetVoidPointer(0));
    copy.resize(3 * std::size_t(n));
    for (vtkIdType i = 0; i < n; ++i) {
      double d[3];
      points->GetPoint(i, d);
      for (int c = 0; c < 3; ++c) copy[3 * i + c] = float(d[c]);
    }
    return copy.data();
  };
  const float* sourceXyz = coordinates(source, sourceCopy);
  const float* targetXyz = coordinates(target, targetCopy);
  const float* weightValues = weights->GetPointer(0);
  auto sourcePoint = [&](vtkIdType i, float p[3]) {
    for (int c = 0; c < 3; ++c) p[c] = sourceXyz[3 * i + c];
  };
  auto targetPoint = [&](vtkIdType i, float p[3]) {
    for (int c = 0; c < 3; ++c) p[c] = targetXyz[3 * i + c];
  };
  float weightSum = 0, cs[3] = {0, 0, 0}, ct[3] = {0, 0, 0};
  for (vtkIdType i = 0; i < n; ++i) {
    const float w = weightValues[i];
    float s[3], t[3];
    sourcePoint(i, s);
    targetPoint(i, t);
    weightSum += w;
    for (int c = 0; c < 3; ++c) {
      cs[c] += w * s[c];
      ct[c] += w * t[c];
    }
  }
  // The negated comparison also catches a NaN sum, which would pass a plain test for zero. Weights
  // 1 and -1 end here, before the division.
  if (!(std::fabs(weightSum) > 0.0f) || !std::isfinite(weightSum)) {
    FailFit("the landmark weights sum to zero");
    return;
  }
  for (int c = 0; c < 3; ++c) {
    cs[c] /= weightSum;
    ct[c] /= weightSum;
  }
  Matrix->Identity();
  // A single pair fixes only a translation: source (1,2,3) and target (4,2,3) give a shift of
  // (3,0,0) beside the identity block.
  if (n == 1) {
    for (int c = 0; c < 3; ++c) Matrix->SetElement(c, 3, double(ct[c]) - double(cs[c]));
    Matrix->Modified();
    return;
  }
  // M gathers source times target products, AA source times source, and sa and sb the spreads of
  // the two sets. Dividing by the weight sum makes the fit independent of the overall scale of the
  // weights.
  float M[3][3] = {}, AA[3][3] = {}, sa = 0, sb = 0;
  for (vtkIdType i = 0; i < n; ++i) {
    const float p = weightValues[i] / weightSum;
    float a[3], b[3];
    sourcePoint(i, a);
    targetPoint(i, b);
    for (int c = 0; c < 3; ++c) {
      a[c] -= cs[c];
      b[c] -= ct[c];
    }
    for (int j = 0; j < 3; ++j) {
      sa += p * a[j] * a[j];
      sb += p * b[j] * b[j];
      for (int k = 0; k < 3; ++k) {
        M[j][k] += p * a[j] * b[k];
        if (mode == Affine) AA[j][k] += p * a[j] * a[k];
      }
    }
  }
  // All sources in one point (relative to where they lie) leave rotation and scale undefined.
  const float where = cs[0] * cs[0] + cs[1] * cs[1] + cs[2] * cs[2] + sa;
  // The bound grows with the distance from the origin, as rounding does. For a centroid 1000 away,
  // where is about 1e6 and sa must exceed about 1.4e-8, a spread of roughly 1.2e-4.
  if (!(sa > FLT_EPSILON * FLT_EPSILON * where)) {
    FailFit("the source landmarks coincide");
    return;
  }
  double block[3][3];
  if (mode == Affine) {
    double aa[3][3], m[3][3], product[3][3];
    for (int j = 0; j < 3; ++j)
      for (int k = 0; k < 3; ++k) {
        aa[j][k] = AA[j][k];
        m[j][k] = M[j][k];
      }
    // The centred sources must span space; a flat or linear set has no unique linear map.
    const double scale = sa / 3.0;
    // The determinant is the product of the spreads along the principal axes and scale is their
    // mean, so the test does not depend on units. Spreads 1, 1, 0.01 pass, while 1, 1, 1e-7 fall
    // below the bound of about 3e-7.
    if (!(vtkMath::Determinant3x3(aa) > 1e-6 * scale * scale * scale)) {
      FailFit("the source landmarks do not span space for an affine fit");
      return;
    }
    vtkMath::Invert3x3(aa, aa);
    vtkMath::Multiply3x3(aa, m, product);
    // The normal equations give the transposed map, inverse(AA) times M, hence the swapped
    // indices.
    for (int j = 0; j < 3; ++j)
      for (int k = 0; k < 3; ++k) block[j][k] = product[k][j];
  } else {
    // Horn's symmetric matrix: its eigenvector for the largest eigenvalue is the quaternion of the
    // best rotation. If M is the identity, N is diag(3,-1,-1,-1) and the eigenvector (1,0,0,0)
    // means no rotation.
    double N[4][4];
    N[0][0] = M[0][0] + M[1][1] + M[2][2];
    N[1][1] = M[0][0] - M[1][1] - M[2][2];
    N[2][2] = -M[0][0] + M[1][1] - M[2][2];
    N[3][3] = -M[0][0] - M[1][1] + M[2][2];
    N[0][1] = N[1][0] = M[1][2] - M[2][1];
    N[0][2] = N[2][0] = M[2][0] - M[0][2];
    N[0][3] = N[3][0] = M[0][1] - M[1][0];
    N[1][2] = N[2][1] = M[0][1] + M[1][0];
    N[1][3] = N[3][1] = M[0][2] + M[2][0];
    N[2][3] = N[3][2] = M[1][2] + M[2][1];
    double eigenvalues[4], vectorRows[4][4];
    double* rowsN[4] = {N[0], N[1], N[2], N[3]};
    double* rowsV[4] = {vectorRows[0], vectorRows[1], vectorRows[2], vectorRows[3]};
    // JacobiN sorts the eigenvalues in decreasing order and stores unit eigenvectors as columns,
    // so the best quaternion is column 0.
    vtkMath::JacobiN(rowsN, 4, eigenvalues, rowsV);
    double q[4];
    if (eigenvalues[0] == eigenvalues[1] || n == 2) {
      // No unique best rotation from the spread: turn the first pair's direction onto its target.
      float s0[3], s1[3], t0[3], t1[3];
      sourcePoint(0, s0);
      sourcePoint(1, s1);
      targetPoint(0, t0);
      targetPoint(1, t1);
      double ds[3], dt[3];
      for (int c = 0; c < 3; ++c) {
        ds[c] = double(s1[c]) - s0[c];
        dt[c] = double(t1[c]) - t0[c];
      }
      vtkMath::Normalize(ds);
      vtkMath::Normalize(dt);
      double axis[3];
      vtkMath::Cross(ds, dt, axis);
      const double r = vtkMath::Norm(axis);
      // Taking the angle from both sine and cosine stays accurate near 0 and 180 degrees. Turning
      // (1,0,0) onto (0,1,0) gives axis (0,0,1), 90 degrees and q of about (0.707, 0, 0, 0.707).
      const double theta = std::atan2(r, vtkMath::Dot(ds, dt));
      // Parallel or opposite directions have no cross product, so any perpendicular axis serves:
      // at angle 0 it drops out, at 180 degrees it gives a half turn.
      if (r == 0.0) vtkMath::Perpendiculars(ds, axis, nullptr, 0);
      else
        for (double& c : axis) c /= r;
      q[0] = std::cos(theta / 2);
      for (int c = 0; c < 3; ++c) q[c + 1] = std::sin(theta / 2) * axis[c];
    } else {
      for (int c = 0; c < 4; ++c) q[c] = vectorRows[c][0];
    }
    const double w = q[0], x = q[1], y = q[2], z = q[3];
    block[0][0] = w * w + x * x - y * y - z * z;
    block[0][1] = 2 * (x * y - w * z);
    block[0][2] = 2 * (x * z + w * y);
    block[1][0] = 2 * (x * y + w * z);
    block[1][1] = w * w - x * x + y * y - z * z;
    block[1][2] = 2 * (y * z - w * x);
    block[2][0] = 2 * (x * z - w * y);
    block[2][1] = 2 * (y * z + w * x);
    block[2][2] = w * w - x * x - y * y + z * z;
    if (mode != RigidBody) {
      // The scale is the ratio of the root spreads, so sa = 2 and sb = 8 give 2. The coincidence
      // test above ensures that sa is positive.
      const double scale = std::sqrt(double(sb) / double(sa));
      for (auto& row : block)
        for (double& e : row) e *= scale;
    }
  }
  // The translation is the target centroid minus the mapped source centroid, so it has to use the
  // final block, scale included.
  for (int j = 0; j < 3; ++j) {
    double shift = ct[j];
    for (int k = 0; k < 3; ++k) {
      Matrix->SetElement(j, k, block[j][k]);
      shift -= block[j][k] * cs[k];
    }
    Matrix->SetElement(j, 3, shift);
  }
  Matrix->Modified();
}
