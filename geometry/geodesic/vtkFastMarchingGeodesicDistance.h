#pragma once
// vtkFastMarchingGeodesicDistance: the geodesic distance over a triangle mesh from the nearest of
// a set of seed points, by fast marching, as a float point array on an output that shares the
// input's points and cells.
//
// The front grows from the seeds in order of distance and fixes one point at a time; it stops
// when it is empty, when a fixed point reaches DistanceStopCriterion (when above 0) or when one of
// the DestinationVertexStopCriterion points is fixed.  Points it did not fix read
// NotVisitedValue.  Per-point PropagationWeights (one value per point) scale the local cost;
// ExclusionPointIds never enter the front.  Accuracy: first order in the edge length (within a
// few per cent of the exact geodesic on scans).
//
// The geodesic mesh (with its connectivity) is kept between runs and rebuilt when another input
// object is given, when the input's point or polygon count changes or when the input was
// modified; a run that changes only seeds or settings pays for the reset and the marching.
//
// Input that the marching cannot read is refused before anything is built, with an error and
// every point at NotVisitedValue: no seeds ("Please supply at least one seed."), seed ids off the
// mesh, points that are not single-precision floats, and polygons that are not triangles.
//
// @sa vtkFastMarchingGeodesicPath (traces a path down this field)

#include "vtkPolyDataGeodesicDistance.h"

#include <memory>

namespace GW {
class GW_GeodesicMesh;
class GW_GeodesicVertex;
}  // namespace GW

class vtkDataArray;

class vtkFastMarchingGeodesicDistance : public vtkPolyDataGeodesicDistance {
 public:
  static vtkFastMarchingGeodesicDistance* New();
  vtkTypeMacro(vtkFastMarchingGeodesicDistance, vtkPolyDataGeodesicDistance)
  void PrintSelf(ostream& os, vtkIndent indent) override;

  // The event sent every 100 marching steps.
  enum { IterationEvent = 10590 };

  // Results of the last run with GenerateDistanceArray on: the largest distance written and the
  // number of points the marching fixed.
  vtkGetMacro(MaximumDistance, float);
  vtkGetMacro(NumberOfVisitedPoints, vtkIdType);

  // The value of the points the marching did not fix (default -1).
  vtkSetMacro(NotVisitedValue, float);
  vtkGetMacro(NotVisitedValue, float);

  // Above 0: the marching stops at the first fixed point whose distance reaches it (default -1).
  vtkSetMacro(DistanceStopCriterion, float);
  vtkGetMacro(DistanceStopCriterion, float);

  // Without it (the default) no array is written.
  vtkSetMacro(GenerateDistanceArray, int);
  vtkGetMacro(GenerateDistanceArray, int);
  vtkBooleanMacro(GenerateDistanceArray, int);

  // Propagates the summed height differences along the edges instead of surface distance.
  vtkSetMacro(UseZDistance, int);
  vtkGetMacro(UseZDistance, int);
  vtkBooleanMacro(UseZDistance, int);

  // Marching stops when one of these is fixed (only while DistanceStopCriterion is not above 0).
  virtual void SetDestinationVertexStopCriterion(vtkIdList* ids);
  vtkIdList* GetDestinationVertexStopCriterion() const { return DestinationVertexStopCriterion; }
  // Points that never enter the front.
  virtual void SetExclusionPointIds(vtkIdList* ids);
  vtkIdList* GetExclusionPointIds() const { return ExclusionPointIds; }
  // Local cost per unit length, one component and one tuple per point; otherwise weight 1.
  virtual void SetPropagationWeights(vtkDataArray* weights);
  vtkDataArray* GetPropagationWeights() const { return PropagationWeights; }

  // The geodesic mesh of the last run (null before the first); its vertices carry the distances.
  GW::GW_GeodesicMesh* GetGeodesicMesh() const { return GeodesicMesh.get(); }

  vtkMTimeType GetMTime() override;

  vtkFastMarchingGeodesicDistance(const vtkFastMarchingGeodesicDistance&) = delete;
  void operator=(const vtkFastMarchingGeodesicDistance&) = delete;

 protected:
  vtkFastMarchingGeodesicDistance();
  ~vtkFastMarchingGeodesicDistance() override;

  int RequestData(vtkInformation*, vtkInformationVector**, vtkInformationVector*) override;
  int Compute() override;
  virtual void AddSeedsInternal();
  // Builds the mesh from the input, or only resets it when the input is the one it was built from.
  void SetupGeodesicMesh(vtkPolyData* input);
  // An error text when the marching cannot read the input and seeds, otherwise empty.
  std::string ValidateInput(vtkPolyData* input) const;

 private:
  static double Weight(GW::GW_GeodesicVertex& v, void* filter);
  static bool StopAtDistance(GW::GW_GeodesicVertex& v, void* filter);
  static bool StopAtDestination(GW::GW_GeodesicVertex& v, void* filter);
  static bool Insertable(GW::GW_GeodesicVertex& v, double distance, void* filter);

  float MaximumDistance = 0.0f;
  float NotVisitedValue = -1.0f;
  vtkIdType NumberOfVisitedPoints = 0;
  float DistanceStopCriterion = -1.0f;
  int GenerateDistanceArray = 0;
  int UseZDistance = 0;
  vtkSmartPointer<vtkIdList> DestinationVertexStopCriterion;
  vtkSmartPointer<vtkIdList> ExclusionPointIds;
  vtkSmartPointer<vtkDataArray> PropagationWeights;
  int FastMarchingIterationEventResolution = 100;
  int IterationIndex = 0;

  std::unique_ptr<GW::GW_GeodesicMesh> GeodesicMesh;
  // What the mesh was built from: the input object (compared, never used), its counts and time.
  const vtkPolyData* BuiltFrom = nullptr;
  vtkIdType BuiltPoints = -1;
  vtkIdType BuiltPolys = -1;
  vtkMTimeType BuiltTime = 0;
};
