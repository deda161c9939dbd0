/*
 * Gives objects in 3D space their shared state, their registration with the slice windows, point
 * placement from screen positions and the export of cut edges. The constructor sets the point
 * limit and then calls Reset for the starting values. SetPoint only moves points that exist, so
 * AllocatePoint has to come first. The navigation buttons are optional, and the calls that steer
 * them do nothing without them.
 */
#include "TItem3D.h"

#include "CXml.h"
#include "GlobalSettings.h"
#include "T2DProvider.h"
#include "TImageType.h"
#include "TNaviButtonsControl.h"
#include "TPlannerServices.h"
#include "TPresenter2D.h"
#include "TWidget2D.h"
#include "ViewPointFunctions.h"

#include <QApplication>

#include <vtkCellArray.h>
#include <vtkPolyData.h>

namespace {

const QColor kDefaultCollisionColor(253, 0, 0, 255);

// The windows a 3D item is drawn in, by image type.
constexpr int kViewTypes[] = {AXIAL, CORONAL, SAGITTAL, CPR};

}  // namespace

TItem3D::TItem3D() {
  pointCapacity = kMaxPoints;
  // Virtual calls in a constructor do not reach subclasses; the qualified name makes that plain. A
  // subclass with its own defaults must set them in its own constructor.
  TItem3D::Reset();
}

TItem3D::~TItem3D() {
  // The buttons go before the object they steer.
  naviButtons.reset();
}

void TItem3D::Reset() {
  warning = 0;
  // Read again at each reset, so a changed setting reaches an existing item only then.
  collisionColor = ReadSettingColor("Implant", "Collision_Color", kDefaultCollisionColor);
  interactionMode = kModeIdle;
  font = QApplication::font();
  name = "Object3D";
  // Only the count is cleared here; the points storage is not touched.
  pointCount = 0;
  dragStart[0] = dragStart[1] = 0;
  mousePosition[0] = mousePosition[1] = 0;
  activePoint = -1;
  naviButtons.reset();
}

void TItem3D::ConnectToViews() {
  // Emptying the list first keeps a repeated call from adding to the earlier registrations.
  ClearViews();
  for (int imageType : kViewTypes) AddView(PlannerServices().GetPresenterWindow(imageType, 1));
}

bool TItem3D::AllocatePoint() {
  // Whatever capacity a subclass sets, a 3D item never holds more than 500 points.
  return pointCount < kMaxPoints && TObject3D::AllocatePoint();
}

void TItem3D::SetPoint(const double pos[2], TWidget2D* widget, int index) {
  // On an item without points, -1 becomes 0 - 1 = -1 again and the range check below rejects it.
  if (index == -1) index = pointCount - 1;
  if (!widget || index < 0 || index >= pointCount) return;
  double world[3];
  widget->ScreenToWorld(pos[0], pos[1], world);
  SetPointChecked(points[static_cast<size_t>(index)].data(), world);
  SetModified(1);
}

void TItem3D::SaveEdgesToXML(vtkPolyData* lines, TPresenter2D* presenter, CXml* store,
                             const QString& prefix) {
  if (!store || !presenter || !presenter->GetProvider()) return;
  T2DProvider* provider = presenter->GetProvider();
  const bool crossSection = presenter->GetImageType() == CROSS_SECTION;
  int written = 0;
  vtkCellArray* cells = lines ? lines->GetLines() : nullptr;
  if (cells) {
    vtkIdType count = 0;
    const vtkIdType* ids = nullptr;
    cells->InitTraversal();
    while (cells->GetNextCell(count, ids)) {
      // A skipped cell uses up no number: cells of 2, 1 and 2 points are written as 0 and 1, with
      // COUNT 2.
      if (count < 2) continue;
      double a[3], b[3];
      lines->GetPoint(ids[0], a);
      // Only the first two points of a cell count; a longer polyline gives just its first segment.
      lines->GetPoint(ids[1], b);
      provider->SnapToCurve(b);
      double imageB[2], imageA[2];
      provider->WorldToImage(b, imageB);
      provider->WorldToImage(a, imageA);
      if (crossSection) {
        // For example, image point (120, 80) with offset (20, 30) is stored as (100, 50).
        for (int c = 0; c < 2; ++c) {
          imageB[c] -= presenter->imageOffset[c];
          imageA[c] -= presenter->imageOffset[c];
        }
      }
      const QString key = prefix + QString::number(written);
      store->SetDoubleArrayData(key + "::P1", imageB, 2);
      store->SetDoubleArrayData(key + "::P2", imageA, 2);
      ++written;
    }
  }
  // Written even when there are no lines, so an empty cut is stored as COUNT 0.
  store->SetIntData(prefix + "COUNT", written);
}

void TItem3D::SetNaviButtonsOption(int option) {
  if (naviButtons) naviButtons->SetOption(option);
}

void TItem3D::ResetNaviStep() {
  if (naviButtons) naviButtons->SetStep(kDefaultNaviStep);
}

void TItem3D::SetStepValue(double /*step*/) { ResetNaviStep(); }

void TItem3D::SetOpacityPercent(int, int) {}

int TItem3D::GetOpacityPercent() { return 0; }

void TItem3D::SetNaviButtons(std::unique_ptr<TNaviButtonsControl> buttons) {
  // The item takes ownership, and the buttons it had before are destroyed by the assignment.
  naviButtons = std::move(buttons);
}
