/*
 * Builds rotations that carry one direction onto another and combines them into frames on
 * vtkTransform. One template, RotationBetween, does the turning for float and double; the frame
 * functions use it twice, first to place one axis and then to bring a second one round. The second
 * step reads the transform after the first has been appended, so the two cannot be exchanged. The
 * other functions use such frames to fit boxes, re-centre meshes and average placements, or
 * convert rotations to other layouts.
 */
#include "xMeshRotations.h"

#include "xMeshAccess.h"
#include "xMeshGeometry.h"

#include <vtkMath.h>
#include <vtkMatrix4x4.h>
#include <vtkNew.h>
#include <vtkOBBTree.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkTransform.h>

#include <cmath>

namespace {

template <typename T>
struct Limits;
template <>
struct Limits<double> {
  // About 1e-5 radians short of pi. Closer to pi than this, the cross product of the two
  // directions is too short to give a reliable axis, so RotationBetween takes another one.
  static constexpr double Antiparallel = 3.141582653589793;
  static constexpr double Epsilon = xMeshEpsilon::Double;
  static constexpr double Degrees = 57.29577951308232;
};
template <>
struct Limits<float> {
  static constexpr float Antiparallel = static_cast<float>(3.141582653589793);
  static constexpr float Epsilon = xMeshEpsilon::Float;
  static constexpr float Degrees = 57.29578f;
};

double AngleOf(const double a[3], const double b[3]) { return AngleBetweenVectors(a, b); }
float AngleOf(const float a[3], const float b[3]) { return AngleBetweenVectorsF(a, b); }

template <typename T>
void CrossT(const T a[3], const T b[3], T out[3]) {
  out[0] = a[1] * b[2] - a[2] * b[1];
  out[1] = a[2] * b[0] - a[0] * b[2];
  out[2] = a[0] * b[1] - a[1] * b[0];
}

template <typename T>
void NormalizeT(T v[3]) {
  const T length = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
  if (length != T(0)) {
    for (int k = 0; k < 3; ++k) {
      v[k] /= length;
    }
  }
}

// fixedAxis null: antiparallel vectors turn about an axis perpendicular to a.
template <typename T>
void RotationBetween(const T a[3], const T b[3], const T* fixedAxis, vtkTransform* transform) {
  const T angle = AngleOf(a, b);
  T axis[3];
  if (angle > Limits<T>::Antiparallel) {
    if (fixedAxis) {
      transform->RotateWXYZ(180.0, fixedAxis[0], fixedAxis[1], fixedAxis[2]);
      return;
    }
    // Changing one component gives a helper that is not parallel to a, so a x h is perpendicular
    // to a. For a = (0, 0, 1) the helper is (0.5, 0, 1) and the axis comes out as +Y.
    T h[3] = {a[0], a[1], a[2]};
    if (a[0] == T(0)) {
      h[0] = T(0.5);
    } else if (a[1] == T(0)) {
      h[1] = T(0.5);
    } else if (a[2] == T(0)) {
      h[2] = T(0.5);
    } else {
      h[0] = a[0] - T(0.5);
    }
    NormalizeT(h);
    CrossT(a, h, axis);
  } else if (angle > Limits<T>::Epsilon) {
    // A positive turn about a x b carries a towards b: +X to +Y gives the axis +Z and 90 degrees.
    CrossT(a, b, axis);
  } else {
    // Nearly equal directions have no usable cross product. A NaN angle fails both comparisons and
    // ends here too.
    return;
  }
  NormalizeT(axis);
  transform->RotateWXYZ(static_cast<double>(angle * Limits<T>::Degrees), axis[0], axis[1],
                        axis[2]);
}

void NormalOf(vtkTransform* transform, const double in[3], double out[3]) {
  transform->TransformNormal(in, out);
}

const double kX[3] = {1, 0, 0};
const double kZ[3] = {0, 0, 1};

}  // namespace

void RotationBetweenVectors(const double from[3], const double to[3], vtkTransform* transform) {
  RotationBetween<double>(from, to, nullptr, transform);
}

void RotationBetweenVectorsF(const float from[3], const float to[3], vtkTransform* transform) {
  RotationBetween<float>(from, to, nullptr, transform);
}

void RotationBetweenVectorsAboutAxis(const float from[3], const float to[3], const float axis[3],
                                     vtkTransform* transform) {
  RotationBetween<float>(from, to, axis, transform);
}

void RotationBetweenVectorsAboutAxisD(const double from[3], const double to[3],
                                      const double axis[3], vtkTransform* transform) {
  RotationBetween<double>(from, to, axis, transform);
}

void RotateZToDirection(const float direction[3], float out[3]) {
  vtkNew<vtkTransform> t;
  const float z[3] = {0, 0, 1};
  RotationBetweenVectorsF(z, direction, t);
  const float x[3] = {1, 0, 0};
  t->TransformNormal(x, out);
}

void SetupAlignTransform(const float from1[3], const float from2[3], const float to1[3],
                         const float to2[3], vtkTransform* transform) {
  transform->PostMultiply();
  RotationBetweenVectorsF(from1, to1, transform);
  float v[3];
  // from2 must be read through the transform after the first turn, because the second turn starts
  // from where the first left it. When v and to2 are both perpendicular to to1, their cross
  // product lies along to1, so the second turn keeps the first alignment.
  transform->TransformVector(from2, v);
  RotationBetweenVectorsAboutAxis(v, to2, to1, transform);
}

void SetupAlignTransformD(const double from1[3], const double from2[3], const double to1[3],
                          const double to2[3], vtkTransform* transform) {
  transform->PostMultiply();
  RotationBetweenVectors(from1, to1, transform);
  double v[3];
  transform->TransformVector(from2, v);
  RotationBetweenVectorsAboutAxisD(v, to2, to1, transform);
}

void AlignZAndXAxes(vtkTransform* transform, const double z[3], const double x[3]) {
  transform->PostMultiply();
  RotationBetweenVectors(kZ, z, transform);
  double v[3];
  NormalOf(transform, kX, v);
  RotationBetweenVectorsAboutAxisD(v, x, z, transform);
}

// Only the directions of two axis images are read, which drops translation and scale. A source
// that doubles and turns 90 degrees about Z gives the images +Z and +Y, so target gains just that
// turn.
void ExtractRotation(vtkTransform* source, vtkTransform* target) {
  double zS[3], xS[3];
  NormalOf(source, kZ, zS);
  NormalOf(source, kX, xS);
  AlignZAndXAxes(target, zS, xS);
}

void RotationBetweenTransforms(vtkTransform* first, vtkTransform* second, vtkTransform* target) {
  vtkNew<vtkTransform> ra;
  vtkNew<vtkTransform> rb;
  ExtractRotation(first, ra);
  ExtractRotation(second, rb);
  const float x[3] = {1, 0, 0}, z[3] = {0, 0, 1};
  float xA[3], zA[3], xB[3], zB[3];
  ra->TransformNormal(x, xA);
  ra->TransformNormal(z, zA);
  rb->TransformNormal(x, xB);
  rb->TransformNormal(z, zB);
  target->PostMultiply();
  RotationBetweenVectorsF(xA, xB, target);
  float zTurned[3];
  target->TransformNormal(zA, zTurned);
  RotationBetweenVectorsAboutAxis(zTurned, zB, xB, target);
}

void TransformToBulletTransform(vtkTransform* transform, float out[16]) {
  const float axes[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  float images[3][3];
  for (int a = 0; a < 3; ++a) {
    transform->TransformNormal(axes[a], images[a]);
  }
  const float zero[3] = {0, 0, 0};
  float origin[3];
  transform->TransformPoint(zero, origin);
  for (int i = 0; i < 3; ++i) {
    for (int a = 0; a < 3; ++a) {
      // The image of axis a fills column a. A 90 degree turn about Z takes +X to +Y, so out[4] is
      // 1, and +Y to -X, so out[1] is -1.
      out[4 * i + a] = images[a][i];
    }
    out[4 * i + 3] = 0.f;
    out[12 + i] = origin[i];
  }
  out[15] = 0.f;
}

void FrameRotationQuaternion(double q[4], const double a1[3], const double a2[3],
                             const double a3[3], const double b1[3], const double b2[3],
                             const double b3[3]) {
  const double* a[3] = {a1, a2, a3};
  const double* b[3] = {b1, b2, b3};
  double m[3][3];
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) {
      // When a is the coordinate axes, the columns of m are the b axes, so b turned 90 degrees
      // about Z gives the quaternion of that turn. Both frames must be orthonormal and of the same
      // handedness for m to be a rotation.
      m[i][j] = vtkMath::Dot(a[i], b[j]);
    }
  }
  q[0] = 1, q[1] = q[2] = q[3] = 0;
  MatrixToQuaternion(q, m);
}

void MatrixToQuaternion(double q[4], const double m[3][3]) { vtkMath::Matrix3x3ToQuaternion(m, q); }

void AlignToPrincipalAxes(vtkPolyData* mesh, vtkTransform* transform, double bounds[6],
                          double margin, bool useCells) {
  double corner[3], maxAxis[3], midAxis[3], minAxis[3], size[3];
  vtkNew<vtkOBBTree> obb;
  if (useCells) {
    obb->ComputeOBB(mesh, corner, maxAxis, midAxis, minAxis, size);
  } else {
    obb->ComputeOBB(mesh->GetPoints(), corner, maxAxis, midAxis, minAxis, size);
  }
  transform->PostMultiply();
  double cross[3];
  vtkMath::Cross(minAxis, midAxis, cross);
  // More than 90 degrees means the axes are left-handed, which no rotation can produce. Exchanging
  // two of them reverses the cross product.
  if (AngleBetweenVectors(cross, maxAxis) > vtkMath::Pi() / 2) {
    for (int k = 0; k < 3; ++k) {
      std::swap(minAxis[k], midAxis[k]);
    }
  }
  // The axis vectors carry the box's edge lengths, so these are read before normalising and after
  // any exchange. A length of 2 with margin 0.5 gives the range -0.5 to 2.5.
  const double lengths[3] = {vtkMath::Norm(minAxis), vtkMath::Norm(midAxis),
                             vtkMath::Norm(maxAxis)};
  for (int k = 0; k < 3; ++k) {
    bounds[2 * k] = -margin;
    bounds[2 * k + 1] = lengths[k] + margin;
  }
  NormalizeVector3(minAxis);
  NormalizeVector3(midAxis);
  NormalizeVector3(maxAxis);
  RotationBetweenVectors(kZ, maxAxis, transform);
  double v[3];
  NormalOf(transform, kX, v);
  RotationBetweenVectorsAboutAxisD(v, minAxis, maxAxis, transform);
  // So far transform places the box frame in the mesh's space; the inverse takes the mesh into the
  // box frame. Anything transform held on entry is inverted too, so it must come in as identity
  // for bounds to fit.
  transform->Translate(corner);
  transform->Inverse();
}

void RecentreMeshUnderTransform(vtkPolyData* mesh, double centre[3], vtkTransform* transform) {
  vtkNew<vtkTransform> t2;
  t2->SetMatrix(transform->GetMatrix());
  TransformMesh(mesh, t2, false);
  mesh->GetCenter(centre);
  // From here t2 holds only the rotation and the placed centre, so undoing it leaves any scale in
  // the points. For a mesh centred on the origin, a transform that doubles and shifts by 10 along
  // X ends as a pure shift, with the mesh twice as large.
  t2->Identity();
  t2->PostMultiply();
  ExtractRotation(transform, t2);
  t2->Translate(centre);
  t2->Inverse();
  TransformMesh(mesh, t2, false);
  mesh->GetCenter(centre);
  t2->Inverse();
  transform->Identity();
  transform->Concatenate(t2->GetMatrix());
}

void AverageFrameOfMeshes(std::vector<vtkPolyData*>& meshes,
                          std::vector<vtkTransform*>& transforms, vtkTransform* transform) {
  if (!meshes.empty() && meshes.size() == transforms.size()) {
    transform->PostMultiply();
    float sumZ[3] = {0, 0, 0}, sumX[3] = {0, 0, 0}, sumC[3] = {0, 0, 0};
    const float x[3] = {1, 0, 0}, z[3] = {0, 0, 1};
    for (size_t i = 0; i < meshes.size(); ++i) {
      float zi[3], xi[3], ci[3];
      transforms[i]->TransformNormal(z, zi);
      transforms[i]->TransformNormal(x, xi);
      double centre[3];
      meshes[i]->GetCenter(centre);
      const float c[3] = {static_cast<float>(centre[0]), static_cast<float>(centre[1]),
                          static_cast<float>(centre[2])};
      transforms[i]->TransformPoint(c, ci);
      for (int k = 0; k < 3; ++k) {
        sumZ[k] += zi[k];
        sumX[k] += xi[k];
        sumC[k] += ci[k];
      }
    }
    NormalizeVectorF(sumZ);
    NormalizeVectorF(sumX);
    const float inv = 1.f / static_cast<float>(meshes.size());
    for (float& c : sumC) {
      c *= inv;
    }
    SetupAlignTransform(x, z, sumX, sumZ, transform);
    transform->Translate(sumC[0], sumC[1], sumC[2]);
  }
  // Runs even when the lists were rejected above. Their storage is freed, but the meshes and
  // transforms they point to are not deleted.
  std::vector<vtkPolyData*>().swap(meshes);
  std::vector<vtkTransform*>().swap(transforms);
}

void RotatePointByQuaternion(const double q[4], float p[3]) {
  // p' = p + 2w (u x p) + 2 u x (u x p), u the vector part.
  const double u[3] = {q[1], q[2], q[3]};
  // Copied first because p is overwritten below. With q = (0.707, 0, 0, 0.707) and p = (1, 0, 0),
  // c is (0, 0.707, 0) and cc is (-0.5, 0, 0), which gives (0, 1, 0).
  const double v[3] = {p[0], p[1], p[2]};
  double c[3];
  vtkMath::Cross(u, v, c);
  double cc[3];
  vtkMath::Cross(u, c, cc);
  for (int k = 0; k < 3; ++k) p[k] = float(v[k] + 2.0 * q[0] * c[k] + 2.0 * cc[k]);
}
