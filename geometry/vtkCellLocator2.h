#pragma once
// vtkCellLocator2: a static cell locator over the triangles of a mesh that many threads may query
// at once.  Triangles are binned by their bounds into a uniform grid of about 25 triangles per
// bin; queries search the bins around the query (closest point) or along the segment (segment
// query).  Every query takes a thread slot (an xThreadSlotPool slot) so callers keep one slot per
// sub-range; the queries here keep no per-call state in the locator, so the slot only has to be
// below the pool's slot count.  Non-triangle cells are not located.
//
// The segment query answers whether the segment crosses the surface strictly inside, between 1%
// and 99% of its length, as the mesh toolkit's visibility tests ask: 1 (cell id -1) when it does,
// else 0 with t and x of the last crossing found, if any.

#include <vtkAbstractCellLocator.h>

#include <cstdint>
#include <vector>

class vtkGenericCell;
class vtkTriangle;

class vtkCellLocator2 : public vtkAbstractCellLocator {
 public:
  static vtkCellLocator2* New();
  vtkTypeMacro(vtkCellLocator2, vtkAbstractCellLocator)

  vtkCellLocator2(const vtkCellLocator2&) = delete;
  void operator=(const vtkCellLocator2&) = delete;

  void BuildLocator() override;
  void FreeSearchStructure() override;
  void GenerateRepresentation(int level, vtkPolyData* pd) override;

  // The closest surface point to x; cell (when given) receives the triangle.  cellId -1 and
  // dist2 the largest double when there is no triangle.
  void FindClosestPoint(const double x[3], double closestPoint[3], vtkGenericCell* cell,
                        vtkIdType& cellId, int& subId, double& dist2, int slot);
  // As above within radius; returns non-zero when a surface point lies within it.  inside tells
  // whether x projects into the triangle's interior.  triangle (when given) receives the found
  // triangle's points (float) and point ids.
  vtkIdType FindClosestPointWithinRadius(const double x[3], double radius, double closestPoint[3],
                                         vtkTriangle* triangle, vtkIdType& cellId, int& subId,
                                         double& dist2, int& inside, int slot);
  int IntersectWithSegment(const double p1[3], const double p2[3], double tol, double& t,
                           double x[3], double pcoords[3], int& subId, vtkIdType& cellId,
                           vtkTriangle* triangle, int slot);

  using vtkAbstractCellLocator::FindClosestPoint;
  using vtkAbstractCellLocator::FindClosestPointWithinRadius;

  vtkIdType GetNumberOfTriangles() const { return static_cast<vtkIdType>(cellIds.size()); }

 protected:
  vtkCellLocator2();
  ~vtkCellLocator2() override;

 private:
  void Build();
  void EnsureBuilt();
  void BinOf(const double x[3], int bin[3]) const;
  // The index (into cellIds) of the closest triangle, searching shells of bins outwards until no
  // unsearched bin can hold anything closer than the best so far or than sqrt(limit2); -1 when
  // none was met.  dist2 and closestPoint receive the best found.
  vtkIdType SearchClosest(const double x[3], double limit2, double closestPoint[3],
                          double& dist2) const;
  // Closest triangle among bins of the box [lo, hi] of bin indices; updates best.
  void SearchBins(const int lo[3], const int hi[3], const double x[3], double& best,
                  vtkIdType& bestTriangle, double closest[3]) const;
  void FillTriangle(vtkIdType triangle, vtkTriangle* out) const;

  // Triangles: their cell ids and corner point ids; the mesh's points as doubles.
  std::vector<vtkIdType> cellIds;
  std::vector<vtkIdType> corners;
  std::vector<double> points;
  // Bins in compressed rows: the triangles of bin b are binTriangles[binStart[b] .. binStart[b+1]).
  std::vector<std::int64_t> binStart;
  std::vector<std::int32_t> binTriangles;
  int dims[3] = {1, 1, 1};
  double origin[3] = {0, 0, 0};
  double binSize[3] = {1, 1, 1};
  bool built = false;
};
