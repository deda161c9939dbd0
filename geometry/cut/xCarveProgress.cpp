#include "xCarveProgress.h"

#include "TMeshBoolean.h"
#include "vtkCellLocator2.h"
#include "xPreparedCarveBody.h"
#include "xMeshAppend.h"
#include "xMeshCleaning.h"
#include "xMeshMerging.h"
#include "xMeshNormals.h"
#include "xMeshRegions.h"
#include "xMeshSmoothing.h"
#include "xThreadSlotPool.h"

#include <tbb/parallel_for.h>
#include <tbb/parallel_sort.h>

#include <vtkCellArray.h>
#include <vtkCellArrayIterator.h>
#include <vtkCellData.h>
#include <vtkDoubleArray.h>
#include <vtkFloatArray.h>
#include <vtkMatrix4x4.h>
#include <vtkNew.h>
#include <vtkPoints.h>
#include <vtkPointData.h>
#include <vtkPolyData.h>
#include <vtkSMPTools.h>
#include <vtkSelectEnclosedPoints.h>
#include <vtkSmartPointer.h>
#include <vtkTransform.h>
#include <vtkTriangleFilter.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <exception>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

bool HasTriangles(vtkPolyData* mesh) {
  return mesh && mesh->GetNumberOfPoints() > 0 &&
         (mesh->GetNumberOfPolys() > 0 || mesh->GetNumberOfStrips() > 0);
}

// The mesh's points (double) and triangles, points of equal position merged.
struct Surface {
  vtkSmartPointer<vtkPoints> points;
  std::vector<std::array<vtkIdType, 3>> triangles;
};

Surface ReadSurface(vtkPolyData* input) {
  auto mesh = vtkSmartPointer<vtkPolyData>::New();
  mesh->SetPoints(input->GetPoints());
  mesh->SetPolys(input->GetPolys());
  mesh->SetStrips(input->GetStrips());
  if (input->GetNumberOfStrips() > 0 || !input->GetPolys()->IsHomogeneous()) {
    vtkNew<vtkTriangleFilter> triangles;
    triangles->SetInputData(mesh);
    triangles->PassVertsOff();
    triangles->PassLinesOff();
    triangles->Update();
    mesh->ShallowCopy(triangles->GetOutput());
  }
  auto merged = vtkSmartPointer<vtkPolyData>::New();
  MergeCoincidentPoints(mesh, merged, false);
  Surface surface;
  surface.points = merged->GetPoints();
  auto cells = vtk::TakeSmartPointer(merged->GetPolys()->NewIterator());
  for (cells->GoToFirstCell(); !cells->IsDoneWithTraversal(); cells->GoToNextCell()) {
    vtkIdType n = 0;
    const vtkIdType* ids = nullptr;
    cells->GetCurrentCell(n, ids);
    if (n == 3 && ids[0] != ids[1] && ids[1] != ids[2] && ids[0] != ids[2])
      surface.triangles.push_back({ids[0], ids[1], ids[2]});
  }
  return surface;
}

// Every edge is met exactly once in each direction: a closed, consistently oriented surface.
bool IsClosedAndOriented(const Surface& surface) {
  // Each directed edge as (lower id, higher id, direction); sorted, a closed oriented surface
  // gives every undirected edge exactly twice, once each way.
  std::vector<std::array<vtkIdType, 3>> edges;
  edges.reserve(surface.triangles.size() * 3);
  for (const auto& t : surface.triangles)
    for (int k = 0; k < 3; ++k) {
      const vtkIdType from = t[k], to = t[(k + 1) % 3];
      edges.push_back({std::min(from, to), std::max(from, to), from < to ? 0 : 1});
    }
  tbb::parallel_sort(edges.begin(), edges.end());
  if (edges.empty() || edges.size() % 2 != 0) return false;
  for (std::size_t i = 0; i < edges.size(); i += 2) {
    const auto& e = edges[i];
    const auto& f = edges[i + 1];
    if (e[0] != f[0] || e[1] != f[1] || e[2] != 0 || f[2] != 1) return false;
    if (i + 2 < edges.size() && edges[i + 2][0] == e[0] && edges[i + 2][1] == e[1]) return false;
  }
  return true;
}

// Whether separate shells of a mesh share a point: more parts joined across edges than joined at
// points.  Bodies touching at a corner unite so, two shells on one point, which no later boolean
// takes as one surface.  (A point pinched within one shell, where rounding to single precision
// made two corners one, is left alone: the shell stays one part either way.)
bool ShellsShareAPoint(const Surface& surface) {
  const std::size_t n = surface.triangles.size();
  std::vector<std::size_t> byEdge(n), byPoint(n);
  for (std::size_t i = 0; i < n; ++i) byEdge[i] = byPoint[i] = i;
  const auto root = [](std::vector<std::size_t>& parent, std::size_t i) {
    while (parent[i] != i) i = parent[i] = parent[parent[i]];
    return i;
  };
  const auto join = [&root](std::vector<std::size_t>& parent, std::size_t i, std::size_t j) {
    parent[root(parent, i)] = root(parent, j);
  };
  std::vector<std::array<vtkIdType, 3>> edges;  // lower id, higher id, triangle
  std::vector<std::array<vtkIdType, 2>> corners;  // point, triangle
  edges.reserve(3 * n);
  corners.reserve(3 * n);
  for (std::size_t i = 0; i < n; ++i)
    for (int k = 0; k < 3; ++k) {
      const vtkIdType p = surface.triangles[i][k], q = surface.triangles[i][(k + 1) % 3];
      edges.push_back({std::min(p, q), std::max(p, q), static_cast<vtkIdType>(i)});
      corners.push_back({p, static_cast<vtkIdType>(i)});
    }
  tbb::parallel_sort(edges.begin(), edges.end());
  tbb::parallel_sort(corners.begin(), corners.end());
  for (std::size_t i = 1; i < edges.size(); ++i)
    if (edges[i][0] == edges[i - 1][0] && edges[i][1] == edges[i - 1][1])
      join(byEdge, static_cast<std::size_t>(edges[i][2]), static_cast<std::size_t>(edges[i - 1][2]));
  for (std::size_t i = 1; i < corners.size(); ++i)
    if (corners[i][0] == corners[i - 1][0])
      join(byPoint, static_cast<std::size_t>(corners[i][1]), static_cast<std::size_t>(corners[i - 1][1]));
  std::size_t partsByEdge = 0, partsByPoint = 0;
  for (std::size_t i = 0; i < n; ++i) {
    partsByEdge += root(byEdge, i) == i;
    partsByPoint += root(byPoint, i) == i;
  }
  return partsByEdge > partsByPoint;
}

// Whether the triangles of a mesh whose equal points are already one (as Append leaves them)
// form a closed, consistently oriented surface whose shells share no point; any other cell counts
// against it.
bool IsClosedAndOrientedAsMerged(vtkPolyData* mesh) {
  Surface surface;
  surface.points = mesh->GetPoints();
  if (mesh->GetNumberOfStrips() > 0 || !mesh->GetPolys()) return false;
  auto cells = vtk::TakeSmartPointer(mesh->GetPolys()->NewIterator());
  for (cells->GoToFirstCell(); !cells->IsDoneWithTraversal(); cells->GoToNextCell()) {
    vtkIdType n = 0;
    const vtkIdType* ids = nullptr;
    cells->GetCurrentCell(n, ids);
    if (n != 3) return false;
    surface.triangles.push_back({ids[0], ids[1], ids[2]});
  }
  return IsClosedAndOriented(surface) && !ShellsShareAPoint(surface);
}

double SignedVolume(const Surface& surface) {
  double volume = 0;
  for (const auto& t : surface.triangles) {
    double a[3], b[3], c[3];
    surface.points->GetPoint(t[0], a);
    surface.points->GetPoint(t[1], b);
    surface.points->GetPoint(t[2], c);
    volume += a[0] * (b[1] * c[2] - b[2] * c[1]) - a[1] * (b[0] * c[2] - b[2] * c[0]) +
              a[2] * (b[0] * c[1] - b[1] * c[0]);
  }
  return volume / 6.0;
}

// The triangles whose flag equals `near`, with their own points.
vtkSmartPointer<vtkPolyData> Part(const Surface& surface, const std::vector<char>& marks, bool near) {
  std::vector<vtkIdType> id(static_cast<std::size_t>(surface.points->GetNumberOfPoints()), -1);
  vtkNew<vtkPoints> points;
  points->SetDataTypeToDouble();
  vtkNew<vtkCellArray> polys;
  for (std::size_t c = 0; c < surface.triangles.size(); ++c) {
    if ((marks[c] != 0) != near) continue;
    vtkIdType tri[3];
    for (int k = 0; k < 3; ++k) {
      vtkIdType& mapped = id[static_cast<std::size_t>(surface.triangles[c][k])];
      if (mapped < 0) mapped = points->InsertNextPoint(surface.points->GetPoint(surface.triangles[c][k]));
      tri[k] = mapped;
    }
    polys->InsertNextCell(3, tri);
  }
  auto part = vtkSmartPointer<vtkPolyData>::New();
  part->SetPoints(points);
  part->SetPolys(polys);
  return part;
}

vtkSmartPointer<vtkPolyData> WholeSurface(const Surface& surface) {
  return Part(surface, std::vector<char>(surface.triangles.size(), 1), true);
}

// Marks the triangles whose axis-aligned boxes, in the frame of `transform`, meet `box`.
std::vector<char> MarkNear(const Surface& surface, vtkTransform* transform, const double box[6]) {
  double m[4][4];
  vtkMatrix4x4* matrix = transform->GetMatrix();
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) m[i][j] = matrix->GetElement(i, j);
  const vtkIdType pointCount = surface.points->GetNumberOfPoints();
  std::vector<std::array<double, 3>> placed(static_cast<std::size_t>(pointCount));
  tbb::parallel_for(vtkIdType(0), pointCount, [&](vtkIdType i) {
    double p[3];
    surface.points->GetPoint(i, p);
    for (int r = 0; r < 3; ++r)
      placed[static_cast<std::size_t>(i)][r] = m[r][0] * p[0] + m[r][1] * p[1] + m[r][2] * p[2] + m[r][3];
  });
  std::vector<char> marks(surface.triangles.size(), 0);
  tbb::parallel_for(std::size_t(0), surface.triangles.size(), [&](std::size_t c) {
    bool meets = true;
    for (int axis = 0; axis < 3 && meets; ++axis) {
      double low = placed[static_cast<std::size_t>(surface.triangles[c][0])][axis], high = low;
      for (int k = 1; k < 3; ++k) {
        const double v = placed[static_cast<std::size_t>(surface.triangles[c][k])][axis];
        low = std::min(low, v);
        high = std::max(high, v);
      }
      meets = high >= box[2 * axis] && low <= box[2 * axis + 1];
    }
    marks[c] = meets ? 1 : 0;
  });
  return marks;
}

// The part with its points as floats, the form the toolkit's normal and smoothing passes read;
// the triangles are shared.
vtkSmartPointer<vtkPolyData> FloatCopy(vtkPolyData* part) {
  vtkNew<vtkPoints> points;
  points->SetDataTypeToFloat();
  points->DeepCopy(part->GetPoints());
  auto copy = vtkSmartPointer<vtkPolyData>::New();
  copy->SetPoints(points);
  copy->SetPolys(part->GetPolys());
  return copy;
}

// How far a point of A may lie from B to count as touching it, and how far it is then pushed.
constexpr double kTouchDistance = 0.0001;

// The near operation's refusal of A, which the nudge of touching points may have caused.
const std::string kFirstSelfIntersecting = "The first mesh intersects itself.";

// Moves every point of nearA that lies within kTouchDistance of nearB's surface by that distance
// along its own (smoothed) point normal, so that faces of the operands which merely touch come
// out either crossing or apart instead of coincident.  nearA keeps double points.  intoB moves
// each such point against the normal of nearB's nearest face instead, into nearB: one flat
// direction per face moves a touching patch as a whole, where a smoothed normal at a sharp edge
// leans sideways (the way to nudge B into A when A's own nudge folds it).
void SeparateTouching(vtkPolyData* nearA, vtkPolyData* nearB, bool intoB = false) {
  vtkSmartPointer<vtkPolyData> b = FloatCopy(nearB);
  vtkNew<vtkFloatArray> cellNormals;
  cellNormals->SetNumberOfComponents(3);
  cellNormals->SetNumberOfTuples(b->GetNumberOfPolys());
  ComputeCellNormals(b, cellNormals->GetPointer(0));
  b->GetCellData()->SetNormals(cellNormals);

  vtkSmartPointer<vtkPolyData> a = FloatCopy(nearA);
  SmoothMesh(a, false, true, false, 5, 1, {});
  vtkDataArray* normals = a->GetPointData()->GetNormals();
  auto* points = vtkDoubleArray::SafeDownCast(nearA->GetPoints()->GetData());
  if (!normals || !points || normals->GetNumberOfTuples() != nearA->GetNumberOfPoints()) return;

  vtkNew<vtkCellLocator2> locator;
  locator->SetDataSet(b);
  locator->SetLazyEvaluation(0);
  locator->SetCacheCellBounds(1);
  locator->BuildLocator();

  double* xyz = points->GetPointer(0);
  const vtkIdType count = nearA->GetNumberOfPoints();
  xThreadSlotPool pool;
  vtkSMPTools::For(0, count, std::max<vtkIdType>(1, pool.Grain(count)), [&](vtkIdType begin, vtkIdType end) {
    const std::int32_t slot = pool.Acquire();
    for (vtkIdType i = begin; i < end; ++i) {
      double* p = xyz + 3 * i;
      double closest[3];
      vtkIdType cellId = -1;
      int subId = 0, inside = 0;
      double dist2 = -1;
      if (locator->FindClosestPointWithinRadius(p, kTouchDistance, closest, nullptr, cellId, subId, dist2,
                                                inside, slot) != 1)
        continue;
      double n[3];
      normals->GetTuple(i, n);
      if (intoB) {
        const float* faceNormal = cellNormals->GetPointer(3 * cellId);
        for (int k = 0; k < 3; ++k) n[k] = -double(faceNormal[k]);
      }
      for (int k = 0; k < 3; ++k) p[k] += kTouchDistance * n[k];
    }
    pool.Release(slot);
  });
  points->Modified();
  nearA->Modified();
}

// Removes the closed shells of `mesh` whose volume is below thickness times their area (films
// and specks, no solid), keeping the largest region whatever it is.
void DropThinClosedShells(vtkPolyData* mesh, double thickness) {
  std::vector<std::int64_t> labels(static_cast<std::size_t>(mesh->GetNumberOfCells()), -1);
  std::vector<RegionInfo> regions;
  LabelRegions(mesh, labels, regions, nullptr);
  if (regions.size() < 2) return;
  struct Measure {
    double volume = 0, area = 0;
    std::map<std::pair<vtkIdType, vtkIdType>, int> edges;
  };
  std::map<std::int64_t, Measure> measures;
  vtkPoints* points = mesh->GetPoints();
  for (vtkIdType c = 0; c < mesh->GetNumberOfCells(); ++c) {
    vtkIdType count = 0;
    const vtkIdType* ids = nullptr;
    mesh->GetCellPoints(c, count, ids);
    if (count != 3) continue;
    Measure& m = measures[labels[static_cast<std::size_t>(c)]];
    double a[3], b[3], d[3];
    points->GetPoint(ids[0], a);
    points->GetPoint(ids[1], b);
    points->GetPoint(ids[2], d);
    m.volume += (a[0] * (b[1] * d[2] - b[2] * d[1]) - a[1] * (b[0] * d[2] - b[2] * d[0]) +
                 a[2] * (b[0] * d[1] - b[1] * d[0])) / 6.0;
    const double u[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]}, v[3] = {d[0] - a[0], d[1] - a[1], d[2] - a[2]};
    const double n[3] = {u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]};
    m.area += 0.5 * std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
    for (int k = 0; k < 3; ++k) ++m.edges[std::minmax(ids[k], ids[(k + 1) % 3])];
  }
  std::vector<std::int64_t> kept(labels.size(), -1);
  bool dropped = false;
  for (std::size_t c = 0; c < labels.size(); ++c) {
    const Measure& m = measures[labels[c]];
    const bool closed = std::all_of(m.edges.begin(), m.edges.end(), [](const auto& e) { return e.second == 2; });
    const bool thin = labels[c] != regions.front().label && closed && std::abs(m.volume) < thickness * m.area;
    if (thin) dropped = true;
    else kept[c] = 0;
  }
  if (dropped) ExtractLabelledCells(mesh, kept, 0, mesh);
}

// Whether the first point of `probe` lies inside the closed surface.
bool FirstPointInside(vtkPolyData* probe, vtkPolyData* surface) {
  if (!probe || probe->GetNumberOfPoints() == 0) return false;
  vtkNew<vtkPoints> point;
  point->InsertNextPoint(probe->GetPoint(0));
  vtkNew<vtkPolyData> sample;
  sample->SetPoints(point);
  vtkNew<vtkSelectEnclosedPoints> enclosed;
  enclosed->SetInputData(sample);
  enclosed->SetSurfaceData(surface);
  enclosed->CheckSurfaceOff();
  enclosed->Update();
  return enclosed->IsInside(0) != 0;
}

// The surface with every triangle turned (its inside out).
vtkSmartPointer<vtkPolyData> Reversed(Surface surface) {
  for (auto& t : surface.triangles) std::swap(t[1], t[2]);
  return WholeSurface(surface);
}

// The parts as one mesh; points of the same position (where the parts meet, exactly) merged.
void Append(std::vector<vtkPolyData*> parts, vtkPolyData* target) {
  target->Initialize();
  std::vector<vtkPolyData*> list;
  for (vtkPolyData* part : parts)
    if (part && part->GetNumberOfPolys() > 0) list.push_back(part);
  if (list.empty()) return;
  AppendMeshes(list, target, false, true, false);
  MergeCoincidentPointsInPlace(target, false);
}

}  // namespace

xCarveProgress::xCarveProgress(vtkPolyData* a, vtkPolyData* b, vtkPolyData* result,
                               vtkPolyData* secondResult, vtkPolyData* edges, int operation,
                               bool kitOption, bool separateTouchingPoints, bool appendFarPartOfA)
    : OperandA(a),
      OperandB(b),
      Result(result),
      SecondResult(secondResult),
      IntersectionEdges(edges),
      Operation(operation),
      KitOption(kitOption),
      SeparateTouchingPoints(separateTouchingPoints),
      AppendFarPartOfA(appendFarPartOfA) {}

xCarveProgress::~xCarveProgress() {
  SetAbortFunction({});
  ErrorCallback = nullptr;
}

int xCarveProgress::ProgressPercent(double fraction) {
  return static_cast<int>(std::lround(fraction * 100.0));
}

void xCarveProgress::NotifyProgressUpdate(int percent) {
  if (ProgressCallback) ProgressCallback(percent);
}

void xCarveProgress::SetAbortFunction(std::function<void()> abort) {
  std::lock_guard<std::mutex> lock(abortMutex);
  AbortFunction = std::move(abort);
}

void xCarveProgress::Abort() {
  std::lock_guard<std::mutex> lock(abortMutex);
  if (AbortFunction) AbortFunction();
}

void xCarveProgress::Fail(const std::string& message, bool keepCopyOfA) {
  try {
    if (Result) {
      if (keepCopyOfA && OperandA && OperandA != Result) {
        CopyMesh(OperandA, Result, false, false);
      } else if (!keepCopyOfA) {
        Result->Initialize();
      }
    }
    if (SecondResult && SecondResult != OperandA) SecondResult->Initialize();
    if (IntersectionEdges && IntersectionEdges != OperandA) IntersectionEdges->Initialize();
  } catch (...) {
    // The copy is a courtesy; the failure is reported either way.
  }
  if (ErrorCallback) ErrorCallback(message);
}

TMeshBoolean::Result xCarveProgress::WholeBoolean() const {
  const bool withEdges = IntersectionEdges != nullptr;
  if (PreparedB && PreparedB->GetOperand())
    return TMeshBoolean::Compute(OperandA, *PreparedB->GetOperand(), Operation, withEdges);
  return TMeshBoolean::Compute(OperandA, OperandB, Operation, withEdges);
}

void xCarveProgress::WholeOperation() {
  const TMeshBoolean::Result outcome = WholeBoolean();
  if (!outcome.ok || !outcome.mesh) {
    Fail("xCarveProgress::" + outcome.message, true);
    return;
  }
  CopyMesh(outcome.mesh, Result, false, false);
  if (SecondResult) SecondResult->Initialize();
  if (IntersectionEdges) {
    IntersectionEdges->Initialize();
    if (outcome.edges) {
      CopyMesh(outcome.edges, IntersectionEdges, true, false);
      CleanMesh(IntersectionEdges, IntersectionEdges, true, false, false, "Mesh Clean");
    }
  }
  NotifyProgressUpdate(100);
}

void xCarveProgress::Execute() {
  if (!Result) {
    Fail("xCarveProgress::no result mesh", false);
    return;
  }
  NotifyProgressUpdate(0);
  if (!HasTriangles(OperandA)) {
    Fail("xCarveProgress::The first mesh is empty.", false);
    return;
  }
  if (Operation < TMeshBoolean::kUnion || Operation > TMeshBoolean::kAll) {
    Fail("xCarveProgress::Unknown boolean operation " + std::to_string(Operation) + ".", true);
    return;
  }
  if (!HasTriangles(OperandB)) {
    if (OperandA != Result) CopyMesh(OperandA, Result, false, false);
    if (SecondResult) SecondResult->Initialize();
    if (IntersectionEdges) IntersectionEdges->Initialize();
    NotifyProgressUpdate(100);
    return;
  }
  try {
    if (Operation != TMeshBoolean::kUnion && Operation != TMeshBoolean::kDifference &&
        Operation != TMeshBoolean::kAll) {
      // Intersection, B minus A and the symmetric difference keep nothing of A's far part (or
      // all of B where A is far), which the shortcut below assumes: they run on the whole meshes.
      WholeOperation();
      return;
    }
    Surface a = ReadSurface(OperandA);
    if (!IsClosedAndOriented(a)) {
      Fail("xCarveProgress::The first mesh is not closed.", true);
      return;
    }
    if (SignedVolume(a) < 0)
      for (auto& t : a.triangles) std::swap(t[1], t[2]);

    // The part of A that can meet B: within B's oriented box grown by the margin.
    // A prepared B was placed in its box once.
    const bool placed = PreparedB && PreparedB->GetMargin() == OverlapMargin;
    vtkNew<vtkTransform> frame;
    std::array<double, 6> box{};
    if (placed) {
      frame->SetMatrix(PreparedB->GetFrame());
      box = PreparedB->GetBox();
    }
    const bool holdsB = placed ? PreparedB->HoldsBody()
                               : xPreparedCarveBody::PlaceInBox(OperandB, OverlapMargin, frame, box.data());
    // Where the box does not even hold B (a flat B), all of A takes part.
    const std::vector<char> marks =
        holdsB ? MarkNear(a, frame, box.data()) : std::vector<char>(a.triangles.size(), 1);
    vtkSmartPointer<vtkPolyData> nearA = Part(a, marks, true);
    vtkSmartPointer<vtkPolyData> farA = Part(a, marks, false);
    // All of B takes part, so B's near part is B.  The points moved lie within the margin of B,
    // and so do all their triangles: the seam to the far part of A does not move.
    const bool separate = SeparateTouchingPoints && nearA->GetNumberOfPolys() > 0;
    vtkSmartPointer<vtkPolyData> unmovedA;
    vtkSmartPointer<vtkPolyData> wholeB;
    if (separate) {
      unmovedA = vtkSmartPointer<vtkPolyData>::New();
      unmovedA->DeepCopy(nearA);
      wholeB = WholeSurface(ReadSurface(OperandB));
      SeparateTouching(nearA, wholeB);
    }

    auto cancel = std::make_shared<std::atomic<bool>>(false);
    SetAbortFunction([cancel] { cancel->store(true); });
    TMeshBoolean::Control control;
    control.cancel = cancel;
    int lastPercent = 0;
    control.progress = [this, &lastPercent](double fraction) {
      const int percent = ProgressPercent(fraction);
      if (percent != lastPercent) NotifyProgressUpdate(lastPercent = percent);
    };
    TMeshBoolean::Result outcome;
    // The kit's option (always on for the split into all pieces) lets an open B cut A.
    const bool openBCuts = KitOption || Operation == TMeshBoolean::kAll;
    const auto nearOperation = [&](vtkPolyData* part) {
      return PreparedB && PreparedB->GetOperand()
                 ? TMeshBoolean::ComputeNear(part, farA, *PreparedB->GetOperand(), Operation,
                                             IntersectionEdges != nullptr, control, openBCuts)
                 : TMeshBoolean::ComputeNear(part, farA, OperandB, Operation, IntersectionEdges != nullptr, control,
                                             openBCuts);
    };
    if (nearA->GetNumberOfPolys() > 0) {
      outcome = nearOperation(nearA);
    } else {
      outcome.ok = true;
      outcome.meets = false;
    }
    if (separate && !outcome.ok && !cancel->load() && outcome.message == kFirstSelfIntersecting) {
      // A's nudge can fold a sliver of A through its neighbour where an earlier cut left one
      // beside the faces B touches, although A as it was is sound.  B, read whole, is then
      // nudged instead, into A as it was, which parts the touching faces as well.  What the
      // nudge leaves between them, closed shells no thicker than it, goes.
      SeparateTouching(wholeB, unmovedA, true);
      TMeshBoolean::Result retried = TMeshBoolean::ComputeNear(unmovedA, farA, wholeB, Operation,
                                                               IntersectionEdges != nullptr, control, openBCuts);
      if (retried.ok && retried.mesh) DropThinClosedShells(retried.mesh, 10 * kTouchDistance);
      if (retried.ok || retried.message != kFirstSelfIntersecting) outcome = std::move(retried);
    }
    SetAbortFunction({});
    if (cancel->load()) {
      Fail("xCarveProgress::The boolean operation was cancelled.", true);
      return;
    }
    if (!outcome.ok && outcome.undecided) {
      // The whole operands decide where the part alone cannot.
      outcome = WholeBoolean();
      farA = nullptr;
    }
    if (!outcome.ok) {
      Fail("xCarveProgress::" + outcome.message, true);
      return;
    }

    vtkSmartPointer<vtkPolyData> second;
    if (!outcome.meets && outcome.cutBySheet) {
      // An open B that does not cross A leaves A as it was.
      Append({WholeSurface(a)}, Result);
      if (IntersectionEdges) IntersectionEdges->Initialize();
    } else if (!outcome.meets) {
      vtkSmartPointer<vtkPolyData> whole = WholeSurface(a);
      // The surfaces do not cross: one lies inside the other or they are apart.  A B inside A
      // leaves a cavity in A minus B; an A inside B vanishes from it.
      Surface bSurface = ReadSurface(OperandB);
      if (!IsClosedAndOriented(bSurface) && openBCuts) {
        // An open B far from A cuts nothing.
        Append({whole}, Result);
        if (IntersectionEdges) IntersectionEdges->Initialize();
        if (SecondResult) SecondResult->Initialize();
        NotifyProgressUpdate(100);
        return;
      }
      if (!IsClosedAndOriented(bSurface)) {
        Fail("xCarveProgress::The second mesh is not closed.", true);
        return;
      }
      if (SignedVolume(bSurface) < 0)
        for (auto& t : bSurface.triangles) std::swap(t[1], t[2]);
      vtkSmartPointer<vtkPolyData> b = WholeSurface(bSurface);
      const bool bInA = FirstPointInside(b, whole);
      const bool aInB = !bInA && FirstPointInside(whole, b);
      vtkSmartPointer<vtkPolyData> cavity = Reversed(bSurface);
      if (Operation == TMeshBoolean::kUnion) {
        Append({bInA ? whole.Get() : aInB ? b.Get() : whole.Get(), bInA || aInB ? nullptr : b.Get()},
               Result);
      } else if (Operation == TMeshBoolean::kAll) {
        // Nested surfaces are both pieces of the split, as they face; B apart cuts nothing of A.
        Append({whole, bInA || aInB ? b.Get() : nullptr}, Result);
        second = bInA ? b : aInB ? whole : nullptr;
      } else {
        Append({aInB ? nullptr : whole.Get(), bInA ? cavity.Get() : nullptr}, Result);
      }
      if (IntersectionEdges) IntersectionEdges->Initialize();
    } else {
      vtkNew<vtkPolyData> joined;
      Append({outcome.mesh, AppendFarPartOfA ? farA.Get() : nullptr}, joined);
      second = outcome.second;
      vtkSmartPointer<vtkPolyData> edges = outcome.edges;
      // Bodies that meet only along a line or at a point, or corners that rounding made one, can
      // leave the joined union or difference with edges of other than two faces: a result that
      // no later boolean takes and no mill can cut.  The whole operands then decide, where
      // CGAL's own check of its output says whether a surface can come of them at all.
      const bool closedExpected = farA && AppendFarPartOfA && !outcome.cutBySheet &&
                                  (Operation == TMeshBoolean::kUnion || Operation == TMeshBoolean::kDifference);
      if (closedExpected && !IsClosedAndOrientedAsMerged(joined)) {
        const TMeshBoolean::Result whole = WholeBoolean();
        if (!whole.ok || !whole.mesh) {
          Fail("xCarveProgress::" + whole.message, true);
          return;
        }
        CopyMesh(whole.mesh, joined, false, false);
        // The whole boolean keeps bodies that touch at a point apart in its own surface, each
        // with its copy of the point; the result's points once merged, they are one point of two
        // shells.
        auto merged = vtkSmartPointer<vtkPolyData>::New();
        MergeCoincidentPoints(joined, merged, false);
        if (!IsClosedAndOrientedAsMerged(merged)) {
          Fail("xCarveProgress::The result would not be a manifold surface.", true);
          return;
        }
        second = whole.second;
        edges = whole.edges;
      }
      Result->ShallowCopy(joined);
      if (IntersectionEdges) {
        IntersectionEdges->Initialize();
        if (edges) {
          CopyMesh(edges, IntersectionEdges, true, false);
          CleanMesh(IntersectionEdges, IntersectionEdges, true, false, false, "Mesh Clean");
        }
      }
    }
    if (SecondResult) {
      SecondResult->Initialize();
      if (second) CopyMesh(second, SecondResult, false, false);
    }
    NotifyProgressUpdate(100);
  } catch (const std::exception& error) {
    SetAbortFunction({});
    Fail(std::string("xCarveProgress::") + error.what(), true);
  } catch (...) {
    SetAbortFunction({});
    Fail("Unknown exception occurred", true);
  }
}
