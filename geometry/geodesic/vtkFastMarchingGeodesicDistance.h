#pragma once
// vtkFastMarchingGeodesicDistance: the geodesic distance over a triangle mesh from the nearest of
// a set of seed points, as a float point array on an output that shares the input's points and
// cells.
//
// Computed with the heat method (diffusion from the seeds, then a Poisson solve of the
// normalised gradient, on an intrinsic Delaunay triangulation) rather than by marching a front:
// the values are those of a front, but the whole seeded part of the mesh is solved at once and
// the stop distance is applied afterwards.  Points of mesh components that hold no seed, points
// beyond the stop distance and points the solve could not reach carry the not-visited value.
// Accuracy: within about one average edge length on regular meshes, exact at the seeds.
//
// Without seeds the filter reports "Please supply at least one seed." and writes nothing.

#include <vtkPolyDataAlgorithm.h>
#include <vtkSmartPointer.h>

#include <string>

class vtkIdList;

class vtkFastMarchingGeodesicDistance : public vtkPolyDataAlgorithm {
 public:
  static vtkFastMarchingGeodesicDistance* New();
  vtkTypeMacro(vtkFastMarchingGeodesicDistance, vtkPolyDataAlgorithm)

  vtkFastMarchingGeodesicDistance(const vtkFastMarchingGeodesicDistance&) = delete;
  void operator=(const vtkFastMarchingGeodesicDistance&) = delete;

  // Point ids of the seeds (reference counted).
  void SetSeeds(vtkIdList* seeds);
  vtkIdList* GetSeeds() const { return Seeds; }

  // The name of the output's float point array.
  void SetFieldDataName(const std::string& name);
  const char* GetFieldDataName() const { return FieldDataName.c_str(); }

  // Without 1 here no distance array is written.
  vtkSetMacro(GenerateDistanceField, int);
  vtkGetMacro(GenerateDistanceField, int);

  // Points farther than this from every seed are not visited; negative: no limit (the default).
  vtkSetMacro(DistanceStopCriterion, float);
  vtkGetMacro(DistanceStopCriterion, float);

  // The value of points the front did not reach (default -1).
  vtkSetMacro(NotVisitedValue, float);
  vtkGetMacro(NotVisitedValue, float);

 protected:
  vtkFastMarchingGeodesicDistance();
  ~vtkFastMarchingGeodesicDistance() override;

  int RequestData(vtkInformation*, vtkInformationVector**, vtkInformationVector*) override;

 private:
  vtkSmartPointer<vtkIdList> Seeds;
  std::string FieldDataName = "FMMDist";
  int GenerateDistanceField = 0;
  float DistanceStopCriterion = -1.0f;
  float NotVisitedValue = -1.0f;
};
