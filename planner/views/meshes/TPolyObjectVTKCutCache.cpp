// The plane cuts of a mesh object for the 2D views, their cache and the worker-thread copy.

#include "TPolyObjectVTK.h"
#include "TPolyObjectVTKInternal.h"

#include "TFilterMode.h"
#include "TImageType.h"
#include "TPresenter2D.h"
#include "TWidget2D.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <vtkActor.h>
#include <vtkCellArray.h>
#include <vtkCutter.h>
#include <vtkIdList.h>
#include <vtkMath.h>
#include <vtkMatrix4x4.h>
#include <vtkNew.h>
#include <vtkPlane.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkStripper.h>

#include <cmath>
#include <exception>
#include <utility>

using namespace polyobject;

namespace {

// Painting into one overlay image from several worker threads at once would race on its pixels.
std::mutex& OverlayPaintMutex() {
  static std::mutex mutex;
  return mutex;
}

bool SamePlane(const double originA[3], const double normalA[3], const double originB[3],
               const double normalB[3]) {
  for (int i = 0; i < 3; ++i)
    if (std::fabs(normalA[i] - normalB[i]) >= kTolerance) return false;
  bool sameOrigin = true;
  for (int i = 0; i < 3; ++i) sameOrigin = sameOrigin && std::fabs(originA[i] - originB[i]) < kTolerance;
  if (sameOrigin) return true;
  const double d[3] = {originA[0] - originB[0], originA[1] - originB[1], originA[2] - originB[2]};
  return std::fabs(vtkMath::Dot(d, normalB)) < kTolerance;
}

// The cut of the placed mesh with the world plane, as world-coordinate polylines; null when the
// plane misses the mesh.  Works on private pipeline objects and a shallow copy of the worker
// mesh, so cuts of different objects can run on different threads.
vtkSmartPointer<vtkPolyData> CutPlacedMesh(vtkPolyData* mesh, const std::array<double, 16>& m,
                                           const double origin[3], const double normal[3]) {
  if (!mesh || mesh->GetNumberOfPoints() == 0 || mesh->GetNumberOfCells() == 0) return nullptr;
  // World plane n . (x - o) = 0 with x = A p + t becomes (A^T n) . p = n . (o - t) in object space.
  double inverse[16];
  vtkMatrix4x4::Invert(m.data(), inverse);
  const double o4[4] = {origin[0], origin[1], origin[2], 1.0};
  double objectOrigin[4];
  vtkMatrix4x4::MultiplyPoint(inverse, o4, objectOrigin);
  if (std::fabs(objectOrigin[3]) < 1e-300) return nullptr;
  for (int i = 0; i < 3; ++i) objectOrigin[i] /= objectOrigin[3];
  double objectNormal[3];
  for (int c = 0; c < 3; ++c)
    objectNormal[c] = m[static_cast<size_t>(c)] * normal[0] + m[static_cast<size_t>(4 + c)] * normal[1] +
                      m[static_cast<size_t>(8 + c)] * normal[2];
  if (!NormalizeVector(objectNormal)) return nullptr;

  vtkNew<vtkPolyData> input;
  input->ShallowCopy(mesh);
  vtkNew<vtkPlane> plane;
  plane->SetOrigin(objectOrigin);
  plane->SetNormal(objectNormal);
  vtkNew<vtkCutter> cutter;
  cutter->SetCutFunction(plane);
  cutter->SetInputData(input);
  cutter->GenerateCutScalarsOff();
  vtkNew<vtkStripper> stripper;
  stripper->SetInputConnection(cutter->GetOutputPort());
  stripper->SetMaximumLength(100000);
  stripper->JoinContiguousSegmentsOn();
  stripper->Update();
  vtkPolyData* lines = stripper->GetOutput();
  if (!lines || lines->GetNumberOfLines() == 0) return nullptr;

  vtkNew<vtkPoints> world;
  world->SetDataTypeToDouble();
  const vtkIdType count = lines->GetNumberOfPoints();
  world->SetNumberOfPoints(count);
  for (vtkIdType i = 0; i < count; ++i) {
    double p[4] = {0, 0, 0, 1};
    lines->GetPoint(i, p);
    double q[4];
    vtkMatrix4x4::MultiplyPoint(m.data(), p, q);
    world->SetPoint(i, q[0], q[1], q[2]);
  }
  auto result = vtkSmartPointer<vtkPolyData>::New();
  result->SetPoints(world);
  vtkNew<vtkCellArray> cells;
  cells->DeepCopy(lines->GetLines());
  result->SetLines(cells);
  return result;
}

}  // namespace

// ---- TCutImageFrame ------------------------------------------------------------------------------

void TCutImageFrame::WorldToImage(const double world[3], double image[2]) const {
  for (int j = 0; j < 2; ++j)
    image[j] = image0[j] + imagePerWorld[0][j] * world[0] + imagePerWorld[1][j] * world[1] +
               imagePerWorld[2][j] * world[2];
}

// ---- 2D sections ---------------------------------------------------------------------------------

void TPolyObjectVTK::ClearCutCache(bool requestRender) {
  {
    std::lock_guard<std::mutex> lock(cutMutex);
    cutCache.clear();
    lastCut = nullptr;
    ClearContourCache();
  }
  if (requestRender && OnOwnerThread() && RenderRequest()) RenderRequest()();
}

void TPolyObjectVTK::InvalidateCutCache() {
  if (OnOwnerThread()) SyncCutState();
  ClearCutCache(true);
}

void TPolyObjectVTK::ResetCutCache() { InvalidateCutCache(); }

void TPolyObjectVTK::PlacementChanged() {
  if (!OnOwnerThread()) {
    ClearCutCache(false);
    return;
  }
  SyncCutState();  // compares the matrix the cuts were made for
  if (RenderRequest()) RenderRequest()();
}

void TPolyObjectVTK::DropSliceCache() { ClearCutCache(false); }

void TPolyObjectVTK::PrepareSliceCut() { RefreshCutSource(); }

void TPolyObjectVTK::SyncCutState() {
  GetPolyData();  // drops the caches when the mesh changed
  std::array<double, 16> matrix;
  MatrixToArray(actor->GetMatrix(), matrix);
  std::lock_guard<std::mutex> lock(cutMutex);
  if (cutMatrix == matrix) return;
  cutMatrix = matrix;
  cutSourceCurrent = false;
  cutCache.clear();
  lastCut = nullptr;
  ClearContourCache();
}

void TPolyObjectVTK::RefreshCutSource() {
  SyncCutState();
  {
    std::lock_guard<std::mutex> lock(cutMutex);
    if (cutSourceCurrent) return;
  }
  auto source = std::make_shared<CutSource>();
  if (workerCopyStale) {
    // Cells and bounds are built here so that the workers only read the copy.
    auto copy = vtkSmartPointer<vtkPolyData>::New();
    copy->DeepCopy(GetPolyData());
    copy->BuildCells();
    double bounds[6];
    copy->GetBounds(bounds);
    source->mesh = copy;
  } else {
    std::lock_guard<std::mutex> lock(cutMutex);
    source->mesh = cutSource->mesh;
  }
  std::lock_guard<std::mutex> lock(cutMutex);
  source->matrix = cutMatrix;
  cutSource = std::move(source);
  cutSourceCurrent = true;
  workerCopyStale = false;
  // The cached cuts stay: they were made for the same mesh and placement.
}

std::shared_ptr<const TPolyObjectVTK::CutSource> TPolyObjectVTK::CurrentCutSource() {
  {
    std::lock_guard<std::mutex> lock(cutMutex);
    if (cutSourceCurrent) return cutSource;
  }
  auto live = std::make_shared<CutSource>();
  live->mesh = GetPolyData();
  std::lock_guard<std::mutex> lock(cutMutex);
  live->matrix = cutMatrix;
  return live;
}

vtkSmartPointer<vtkPolyData> TPolyObjectVTK::FindOrComputeCut(const double origin[3], const double normal[3]) {
  double n[3] = {normal[0], normal[1], normal[2]};
  if (!NormalizeVector(n)) return nullptr;
  // The GUI thread cuts the mesh itself when no current copy exists (nothing edits it meanwhile);
  // a worker cuts the copy of the last hand-over and keeps its cut only while that is current.
  const bool owner = OnOwnerThread();
  std::shared_ptr<const CutSource> source;
  {
    std::lock_guard<std::mutex> lock(cutMutex);
    for (const CutEntry& entry : cutCache)
      if (SamePlane(origin, n, entry.origin, entry.normal)) return entry.cut;
    if (!owner) source = cutSource;
  }
  if (owner) source = CurrentCutSource();
  vtkSmartPointer<vtkPolyData> cut;
  try {
    cut = CutPlacedMesh(source->mesh, source->matrix, origin, n);
  } catch (const std::exception&) {
    cut = nullptr;
  }
  std::lock_guard<std::mutex> lock(cutMutex);
  // A worker's cut of a mesh or placement that changed meanwhile is not cached.
  if (owner || (source == cutSource && cutSourceCurrent)) {
    if (cutCache.size() >= kCutCacheSize) cutCache.erase(cutCache.begin());
    CutEntry entry;
    for (int i = 0; i < 3; ++i) {
      entry.origin[i] = origin[i];
      entry.normal[i] = n[i];
    }
    entry.cut = cut;
    cutCache.push_back(entry);
  }
  return cut;
}

void TPolyObjectVTK::ComputeSliceCut(const double origin[3], const double normal[3]) {
  if (OnOwnerThread()) RefreshCutSource();
  vtkSmartPointer<vtkPolyData> cut = FindOrComputeCut(origin, normal);
  std::lock_guard<std::mutex> lock(cutMutex);
  lastCut = cut;
}

vtkPolyData* TPolyObjectVTK::GetSliceCut() const {
  std::lock_guard<std::mutex> lock(cutMutex);
  return lastCut;
}

void TPolyObjectVTK::DrawCut(TWidget2D* widget, const QColor& colour, int penWidth) {
  if (!widget || !widget->HasImage() || widget->GetImageType() == CPR) return;
  SyncCutState();  // drawn at once on the GUI thread: the mesh itself is cut, no copy needed
  double origin[3], normal[3];
  widget->GetOrigin(origin);
  widget->GetNormal(normal);
  vtkSmartPointer<vtkPolyData> cut = FindOrComputeCut(origin, normal);
  if (!cut) return;
  vtkCellArray* lines = cut->GetLines();
  vtkNew<vtkIdList> ids;
  lines->InitTraversal();
  while (lines->GetNextCell(ids)) {
    for (vtkIdType i = 0; i + 1 < ids->GetNumberOfIds(); ++i) {
      double a[3], b[3];
      cut->GetPoint(ids->GetId(i), a);
      cut->GetPoint(ids->GetId(i + 1), b);
      widget->DrawLine(a, b, colour, penWidth);
    }
  }
}

bool TPolyObjectVTK::NeedsViewSection(const TWidget2D* widget) {
  return widget && (widget->GetImageType() == CPR || widget->GetFilterMode() != FILTER_MPR);
}

void TPolyObjectVTK::DrawViewCut(TWidget2D* widget, const QColor& colour, int penWidth) {
  if (!NeedsViewSection(widget)) {
    DrawCut(widget, colour, penWidth);
    return;
  }
  QColor sectionColour = colour;
  DrawSection(widget, sectionColour, penWidth, 1);
}

TCutImageFrame TPolyObjectVTK::GetCutImageFrame(TWidget2D* widget) {
  TCutImageFrame frame;
  if (!widget || !widget->HasImage() || widget->GetImageType() == CPR) return frame;
  const TPresenter2D* presenter = widget->GetPresenter();
  if (!presenter) return frame;
  widget->GetOrigin(frame.planeOrigin);
  widget->GetNormal(frame.planeNormal);
  const double zero[3] = {0, 0, 0};
  presenter->WorldToImage(zero, frame.image0);
  for (int k = 0; k < 3; ++k) {
    double unit[3] = {0, 0, 0};
    unit[k] = 1;
    double image[2];
    presenter->WorldToImage(unit, image);
    for (int j = 0; j < 2; ++j) frame.imagePerWorld[k][j] = image[j] - frame.image0[j];
  }
  frame.valid = true;
  return frame;
}

void TPolyObjectVTK::FillCut(TWidget2D* widget, QImage* overlay, const QColor& colour) {
  FillCut(GetCutImageFrame(widget), overlay, colour);
}

void TPolyObjectVTK::FillCut(const TCutImageFrame& frame, QImage* overlay, const QColor& colour) {
  if (!frame.valid || !overlay || overlay->isNull()) return;
  if (OnOwnerThread()) RefreshCutSource();
  vtkSmartPointer<vtkPolyData> cut = FindOrComputeCut(frame.planeOrigin, frame.planeNormal);
  if (!cut) return;
  // Overlay pixel (u, v) covers image positions [u - 0.5, u + 0.5), so painter coordinates are
  // image coordinates plus one half.
  QPainterPath path;
  path.setFillRule(Qt::OddEvenFill);
  vtkCellArray* lines = cut->GetLines();
  vtkNew<vtkIdList> ids;
  lines->InitTraversal();
  while (lines->GetNextCell(ids)) {
    const vtkIdType n = ids->GetNumberOfIds();
    if (n < 4) continue;  // a closed loop has at least three distinct points
    double first[3], last[3];
    cut->GetPoint(ids->GetId(0), first);
    cut->GetPoint(ids->GetId(n - 1), last);
    const bool closed = ids->GetId(0) == ids->GetId(n - 1) ||
                        vtkMath::Distance2BetweenPoints(first, last) < kTolerance * kTolerance;
    if (!closed) continue;
    QPolygonF polygon;
    polygon.reserve(static_cast<int>(n));
    for (vtkIdType i = 0; i < n; ++i) {
      double p[3], image[2];
      cut->GetPoint(ids->GetId(i), p);
      frame.WorldToImage(p, image);
      polygon << QPointF(image[0] + 0.5, image[1] + 0.5);
    }
    path.addPolygon(polygon);
    path.closeSubpath();
  }
  if (path.isEmpty()) return;
  std::lock_guard<std::mutex> lock(OverlayPaintMutex());
  QPainter painter(overlay);
  painter.setPen(Qt::NoPen);
  painter.setBrush(colour);
  painter.drawPath(path);
}
