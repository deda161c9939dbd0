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
// The caller owns the target mesh and its built locator and keeps them alive while a fit runs,
// and leaves the sampled meshes unchanged meanwhile (their samples are read once per run).
// One fit is used by one thread at a time; several fits run at once when each has its own query
// slot (RunRigidSurfaceFits hands them out from a slot pool).  A fit with parallel queries
// spreads each cost's closest-point queries over TBB's workers, on slots of a pool of its own:
// then no other query may use the locator while it runs.  The sum is taken in sample order
// either way, so both give the same cost.

#include <vtkSmartPointer.h>

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

class vtkAmoebaMinimizer;
class vtkCellLocator2;
class vtkPolyData;
class vtkTransform;
class xPolyData;
class xThreadSlotPool;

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
  void SetParallelQueries(bool parallel) { parallelQueries = parallel; }
  bool GetParallelQueries() const { return parallelQueries; }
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
  // One mesh's sample points (as the cost reads them) and its weight.
  struct Samples {
    std::vector<double> xyz;
    float weight = 0.f;
  };
  void Parameters(double out[6]) const;
  // Reads the samples of every mesh that has points.
  void ReadSamples();
  // The squared distance to the target of each world point (-1 where none is found).
  void QueryAll(std::size_t count);

  WeightedMeshes meshes;
  std::int64_t querySlot = 0;
  std::int64_t samplesPerMesh = 10;
  double centre[3] = {0, 0, 0};
  xPolyData* target = nullptr;
  vtkCellLocator2* locator = nullptr;
  vtkSmartPointer<vtkAmoebaMinimizer> minimizer;
  vtkSmartPointer<vtkTransform> initial;
  vtkSmartPointer<vtkTransform> placement;
  bool parallelQueries = false;
  std::int64_t samplesRead = -1;  // the limit the samples were read with; -1: not read
  std::vector<Samples> samples;
  std::vector<double> world;  // every sample's placed point, mesh after mesh
  std::vector<double> found;  // their squared distances
  std::unique_ptr<xThreadSlotPool> pool;
};

// Runs every fit at once on TBB's workers, each with a query slot of its own from a slot pool
// (the locator's per-slot buffers must cover the pool, as vtkCellLocator2's default does).
void RunRigidSurfaceFits(const std::vector<xRigidSurfaceFit*>& fits);
