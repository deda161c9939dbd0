/*
 * Wraps ComputeDistanceMap in a change of frame. Aligned holds the shared sequence: build the
 * frame, move the mesh into it, invert the transform, compute, move the mesh back. The public
 * variants differ in the direction's type and in whether the resolution arrives as a sample count
 * or as a voxel size. The mesh is changed in place during a run, so nothing else may read it
 * meanwhile.
 */
#include "xDistanceMapAligned.h"

#include "xGeometryLog.h"
#include "xMeshAccess.h"
#include "xMeshRotations.h"
#include "xRoundHalfAway.h"

#include <vtkImageData.h>
#include <vtkMath.h>
#include <vtkNew.h>
#include <vtkPolyData.h>
#include <vtkTransform.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace {

constexpr int kMaxSampleCount = 500;  // the CAD defaults' largest sample count

// align runs only after the guards and must leave the mesh-to-aligned transform in transform.
template <class Aligner>
DistanceMapLimits Aligned(vtkPolyData* mesh, vtkImageData* image, vtkTransform* transform, Aligner align, float d,
                          const float margins[6], int sampleCount, float voxelSize, bool signedDistance,
                          const QString& title) {
  // No triangles, no frame: the mesh, image and transform stay as they are.
  if (!mesh || !image || !transform || mesh->GetNumberOfPolys() == 0) return {0.0, 0.0};
  align();
  TransformMesh(mesh, transform, false);
  mesh->Modified();
  // One inversion serves both the move back below and the caller, who receives the aligned-to-mesh
  // transform.
  transform->Inverse();
  if (d == 0.0f) d = 0.2f;
  // Counted after the move because the bounding box depends on orientation: a bar lying diagonally
  // has a shorter longest side than the same bar along an axis.
  if (voxelSize > 0.0f) {
    sampleCount = SampleCountForSize(mesh, voxelSize);
    WriteGeometryLog("samplingResolution " + std::to_string(sampleCount));
  }
  const DistanceMapLimits limits = ComputeDistanceMap(mesh, image, d, signedDistance, margins, sampleCount, title);
  // Reached after a cancelled or failed map too, since those come back as limits, so the mesh
  // returns to its place in each case.
  TransformMesh(mesh, transform, false);
  mesh->Modified();
  return limits;
}

}  // namespace

void SetupAxisAlignTransformD(vtkPolyData* mesh, vtkTransform* transform, const double direction[3]) {
  if (!mesh || !transform) return;
  transform->Identity();
  if (mesh->GetNumberOfPoints() < 3) return;  // no principal axes
  // The principal-axes step inverts everything the transform holds, hence the identity above.
  transform->PostMultiply();
  double ignored[6];
  AlignToPrincipalAxes(mesh, transform, ignored, 0.0, true);
  transform->PostMultiply();
  double b[6];
  mesh->GetBounds(b);
  const double centre[3] = {(b[0] + b[1]) / 2, (b[2] + b[3]) / 2, (b[4] + b[5]) / 2};
  double c[3], dir[3];
  transform->TransformPoint(centre, c);
  // TransformVector leaves out the translation, as a direction needs. The centre is mapped through
  // the frame first because the post-multiplied Translate acts in frame coordinates.
  transform->TransformVector(direction, dir);
  transform->Translate(-c[0], -c[1], -c[2]);
  static const double kAxes[6][3] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
  const double length = vtkMath::Norm(dir);
  int best = 1;  // a zero direction already points nowhere: leave it on -X
  if (length > 0.0) {
    double bestDot = -2.0;
    for (int k = 0; k < 6; ++k) {
      const double dot = vtkMath::Dot(dir, kAxes[k]) / length;
      // The strict comparison keeps the first axis on a tie. A dir of (0.6, 0, 0.8) scores 0.6 on
      // +X and 0.8 on +Z, so best is 4 and RotateY(-90) later takes +Z to -X.
      if (dot > bestDot) {
        bestDot = dot;
        best = k;
      }
    }
    RotationBetweenVectors(dir, kAxes[best], transform);
  }
  switch (best) {
    case 0: transform->RotateY(180.0); break;
    case 2: transform->RotateZ(90.0); break;
    case 3: transform->RotateZ(-90.0); break;
    case 4: transform->RotateY(-90.0); break;
    case 5: transform->RotateY(90.0); break;
    default: break;
  }
}

void SetupAxisAlignTransform(vtkPolyData* mesh, vtkTransform* transform, const float direction[3]) {
  const double d[3] = {direction[0], direction[1], direction[2]};
  SetupAxisAlignTransformD(mesh, transform, d);
}

int SampleCountForSize(vtkPolyData* mesh, double size) {
  if (!mesh || !(size > 0.0) || mesh->GetNumberOfPoints() == 0) return kMaxSampleCount;
  double b[6];
  mesh->GetBounds(b);
  const double longest = std::max({b[1] - b[0], b[3] - b[2], b[5] - b[4]});
  // A side of 40 at size 0.1 gives 400 samples, and 60 gives 600, cut to 500. A side under half of
  // size rounds to 0, which ComputeDistanceMap answers with zero limits. The cap is applied before
  // the cast, so a huge quotient cannot overflow the int.
  const double k = RoundHalfAway(longest / size);
  return static_cast<int>(std::min(k, static_cast<double>(kMaxSampleCount)));
}

DistanceMapLimits ComputeDistanceMapAligned(vtkPolyData* mesh, vtkImageData* image, vtkTransform* transform,
                                            const double direction[3], float d, const float margins[6],
                                            int sampleCount, bool signedDistance, const QString& title) {
  return Aligned(
      mesh, image, transform, [&] { SetupAxisAlignTransformD(mesh, transform, direction); }, d, margins, sampleCount,
      0.0f, signedDistance, title);
}

DistanceMapLimits ComputeDistanceMapAlignedF(vtkPolyData* mesh, vtkImageData* image, vtkTransform* transform,
                                             const float direction[3], float d, const float margins[6],
                                             int sampleCount, bool signedDistance, const QString& title) {
  const double dir[3] = {direction[0], direction[1], direction[2]};
  return ComputeDistanceMapAligned(mesh, image, transform, dir, d, margins, sampleCount, signedDistance, title);
}

// The count of 0 is a placeholder that Aligned replaces, as the size it gets is above zero. A
// voxelSize of zero or less becomes 1e-6, which yields the 500 cap for a mesh longer than about
// 0.0005.
DistanceMapLimits ComputeDistanceMapAlignedBySize(vtkPolyData* mesh, vtkImageData* image, vtkTransform* transform,
                                                  const double direction[3], float d, const float margins[6],
                                                  float voxelSize, bool signedDistance, const QString& title) {
  return Aligned(
      mesh, image, transform, [&] { SetupAxisAlignTransformD(mesh, transform, direction); }, d, margins, 0,
      voxelSize > 0.0f ? voxelSize : 1e-6f, signedDistance, title);
}
