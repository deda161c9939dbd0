#pragma once
// vtkFastMarchingGeodesicPath: the shortest path over the surface of a triangle mesh from one
// mesh point (BeginPointId) to the nearest of a set of seed points, as one polyline whose first
// point is the begin point.
//
// An owned vtkFastMarchingGeodesicDistance marches from the seeds until the begin point is
// fixed; the path is then traced from the begin point down that distance, face by face along
// the negative gradient of the interpolated field (GW_GeodesicPath), and written either through
// the mesh vertices nearest the walk (InterpolationOrder 0) or through the crossing points on
// the mesh edges (order 1, the default).  GeodesicLength is the length of that polyline; order 1
// comes out at or just above the exact geodesic length.
//
// The planner's region cut lays a closed curve over a scan with it, segment by segment, each
// worker thread with its own filter and its own copy of the mesh: per segment it sets
// BeginPointId to the segment's first point and the seeds to a one-id list holding its second.
//
// Errors leave the output empty: a BeginPointId off the mesh ("BeginPointId was not found to lie
// on the mesh."), and a begin point no seed reaches (no seeds, seeds off the mesh, another
// component: "BeginPointId is not reached from any seed.").
//
// @sa vtkFastMarchingGeodesicDistance, vtkSelectPolyData2 (cuts a mesh along such a loop)

#include <vtkGeodesicPath.h>
#include <vtkSmartPointer.h>

class vtkFastMarchingGeodesicDistance;
class vtkIdList;

class vtkFastMarchingGeodesicPath : public vtkGeodesicPath {
 public:
  static vtkFastMarchingGeodesicPath* New();
  vtkTypeMacro(vtkFastMarchingGeodesicPath, vtkGeodesicPath)
  void PrintSelf(ostream& os, vtkIndent indent) override;

  virtual vtkFastMarchingGeodesicDistance* GetFastMarchingGeodesicDistance();

  // 0: path through the nearest mesh vertices; 1 (default): through the edge crossings.
  vtkSetClampMacro(InterpolationOrder, int, 0, 1);
  vtkGetMacro(InterpolationOrder, int);

  // Results of the last run: order 0 lists each vertex once in path order; order 1 two ids per
  // output point, the nearer vertex first.
  virtual vtkIdList* GetZerothOrderPathPointIds();
  virtual vtkIdList* GetFirstOrderPathPointIds();

  // The largest number of walk steps (default 1e9).
  vtkSetMacro(MaximumPathPoints, float);
  vtkGetMacro(MaximumPathPoints, float);

  // The end points of the path, held by the distance filter.  Setting them does not modify this
  // filter: change BeginPointId together with them, or call Modified.
  virtual void SetSeeds(vtkIdList* seeds);
  virtual vtkIdList* GetSeeds();

  // Default -1 (none).
  vtkSetMacro(BeginPointId, vtkIdType);
  vtkGetMacro(BeginPointId, vtkIdType);

  vtkGetMacro(GeodesicLength, double);

  // Connects the distance filter to the same producer, so that both read the same mesh.
  using Superclass::SetInputConnection;
  void SetInputConnection(int port, vtkAlgorithmOutput* input) override;

  vtkFastMarchingGeodesicPath(const vtkFastMarchingGeodesicPath&) = delete;
  void operator=(const vtkFastMarchingGeodesicPath&) = delete;

 protected:
  vtkFastMarchingGeodesicPath();
  ~vtkFastMarchingGeodesicPath() override;

  int RequestData(vtkInformation* request, vtkInformationVector** inputVector,
                  vtkInformationVector* outputVector) override;
  virtual void BuildPath(vtkPolyData* output);

 private:
  float MaximumPathPoints = 1e9f;
  double GeodesicLength = 0.0;
  int InterpolationOrder = 1;
  vtkSmartPointer<vtkIdList> ZerothOrderPathPointIds;
  vtkSmartPointer<vtkIdList> FirstOrderPathPointIds;
  vtkIdType BeginPointId = -1;
  vtkSmartPointer<vtkFastMarchingGeodesicDistance> FastMarchingGeodesicDistance;
};
