/*
 * These loop bodies ask a label or locator for a nearest point or surface point, or turn a byte
 * mask into signs, one index range per call. The kernels hold raw pointers and free nothing, so
 * arrays, locators and pool have to outlive the loop. Only the projection borrows something per
 * call: a pool slot that its locator queries run under.
 */
#include "xPointLoopKernels.h"

#include "vtkCellLocator2.h"
#include "xMeshLabel.h"
#include "xThreadSlotPool.h"

#include <vtkAbstractPointLocator.h>
#include <vtkGenericCell.h>
#include <vtkMatrix4x4.h>
#include <vtkNew.h>
#include <vtkTransform.h>

namespace {

std::array<double, 16> MatrixOf(vtkTransform* transform) {
  std::array<double, 16> m{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  if (transform) {
    transform->Update();
    vtkMatrix4x4::DeepCopy(m.data(), transform->GetMatrix());
  }
  return m;
}

// An affine map: the transforms of the profile are rigid or scaling, never projective.
void Map(const std::array<double, 16>& m, const double in[3], double out[3]) {
  // Entries 3, 7 and 11 are the translation; the bottom row is not read. in and out must be
  // different arrays, since out[0] is written before the later rows read in[0].
  for (int r = 0; r < 3; ++r) out[r] = m[4 * r] * in[0] + m[4 * r + 1] * in[1] + m[4 * r + 2] * in[2] + m[4 * r + 3];
}

}  // namespace

void NearestPointIdsKernel::operator()(vtkIdType begin, vtkIdType end) const {
  for (vtkIdType i = begin; i < end; ++i) ids[i] = label->FindClosestPointF(points + 3 * i, inWorld);
}

ProjectPointsKernel::ProjectPointsKernel(float* points, vtkIdType count, vtkTransform* before,
                                         vtkCellLocator2* locator, xThreadSlotPool* pool, vtkTransform* after)
    : points(points), count(count), before(MatrixOf(before)), locator(locator), pool(pool), after(MatrixOf(after)) {}

void ProjectPointsKernel::operator()(vtkIdType begin, vtkIdType end) const {
  // One slot serves the whole chunk and goes back after the loop, so the body may skip a point
  // with continue but must not return early.
  const std::int32_t slot = pool->Acquire();
  vtkNew<vtkGenericCell> cell;
  for (vtkIdType i = begin; i < end; ++i) {
    // The index wraps: with count 100, index 250 means point 50.
    float* p = points + 3 * (i % count);
    const double x[3] = {p[0], p[1], p[2]};
    double mapped[3], closest[3], placed[3];
    Map(before, x, mapped);
    vtkIdType cellId = -1;
    int subId = 0;
    double dist2 = 0.0;
    locator->FindClosestPoint(mapped, closest, cell, cellId, subId, dist2, slot);
    // Nothing located (no triangles): the point stays where it was rather than taking garbage.
    if (cellId < 0) continue;
    Map(after, closest, placed);
    for (int k = 0; k < 3; ++k) p[k] = static_cast<float>(placed[k]);
  }
  pool->Release(slot);
}

void MarkNearestPointsKernel::operator()(vtkIdType begin, vtkIdType end) const {
  for (vtkIdType i = begin; i < end; ++i) {
    const double x[3] = {points[3 * i], points[3 * i + 1], points[3 * i + 2]};
    const vtkIdType nearest = locator->FindClosestPoint(x);
    // A negative id means no point was found, and writing there would land before the array.
    if (nearest >= 0) values[nearest] = -1.0f;
  }
}

void MaskToSignKernel::operator()(vtkIdType begin, vtkIdType end) const {
  for (vtkIdType i = begin; i < end; ++i) out[i] = mask[i] != 0 ? 1.0f : -1.0f;
}
