#pragma once
// xDijkstraGraphGeodesicPath: the shortest path between two points of a polydata along the
// sides of its lines, triangles and polygons, by Dijkstra search over that edge graph.
//
// The edge cost is the Euclidean length (single precision), divided by the square of the target
// point's active scalar with UseScalarWeights (a scalar of 0 keeps the plain length).  Points
// that RepelFunction returns cost 1e38 to enter, so the path avoids them where it can.  The
// output is one polyline of float points from EndVertex back to StartVertex; IdList holds its
// point ids in the same order.
//
// The edge graph is kept between runs and rebuilt when another input object is given, when the
// input's point count changes or it was modified, and when UseScalarWeights or the scalars
// change.  A start or end off the points, or an end the search does not reach, gives an error
// and an empty path.
//
// @sa vtkSelectPolyData2 (joins its loop with it where the edge walk fails)

#include <vtkGraphGeodesicPath.h>
#include <vtkSmartPointer.h>
#include <vtkTimeStamp.h>

#include <functional>
#include <vector>

class vtkDoubleArray;
class vtkIdList;

class xDijkstraGraphGeodesicPath : public vtkGraphGeodesicPath {
 public:
  static xDijkstraGraphGeodesicPath* New();
  vtkTypeMacro(xDijkstraGraphGeodesicPath, vtkGraphGeodesicPath)
  void PrintSelf(ostream& os, vtkIndent indent) override;

  // The point ids of the last path, from the end point to the start point.
  virtual vtkIdList* GetIdList() { return IdList; }

  // Stop the search once the end point is settled (default off: the whole component is searched).
  vtkSetMacro(StopWhenEndReached, int);
  vtkGetMacro(StopWhenEndReached, int);
  vtkBooleanMacro(StopWhenEndReached, int);

  // Divide edge lengths by the squared float scalar of the target point (default off).
  vtkSetMacro(UseScalarWeights, int);
  vtkGetMacro(UseScalarWeights, int);
  vtkBooleanMacro(UseScalarWeights, int);

  // The cost of the path from the start to every point of the last run (-1 where not reached).
  virtual void GetCumulativeWeights(vtkDoubleArray* weights);

  // Called once per run; the points it returns (but the start and the end) are avoided.
  std::function<std::vector<vtkIdType>()> RepelFunction;

  xDijkstraGraphGeodesicPath(const xDijkstraGraphGeodesicPath&) = delete;
  void operator=(const xDijkstraGraphGeodesicPath&) = delete;

 protected:
  xDijkstraGraphGeodesicPath();
  ~xDijkstraGraphGeodesicPath() override;

  int RequestData(vtkInformation*, vtkInformationVector**, vtkInformationVector*) override;
  virtual void BuildAdjacency(vtkPolyData* input);
  virtual double CalculateStaticEdgeCost(vtkDataSet* input, vtkIdType u, vtkIdType v);
  virtual double CalculateDynamicEdgeCost(vtkDataSet*, vtkIdType, vtkIdType) { return 0.0; }
  virtual void ShortestPath(vtkDataSet* input, int start, int end);
  // Writes the path into output; false (an empty output) when the end was not reached.
  bool TraceShortestPath(vtkDataSet* input, vtkPolyData* output, vtkIdType start, vtkIdType end);
  void Reset();

 private:
  void HeapInsert(int v);
  void HeapDecrease(int v);
  int HeapExtract();
  void Heapify(int i);
  void MoveUp(int i, int v);
  bool AdjacencyIsCurrent(vtkPolyData* input) const;

  vtkTimeStamp AdjacencyBuildTime;
  int NumberOfVertices = 0;
  vtkSmartPointer<vtkIdList> IdList;
  std::vector<double> CumulativeWeights;
  std::vector<int> Predecessors;
  std::vector<unsigned char> OpenVertices, ClosedVertices, BlockedVertices;
  // The edge graph, flat: the neighbours of point u with their costs in [Offsets[u], Offsets[u+1]).
  std::vector<int> Offsets, Neighbours;
  std::vector<double> Costs;
  std::vector<int> Heap;
  std::vector<int> HeapIndices;
  int HeapSize = 0;
  int StopWhenEndReached = 0;
  int UseScalarWeights = 0;
  // The input's coordinates (a copy only when they are not floats) and float scalars.
  const float* Points = nullptr;
  std::vector<float> PointCopy;
  const float* Scalars = nullptr;
  // What the graph was built from.
  const vtkPolyData* BuiltFrom = nullptr;
  int BuiltWithScalarWeights = 0;
  const void* BuiltScalars = nullptr;
  vtkMTimeType BuiltScalarsTime = 0;
};
