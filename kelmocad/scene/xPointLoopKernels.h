#pragma once
// Point-loop kernels: the loop bodies the emergence profile (and a label's marked-region
// extraction, for the mask and its border) runs over its samples with vtkSMPTools::For: each
// handles the indices [begin, end) of one chunk and writes only their own outputs, so chunks run
// side by side without locks.  They do not check their inputs: the point counts and the id and
// value arrays are sized by the caller, and the locators are built before the loop starts.
//
// - NearestPointIdsKernel: ids[i] = the id of the mesh label's point nearest to point i (world
//   or local positions, as the flag says).
// - ProjectPointsKernel: point i mod n goes through T1, onto the closest point of the located
//   surface, through T2, and is written back (left as it was when the locator holds no
//   triangle).  Each chunk queries with one slot of the pool.
// - MarkNearestPointsKernel: values[the located point nearest to point i] = -1.  Two chunks may
//   mark one value; they write the same -1.
// - MaskToSignKernel: out[i] = 1 where mask[i] is set, else -1.
//
// Points are xyz float triples.  The transforms' matrices are taken when a kernel is made (on the
// calling thread), so the chunks only read plain numbers.

#include <vtkType.h>

#include <array>
#include <cstdint>

class vtkAbstractPointLocator;
class vtkCellLocator2;
class vtkTransform;
class xMeshLabel;
class xThreadSlotPool;

struct NearestPointIdsKernel {
  const float* points;
  xMeshLabel* label;
  bool inWorld;
  vtkIdType* ids;

  void operator()(vtkIdType begin, vtkIdType end) const;
};

class ProjectPointsKernel {
 public:
  // count: n, the number of points; the transforms may be null (identity).
  ProjectPointsKernel(float* points, vtkIdType count, vtkTransform* before, vtkCellLocator2* locator,
                      xThreadSlotPool* pool, vtkTransform* after);
  void operator()(vtkIdType begin, vtkIdType end) const;

 private:
  float* points;
  vtkIdType count;
  std::array<double, 16> before;
  vtkCellLocator2* locator;
  xThreadSlotPool* pool;
  std::array<double, 16> after;
};

struct MarkNearestPointsKernel {
  const float* points;
  vtkAbstractPointLocator* locator;
  float* values;

  void operator()(vtkIdType begin, vtkIdType end) const;
};

struct MaskToSignKernel {
  const std::uint8_t* mask;
  float* out;

  void operator()(vtkIdType begin, vtkIdType end) const;
};
