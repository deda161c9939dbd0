// Cell locators for the sculpting workers: segment search on the placed mesh.

#include "TPolyObjectVTK.h"
#include "TPolyObjectVTKInternal.h"

#include "ErrorReporting.h"

#include <vtkActor.h>
#include <vtkAlgorithm.h>
#include <vtkCellLocator.h>
#include <vtkGenericCell.h>
#include <vtkMultiThreader.h>
#include <vtkNew.h>
#include <vtkPolyData.h>
#include <vtkTransform.h>
#include <vtkTransformPolyDataFilter.h>

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// The tolerance of a sculpting ray against the scan surface.
constexpr double kSegmentTolerance = 0.001;

}  // namespace

using namespace polyobject;

// ---- segment search for worker threads ----------------------------------------------------------

bool TPolyObjectVTK::BuildSculptLocators(int threadCount) {
  ReleaseSculptLocators();
  if (threadCount < 1 || threadCount > kMaxSculptThreads) return false;
  vtkPolyData* mesh = GetPolyData();
  if (!mesh->GetPoints() || mesh->GetNumberOfPolys() + mesh->GetNumberOfStrips() == 0) return false;
  // Only the faces stop a ray: stray vertices and lines of a scan would catch it within the
  // tolerance.
  vtkNew<vtkPolyData> faces;
  faces->SetPoints(mesh->GetPoints());
  faces->SetPolys(mesh->GetPolys());
  faces->SetStrips(mesh->GetStrips());
  vtkNew<vtkTransform> placement;
  placement->SetMatrix(actor->GetMatrix());
  vtkNew<vtkTransformPolyDataFilter> place;
  place->SetInputData(faces);
  place->SetTransform(placement);
  place->SetOutputPointsPrecision(vtkAlgorithm::DOUBLE_PRECISION);
  place->Update();
  auto placed = vtkSmartPointer<vtkPolyData>::New();
  placed->DeepCopy(place->GetOutput());
  // Cells, links and bounds are made here so that the workers' searches only read the copy.
  placed->BuildCells();
  double bounds[6];
  placed->GetBounds(bounds);
  std::vector<SculptLocator> locators(static_cast<size_t>(threadCount));
  for (SculptLocator& entry : locators) {
    entry.locator = vtkSmartPointer<vtkCellLocator>::New();
    entry.locator->SetDataSet(placed);
    entry.locator->CacheCellBoundsOn();
    entry.locator->AutomaticOn();
    entry.locator->BuildLocator();
    entry.cell = vtkSmartPointer<vtkGenericCell>::New();
  }
  sculptMesh = placed;
  sculptLocators = std::move(locators);
  locatorsReported = false;
  return true;
}

void TPolyObjectVTK::ReleaseSculptLocators() {
  sculptLocators.clear();
  sculptMesh = nullptr;
  locatorsReported = false;
}

void TPolyObjectVTK::ReportMissingLocators() const {
  if (locatorsReported.exchange(true)) return;
  static const QString text = QStringLiteral("Locators not nitialised");
  if (OnOwnerThread()) {
    CatchException(text);
  } else {
    // A message box can only be shown on the GUI thread; the object as context drops the report
    // when the object goes first.
    QMetaObject::invokeMethod(const_cast<TPolyObjectVTK*>(this), [] { CatchException(text); },
                              Qt::QueuedConnection);
  }
}

int TPolyObjectVTK::IntersectSegment(const double a[3], const double b[3], double* t, int thread) const {
  if (t) *t = 0;
  if (thread < 0 || static_cast<size_t>(thread) >= sculptLocators.size()) {
    ReportMissingLocators();
    return 0;
  }
  if (!a || !b) return 0;
  for (int i = 0; i < 3; ++i)
    if (!std::isfinite(a[i]) || !std::isfinite(b[i])) return 0;
  if (a[0] == b[0] && a[1] == b[1] && a[2] == b[2]) return 0;
  const SculptLocator& entry = sculptLocators[static_cast<size_t>(thread)];
  double hitT = 0, x[3], pcoords[3];
  int subId = 0;
  vtkIdType cellId = -1;
  if (!entry.locator->IntersectWithLine(a, b, kSegmentTolerance, hitT, x, pcoords, subId, cellId,
                                        entry.cell)) {
    return 0;
  }
  if (t) *t = hitT;
  return 1;
}

// ---- cut locators of the volume cut ----------------------------------------------------------------
// The volume's row cutter asks through these: one locator per VTK default thread, built once
// (until released) on the same face copy the sculpting surface uses.

void TPolyObjectVTK::BuildCutLocators() {
  if (!sculptLocators.empty()) return;
  BuildSculptLocators(std::clamp(vtkMultiThreader::GetGlobalDefaultNumberOfThreads(), 1, kMaxSculptThreads));
}

int TPolyObjectVTK::IntersectWithLocator(const double p1[3], const double p2[3], double* t, int index) const {
  return IntersectSegment(p1, p2, t, index);
}
