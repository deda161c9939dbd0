/*
 * Sorts the cells of a data set into a regular grid of leaf buckets, 2^Level per axis, and answers
 * closest-point, radius, segment, bounds and containment queries from it. The build fills the
 * grid, the per-slot visit marks and, when caching is on, the cell bounds; it replaces all of
 * these, so it has to finish before queries run in several threads. A cell is listed in each leaf
 * its bounds touch, and the slot queries use their marks to test it once. Queries may run side by
 * side only on different slots. The radius query and IntersectWithLine also need the directly read
 * triangles in Mesh.
 */
#include "vtkCellLocator2.h"

#include "vlBucketBoxWalk.h"

#include <vtkBox.h>
#include <vtkCellArray.h>
#include <vtkDataArray.h>
#include <vtkDoubleArray.h>
#include <vtkFloatArray.h>
#include <vtkGenericCell.h>
#include <vtkIdList.h>
#include <vtkMultiThreader.h>
#include <vtkNew.h>
#include <vtkObjectFactory.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkSMPTools.h>
#include <vtkTriangle.h>

#include <algorithm>
#include <cmath>
#include <thread>
#include <unordered_set>

vtkStandardNewMacro(vtkCellLocator2);

namespace {

// Start value for minimum searches: a squared distance or step has to be below it to count at all.
constexpr double kFar = 1e299;

inline double Dot(const double a[3], const double b[3]) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

// Zero inside or on the box, else the sum of the squared overshoots per axis: for the unit box and
// x = (3, 2, 0.5) it is 4 + 1 + 0 = 5. Nothing inside the box can be nearer, so the queries use it
// as a lower bound to skip leaves and cells.
inline double Distance2ToBox(const double x[3], const double b[6]) {
  double d2 = 0.0;
  for (int a = 0; a < 3; ++a) {
    double d = 0.0;
    if (x[a] < b[2 * a]) {
      d = b[2 * a] - x[a];
    } else if (x[a] > b[2 * a + 1]) {
      d = x[a] - b[2 * a + 1];
    }
    d2 += d * d;
  }
  return d2;
}

// The closest point of triangle (a, b, c) to p, by the region of p's projection in the
// triangle's parameter plane (interior, an edge or a corner).
double ClosestPointOnTriangle(const double p[3], const double a[3], const double b[3], const double c[3],
                              double out[3]) {
  double ab[3], ac[3], ap[3];
  for (int i = 0; i < 3; ++i) {
    ab[i] = b[i] - a[i];
    ac[i] = c[i] - a[i];
    ap[i] = p[i] - a[i];
  }
  // Writes the point a + v ab + w ac to out and returns its squared distance from p, so each
  // return below settles both results at once.
  auto at = [&](double v, double w) {
    for (int i = 0; i < 3; ++i) out[i] = a[i] + v * ab[i] + w * ac[i];
    double d[3] = {out[0] - p[0], out[1] - p[1], out[2] - p[2]};
    return Dot(d, d);
  };
  const double d1 = Dot(ab, ap), d2 = Dot(ac, ap);
  // Behind a along both edges: corner a is closest. The same test for b and c follows, each from
  // the dot products taken at that corner.
  if (d1 <= 0 && d2 <= 0) return at(0, 0);
  double bp[3] = {p[0] - b[0], p[1] - b[1], p[2] - b[2]};
  const double d3 = Dot(ab, bp), d4 = Dot(ac, bp);
  if (d3 >= 0 && d4 <= d3) return at(1, 0);
  const double vc = d1 * d4 - d3 * d2;
  // Beyond edge ab, with the foot of p between its ends. For a = (0,0,0), b = (4,0,0), c = (0,4,0)
  // and p = (1,-1,0): d1 = 4, d2 = -4, d3 = -12, d4 = -4, vc = -64, so v = 4 / 16 = 0.25 and the
  // point is (1,0,0).
  if (vc <= 0 && d1 >= 0 && d3 <= 0) return at(d1 / (d1 - d3), 0);
  double cp[3] = {p[0] - c[0], p[1] - c[1], p[2] - c[2]};
  const double d5 = Dot(ab, cp), d6 = Dot(ac, cp);
  if (d6 >= 0 && d5 <= d6) return at(0, 1);
  const double vb = d5 * d2 - d1 * d6;
  if (vb <= 0 && d2 >= 0 && d6 <= 0) return at(0, d2 / (d2 - d6));
  const double va = d3 * d6 - d5 * d4;
  if (va <= 0 && (d4 - d3) >= 0 && (d5 - d6) >= 0) {
    // The fraction of the way from b to c; weights 1 - w and w on ab and ac give exactly (1 - w) b
    // + w c.
    const double w = (d4 - d3) / ((d4 - d3) + (d5 - d6));
    return at(1 - w, w);
  }
  const double denominator = va + vb + vc;
  if (!(denominator > 0)) return at(0, 0);  // a degenerate triangle: its first corner
  return at(vb / denominator, vc / denominator);
}

// Whether the segment p-q touches the box (bounds inclusive).
bool SegmentTouchesBox(const double p[3], const double q[3], const double b[6]) {
  // The part of the segment still inside the slabs handled so far, as a parameter range from p (0)
  // to q (1). Each axis narrows it, and an empty range means the box is missed.
  double t0 = 0.0, t1 = 1.0;
  for (int a = 0; a < 3; ++a) {
    const double d = q[a] - p[a];
    // A segment parallel to this slab has no crossing parameters and would divide by zero; it is
    // inside the slab over its whole length or not at all.
    if (d == 0.0) {
      if (p[a] < b[2 * a] || p[a] > b[2 * a + 1]) return false;
      continue;
    }
    double lo = (b[2 * a] - p[a]) / d, hi = (b[2 * a + 1] - p[a]) / d;
    if (lo > hi) std::swap(lo, hi);
    t0 = std::max(t0, lo);
    t1 = std::min(t1, hi);
    if (t0 > t1) return false;
  }
  return true;
}

// hardware_concurrency() may return 0 when the count is unknown, which the clamp raises to 1. The
// limit of 64 holds for the processor count only; a larger VTK thread default still wins.
int DefaultSlotCount() {
  const int processors = static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 1u, 64u));
  return std::max(processors, vtkMultiThreader::GetGlobalDefaultNumberOfThreads());
}

}  // namespace

// Per-slot scratch state: the buckets of the current search, the query number and the cells
// this slot creates for callers that pass none.
struct vtkCellLocator2::Slot {
  // Flat triples i, j, k, so readers advance by 3.
  std::vector<int> buckets;
  // The value that means "tested in the current query" in marks. It has 8 bits and wraps, which
  // BeginQuery handles.
  std::uint8_t query = 0;
  // Not owned: this slot's stretch of SlotVisitMarks, one byte per cell, set again by every
  // completed build.
  std::uint8_t* marks = nullptr;
  // Interpolation weights for EvaluatePosition, enlarged when a cell with more points turns up.
  std::vector<double> weights = std::vector<double>(6);
  vtkNew<vtkGenericCell> cell;
  vtkNew<vtkTriangle> triangle;
  Slot() { buckets.reserve(30); }
};

// The triangles read directly: connectivity and float or double points.
struct vtkCellLocator2::Triangles {
  // Three point ids per cell: cell c has entries 3c to 3c + 2.
  std::vector<vtkIdType> corners;
  // The mesh's own point arrays, held, and read through the array at every access: a caller
  // that grows or squeezes the array after the build moves its buffer, and a pointer kept from
  // the build would then read freed memory.
  vtkSmartPointer<vtkFloatArray> floatPoints;
  // Set only when floatPoints is null. Point() falls through to it without a test, so one of the
  // two must be set before the object becomes Mesh.
  vtkSmartPointer<vtkDoubleArray> doublePoints;
  void Point(vtkIdType id, double p[3]) const {
    if (floatPoints) {
      const float* xyz = floatPoints->GetPointer(3 * id);
      for (int a = 0; a < 3; ++a) p[a] = xyz[a];
    } else {
      const double* xyz = doublePoints->GetPointer(3 * id);
      for (int a = 0; a < 3; ++a) p[a] = xyz[a];
    }
  }
  void Corners(vtkIdType cell, double a[3], double b[3], double c[3]) const {
    Point(corners[3 * cell], a);
    Point(corners[3 * cell + 1], b);
    Point(corners[3 * cell + 2], c);
  }
};

// Slots and NumberOfQuerySlots are set up together, because the build and the queries index Slots
// with numbers below NumberOfQuerySlots. Level is only a start value when Automatic is on; the
// build then works it out from the cell count.
vtkCellLocator2::vtkCellLocator2() {
  NumberOfCellsPerNode = 25;
  CacheCellBounds = 1;
  LazyEvaluation = 0;
  MaxLevel = 8;
  Level = 8;
  NumberOfQuerySlots = DefaultSlotCount();
  for (int s = 0; s < NumberOfQuerySlots; ++s) Slots.push_back(std::make_unique<Slot>());
}

vtkCellLocator2::~vtkCellLocator2() {
  FreeSearchStructure();
  // VTK's base class leaves the cached bounds to the subclass that made them.
  FreeCellBounds();
}

void vtkCellLocator2::PrintSelf(ostream& os, vtkIndent indent) { Superclass::PrintSelf(os, indent); }

// Clears Built as well, so queries that don't build by themselves give no answer until the next
// build. The cached cell bounds and the visit marks are not touched here.
void vtkCellLocator2::FreeSearchStructure() {
  OctantOccupied.clear();
  OctantOccupied.shrink_to_fit();
  LeafCells.clear();
  LeafCells.shrink_to_fit();
  NumberOfOctants = 0;
  Built = false;
}

// Keeps bounds that already exist and returns false, so a rebuild must call FreeCellBounds first
// or it would go on with the old cells' bounds.
bool vtkCellLocator2::StoreCellBounds() {
  if (CellBounds || !DataSet || DataSet->GetNumberOfCells() < 1) return false;
  const vtkIdType n = DataSet->GetNumberOfCells();
  CellBounds = new double[n][6];
  if (Mesh) {
    // The ranges are disjoint and each cell writes only its own row, so the threads need no lock.
    vtkSMPTools::For(0, n, [this](vtkIdType begin, vtkIdType end) {
      double a[3], b[3], c[3];
      for (vtkIdType cell = begin; cell < end; ++cell) {
        Mesh->Corners(cell, a, b, c);
        for (int k = 0; k < 3; ++k) {
          CellBounds[cell][2 * k] = std::min({a[k], b[k], c[k]});
          CellBounds[cell][2 * k + 1] = std::max({a[k], b[k], c[k]});
        }
      }
    });
  } else {
    for (vtkIdType cell = 0; cell < n; ++cell) DataSet->GetCellBounds(cell, CellBounds[cell]);
  }
  return true;
}

// The null pointer matters beyond the delete: StoreCellBounds and several queries test it to learn
// whether bounds are cached.
void vtkCellLocator2::FreeCellBounds() {
  delete[] CellBounds;
  CellBounds = nullptr;
}

// Does nothing under LazyEvaluation. The build then waits for a method that calls
// BuildLocatorIfNeeded; FindClosestPoint, FindClosestPointWithinRadius and IntersectWithLine
// don't, and need ForceBuildLocator beforehand.
void vtkCellLocator2::BuildLocator() {
  if (!LazyEvaluation) ForceBuildLocator();
}

void vtkCellLocator2::BuildLocatorIfNeeded() {
  if (LazyEvaluation && (!Built || MTime > BuildTime)) {
    // Raises MTime above BuildTime, so the up-to-date test in ForceBuildLocator can't return
    // early.
    Modified();
    ForceBuildLocator();
  }
}

void vtkCellLocator2::ForceBuildLocator() {
  if (Built && BuildTime > MTime && DataSet && BuildTime > DataSet->GetMTime()) return;
  // The caller vouches for the existing grid: only its time stamp is renewed and nothing is read
  // from the data set.
  if (Built && UseExistingSearchStructure) {
    BuildTime.Modified();
    return;
  }
  BuildLocatorInternal();
}

void vtkCellLocator2::BuildLocatorInternal() {
  NumberOfCells = DataSet ? DataSet->GetNumberOfCells() : 0;
  if (NumberOfCells < 1) {
    vtkErrorMacro(<< "No cells to subdivide");
    return;
  }
  // Everything derived from the previous data set goes before anything new is made. A leftover
  // Mesh would feed StoreCellBounds the old triangles, and leftover bounds would make it return at
  // once.
  FreeSearchStructure();
  SlotVisitMarks.clear();
  FreeCellBounds();
  Mesh.reset();

  // Triangles read directly when the mesh is one of triangles only (cell c = polygon c).
  auto* polyData = vtkPolyData::SafeDownCast(DataSet);
  if (polyData) {
    // Queries fetch cells from many threads; the cell map must exist before.
    if (polyData->NeedToBuildCells()) polyData->BuildCells();
    vtkCellArray* polys = polyData->GetPolys();
    vtkDataArray* xyz = polyData->GetPoints() ? polyData->GetPoints()->GetData() : nullptr;
    // vtkPolyData numbers verts first, then lines, polygons and strips. With the other three
    // empty, a cell id is a polygon index and the connectivity holds exactly 3 * NumberOfCells
    // ids, which the copy below counts on.
    const bool onlyPolys = polyData->GetNumberOfVerts() == 0 && polyData->GetNumberOfLines() == 0 &&
                           polyData->GetNumberOfStrips() == 0;
    if (onlyPolys && polys && polys->IsHomogeneous() == 3 && xyz && xyz->GetNumberOfComponents() == 3) {
      auto triangles = std::make_unique<Triangles>();
      // The cast gives null for another array type. Points that are neither float nor double leave
      // Mesh null, and the cells are then read through the data set.
      triangles->floatPoints = vtkFloatArray::FastDownCast(xyz);
      if (!triangles->floatPoints) triangles->doublePoints = vtkDoubleArray::FastDownCast(xyz);
      if (triangles->floatPoints || triangles->doublePoints) {
        triangles->corners.resize(static_cast<std::size_t>(3 * NumberOfCells));
        vtkIdType next = 0;
        // Visit passes the storage in the id width the cell array uses; the ids are widened to
        // vtkIdType here. With three corners per cell, the offsets aren't needed.
        polys->Visit([&](auto& state) {
          const auto* conn = state.GetConnectivity();
          for (vtkIdType i = 0; i < 3 * NumberOfCells; ++i) {
            triangles->corners[next++] = static_cast<vtkIdType>(conn->GetValue(i));
          }
        });
        Mesh = std::move(triangles);
      }
    }
  }
  if (!Mesh) vtkWarningMacro(<< "Only meshes of triangles support the radius and segment queries");

  // Bounds, with flat axes widened by a hundredth of the diagonal on each side.  A mesh whose
  // points all coincide (a grid not laid out yet) has no diagonal: its box gets a fixed half-width,
  // so that the buckets never have zero width.
  double dataBounds[6];
  DataSet->GetBounds(dataBounds);
  const double length = DataSet->GetLength();
  const double pad = length > 0.0 ? length / 100.0 : 0.5;
  for (int a = 0; a < 3; ++a) {
    Bounds[2 * a] = dataBounds[2 * a];
    Bounds[2 * a + 1] = dataBounds[2 * a + 1];
    // A flat 10 x 10 x 0 mesh has a diagonal of 14.14, so z is widened to -0.1414 .. 0.1414. The
    // comparison includes equality so that it also holds when the length is 0.
    if (dataBounds[2 * a + 1] - dataBounds[2 * a] <= length / 1000.0) {
      Bounds[2 * a] -= pad;
      Bounds[2 * a + 1] += pad;
    }
  }
  int level = Level;
  if (Automatic) {
    // The lowest level at which 8^level leaves bring the average down to NumberOfCellsPerNode.
    // With 100000 cells and 25 per node: log8(4000) = 3.99, so level 4 with 4096 leaves. Very
    // small meshes give a negative level, which the next line raises to 0.
    level = static_cast<int>(
        std::ceil(std::log(static_cast<double>(NumberOfCells) / NumberOfCellsPerNode) / std::log(8.0)));
  }
  Level = std::max(0, std::min(level, MaxLevel));
  NumberOfDivisions = 1 << Level;
  NumberOfOctants = 0;
  // The octants of all levels share one array, root first: for Level 2 that is 1 + 8 + 64 = 73,
  // with the leaves from index 9 on.
  for (int l = 0, size = 1; l <= Level; ++l, size *= 8) NumberOfOctants += size;
  const int n = NumberOfDivisions;
  OctantOccupied.assign(static_cast<std::size_t>(NumberOfOctants), 0);
  LeafCells.assign(static_cast<std::size_t>(n) * n * n, nullptr);

  // assign may move the buffer, so the slots' pointers are set again below. Zero marks together
  // with query 0 mean that nothing counts as tested, as BeginQuery steps to 1 first.
  SlotVisitMarks.assign(static_cast<std::size_t>(NumberOfQuerySlots) * NumberOfCells, 0);
  for (int s = 0; s < NumberOfQuerySlots; ++s) {
    Slots[s]->query = 0;
    Slots[s]->marks = SlotVisitMarks.data() + static_cast<std::size_t>(s) * NumberOfCells;
  }
  // Without the cache, FindClosestPoint, FindClosestPointWithinRadius and IntersectWithLine return
  // no result; the other queries get bounds through BoundsOfCell.
  if (CacheCellBounds) StoreCellBounds();
  for (int a = 0; a < 3; ++a) BucketWidth[a] = (Bounds[2 * a + 1] - Bounds[2 * a]) / n;

  const int leafStart = NumberOfOctants - n * n * n;
  for (vtkIdType cell = 0; cell < NumberOfCells; ++cell) {
    double b[6];
    BoundsOfCell(cell, b);
    int lo[3], hi[3];
    for (int a = 0; a < 3; ++a) {
      const double w = BucketWidth[a];
      // A hundredth of a bucket of slack on both sides puts a cell that ends on a bucket face into
      // both neighbours, whatever the rounding. With width 1 and a cell from 2.0 to 3.0: int(1.99)
      // = 1 and int(3.01) = 3.
      lo[a] = std::max(0, static_cast<int>((b[2 * a] - Bounds[2 * a] - w / 100.0) / w));
      hi[a] = std::min(n - 1, static_cast<int>((b[2 * a + 1] - Bounds[2 * a] + w / 100.0) / w));
    }
    for (int k = lo[2]; k <= hi[2]; ++k) {
      for (int j = lo[1]; j <= hi[1]; ++j) {
        for (int i = lo[0]; i <= hi[0]; ++i) {
          const std::size_t leaf = static_cast<std::size_t>(i) + static_cast<std::size_t>(j) * n +
                                   static_cast<std::size_t>(k) * n * n;
          // Mark the octant and its ancestors, up to the first already marked.
          int ii = i, jj = j, kk = k, m = n, start = leafStart;
          for (int l = Level; l >= 0; --l) {
            const std::size_t index = static_cast<std::size_t>(start) + ii + static_cast<std::size_t>(jj) * m +
                                      static_cast<std::size_t>(kk) * m * m;
            // Stopping here is enough: marking always runs on to the root or to a marked octant,
            // so the ancestors of a marked octant are marked too.
            if (OctantOccupied[index]) break;
            OctantOccupied[index] = 1;
            ii /= 2;
            jj /= 2;
            kk /= 2;
            m /= 2;
            // m is already halved, so this steps back over the parent level. For Level 2 start
            // runs 9, 9 - 8 = 1, 1 - 1 = 0.
            start -= m * m * m;
          }
          // Leaves that no cell touches stay null, which is how the queries recognise an empty
          // bucket.
          if (!LeafCells[leaf]) {
            LeafCells[leaf] = vtkSmartPointer<vtkIdList>::New();
            LeafCells[leaf]->Allocate(NumberOfCellsPerNode);
          }
          LeafCells[leaf]->InsertNextId(cell);
        }
      }
    }
  }
  Built = true;
  // Stamped last, so that ForceBuildLocator finds the build newer than all that went into it.
  BuildTime.Modified();
}

void vtkCellLocator2::BoundsOfCell(vtkIdType cell, double bounds[6]) const {
  if (CellBounds) {
    std::copy(CellBounds[cell], CellBounds[cell] + 6, bounds);
  } else {
    DataSet->GetCellBounds(cell, bounds);
  }
}

bool vtkCellLocator2::SlotIsValid(int slot) {
  if (slot >= 0 && slot < NumberOfQuerySlots) return true;
  vtkErrorMacro(<< "Query slot " << slot << " is outside 0 .. " << NumberOfQuerySlots - 1);
  return false;
}

// The slot must be valid and the locator built, as marks is only set by the build. Starting a new
// query on a slot ends the previous one there.
vtkCellLocator2::Slot& vtkCellLocator2::BeginQuery(int slot) {
  Slot& s = *Slots[slot];
  // A new number makes all old marks stale without touching them. After 255 queries it wraps to 0,
  // and marks from the earlier round would look current, so they are wiped and counting restarts
  // at 1. Value 0 stays free for "not tested".
  if (++s.query == 0) {
    std::fill(s.marks, s.marks + NumberOfCells, std::uint8_t(0));
    s.query = 1;
  }
  return s;
}

// Marks the cell as well as asking, so a second call for it in the same query returns true.
bool vtkCellLocator2::Tested(Slot& s, vtkIdType cell) const {
  if (s.marks[cell] == s.query) return true;
  s.marks[cell] = s.query;
  return false;
}

void vtkCellLocator2::BucketOf(const double x[3], int ijk[3]) const {
  for (int a = 0; a < 3; ++a) {
    const double c = (x[a] - Bounds[2 * a]) / BucketWidth[a];
    // The range is checked before the cast, since converting a too large double to int is
    // undefined. The negated test also sends NaN to 0. With 8 buckets of width 0.5 from 0: x = 1.7
    // gives 3, x = 9 gives 7, x = -1 gives 0.
    ijk[a] = !(c > 0.0) ? 0 : (c >= NumberOfDivisions ? NumberOfDivisions - 1 : static_cast<int>(c));
  }
}

// Null for an empty bucket. The indices aren't checked, so callers clamp them first.
vtkIdList* vtkCellLocator2::Leaf(int i, int j, int k) const {
  const std::size_t n = static_cast<std::size_t>(NumberOfDivisions);
  return LeafCells[static_cast<std::size_t>(i) + j * n + k * n * n];
}

// Cells may stick out of the leaf, but a leaf can still be skipped by this distance: the parts of
// a cell outside it belong to other leaves that list the cell too.
double vtkCellLocator2::Distance2ToLeaf(const double x[3], int i, int j, int k) const {
  const int ijk[3] = {i, j, k};
  double box[6];
  for (int a = 0; a < 3; ++a) {
    box[2 * a] = Bounds[2 * a] + ijk[a] * BucketWidth[a];
    box[2 * a + 1] = Bounds[2 * a] + (ijk[a] + 1) * BucketWidth[a];
  }
  return Distance2ToBox(x, box);
}

// Gathers the non-empty buckets whose largest index offset from c is exactly level, clipped to the
// grid. Rings of different levels share no bucket; in the open, level 1 has 9 + 9 + 8 = 26.
void vtkCellLocator2::CollectShell(Slot& s, const int c[3], int level) const {
  s.buckets.clear();
  const int n = NumberOfDivisions;
  if (level == 0) {
    if (Leaf(c[0], c[1], c[2])) s.buckets.insert(s.buckets.end(), {c[0], c[1], c[2]});
    return;
  }
  int lo[3], hi[3];
  for (int a = 0; a < 3; ++a) {
    lo[a] = std::max(0, c[a] - level);
    hi[a] = std::min(n - 1, c[a] + level);
  }
  for (int k = lo[2]; k <= hi[2]; ++k) {
    const bool kShell = k == c[2] - level || k == c[2] + level;
    for (int j = lo[1]; j <= hi[1]; ++j) {
      const bool jShell = kShell || j == c[1] - level || j == c[1] + level;
      if (jShell) {
        for (int i = lo[0]; i <= hi[0]; ++i) {
          if (Leaf(i, j, k)) s.buckets.insert(s.buckets.end(), {i, j, k});
        }
      } else {
        // Inside the shell on j and k: only its two faces along i.
        for (const int i : {c[0] - level, c[0] + level}) {
          // Unlike lo and hi, these two face indices are not clipped, so each needs its own range
          // test.
          if (i >= 0 && i < n && Leaf(i, j, k)) s.buckets.insert(s.buckets.end(), {i, j, k});
        }
      }
    }
  }
}

// Takes the cube around the sphere of radius r, so buckets near its corners may lie beyond r; both
// callers filter again with Distance2ToLeaf. Parts outside the grid are clamped to the border
// buckets.
void vtkCellLocator2::CollectOverlapping(Slot& s, const double x[3], double r, int previous[6]) const {
  s.buckets.clear();
  const double lo[3] = {x[0] - r, x[1] - r, x[2] - r};
  const double hi[3] = {x[0] + r, x[1] + r, x[2] + r};
  int a[3], b[3];
  BucketOf(lo, a);
  BucketOf(hi, b);
  vlVisitNewBoxBuckets(a, b, previous, [&](int i, int j, int k) {
    if (Leaf(i, j, k)) s.buckets.insert(s.buckets.end(), {i, j, k});
  });
}

void vtkCellLocator2::FindClosestPoint(const double x[3], double closestPoint[3], vtkGenericCell* cell,
                                       vtkIdType& cellId, int& subId, double& dist2, int slot) {
  // Callers test cellId; an unanswered query must not leave it as it was.
  cellId = -1;
  dist2 = -1.0;
  if (!Built || !CellBounds || !SlotIsValid(slot)) return;
  Slot& s = BeginQuery(slot);
  // For meshes read through the data set the caller's cell doubles as scratch, so it holds other
  // cells on the way; the last line of the method loads the winner.
  vtkGenericCell* work = cell ? cell : s.cell.Get();
  double best2 = kFar;
  vtkIdType best = -1;
  int bestSub = 0;
  double bestPoint[3] = {0, 0, 0};
  auto test = [&](int i, int j, int k) {
    if (Distance2ToLeaf(x, i, j, k) >= best2) return;
    vtkIdList* ids = Leaf(i, j, k);
    // The list can't be null, as the collecting methods leave out empty buckets.
    for (vtkIdType n = 0; n < ids->GetNumberOfIds(); ++n) {
      const vtkIdType c = ids->GetId(n);
      if (Tested(s, c)) continue;
      // The cell is already marked here. That loses nothing, because best2 only shrinks and a cell
      // too far now stays too far.
      if (Distance2ToBox(x, CellBounds[c]) >= best2) continue;
      if (Mesh) {
        // Triangles read directly; the caller's cell is filled once, with the closest.
        double a[3], b[3], q[3], point[3];
        Mesh->Corners(c, a, b, q);
        const double d2 = ClosestPointOnTriangle(x, a, b, q, point);
        if (d2 < best2) {
          best2 = d2;
          best = c;
          bestSub = 0;
          std::copy(point, point + 3, bestPoint);
        }
        continue;
      }
      DataSet->GetCell(c, work);
      const vtkIdType points = work->GetNumberOfPoints();
      if (static_cast<vtkIdType>(s.weights.size()) < points) s.weights.resize(2 * static_cast<std::size_t>(points));
      double point[3], pcoords[3], d2;
      int sub = 0;
      // Only -1, a failed evaluation, is dropped. A result of 0 means x is outside the cell, and
      // point and d2 are still valid then.
      if (work->EvaluatePosition(x, point, sub, pcoords, d2, s.weights.data()) == -1) continue;
      if (d2 < best2) {
        best2 = d2;
        best = c;
        bestSub = sub;
        std::copy(point, point + 3, bestPoint);
      }
    }
  };
  int centre[3];
  BucketOf(x, centre);
  const int n = NumberOfDivisions;
  int found = -1;
  for (int d = 0; d < n && best < 0; ++d) {
    CollectShell(s, centre, d);
    for (std::size_t b = 0; b < s.buckets.size(); b += 3) test(s.buckets[b], s.buckets[b + 1], s.buckets[b + 2]);
    if (best >= 0) found = d;
  }
  // At distance 0 nothing can be nearer, and ring n - 1 has already covered the whole grid from
  // any centre.
  if (best >= 0 && best2 > 0.0 && found < n - 1) {
    // Only buckets within the best distance, outside the rings already searched, can do better.
    int previous[6];
    for (int a = 0; a < 3; ++a) {
      previous[2 * a] = std::max(0, centre[a] - found);
      previous[2 * a + 1] = std::min(n - 1, centre[a] + found);
    }
    CollectOverlapping(s, x, std::sqrt(best2), previous);
    for (std::size_t b = 0; b < s.buckets.size(); b += 3) test(s.buckets[b], s.buckets[b + 1], s.buckets[b + 2]);
  }
  if (best < 0) return;
  dist2 = best2;
  cellId = best;
  subId = bestSub;
  std::copy(bestPoint, bestPoint + 3, closestPoint);
  if (cell) DataSet->GetCell(best, cell);
}

double vtkCellLocator2::TriangleClosestPoint(const double p[3], const double a[3], const double b[3],
                                             const double c[3], double out[3]) {
  return ClosestPointOnTriangle(p, a, b, c, out);
}

// Needs Mesh. The triangle's own points are overwritten in place, and Modified() is called because
// SetPoint leaves the time stamp alone and bounds cached in the points would stay old.
void vtkCellLocator2::CopyTriangle(vtkIdType cell, vtkTriangle* triangle) const {
  double p[3];
  for (int k = 0; k < 3; ++k) {
    const vtkIdType id = Mesh->corners[3 * cell + k];
    Mesh->Point(id, p);
    triangle->GetPointIds()->SetId(k, id);
    triangle->GetPoints()->SetPoint(k, p);
  }
  triangle->GetPoints()->Modified();
}

// Returns 1 when a triangle is found, 0 when none lies within the radius and -1 when the query
// can't be answered. closestPoint, cellId and triangle are written only on success.
vtkIdType vtkCellLocator2::FindClosestPointWithinRadius(const double x[3], double radius, double closestPoint[3],
                                                        vtkTriangle* triangle, vtkIdType& cellId, int&,
                                                        double& dist2, int& inside, int slot) {
  inside = 0;
  dist2 = -1.0;
  if (!Built || !CellBounds || !Mesh || !SlotIsValid(slot)) return -1;
  // Written as a negation so that NaN ends here along with negative radii; radius 0 goes on.
  if (!(radius >= 0.0)) return 0;
  Slot& s = BeginQuery(slot);
  const double r2 = radius * radius;
  double accept = 1.1 * r2;  // a found triangle must also lie within the radius, checked last
  vtkIdType best = -1;
  double bestPoint[3] = {0, 0, 0};
  double threshold = r2;
  auto test = [&](vtkIdType c) {
    if (Tested(s, c)) return;
    if (Distance2ToBox(x, CellBounds[c]) > threshold) return;
    double a[3], b[3], q[3], point[3];
    Mesh->Corners(c, a, b, q);
    const double d2 = ClosestPointOnTriangle(x, a, b, q, point);
    // A point at exactly the radius counts, also at radius 0 (x on the surface).
    if (d2 < accept || (best < 0 && d2 <= r2)) {
      // The box test above then rejects cells farther away than the best triangle so far.
      accept = threshold = d2;
      best = c;
      std::copy(point, point + 3, bestPoint);
    }
  };
  int centre[3];
  BucketOf(x, centre);
  // The home bucket goes first: a near hit there shortens the reach before the boxes are planned.
  if (vtkIdList* home = Leaf(centre[0], centre[1], centre[2])) {
    for (vtkIdType n = 0; n < home->GetNumberOfIds(); ++n) test(home->GetId(n));
  }
  double reach = radius, reach2 = r2;
  if (best >= 0 && accept < r2) {
    reach2 = accept;
    reach = std::sqrt(accept);
  }
  // Cuts a radius far larger than the data. With x inside the grid, a diagonal of 20 and radius
  // 1e6, the reach becomes 20, which also keeps the quotient for the step count small.
  const double dataReach = std::sqrt(Distance2ToBox(x, Bounds)) + DataSet->GetLength();
  if (reach > dataReach) {
    reach = dataReach;
    reach2 = dataReach * dataReach;
  }
  const int n = NumberOfDivisions;
  int steps = 0;
  // About one round per bucket width of reach, at most n / 2 and at least 1. With reach 3.5, width
  // 1 and n = 16 there are 3 rounds, with box half-widths 3.5/3, 3.5/2 and 3.5 as long as the
  // reach holds.
  for (int a = 0; a < 3; ++a) steps = std::max(steps, static_cast<int>(reach / BucketWidth[a]));
  steps = std::min(steps, n / 2);
  if (steps == 0) steps = 1;
  // The home bucket is done, so the first box leaves it out.
  int previous[6] = {centre[0], centre[0], centre[1], centre[1], centre[2], centre[2]};
  // Boxes growing towards the reach, which shrinks as nearer triangles are met.
  for (; steps >= 1; --steps) {
    const double current = reach;
    threshold = std::min(threshold, reach2);
    CollectOverlapping(s, x, reach / steps, previous);
    for (std::size_t b = 0; b < s.buckets.size(); b += 3) {
      const int i = s.buckets[b], j = s.buckets[b + 1], k = s.buckets[b + 2];
      if (Distance2ToLeaf(x, i, j, k) > reach2) continue;
      vtkIdList* ids = Leaf(i, j, k);
      for (vtkIdType m = 0; m < ids->GetNumberOfIds(); ++m) {
        test(ids->GetId(m));
        // Follows a hit at once, so the remaining leaves of this round are already measured
        // against it.
        reach2 = std::min(reach2, threshold);
      }
    }
    reach = std::sqrt(reach2);
    // A shorter reach needs fewer rounds: from 4 to 1 at step 6 gives int(1.5) + 1 = 2, and the
    // loop goes on with 1. The lower limit of 2 ensures that a last round with the full remaining
    // reach still runs.
    if (reach < current && steps > 2) steps = std::max(static_cast<int>(reach / current * steps) + 1, 2);
  }
  // accept started at 1.1 times the squared radius, so the best triangle may still lie just
  // outside.
  if (best < 0 || accept > r2) return 0;
  dist2 = accept;
  cellId = best;
  inside = 1;
  std::copy(bestPoint, bestPoint + 3, closestPoint);
  if (triangle) CopyTriangle(best, triangle);
  return 1;
}

// Visits the buckets along the segment in order from a0 until visit returns false, the grid is
// left or a1 is passed. It works in bucket units with indices from 1 to n, and visit gets them
// from 0. A segment of zero length visits nothing.
template <typename Visit>
void vtkCellLocator2::WalkSegment(const double a0[3], const double a1[3], Visit&& visit) const {
  const int n = NumberOfDivisions;
  double o[3], v[3];
  for (int a = 0; a < 3; ++a) {
    const double extent = Bounds[2 * a + 1] - Bounds[2 * a];
    o[a] = (a0[a] - Bounds[2 * a]) / extent;
    v[a] = (a1[a] - a0[a]) / extent;
  }
  const double length = std::sqrt(Dot(v, v));
  if (!(length > 0.0)) return;
  const double u[3] = {v[0] / length, v[1] / length, v[2] / length};
  // Segment length in bucket units, the same measure as walked.
  const double limit = n * length;
  const double unit[6] = {0, 1, 0, 1, 0, 1};
  double entry[3], t = 0.0;
  if (!vtkBox::IntersectBox(unit, o, v, entry, t)) return;
  double p[3];
  int ijk[3];
  double walked = 0.0;
  for (int a = 0; a < 3; ++a) {
    p[a] = entry[a] * n + 1.0;
    // With n = 4 an entry at 0.6 gives p = 3.4 and index 3. An entry on the high face gives 5,
    // which is cut to 4, or the loop would end before its first bucket.
    ijk[a] = std::min(static_cast<int>(p[a]), n);
    walked += (entry[a] - o[a]) * (entry[a] - o[a]);
  }
  // Counts the stretch before the grid too; otherwise a segment starting outside would be followed
  // past its end.
  walked = std::sqrt(walked) * n;
  while (ijk[0] >= 1 && ijk[0] <= n && ijk[1] >= 1 && ijk[1] <= n && ijk[2] >= 1 && ijk[2] <= n && walked < limit) {
    if (!visit(ijk[0] - 1, ijk[1] - 1, ijk[2] - 1)) return;
    double step = kFar;
    int axis = -1, next = 0;
    for (int a = 0; a < 3; ++a) {
      double s;
      int to;
      if (u[a] > 0.0) {
        // Distance to the upper face: p = 3.4 in bucket 3 with u = 1 gives 0.6. If p is already on
        // that face, a whole bucket is crossed instead of making no progress.
        s = (ijk[a] + 1 - p[a]) / u[a];
        if (s == 0.0) s = 1.0 / u[a];
        to = ijk[a] + 1;
      } else if (u[a] < 0.0) {
        // Going down, the next face is the bucket's own lower one: p = 3.4 with u = -1 gives 0.4.
        // Starting exactly on it, a hundredth of a bucket carries p across.
        s = (ijk[a] - p[a]) / u[a];
        if (s == 0.0) s = -0.01 / u[a];
        to = ijk[a] - 1;
      } else {
        continue;
      }
      // Rounding can leave p slightly past the face; the walk must not go backwards.
      s = std::max(s, 0.0);
      if (s < step) {
        step = s;
        axis = a;
        next = to;
      }
    }
    if (axis < 0) return;
    ijk[axis] = next;
    for (int a = 0; a < 3; ++a) p[a] += u[a] * step;
    walked += step;
  }
}

// Follows the segment leaf by leaf and stops at the first crossing it accepts. A triangle passed
// by the caller serves as scratch, so it changes even when the result is 0.
int vtkCellLocator2::IntersectWithLine(const double a0[3], const double a1[3], double tol, double& t, double x[3],
                                       double pcoords[3], int& subId, vtkIdType& cellId, vtkTriangle* triangle,
                                       int slot) {
  if (!Built || !CellBounds || !Mesh || !SlotIsValid(slot)) return 0;
  Slot& s = BeginQuery(slot);
  vtkTriangle* work = triangle ? triangle : s.triangle.Get();
  int hit = 0;
  WalkSegment(a0, a1, [&](int i, int j, int k) {
    vtkIdList* ids = Leaf(i, j, k);
    if (!ids) return true;
    double leaf[6];
    const int ijk[3] = {i, j, k};
    for (int a = 0; a < 3; ++a) {
      leaf[2 * a] = Bounds[2 * a] + ijk[a] * BucketWidth[a] - tol;
      leaf[2 * a + 1] = Bounds[2 * a] + (ijk[a] + 1) * BucketWidth[a] + tol;
    }
    for (vtkIdType m = 0; m < ids->GetNumberOfIds(); ++m) {
      const vtkIdType c = ids->GetId(m);
      if (Tested(s, c)) continue;
      if (!SegmentTouchesBox(a0, a1, CellBounds[c])) continue;
      CopyTriangle(c, work);
      double tc, xc[3], pc[3];
      int sub = 0;
      if (!work->IntersectWithLine(a0, a1, tol, tc, xc, pc, sub)) continue;
      // A large triangle is listed in many leaves and may be crossed in a later one. Accepting it
      // here would put it ahead of triangles the segment meets before that.
      if (Distance2ToBox(xc, leaf) > 0.0) {
        s.marks[c] = 0;  // the leaf holding the crossing tests it again
        continue;
      }
      // Crossings in the first and last hundredth of the segment don't count, so a surface that an
      // end point lies on is no hit.
      if (tc > 0.01 && tc < 0.99) {
        t = tc;
        std::copy(xc, xc + 3, x);
        std::copy(pc, pc + 3, pcoords);
        subId = sub;
        cellId = -1;
        hit = 1;
        return false;
      }
    }
    return true;
  });
  return hit;
}

// Collects the cells whose bounds the segment touches, each once; the cells themselves are not
// intersected. A pending lazy build has to come before BeginQuery, as it resets the marks and
// query numbers of the slots.
void vtkCellLocator2::FindCellsAlongLine(const double p1[3], const double p2[3], double, vtkIdList* cells, int slot) {
  if (!cells || !SlotIsValid(slot)) return;
  BuildLocatorIfNeeded();
  if (!Built) return;
  Slot& s = BeginQuery(slot);
  cells->Reset();
  WalkSegment(p1, p2, [&](int i, int j, int k) {
    vtkIdList* ids = Leaf(i, j, k);
    if (!ids) return true;
    for (vtkIdType m = 0; m < ids->GetNumberOfIds(); ++m) {
      const vtkIdType c = ids->GetId(m);
      if (Tested(s, c)) continue;
      double b[6];
      BoundsOfCell(c, b);
      if (SegmentTouchesBox(p1, p2, b)) cells->InsertNextId(c);
    }
    return true;
  });
}

// Returns all cells listed in the buckets that the box overlaps, without comparing their own
// bounds to it: with width 1, a box from 0.2 to 0.4 yields the whole first bucket. It takes no
// slot, so a local set removes the duplicates.
void vtkCellLocator2::FindCellsWithinBounds(double* bbox, vtkIdList* cells) {
  if (!cells) return;
  BuildLocatorIfNeeded();
  cells->Reset();
  if (!Built || !bbox) return;
  const double lo[3] = {bbox[0], bbox[2], bbox[4]};
  const double hi[3] = {bbox[1], bbox[3], bbox[5]};
  int a[3], b[3];
  BucketOf(lo, a);
  BucketOf(hi, b);
  std::unordered_set<vtkIdType> seen;
  for (int k = a[2]; k <= b[2]; ++k) {
    for (int j = a[1]; j <= b[1]; ++j) {
      for (int i = a[0]; i <= b[0]; ++i) {
        vtkIdList* ids = Leaf(i, j, k);
        if (!ids) continue;
        for (vtkIdType m = 0; m < ids->GetNumberOfIds(); ++m) {
          if (seen.insert(ids->GetId(m)).second) cells->InsertNextId(ids->GetId(m));
        }
      }
    }
  }
}

// One bucket is enough, because a cell that contains x is listed wherever its bounds reach. A
// point outside the grid is clamped to a border bucket and then fails the bounds test. If several
// cells contain x, the lowest id wins, since the build fills the lists in id order. weights must
// have room for the largest cell's points.
vtkIdType vtkCellLocator2::FindCell(double x[3], double, vtkGenericCell* cell, double pcoords[3], double* weights) {
  BuildLocatorIfNeeded();
  if (!Built || !cell) return -1;
  int ijk[3];
  BucketOf(x, ijk);
  vtkIdList* ids = Leaf(ijk[0], ijk[1], ijk[2]);
  if (!ids) return -1;
  for (vtkIdType m = 0; m < ids->GetNumberOfIds(); ++m) {
    const vtkIdType c = ids->GetId(m);
    double b[6];
    BoundsOfCell(c, b);
    if (x[0] < b[0] || x[0] > b[1] || x[1] < b[2] || x[1] > b[3] || x[2] < b[4] || x[2] > b[5]) continue;
    DataSet->GetCell(c, cell);
    double d2;
    int sub;
    if (cell->EvaluatePosition(x, nullptr, sub, pcoords, d2, weights) == 1) return c;
  }
  return -1;
}

vtkIdList* vtkCellLocator2::GetCells(int bucket) {
  // Bucket numbers run over the octants of all levels, and only leaves have lists: for Level 2 the
  // valid numbers are 9 to 72. Others give null, as does an empty leaf.
  const int leafStart = NumberOfOctants - static_cast<int>(LeafCells.size());
  if (!Built || bucket < leafStart || bucket >= NumberOfOctants) return nullptr;
  return LeafCells[static_cast<std::size_t>(bucket - leafStart)];
}

// Counts the octants of all levels, not just the leaves: 73 for Level 2.
int vtkCellLocator2::GetNumberOfBuckets() {
  if (!Built) {
    vtkWarningMacro(<< "Attempting to access Tree before Locator has been built");
    return 0;
  }
  return NumberOfOctants;
}

void vtkCellLocator2::GenerateRepresentation(int level, vtkPolyData* pd) {
  BuildLocatorIfNeeded();
  if (!Built) {
    vtkErrorMacro(<< "No tree to generate representation from");
    return;
  }
  if (!pd) return;
  // A level outside 0 .. Level selects the leaves.
  if (level < 0 || level > Level) level = Level;
  const int m = 1 << level;
  int start = 0;
  // Index of the level's first octant: 1 + 8 = 9 for level 2, the same layout as in the build.
  for (int l = 0, size = 1; l < level; ++l, size *= 8) start += size;
  auto occupied = [&](int i, int j, int k) {
    // Outside the grid counts as empty, so occupied octants at the low border get their faces from
    // the ordinary comparison.
    if (i < 0 || j < 0 || k < 0 || i >= m || j >= m || k >= m) return false;
    return OctantOccupied[static_cast<std::size_t>(start) + i + static_cast<std::size_t>(j) * m +
                          static_cast<std::size_t>(k) * m * m] != 0;
  };
  vtkNew<vtkPoints> points;
  points->Allocate(5000);
  vtkNew<vtkCellArray> quads;
  quads->AllocateEstimate(2500, 4);
  double size[3];
  for (int a = 0; a < 3; ++a) size[a] = (Bounds[2 * a + 1] - Bounds[2 * a]) / m;
  // The face normal to `axis` on the low side of octant (i, j, k).
  auto face = [&](int axis, int i, int j, int k) {
    const int ijk[3] = {i, j, k};
    double origin[3];
    for (int a = 0; a < 3; ++a) origin[a] = Bounds[2 * a] + ijk[a] * size[a];
    const int u = (axis + 1) % 3, w = (axis + 2) % 3;
    vtkIdType ids[4];
    for (int c = 0; c < 4; ++c) {
      double p[3] = {origin[0], origin[1], origin[2]};
      // Corners 0 to 3 go round the square as (0,0), (1,0), (1,1), (0,1) in u and w; any other
      // order would give a crossed quad.
      if (c == 1 || c == 2) p[u] += size[u];
      if (c >= 2) p[w] += size[w];
      ids[c] = points->InsertNextPoint(p);
    }
    quads->InsertNextCell(4, ids);
  };
  for (int k = 0; k < m; ++k) {
    for (int j = 0; j < m; ++j) {
      for (int i = 0; i < m; ++i) {
        const bool here = occupied(i, j, k);
        // Draws a face only between an occupied and an empty octant. Looking at the low side alone
        // yields each inner face once.
        if (here != occupied(i - 1, j, k)) face(0, i, j, k);
        if (here != occupied(i, j - 1, k)) face(1, i, j, k);
        if (here != occupied(i, j, k - 1)) face(2, i, j, k);
        // The last octant has no neighbour to draw its high side, so it does so itself. A single
        // occupied octant at level 0 thus gets 3 + 3 = 6 quads.
        if (here && i == m - 1) face(0, i + 1, j, k);
        if (here && j == m - 1) face(1, i, j + 1, k);
        if (here && k == m - 1) face(2, i, j, k + 1);
      }
    }
  }
  pd->SetPoints(points);
  pd->SetPolys(quads);
  pd->Squeeze();
}
