/*
 * Splits triangles in passes over a flat list of point ids, three per triangle, with a parallel
 * set of cell data. Each pass marks the long edges of a triangle, gets their midpoints from the
 * locator, and emits the children listed for that combination of edges into the next list, which
 * then replaces the current one. Whether an edge is split depends only on its two ends, and its
 * midpoint is looked up by position, so two triangles sharing an edge divide it alike and no
 * cracks open. The passes end when nothing was split or a limit is reached.
 */
#include "xAdaptiveSubdivisionFilter.h"

#include "vtkStaticPointLocator2.h"

#include <vtkCellArray.h>
#include <vtkCellData.h>
#include <vtkDataArray.h>
#include <vtkIdList.h>
#include <vtkInformation.h>
#include <vtkInformationVector.h>
#include <vtkMath.h>
#include <vtkMergePoints.h>
#include <vtkNew.h>
#include <vtkObjectFactory.h>
#include <vtkPointData.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkSmartPointer.h>

#include <algorithm>
#include <array>
#include <vector>

vtkStandardNewMacro(xAdaptiveSubdivisionFilter);

namespace {

using Triple = std::array<int, 3>;

// Local ids 0, 1, 2 are the corners, 3, 4, 5 the midpoints of edges 0 (P0-P1), 1 (P1-P2) and
// 2 (P2-P0); the case is the sum of the bits 1, 2, 4 of the split edges.
const std::vector<Triple> kCases[8] = {
    {{0, 1, 2}},
    {{0, 3, 2}, {3, 1, 2}},
    {{0, 1, 4}, {4, 2, 0}},
    {{3, 1, 4}, {3, 4, 2}, {2, 0, 3}},
    {{0, 1, 5}, {5, 1, 2}},
    {{0, 3, 5}, {5, 3, 1}, {1, 2, 5}},
    {{5, 4, 2}, {0, 1, 4}, {4, 5, 0}},
    {{0, 3, 5}, {3, 1, 4}, {5, 3, 4}, {5, 4, 2}},
};
// Cases 3, 5 and 6 cut the quadrilateral beside their corner triangle along the other diagonal.
const std::vector<Triple> kAlternatives[8] = {
    {}, {}, {}, {{3, 1, 4}, {0, 3, 4}, {4, 2, 0}}, {}, {{0, 3, 5}, {3, 1, 2}, {2, 5, 3}}, {{4, 2, 5}, {5, 0, 1}, {1, 4, 5}}, {},
};
// The diagonal of the first list and the other one, as local id pairs.
struct Diagonals {
  int first[2], other[2];
};
// Meaningful for cases 3, 5 and 6 only, and must stay in step with the two tables. In case 3 the
// corner triangle is 3-1-4 and the quadrilateral left is 0-3-4-2: kCases cuts it along 3-2,
// kAlternatives along 4-0.
Diagonals DiagonalsOf(int c) {
  switch (c) {
    case 3: return {{3, 2}, {4, 0}};
    case 5: return {{5, 1}, {3, 2}};
    default: return {{0, 4}, {1, 5}};  // case 6
  }
}

// Interpolates every numeric point array halfway between a and b into id.
void InterpolateHalfway(vtkPointData* pd, vtkIdType id, vtkIdType a, vtkIdType b) {
  for (int i = 0; i < pd->GetNumberOfArrays(); ++i) {
    vtkDataArray* array = pd->GetArray(i);
    // GetArray gives null for an array that is not numeric, such as strings; those are skipped.
    if (!array) continue;
    const int n = array->GetNumberOfComponents();
    std::vector<double> ta(static_cast<size_t>(n)), tb(static_cast<size_t>(n));
    array->GetTuple(a, ta.data());
    array->GetTuple(b, tb.data());
    for (int k = 0; k < n; ++k) ta[static_cast<size_t>(k)] = 0.5 * ta[static_cast<size_t>(k)] + 0.5 * tb[static_cast<size_t>(k)];
    // InsertTuple grows the array when id is past its end. The ids a and b are output ids and may
    // themselves be midpoints of an earlier pass.
    array->InsertTuple(id, ta.data());
  }
}

}  // namespace

xAdaptiveSubdivisionFilter::~xAdaptiveSubdivisionFilter() { SetLocator(nullptr); }

void xAdaptiveSubdivisionFilter::SetLocator(vtkIncrementalPointLocator* locator) {
  // Returning early also protects the reference: releasing a locator held only by this filter and
  // then registering it again would use a deleted object.
  if (Locator == locator) return;
  if (Locator) Locator->UnRegister(this);
  Locator = locator;
  if (Locator) Locator->Register(this);
  Modified();
}

void xAdaptiveSubdivisionFilter::SetFrozenPointMask(const std::uint8_t* mask) {
  FrozenPointMask = mask;
  // The mask's contents decide the output: a new mask must make the next Update run again.
  Modified();
}

// Includes the locator, so that a change to its settings makes the filter run again.
vtkMTimeType xAdaptiveSubdivisionFilter::GetMTime() {
  vtkMTimeType t = Superclass::GetMTime();
  if (Locator) t = std::max(t, Locator->GetMTime());
  return t;
}

void xAdaptiveSubdivisionFilter::PrintSelf(ostream& os, vtkIndent indent) {
  Superclass::PrintSelf(os, indent);
  os << indent << "Maximum Edge Length: " << MaximumEdgeLength << "\n";
  os << indent << "Maximum Triangle Area: " << MaximumTriangleArea << "\n";
  os << indent << "Maximum Number Of Triangles: " << MaximumNumberOfTriangles << "\n";
  os << indent << "Maximum Number Of Passes: " << MaximumNumberOfPasses << "\n";
  if (Locator) {
    os << indent << "Locator: " << Locator << "\n";
  } else {
    os << indent << "Locator: (none)\n";
  }
  os << indent << "Precision of the output points: " << OutputPointsPrecision << "\n";
}

int xAdaptiveSubdivisionFilter::RequestData(vtkInformation*, vtkInformationVector** inputVector,
                                            vtkInformationVector* outputVector) {
  vtkPolyData* input = vtkPolyData::GetData(inputVector[0]);
  vtkPolyData* output = vtkPolyData::GetData(outputVector);
  if (!input || !output) return 1;
  vtkPoints* inPts = input->GetPoints();
  vtkCellArray* inPolys = input->GetPolys();
  const vtkIdType numPts = input->GetNumberOfPoints();
  const vtkIdType numPolys = inPolys ? inPolys->GetNumberOfCells() : 0;
  if (!inPts || numPts < 1 || numPolys < 1) return 1;
  // The id count alone is not enough: a cell of 2 points and one of 4 also make 6 ids for 2 cells.
  // Only a uniform size of 3 lets the code below copy three ids per cell.
  if (inPolys->GetNumberOfConnectivityIds() != 3 * numPolys || inPolys->IsHomogeneous() != 3) return 1;

  if (!Locator) {
    vtkNew<vtkMergePoints> merge;
    // SetLocator takes its own reference, so the locator outlives this block and is used again by
    // later runs.
    SetLocator(merge);
  }
  // Finds the input point at a given position. The mask has one byte per input point, so the ids
  // of points made here cannot index it.
  vtkNew<vtkStaticPointLocator2> frozenLocator;
  frozenLocator->SetDataSet(input);
  frozenLocator->BuildLocator();

  auto points = vtkSmartPointer<vtkPoints>::New();
  if (OutputPointsPrecision == 0)
    points->SetDataType(VTK_FLOAT);
  else if (OutputPointsPrecision == 1)
    points->SetDataType(VTK_DOUBLE);
  else
    points->SetDataType(inPts->GetDataType());
  points->Allocate(numPts);
  // Binds the locator to points: from here on, whatever is inserted through it is stored there.
  Locator->InitPointInsertion(points, input->GetBounds());
  vtkPointData* inPD = input->GetPointData();
  vtkPointData* outPD = output->GetPointData();
  outPD->InterpolateAllocate(inPD, numPts, 1000);
  double x[3];
  for (vtkIdType i = 0; i < numPts; ++i) {
    inPts->GetPoint(i, x);
    Locator->InsertNextPoint(x);  // ids 0 .. n-1, duplicates kept
    outPD->CopyData(inPD, i, i);
  }

  // The current triangles with their cell data; cell ids of the input count verts and lines
  // before the polygons.
  const vtkIdType firstPoly = input->GetNumberOfVerts() + input->GetNumberOfLines();
  std::vector<vtkIdType> current;
  current.reserve(static_cast<size_t>(3 * numPolys));
  auto currentCD = vtkSmartPointer<vtkCellData>::New();
  currentCD->CopyAllocate(input->GetCellData(), numPolys, 1000);
  {
    vtkIdType n = 0;
    const vtkIdType* ids = nullptr;
    vtkIdType cell = 0;
    for (inPolys->InitTraversal(); inPolys->GetNextCell(n, ids); ++cell) {
      current.insert(current.end(), ids, ids + 3);
      currentCD->CopyData(input->GetCellData(), firstPoly + cell, cell);
    }
  }

  // Compared with squared distances, which saves the square roots. The test is strict: with a
  // maximum of 0.25 an edge of length 1 becomes 0.5, then 0.25, and stays.
  const double l2 = MaximumEdgeLength * MaximumEdgeLength;
  auto frozen = [&](vtkIdType id) {
    if (!FrozenPointMask) return false;
    double p[3];
    points->GetPoint(id, p);
    const vtkIdType nearest = frozenLocator->FindClosestPoint(p);
    if (nearest < 0) return false;
    double q[3];
    inPts->GetPoint(nearest, q);
    // The tolerance is a squared distance, about 0.0032 in length: a point 0.003 away (0.000009)
    // takes the mask value of its nearest input point, one 0.004 away (0.000016) counts as not
    // frozen.
    return vtkMath::Distance2BetweenPoints(p, q) <= 0.00001 && FrozenPointMask[nearest] != 0;
  };
  auto length2 = [&](vtkIdType a, vtkIdType b) {
    double p[3], q[3];
    points->GetPoint(a, p);
    points->GetPoint(b, q);
    return vtkMath::Distance2BetweenPoints(p, q);
  };

  // Counts over all passes, including triangles passed on unsplit. One triangle with all edges
  // long gives 4, then 16, so 20 in all; with a limit of 10 the second pass overruns and the 4
  // remain.
  vtkIdType emitted = 0;
  bool changed = true;
  for (vtkIdType pass = 0; pass < MaximumNumberOfPasses && emitted < MaximumNumberOfTriangles && changed; ++pass) {
    changed = false;
    const vtkIdType pointsBefore = points->GetNumberOfPoints();
    const vtkIdType emittedBefore = emitted;
    bool overrun = false;
    std::vector<vtkIdType> next;
    next.reserve(current.size() * 2);
    auto nextCD = vtkSmartPointer<vtkCellData>::New();
    nextCD->CopyAllocate(currentCD, static_cast<vtkIdType>(current.size() / 3), 1000);
    const vtkIdType count = static_cast<vtkIdType>(current.size() / 3);
    for (vtkIdType t = 0; t < count && !overrun; ++t) {
      vtkIdType local[6] = {current[static_cast<size_t>(3 * t)], current[static_cast<size_t>(3 * t + 1)],
                            current[static_cast<size_t>(3 * t + 2)], -1, -1, -1};
      bool isFrozen[3] = {false, false, false};
      if (FrozenPointMask)
        for (int k = 0; k < 3; ++k) isFrozen[k] = frozen(local[k]);
      int c = 0;
      for (int e = 0; e < 3; ++e) {
        const int a = e, b = (e + 1) % 3;
        // An edge with a frozen end is given length 0, which never exceeds the limit.
        const double d2 = (isFrozen[a] || isFrozen[b]) ? 0.0 : length2(local[a], local[b]);
        // Long edges 0 and 2 set bits 1 and 4, which is case 5.
        if (d2 > l2) c |= 1 << e;
      }
      // A pass without any split still copies its triangles across, then ends the loop.
      if (c != 0) changed = true;
      for (int e = 0; e < 3; ++e) {
        if (!(c & (1 << e))) continue;
        const vtkIdType a = local[e], b = local[(e + 1) % 3];
        double p[3], q[3];
        points->GetPoint(a, p);
        points->GetPoint(b, q);
        const double mid[3] = {(q[0] + p[0]) * 0.5, (q[1] + p[1]) * 0.5, (q[2] + p[2]) * 0.5};
        vtkIdType id;
        // The neighbour across this edge computes the same midpoint, whichever way round it runs,
        // and gets the existing id back. Point data is interpolated only for a newly inserted
        // point, so it is written once.
        if (Locator->InsertUniquePoint(mid, id)) InterpolateHalfway(outPD, id, a, b);
        local[3 + e] = id;
      }
      const std::vector<Triple>* triangles = &kCases[c];
      if (c == 3 || c == 5 || c == 6) {
        const Diagonals d = DiagonalsOf(c);
        // The cut lies inside the triangle, so neighbours need not agree on it; a tie keeps the
        // first list. With corners (0,0), (4,0), (0,1) and case 3, the squared lengths are 4.25
        // for 4-0 against 5 for 3-2, so the alternative is used.
        if (length2(local[d.other[0]], local[d.other[1]]) < length2(local[d.first[0]], local[d.first[1]]))
          triangles = &kAlternatives[c];
      }
      for (const Triple& tri : *triangles) {
        if (emitted >= MaximumNumberOfTriangles) {
          overrun = true;
          break;
        }
        for (int k : tri) next.push_back(local[k]);
        // Each child inherits the cell data of the triangle it came from, at the index of the
        // child just added.
        nextCD->CopyData(currentCD, t, static_cast<vtkIdType>(next.size() / 3 - 1));
        ++emitted;
      }
    }
    if (overrun) {
      // Dropping the rest of the pass would leave holes: keep the last whole pass instead, without
      // the points this one made.
      points->SetNumberOfPoints(pointsBefore);
      // The point arrays are cut to the same count as the points, or they would carry tuples for
      // points that no longer exist.
      for (int i = 0; i < outPD->GetNumberOfArrays(); ++i)
        if (vtkDataArray* array = outPD->GetArray(i)) array->SetNumberOfTuples(pointsBefore);
      emitted = emittedBefore;
      // Leaves before the swap, so current and currentCD still describe the last whole pass. The
      // locator may still know the dropped points, so nothing more may be inserted through it in
      // this run.
      break;
    }
    current.swap(next);
    currentCD = nextCD;
  }

  output->SetPoints(points);
  vtkNew<vtkCellArray> polys;
  polys->AllocateExact(static_cast<vtkIdType>(current.size() / 3), static_cast<vtkIdType>(current.size()));
  for (size_t t = 0; t + 2 < current.size(); t += 3) polys->InsertNextCell(3, &current[t]);
  output->SetPolys(polys);
  // The output has polygons only, so entry t of the cell data belongs to polygon t without the
  // offset used when reading.
  output->GetCellData()->ShallowCopy(currentCD);
  output->Squeeze();
  // The locator lives on after the run; this frees its search structure, which the next run sets
  // up afresh.
  Locator->Initialize();
  return 1;
}
