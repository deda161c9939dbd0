#pragma once
// vtkFastMarchingGeodesicPath: the shortest path over the surface of a triangle mesh from one
// mesh point (BeginPointId) to the nearest of a set of seed points, as one polyline whose first
// point is the begin point and whose last point is the seed reached.
//
// The planner's region cut lays a closed curve over a scan with it, segment by segment, each
// worker thread with its own filter and its own copy of the mesh: per segment it sets
// BeginPointId to the segment's first point and the seeds to a one-id list holding its second.
//
// @warning Current limitation: the path runs along mesh edges (a Dijkstra search over the
// edge graph, VTK's vtkDijkstraGraphGeodesicPath), not through exact crossings of the mesh edges.
// It therefore follows the mesh's vertices for both interpolation orders and is longer than the
// true geodesic where the path crosses the triangulation at an angle (up to about 15 % on a
// regular grid, much less on irregular scans).  Order 1 writes one output point per path vertex
// and two ids per point (the vertex twice) into FirstOrderPathPointIds.
//
// A BeginPointId outside the mesh reports "BeginPointId was not found to lie on the mesh." and
// leaves the output empty; so do seeds that are all outside the mesh or unreachable.
//
// vtkFastMarchingGeodesicPath, as built: the geodesic path as a shortest path over mesh edges (no
// exact edge crossings yet).
//
// @sa vtkSelectPolyData2 (cuts a mesh along such a loop)

#include <vtkGeodesicPath.h>
#include <vtkSmartPointer.h>

class vtkDijkstraGraphGeodesicPath;
class vtkIdList;

class vtkFastMarchingGeodesicPath : public vtkGeodesicPath {
 public:
  static vtkFastMarchingGeodesicPath* New();
  vtkTypeMacro(vtkFastMarchingGeodesicPath, vtkGeodesicPath)
  void PrintSelf(ostream& os, vtkIndent indent) override;

  // 0: path through the nearest mesh vertices; 1 (default): through the exact edge crossings
  // (see the limitation above).  Clamped to [0, 1].
  vtkSetClampMacro(InterpolationOrder, int, 0, 1);
  vtkGetMacro(InterpolationOrder, int);

  // The largest number of path steps (default 1e9); a longer path is cut there.
  vtkSetMacro(MaximumPathPoints, float);
  vtkGetMacro(MaximumPathPoints, float);

  // The end points of the path (mesh point ids); the path goes to the nearest one.  Setting
  // them does not modify the filter: change BeginPointId together with them, or call Modified.
  virtual void SetSeeds(vtkIdList* seeds);
  vtkIdList* GetSeeds();

  // Default -1 (none).
  vtkSetMacro(BeginPointId, vtkIdType);
  vtkGetMacro(BeginPointId, vtkIdType);

  // Results of the last run: the path length and the mesh vertices it passes (order 0: each
  // vertex once, in path order; order 1: two ids per output point, the nearer vertex first).
  vtkGetMacro(GeodesicLength, double);
  vtkIdList* GetZerothOrderPathPointIds();
  vtkIdList* GetFirstOrderPathPointIds();

 protected:
  vtkFastMarchingGeodesicPath();
  ~vtkFastMarchingGeodesicPath() override;

  int RequestData(vtkInformation* request, vtkInformationVector** inputVector,
                  vtkInformationVector* outputVector) override;
  // Writes the path of the last search into the output; the result is false when none exists.
  bool BuildPath(vtkPolyData* input, vtkPolyData* output);

 private:
  vtkFastMarchingGeodesicPath(const vtkFastMarchingGeodesicPath&) = delete;
  void operator=(const vtkFastMarchingGeodesicPath&) = delete;

  float MaximumPathPoints = 1e9f;
  double GeodesicLength = 0.0;
  int InterpolationOrder = 1;
  vtkSmartPointer<vtkIdList> ZerothOrderPathPointIds;
  vtkSmartPointer<vtkIdList> FirstOrderPathPointIds;
  vtkSmartPointer<vtkIdList> Seeds;
  vtkIdType BeginPointId = -1;
  vtkSmartPointer<vtkDijkstraGraphGeodesicPath> Search;
};
