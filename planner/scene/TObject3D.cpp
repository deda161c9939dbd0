#include "TObject3D.h"

#include "MessageBoxes.h"
#include "TInfoBox.h"
#include "TPlannerServices.h"
#include "TPresenterWindow.h"
#include "TWidget2D.h"
#include "ViewPointFunctions.h"

#include <QApplication>
#include <QMenu>

namespace {

const QColor kDefaultColor(246, 170, 51, 255);

}  // namespace

TObject3D::TObject3D()
    : font(QApplication::font()),
      color(kDefaultColor),
      name("Object3D"),
      contextMenu(std::make_unique<QMenu>()) {
  connect(contextMenu.get(), &QMenu::triggered, this, &TObject3D::popupTriggered);
  connect(&timer, &QTimer::timeout, this, &TObject3D::HighResTimeOut, Qt::UniqueConnection);
}

TObject3D::~TObject3D() {
  // The main window refreshes its undo buttons; the undo base then drops the steps of this object.
  PlannerServices().UpdateUndoInformation(nullptr);
  timer.stop();
}

void TObject3D::Reset() {
  stayOnTop = 1;
  savedVisibility = 0;
  activePoint = -1;
  interactionMode = kModeIdle;
  ownerLayout = 0;
  type = 0;
  subType = 0;
  enabled = 1;
  selected = 0;
  highlighted = 0;
  menuChoice = kMenuNone;
  visible = 1;
  lowResolution = 0;
  drawing = 0;
  infoVisible = 1;
  modified = 0;
  loaded = 0;
  tag = 0;
  dragStart[0] = dragStart[1] = 0;
  mousePosition[0] = mousePosition[1] = 0;
  name = "Object3D";
  pointCapacity = 0;
  pointCount = 0;
  color = kDefaultColor;
  font = QApplication::font();
  points.clear();
  tInfo.reset();
  // A unique connection: repeated resets must not make the slot run more than once per timeout.
  connect(&timer, &QTimer::timeout, this, &TObject3D::HighResTimeOut, Qt::UniqueConnection);
}

void TObject3D::UpdateMeasurement() {}
void TObject3D::SetAuxValue(int value) { auxValue = value; }
void TObject3D::SetInfoVisible(int value) { infoVisible = value; }
int TObject3D::IsInfoVisible() { return infoVisible; }
void TObject3D::PlaceAt(const double[3], TWidget2D*) {}
void TObject3D::SetModified(int value) { modified = value; }
int TObject3D::IsModified() { return modified; }
void TObject3D::ConnectToViews() {}
void TObject3D::Draw(TWidget2D*, TPresenterWindow*) {}
void TObject3D::GeometryChanged(int) {}
void TObject3D::SetOwnerLayout(int value) { ownerLayout = value; }
int TObject3D::GetOwnerLayout() { return ownerLayout; }
void TObject3D::SetEnabled(int value) { enabled = value; }
void TObject3D::SetSelected(int value) { selected = value; }
void TObject3D::SetTag(int value) { tag = value; }
void TObject3D::SetHighlighted(int value) { highlighted = value; }
int TObject3D::IsHighlighted() { return highlighted; }
void TObject3D::SetStayOnTop(int value) { stayOnTop = value; }
void TObject3D::SetMenuChoice(int value) { menuChoice = value; }

void TObject3D::SetVisible(int value) {
  visible = value;
  if (value == 0 && selected != 0) SetSelected(0);
}

int TObject3D::DeletePointAtMouse(QMouseEvent*, TWidget2D*) { return 0; }
int TObject3D::IsDrawing() { return drawing; }
int TObject3D::IsComplete() { return 1; }
int TObject3D::IsLowResolution() { return lowResolution; }
int TObject3D::IsEnabled() { return enabled; }
int TObject3D::IsShownIn(TWidget2D*) { return visible; }
int TObject3D::IsDrawnIn(TWidget2D*) { return visible; }
int TObject3D::IsSelected() { return selected; }
int TObject3D::IsStayOnTop() { return stayOnTop; }
int TObject3D::GetTag() { return tag; }
QColor TObject3D::GetColor() { return color; }
void TObject3D::ShowStatusText(int) {}
void TObject3D::MoveBy(TWidget2D*, const double[2], const double[2]) {}
void TObject3D::MoveTo(const double[3]) {}

void TObject3D::StartDrawing() {
  interactionMode = kModeDrawing;
  drawing = 1;
}

void TObject3D::FinishDrawing() {
  interactionMode = kModeIdle;
  drawing = 0;
}

int TObject3D::GetInteractionMode() { return interactionMode; }
void TObject3D::SetInteractionMode(int mode) { interactionMode = mode; }
int TObject3D::MousePress(QMouseEvent*, TWidget2D*) { return 0; }
int TObject3D::MouseMove(QMouseEvent*, TWidget2D*) { return 0; }
int TObject3D::MouseUp(QMouseEvent*, TWidget2D*) { return 0; }
int TObject3D::MouseWheel(QWheelEvent*, TWidget2D*) { return 0; }
int TObject3D::DefaultMousePress(QMouseEvent*, TWidget2D*) { return 0; }
int TObject3D::DefaultMouseMove(QMouseEvent*, TWidget2D*) { return 0; }
void TObject3D::SetFont(QFont value) { font = value; }
QFont TObject3D::GetFont() { return font; }
void TObject3D::SetName(QString value) { name = value; }
int TObject3D::GetType() { return type; }
void TObject3D::SetType(int value) { type = value; }
int TObject3D::GetSubType() { return subType; }
void TObject3D::SetSubType(int value) { subType = value; }
int TObject3D::GetAuxState() { return 0; }

void TObject3D::MarkDeleted() {
  deleted = 1;
  SetVisible(0);
}

// ---- points --------------------------------------------------------------------------------

bool TObject3D::AllocatePoint() {
  if (pointCount >= pointCapacity) return false;
  const size_t index = static_cast<size_t>(pointCount);
  if (index < points.size()) {
    points[index] = {0, 0, 0};
  } else {
    points.push_back({0, 0, 0});
  }
  ++pointCount;
  return true;
}

bool TObject3D::AppendPoint(const double pos[2], TWidget2D* widget) {
  if (!AllocatePoint()) {
    ShowInformationMessage("TObject3D::AppendPoint failed!", PlannerServices().GetMainWindow());
    return false;
  }
  SetPoint(pos, widget, pointCount - 1);
  return true;
}

void TObject3D::SetPoint(const double pos[2], TWidget2D* widget, int index) {
  // An allocated entry: one in use, or the one right above the count when it stayed allocated.
  const bool allocated =
      index >= 0 &&
      (index < pointCount || (index == pointCount && static_cast<size_t>(index) < points.size()));
  if (!allocated) {
    ShowInformationMessage("TObject3D::SetPoint failed!", PlannerServices().GetMainWindow());
    index = pointCount - 1;
    if (index < 0) return;  // no point to write
  }
  double world[3] = {pos[0], pos[1], 0};
  if (widget) widget->ScreenToWorld(pos[0], pos[1], world);
  SetPointChecked(points[static_cast<size_t>(index)].data(), world);
  SetModified(1);
}

const double* TObject3D::GetPointData(int index) const {
  if (index < 0 || index >= pointCount) return nullptr;
  return points[static_cast<size_t>(index)].data();
}
