#pragma once
// vtkCellLocator2: finds the cells of a triangle mesh near a point or along a segment, for many
// threads at once.  The cells are sorted into the leaves of a uniform octree; every query takes a
// query slot (0 .. GetNumberOfQuerySlots() - 1, e.g. an xThreadSlotPool slot or a
// vtkMultiThreader thread id), and all per-query scratch state (bucket lists, the marks of cells
// already tested) lives in that slot, so concurrent callers use distinct slots and their own cell
// objects.  A bad slot is refused with an error.  Build (with CacheCellBounds on, the default
// here) before the threads start; the slot queries never build.
//
// The radius and segment queries read the triangles and their points directly and need a mesh of
// triangles in its polygon array (float or double points); on other meshes they find nothing.
// The segment query answers whether the segment crosses the surface strictly between 1 % and
// 99 % of its length; the crossing triangle is not reported (cellId -1).

#include <vtkAbstractCellLocator.h>
#include <vtkSmartPointer.h>

#include <cstdint>
#include <memory>
#include <vector>

class vtkGenericCell;
class vtkIdList;
class vtkTriangle;

class vtkCellLocator2 : public vtkAbstractCellLocator {
 public:
  static vtkCellLocator2* New();
  vtkTypeMacro(vtkCellLocator2, vtkAbstractCellLocator)
  void PrintSelf(ostream& os, vtkIndent indent) override;

  vtkCellLocator2(const vtkCellLocator2&) = delete;
  void operator=(const vtkCellLocator2&) = delete;

  void BuildLocator() override;
  void FreeSearchStructure() override;
  // The boundary of the occupied octants of one level (a negative level: the level built).
  void GenerateRepresentation(int level, vtkPolyData* pd) override;
  void FindCellsWithinBounds(double* bbox, vtkIdList* cells) override;
  // The first cell of x's leaf that contains x, or -1; tol2 is not used.
  vtkIdType FindCell(double x[3], double tol2, vtkGenericCell* cell, double pcoords[3], double* weights) override;
  using vtkAbstractCellLocator::FindCell;

  // The closest point of the surface to x; cell (when given) receives the closest cell.  cellId
  // -1 and dist2 -1 when nothing was found (unbuilt locator, no cells, bad slot).
  void FindClosestPoint(const double x[3], double closestPoint[3], vtkGenericCell* cell, vtkIdType& cellId,
                        int& subId, double& dist2, int slot);
  // 1 when a point of the surface lies within radius of x (closestPoint, cellId, dist2 set;
  // inside 1; triangle, when given, receives the triangle's point ids and points), 0 when none,
  // -1 when the locator is unbuilt or the slot is bad.
  vtkIdType FindClosestPointWithinRadius(const double x[3], double radius, double closestPoint[3],
                                         vtkTriangle* triangle, vtkIdType& cellId, int& subId, double& dist2,
                                         int& inside, int slot);
  // 1 when the segment a0-a1 crosses a triangle strictly between 1 % and 99 % of its length
  // (t, x, pcoords, subId describe the crossing; cellId -1), else 0.
  int IntersectWithLine(const double a0[3], const double a1[3], double tol, double& t, double x[3],
                        double pcoords[3], int& subId, vtkIdType& cellId, vtkTriangle* triangle, int slot);
  // The squared distance from p to the triangle (a, b, c); out receives the closest point.
  static double TriangleClosestPoint(const double p[3], const double a[3], const double b[3], const double c[3],
                                     double out[3]);
  // The cells whose bounding boxes the segment touches, each once, in the order met.
  void FindCellsAlongLine(const double p1[3], const double p2[3], double tolerance, vtkIdList* cells, int slot);
  using vtkAbstractCellLocator::FindCellsAlongLine;
  using vtkAbstractCellLocator::FindClosestPoint;
  using vtkAbstractCellLocator::FindClosestPointWithinRadius;
  using vtkAbstractCellLocator::IntersectWithLine;

  // The ids stored at an octant index (null for an empty leaf or a coarser octant).
  vtkIdList* GetCells(int bucket);
  // Octants of all levels; 0 (with a warning) before a build.
  virtual int GetNumberOfBuckets();
  int GetNumberOfQuerySlots() const { return NumberOfQuerySlots; }
  int GetNumberOfDivisions() const { return NumberOfDivisions; }

  virtual void BuildLocatorIfNeeded();
  virtual void ForceBuildLocator();
  virtual void BuildLocatorInternal();

 protected:
  vtkCellLocator2();
  ~vtkCellLocator2() override;

  bool StoreCellBounds() override;
  void FreeCellBounds() override;

 private:
  struct Slot;
  struct Triangles;

  bool SlotIsValid(int slot);
  // Starts a query on the slot: a new query number, the marks cleared when it wraps.
  Slot& BeginQuery(int slot);
  bool Tested(Slot& s, vtkIdType cell) const;
  void BucketOf(const double x[3], int ijk[3]) const;
  vtkIdList* Leaf(int i, int j, int k) const;
  double Distance2ToLeaf(const double x[3], int i, int j, int k) const;
  void BoundsOfCell(vtkIdType cell, double bounds[6]) const;
  void CollectShell(Slot& s, const int centre[3], int level) const;
  void CollectOverlapping(Slot& s, const double x[3], double r, int previous[6]) const;
  // Leaves along the segment in walk order; visit(i, j, k) returns false to stop.
  template <typename Visit>
  void WalkSegment(const double a0[3], const double a1[3], Visit&& visit) const;
  void CopyTriangle(vtkIdType cell, vtkTriangle* triangle) const;

  int NumberOfOctants = 0;
  double Bounds[6] = {1e299, -1e299, 1e299, -1e299, 1e299, -1e299};
  double BucketWidth[3] = {1.0, 1.0, 1.0};
  int NumberOfDivisions = 1;
  bool Built = false;
  // Every octant of every level: occupied when some leaf below it holds cells; the leaves' lists.
  std::vector<std::uint8_t> OctantOccupied;
  std::vector<vtkSmartPointer<vtkIdList>> LeafCells;
  int NumberOfQuerySlots = 1;
  std::vector<std::unique_ptr<Slot>> Slots;
  std::vector<std::uint8_t> SlotVisitMarks;
  vtkIdType NumberOfCells = 0;
  std::unique_ptr<Triangles> Mesh;
};
