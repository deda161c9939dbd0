#pragma once
// xRigidSurfaceFit: the rigid motion (three translations, three rotations) that lays a set of
// small weighted meshes onto a target surface, found by VTK's downhill simplex
// (vtkAmoebaMinimizer, its default tolerances and iteration limit) over six scaled parameters
// that start at 0 with the parameter scale 0.8: a translation parameter of 1 is 3 mm, a rotation
// parameter of 1 is 45 degrees.  The cost samples at most SetSamplesPerMesh points of each mesh
// (evenly strided), asks the target's cell locator for their closest surface points through the
// fit's query slot, and weighs each mesh's mean squared distance so that placements where one
// mesh fits much worse than the others cost more.  A mesh without points gives no sample and is
// left out of the cost (its weight with it).
//
// The caller owns the target mesh and its built locator and keeps them alive while a fit runs.
// One fit is used by one thread at a time; several fits run at once when each has its own query
// slot (RunRigidSurfaceFits hands them out from a slot pool).

#include <vtkSmartPointer.h>

#include <cstdint>
#include <utility>
#include <vector>

class vtkAmoebaMinimizer;
class vtkCellLocator2;
class vtkPolyData;
class vtkTransform;
class xPolyData;

class xRigidSurfaceFit {
 public:
  using WeightedMeshes = std::vector<std::pair<vtkSmartPointer<vtkPolyData>, float>>;

  // The list is copied (the meshes are shared, not copied); the centre is the centre of rotation.
  xRigidSurfaceFit(const WeightedMeshes& meshes, const double centre[3], xPolyData* target, vtkCellLocator2* locator);
  ~xRigidSurfaceFit();
  xRigidSurfaceFit(const xRigidSurfaceFit&) = delete;
  xRigidSurfaceFit& operator=(const xRigidSurfaceFit&) = delete;

  // The starting placement takes a copy of the matrix; the centre is mapped through it.
  void SetInitialTransform(vtkTransform* transform);
  void SetSamplesPerMesh(std::int64_t samples) { samplesPerMesh = samples; }
  std::int64_t GetSamplesPerMesh() const { return samplesPerMesh; }
  // Stores the slot and minimises from the current parameter values.
  void Run(std::int64_t slot);
  // The minimiser's current function value.
  double GetCost() const;
  // Composes the placement of the current parameter values into `out`.
  void GetTransform(vtkTransform* out) const;
  const double* GetCentre() const { return centre; }

  // The cost of the current parameter values, given to the minimiser as its function value.
  void Cost();
  // The placement of parameter values (tx, ty, tz, rx, ry, rz), post-multiplied: the initial
  // transform, minus the centre, 45 rx degrees about X, 45 ry about Y, 45 rz about Z, plus the
  // centre, plus (3 tx, 3 ty, 3 tz).
  void Placement(const double parameters[6], vtkTransform* out) const;
  // The point indices the cost samples of a mesh of n points with the limit.
  static std::vector<std::int64_t> SampleIndices(std::int64_t n, std::int64_t limit);

 private:
  void Parameters(double out[6]) const;

  WeightedMeshes meshes;
  std::int64_t querySlot = 0;
  std::int64_t samplesPerMesh = 10;
  double centre[3] = {0, 0, 0};
  xPolyData* target = nullptr;
  vtkCellLocator2* locator = nullptr;
  vtkSmartPointer<vtkAmoebaMinimizer> minimizer;
  vtkSmartPointer<vtkTransform> initial;
};

// Runs every fit at once on TBB's workers, each with a query slot of its own from a slot pool
// (the locator's per-slot buffers must cover the pool, as vtkCellLocator2's default does).
void RunRigidSurfaceFits(const std::vector<xRigidSurfaceFit*>& fits);
