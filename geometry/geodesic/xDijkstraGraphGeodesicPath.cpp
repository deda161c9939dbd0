/*
 * Finds the cheapest route between two points over the edge graph of a polydata and writes it as a
 * polyline. RequestData first sets the coordinate and scalar pointers, because the edge costs are
 * computed from them, then reuses or rebuilds the flat neighbour arrays. ShortestPath fills the
 * costs and predecessors using a binary heap, and TraceShortestPath follows the predecessors back
 * from the end. The per-point arrays are members kept between runs, so Reset has to clear them
 * before each search.
 */
#include "xDijkstraGraphGeodesicPath.h"

#include <vtkCellArray.h>
#include <vtkCellArrayIterator.h>
#include <vtkDoubleArray.h>
#include <vtkFloatArray.h>
#include <vtkIdList.h>
#include <vtkInformation.h>
#include <vtkInformationVector.h>
#include <vtkObjectFactory.h>
#include <vtkPointData.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>

#include <algorithm>
#include <cmath>

vtkStandardNewMacro(xDijkstraGraphGeodesicPath);

namespace {

// The cost of entering a repelled point.
const double kBlockedCost = static_cast<double>(1.0e38f);

vtkFloatArray* FloatScalars(vtkPolyData* input) {
  return vtkFloatArray::SafeDownCast(input->GetPointData()->GetScalars());
}

}  // namespace

xDijkstraGraphGeodesicPath::xDijkstraGraphGeodesicPath() : IdList(vtkSmartPointer<vtkIdList>::New()) {}
xDijkstraGraphGeodesicPath::~xDijkstraGraphGeodesicPath() = default;

// Copies the costs as the last run left them. After an early stop, points still queued hold a
// tentative cost that a longer search might have lowered.
void xDijkstraGraphGeodesicPath::GetCumulativeWeights(vtkDoubleArray* weights) {
  if (!weights) return;
  weights->Initialize();
  weights->SetNumberOfValues(static_cast<vtkIdType>(CumulativeWeights.size()));
  std::copy(CumulativeWeights.begin(), CumulativeWeights.end(), weights->GetPointer(0));
  weights->Modified();
}

// The scalar setting and the scalar array matter here because their effect is baked into the
// stored edge costs. The array is compared by address and modification time, and only while
// weighting is on.
bool xDijkstraGraphGeodesicPath::AdjacencyIsCurrent(vtkPolyData* input) const {
  if (BuiltFrom != input || NumberOfVertices != input->GetNumberOfPoints()) return false;
  if (AdjacencyBuildTime.GetMTime() < input->GetMTime()) return false;
  if (BuiltWithScalarWeights != UseScalarWeights) return false;
  if (UseScalarWeights) {
    vtkFloatArray* s = FloatScalars(input);
    if (BuiltScalars != s || (s && BuiltScalarsTime < s->GetMTime())) return false;
  }
  return true;
}

int xDijkstraGraphGeodesicPath::RequestData(vtkInformation*, vtkInformationVector** inputVector,
                                            vtkInformationVector* outputVector) {
  vtkPolyData* input = vtkPolyData::GetData(inputVector[0]);
  vtkPolyData* output = vtkPolyData::GetData(outputVector);
  if (!input || !output || !input->GetPoints()) return 0;

  vtkDataArray* coordinates = input->GetPoints()->GetData();
  // Float coordinates are used in place; other types are converted on each run, so the pointer is
  // set again even when the graph is reused.
  if (auto* floats = vtkFloatArray::SafeDownCast(coordinates)) {
    Points = floats->GetPointer(0);
  } else {
    PointCopy.resize(static_cast<size_t>(3 * input->GetNumberOfPoints()));
    for (vtkIdType i = 0; i < input->GetNumberOfPoints(); ++i)
      for (int c = 0; c < 3; ++c)
        PointCopy[static_cast<size_t>(3 * i + c)] = static_cast<float>(coordinates->GetComponent(i, c));
    Points = PointCopy.data();
  }
  // Scalars that are missing or not floats count as unit weights.
  vtkFloatArray* scalars = UseScalarWeights ? FloatScalars(input) : nullptr;
  // The count must match because the scalars are indexed by point id.
  Scalars = scalars && scalars->GetNumberOfTuples() == input->GetNumberOfPoints() ? scalars->GetPointer(0) : nullptr;

  if (!AdjacencyIsCurrent(input)) {
    NumberOfVertices = static_cast<int>(input->GetNumberOfPoints());
    const auto n = static_cast<size_t>(NumberOfVertices);
    CumulativeWeights.assign(n, -1.0);
    Predecessors.assign(n, -1);
    OpenVertices.assign(n, 0);
    ClosedVertices.assign(n, 0);
    BlockedVertices.assign(n, 0);
    // The heap is 1-based, so slot 0 stays unused and n points need n + 1 slots.
    Heap.assign(n + 1, 0);
    HeapIndices.assign(n, -1);
    Reset();
    BuildAdjacency(input);
    BuiltFrom = input;
    BuiltWithScalarWeights = UseScalarWeights;
    BuiltScalars = scalars;
    BuiltScalarsTime = scalars ? scalars->GetMTime() : 0;
  } else {
    Reset();
  }
  if (NumberOfVertices == 0) return 0;

  // The output and IdList are both empty by the time the ids are checked, so a bad id leaves no
  // path from an earlier run. The return value is still 1.
  output->Initialize();
  if (StartVertex < 0 || StartVertex >= NumberOfVertices || EndVertex < 0 ||
      EndVertex >= NumberOfVertices) {
    vtkErrorMacro(<< "StartVertex " << StartVertex << " or EndVertex " << EndVertex
                  << " is not a point of the input.");
    return 1;
  }
  ShortestPath(input, static_cast<int>(StartVertex), static_cast<int>(EndVertex));
  if (!TraceShortestPath(input, output, StartVertex, EndVertex))
    vtkErrorMacro(<< "EndVertex " << EndVertex << " is not reached from StartVertex " << StartVertex << ".");
  return 1;
}

// A predecessor of -1 is what TraceShortestPath reads as not reached. The search itself asks
// OpenVertices and ClosedVertices, so the -1 costs are not compared as if they were real ones.
void xDijkstraGraphGeodesicPath::Reset() {
  std::fill(CumulativeWeights.begin(), CumulativeWeights.end(), -1.0);
  std::fill(Predecessors.begin(), Predecessors.end(), -1);
  std::fill(OpenVertices.begin(), OpenVertices.end(), 0);
  std::fill(ClosedVertices.begin(), ClosedVertices.end(), 0);
  if (RepelFunction) std::fill(BlockedVertices.begin(), BlockedVertices.end(), 0);
  std::fill(HeapIndices.begin(), HeapIndices.end(), -1);
  IdList->Reset();
  HeapSize = 0;
}

// Collects neighbours in one list per point, then packs the lists into Offsets, Neighbours and
// Costs, which the search scans as one contiguous range per point.
void xDijkstraGraphGeodesicPath::BuildAdjacency(vtkPolyData* input) {
  const auto n = static_cast<size_t>(NumberOfVertices);
  // Per point, its neighbours with the cost of the edge toward them; the first cell that brings
  // an edge fixes its cost (the lists are short: a linear search is the cheapest lookup).
  std::vector<std::vector<std::pair<int, double>>> lists(n);
  auto add = [&](vtkIdType u, vtkIdType v) {
    auto& list = lists[static_cast<size_t>(u)];
    for (const auto& e : list)
      if (e.first == v) return;
    list.emplace_back(static_cast<int>(v), CalculateStaticEdgeCost(input, u, v));
  };
  auto walk = [&](vtkCellArray* cells, bool closed) {
    if (!cells) return;
    auto it = vtk::TakeSmartPointer(cells->NewIterator());
    for (it->GoToFirstCell(); !it->IsDoneWithTraversal(); it->GoToNextCell()) {
      vtkIdType count;
      const vtkIdType* ids;
      it->GetCurrentCell(count, ids);
      // Lines of two points, triangles and polygons bring edges; polylines and quads (a cell
      // type of their own) bring none.
      if (closed ? count == 4 || count < 3 : count != 2) continue;
      for (vtkIdType k = 0; k < count; ++k) {
        // The modulo closes a polygon: triangle 0, 1, 2 gives 0-1, 1-2 and 2-0. A two-point line
        // gives its edge twice, and add drops the repeat.
        const vtkIdType u = ids[k], v = ids[(k + 1) % count];
        if (u < 0 || v < 0 || u >= NumberOfVertices || v >= NumberOfVertices || u == v) continue;
        // Each direction is stored with its own cost, since scalar weighting divides by the scalar
        // of the point being entered.
        add(u, v);
        add(v, u);
      }
    }
  };
  walk(input->GetLines(), false);
  walk(input->GetPolys(), true);
  Offsets.assign(n + 1, 0);
  // Running sums of the list sizes: sizes 2, 0, 3 give offsets 0, 2, 2, 5, so point 1 has an empty
  // range.
  for (size_t u = 0; u < n; ++u) Offsets[u + 1] = Offsets[u] + static_cast<int>(lists[u].size());
  Neighbours.resize(static_cast<size_t>(Offsets[n]));
  Costs.resize(static_cast<size_t>(Offsets[n]));
  for (size_t u = 0; u < n; ++u)
    for (size_t k = 0; k < lists[u].size(); ++k) {
      Neighbours[static_cast<size_t>(Offsets[u]) + k] = lists[u][k].first;
      Costs[static_cast<size_t>(Offsets[u]) + k] = lists[u][k].second;
    }
  AdjacencyBuildTime.Modified();
}

double xDijkstraGraphGeodesicPath::CalculateStaticEdgeCost(vtkDataSet*, vtkIdType u, vtkIdType v) {
  const float* p = Points + 3 * u;
  const float* q = Points + 3 * v;
  const float dx = p[0] - q[0], dy = p[1] - q[1], dz = p[2] - q[2];
  double cost = static_cast<double>(std::sqrt(dx * dx + dy * dy + dz * dz));
  if (UseScalarWeights && Scalars) {
    const float s = Scalars[v];
    const float s2 = s * s;
    // A length of 6 towards a point with scalar 2 costs 6 / 4 = 1.5. Testing the square rather
    // than the scalar also avoids a division by zero when a tiny value underflows on squaring.
    if (s2 != 0.0f) cost /= static_cast<double>(s2);
  }
  return cost;
}

// Shifts costlier parents down and writes v once into the gap left, keeping HeapIndices in step.
// The cost of v must be set beforehand. From slot 5 the parents visited are 2 and then 1.
void xDijkstraGraphGeodesicPath::MoveUp(int i, int v) {
  while (i > 1 && CumulativeWeights[static_cast<size_t>(Heap[static_cast<size_t>(i / 2)])] >
                      CumulativeWeights[static_cast<size_t>(v)]) {
    Heap[static_cast<size_t>(i)] = Heap[static_cast<size_t>(i / 2)];
    HeapIndices[static_cast<size_t>(Heap[static_cast<size_t>(i)])] = i;
    i /= 2;
  }
  Heap[static_cast<size_t>(i)] = v;
  HeapIndices[static_cast<size_t>(v)] = i;
}

void xDijkstraGraphGeodesicPath::HeapInsert(int v) {
  if (HeapSize >= NumberOfVertices) return;
  ++HeapSize;
  MoveUp(HeapSize, v);
}

void xDijkstraGraphGeodesicPath::HeapDecrease(int v) {
  const int i = HeapIndices[static_cast<size_t>(v)];
  if (i >= 1 && i <= HeapSize) MoveUp(i, v);
}

int xDijkstraGraphGeodesicPath::HeapExtract() {
  if (HeapSize == 0) return -1;
  const int top = Heap[1];
  HeapIndices[static_cast<size_t>(top)] = -1;
  Heap[1] = Heap[static_cast<size_t>(HeapSize)];
  HeapIndices[static_cast<size_t>(Heap[1])] = 1;
  --HeapSize;
  if (HeapSize > 0) Heapify(1);
  // When the last entry is taken, top is also the entry moved to slot 1 above, so its index has to
  // be cleared again.
  if (HeapSize == 0) HeapIndices[static_cast<size_t>(top)] = -1;
  return top;
}

// Sinks the entry at i until neither child is cheaper. The right child is compared with the
// cheaper of parent and left child, so the swap brings up the smallest of the three.
void xDijkstraGraphGeodesicPath::Heapify(int i) {
  for (;;) {
    const int l = 2 * i, r = 2 * i + 1;
    int smallest = i;
    auto key = [&](int at) { return CumulativeWeights[static_cast<size_t>(Heap[static_cast<size_t>(at)])]; };
    if (l <= HeapSize && key(smallest) > key(l)) smallest = l;
    if (r <= HeapSize && key(smallest) > key(r)) smallest = r;
    if (smallest == i) return;
    std::swap(Heap[static_cast<size_t>(i)], Heap[static_cast<size_t>(smallest)]);
    HeapIndices[static_cast<size_t>(Heap[static_cast<size_t>(i)])] = i;
    HeapIndices[static_cast<size_t>(Heap[static_cast<size_t>(smallest)])] = smallest;
    i = smallest;
  }
}

// Settles points in order of cost and relaxes the edges leaving each one. It expects a fresh Reset
// and start and end ids already checked against the point range.
void xDijkstraGraphGeodesicPath::ShortestPath(vtkDataSet* input, int start, int end) {
  if (RepelFunction) {
    for (vtkIdType id : RepelFunction())
      if (id >= 0 && id != start && id != end && id < NumberOfVertices)
        BlockedVertices[static_cast<size_t>(id)] = 1;
  }
  CumulativeWeights[static_cast<size_t>(start)] = 0.0;
  HeapInsert(start);
  OpenVertices[static_cast<size_t>(start)] = 1;
  bool stop = false;
  while (HeapSize > 0) {
    const int u = HeapExtract();
    if (u < 0 || stop) break;
    const auto su = static_cast<size_t>(u);
    ClosedVertices[su] = 1;
    OpenVertices[su] = 0;
    if (u == end && StopWhenEndReached) stop = true;  // takes effect at the next extraction
    for (int k = Offsets[su]; k < Offsets[su + 1]; ++k) {
      const int v = Neighbours[static_cast<size_t>(k)];
      const auto sv = static_cast<size_t>(v);
      if (ClosedVertices[sv]) continue;
      // The blocked cost replaces the edge cost. It dwarfs ordinary lengths, so a free detour
      // wins, yet a blocked point can still be crossed if there is no other way. Sums are doubles:
      // five crossings, about 5e38, would overflow a float.
      const double w = BlockedVertices[sv] ? kBlockedCost
                                           : CalculateDynamicEdgeCost(input, u, v) + Costs[static_cast<size_t>(k)];
      const double cost = w + CumulativeWeights[su];
      if (OpenVertices[sv]) {
        // The strict test keeps the earlier predecessor when two routes cost the same.
        if (CumulativeWeights[sv] > cost) {
          // The new cost must be stored before HeapDecrease, which orders the heap by it.
          CumulativeWeights[sv] = cost;
          Predecessors[sv] = u;
          HeapDecrease(v);
        }
      } else {
        OpenVertices[sv] = 1;
        CumulativeWeights[sv] = cost;
        Predecessors[sv] = u;
        HeapInsert(v);
      }
    }
  }
}

// Walks the predecessors from end to start, filling IdList and the polyline together. If start
// equals end, the result is a single point.
bool xDijkstraGraphGeodesicPath::TraceShortestPath(vtkDataSet*, vtkPolyData* output,
                                                   vtkIdType start, vtkIdType end) {
  // The end must have been reached; otherwise the trace-back has nothing to follow.
  if (end != start && Predecessors[static_cast<size_t>(end)] < 0) return false;
  vtkNew<vtkPoints> points;
  points->SetDataTypeToFloat();
  vtkNew<vtkCellArray> lines;
  // The cell is opened with a count of 0 because the path length is not known yet; UpdateCellCount
  // sets it after the walk.
  lines->InsertNextCell(0);
  auto append = [&](vtkIdType v) {
    IdList->InsertNextId(v);
    const float* p = Points + 3 * v;
    lines->InsertCellPoint(points->InsertNextPoint(p[0], p[1], p[2]));
  };
  vtkIdType v = end;
  vtkIdType guard = 0;
  // The guard limits the walk to as many steps as there are points, so it ends whatever the
  // predecessors hold.
  while (v != start && v >= 0 && guard++ < NumberOfVertices) {
    append(v);
    v = Predecessors[static_cast<size_t>(v)];
  }
  append(start);
  lines->UpdateCellCount(static_cast<int>(points->GetNumberOfPoints()));
  output->SetPoints(points);
  output->SetLines(lines);
  return true;
}

void xDijkstraGraphGeodesicPath::PrintSelf(ostream& os, vtkIndent indent) {
  Superclass::PrintSelf(os, indent);
  os << indent << "StopWhenEndReached: " << (StopWhenEndReached ? "On" : "Off") << "\n";
  os << indent << "UseScalarWeights: " << (UseScalarWeights ? "On" : "Off") << "\n";
  os << indent << "RepelPathFromVertices: " << (RepelFunction ? "On" : "Off") << "\n";
  os << indent << "IdList: " << IdList.GetPointer() << "\n";
  os << indent << "Number of vertices in input data: " << NumberOfVertices << "\n";
}
