/*
 * Turns pointer events into moves of a connector's three connection points and shows the result as
 * spheres and a mesh preview. Without a button OnMouseMove only chooses the highlighted handle;
 * with the left button it shifts the points held in `handles`, and StorePoints copies them to the
 * connector. The mesh lags behind until OnLeftButtonUp calls Rebuild. ReloadHandles carries the
 * points the other way, from the connector to the spheres. `highlighted` decides which handle a
 * press drags, and `lastDrag` is the world position from which the next offset is measured.
 */
#include "xCrownBridgeConnectorWidget.h"

#include "x3DMeshRepresentation.h"
#include "xCADRuntime.h"
#include "xColor.h"
#include "xCrownBridgeConnectorUndo.h"
#include "xCrownBridgeConnectorsParams.h"
#include "xCrownConnector.h"
#include "xDocumentState.h"
#include "xMeshGeometry.h"
#include "xMeshLabel.h"
#include "xPicker.h"
#include "xRunWithProgress.h"
#include "xUndoManager.h"
#include "xViewLayout.h"
#include "xViewWidget.h"

#include <vtkActor.h>
#include <vtkCamera.h>
#include <vtkGlyph3D.h>
#include <vtkMath.h>
#include <vtkPointData.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkPolyDataMapper.h>
#include <vtkRenderer.h>
#include <vtkSphereSource.h>
#include <vtkTransform.h>
#include <vtkUnsignedCharArray.h>

#include <QObject>

#include <limits>

namespace {

constexpr unsigned char kNormal[3] = {255, 0, 0};
constexpr unsigned char kHighlight[3] = {0, 255, 0};
// The default colour of connector objects.
constexpr int kConnectorKind = 10;
constexpr int kShift = 1;

}  // namespace

xCrownBridgeConnectorWidget::xCrownBridgeConnectorWidget(xCrownBridgeConnectorsParams* params, xCrownConnector* connector)
    : xWidget(false),
      params(params),
      connector(connector),
      handlePicker(std::make_unique<xPicker>()),
      crownPicker(std::make_unique<xPicker>()),
      sphere(vtkSmartPointer<vtkSphereSource>::New()),
      handles(vtkSmartPointer<vtkPolyData>::New()),
      colours(vtkSmartPointer<vtkUnsignedCharArray>::New()),
      glyphs(vtkSmartPointer<vtkGlyph3D>::New()),
      handleActor(vtkSmartPointer<vtkActor>::New()) {
  // Either crown may be null: its picker entry is then left out, and snapping or dragging onto it
  // does nothing.
  firstCrown = connector->GetLeftCrown();
  secondCrown = connector->GetRightCrown();
  const xColor c = GetDefaultObjectColor(kConnectorKind);
  const float colour[4] = {c.r, c.g, c.b, 1.0f};
  preview = std::make_unique<x3DMeshRepresentation>(static_cast<vtkDataObject*>(connector->ConnectionMesh.Get()), colour,
                                                    0.5f, nullptr, false, 0.0f);

  sphere->SetRadius(kHandleRadius);
  sphere->SetThetaResolution(100);
  sphere->SetPhiResolution(100);
  auto points = vtkSmartPointer<vtkPoints>::New();
  // Single precision, like the connector's Vec3f points, so copying between the two loses nothing.
  points->SetDataTypeToFloat();
  handles->SetPoints(points);
  colours->SetName("colors");
  colours->SetNumberOfComponents(3);
  handles->GetPointData()->SetScalars(colours);
  glyphs->SetInputData(handles);
  glyphs->SetSourceConnection(sphere->GetOutputPort());
  // The scalars here are colours. With scaling on, vtkGlyph3D would size the spheres by them
  // instead of keeping kHandleRadius.
  glyphs->ScalingOff();
  glyphs->SetColorModeToColorByScalar();
  auto mapper = vtkSmartPointer<vtkPolyDataMapper>::New();
  mapper->SetInputConnection(glyphs->GetOutputPort());
  handleActor->SetMapper(mapper);
  ReloadHandles();

  // Handles and crowns have separate pickers, so a handle is looked for without the crowns. Each
  // crown is registered with its own object, which DragEnd compares with the picked one.
  handlePicker->AddActor(handleActor);
  if (firstCrown) crownPicker->AddActor(firstCrown->GetActor(), firstCrown);
  if (secondCrown) crownPicker->AddActor(secondCrown->GetActor(), secondCrown);
}

xCrownBridgeConnectorWidget::~xCrownBridgeConnectorWidget() {
  if (xViewLayout* layout = GetViewLayout()) {
    layout->RemovePropFromAllViews(handleActor);
    layout->RemovePropFromAllViews(preview->GetActor());
  }
}

bool xCrownBridgeConnectorWidget::Rebuild(float width, float height, bool progress) {
  bool built = false;
  preview->Disconnect();
  if (progress)
    RunTaskWithProgressDialog([&] { built = connector->Build(width, height); }, QObject::tr("Update Connector"));
  else
    built = connector->Build(width, height);
  // Reached after a failed build too; the failure is reported only through the return value.
  preview->Reconnect();
  return built;
}

bool xCrownBridgeConnectorWidget::RebuildOwn() { return Rebuild(connector->MajorAxis, connector->MinorAxis, false); }

void xCrownBridgeConnectorWidget::ReloadHandles() {
  vtkPoints* points = handles->GetPoints();
  points->SetNumberOfPoints(vtkIdType(connector->ConnectionPoints.size()));
  for (size_t i = 0; i < connector->ConnectionPoints.size(); ++i)
    points->SetPoint(vtkIdType(i), connector->ConnectionPoints[i].data());
  points->Modified();
  // One colour per point: the glyph filter reads the tuple with the same index as the point.
  colours->SetNumberOfTuples(points->GetNumberOfPoints());
  for (vtkIdType i = 0; i < points->GetNumberOfPoints(); ++i) colours->SetTypedTuple(i, kNormal);
  colours->Modified();
  // Has to go with the reset to red. With an old index kept, Hover would take that handle for
  // already lit and leave it red.
  highlighted = -1;
  handles->Modified();
}

void xCrownBridgeConnectorWidget::StorePoints() {
  vtkPoints* points = handles->GetPoints();
  // Bounded by both counts, so neither list is read or written past its end.
  for (vtkIdType i = 0; i < points->GetNumberOfPoints() && size_t(i) < connector->ConnectionPoints.size(); ++i) {
    double p[3];
    points->GetPoint(i, p);
    connector->ConnectionPoints[size_t(i)] = {float(p[0]), float(p[1]), float(p[2])};
  }
  // MovePoints and SnapOntoCrown write through vtkPoints::SetPoint, which does not mark the data
  // as changed. Without these two calls the spheres would stay where they were last drawn.
  points->Modified();
  handles->Modified();
}

void xCrownBridgeConnectorWidget::SetHandleColour(int handle, bool highlight) {
  // Lets callers pass -1 for "no handle" without a check of their own.
  if (handle < 0 || handle >= colours->GetNumberOfTuples()) return;
  colours->SetTypedTuple(handle, highlight ? kHighlight : kNormal);
  colours->Modified();
}

void xCrownBridgeConnectorWidget::RenderViews() const {
  if (xDocumentState* state = GetDocumentState()) state->RenderAndNotifyScene();
}

QString xCrownBridgeConnectorWidget::GetTitle() const { return QObject::tr("Connectors"); }

bool xCrownBridgeConnectorWidget::HitTest(int x, int y, int, xViewWidget* view, xWidgetHit* record) {
  if (!IsEnabled() || !view || view->GetKind() != 0 || !record || handles->GetNumberOfPoints() != 3) return false;
  // A miss leaves the record as it is and returns what an earlier widget may have put there.
  if (handlePicker->Pick(x, y, view) < 0) return record->hit;
  const double* world = handlePicker->GetPickPositionPtr();
  const double* eye = view->GetCamera()->GetPosition();
  // The distance from the camera decides between competing widgets. Distance2BetweenPoints gives
  // the square, hence the root: an eye at (0,0,100) and a pick at (0,0,40) give 3600, so 60 is
  // offered.
  return record->Offer(std::sqrt(vtkMath::Distance2BetweenPoints(world, eye)), world, this);
}

bool xCrownBridgeConnectorWidget::Hover(int x, int y, xViewWidget* view, xWidgetHit* hit) {
  const bool picked = handlePicker->Pick(x, y, view) >= 0;
  // Another widget that won the hit test counts like a miss: the lit handle goes red again, and a
  // later press finds no handle to drag.
  if (!picked || (hit && hit->owner != this)) {
    if (highlighted >= 0) {
      SetHandleColour(highlighted, false);
      highlighted = -1;
      RenderViews();
    }
    return false;
  }
  const double* world = handlePicker->GetPickPositionPtr();
  int nearest = -1;
  double best = std::numeric_limits<double>::max();
  // The pick gives a position on a sphere, not the index of its point, so the handle is the one
  // whose centre lies nearest. Squared distances are enough for the comparison.
  for (vtkIdType i = 0; i < handles->GetNumberOfPoints(); ++i) {
    double p[3];
    handles->GetPoint(i, p);
    const double d = vtkMath::Distance2BetweenPoints(p, world);
    if (d < best) best = d, nearest = int(i);
  }
  if (nearest == highlighted) return true;
  SetHandleColour(highlighted, false);
  SetHandleColour(nearest, true);
  highlighted = nearest;
  RenderViews();
  return true;
}

void xCrownBridgeConnectorWidget::BeginDrag(xViewWidget* view) {
  // The drag starts at the handle's centre, and the cursor is moved there, so the first offset
  // does not contain the gap between pointer and centre.
  handles->GetPoint(highlighted, lastDrag);
  view->MoveCursorToWorldPoint(lastDrag);
  // Filed before any point moves: the record takes its own copy of the points and axes as they are
  // now.
  if (xUndoManager* undo = GetUndoManager())
    undo->AddUndoGroup(this,
                       new xCrownBridgeConnectorUndo(this, connector->ConnectionPoints, connector->MajorAxis,
                                                     connector->MinorAxis),
                       "Connector", 2);
  dragStarted = true;
  RenderViews();
}

// Changes the handle points only; the connector gets them when StorePoints runs. A negative `only`
// moves all of them.
void xCrownBridgeConnectorWidget::MovePoints(const double offset[3], int only) {
  vtkPoints* points = handles->GetPoints();
  for (vtkIdType i = 0; i < points->GetNumberOfPoints(); ++i) {
    if (only >= 0 && i != only) continue;
    double p[3];
    points->GetPoint(i, p);
    // The connection points are single precision.
    for (int k = 0; k < 3; ++k) p[k] += double(float(offset[k]));
    points->SetPoint(i, p);
  }
}

void xCrownBridgeConnectorWidget::SnapOntoCrown(int point) {
  xMeshLabel* crown = point == 0 ? firstCrown : secondCrown;
  if (!crown) return;
  double p[3], local[3];
  handles->GetPoint(point, p);
  // When no surface point is found, the handle stays where the offset put it.
  if (crown->FindClosestSurfacePoint(p, local, 0) < 0) return;
  // The closest point comes back in the crown's own coordinates, while the handles are in world
  // coordinates.
  crown->GetTransform()->TransformPoint(local, p);
  handles->GetPoints()->SetPoint(point, p);
}

void xCrownBridgeConnectorWidget::DragMiddle(int x, int y, int modifiers, xViewWidget* view) {
  double direction[3] = {0, 0, 1}, origin[3];
  std::copy(lastDrag, lastDrag + 3, origin);
  ComputeWorldPointFromDisplay(view->GetRenderer(), x, y, lastDrag, direction, origin);
  vtkMath::Normalize(direction);
  double onPlane[3];
  // The plane passes through the last drag position and faces along the view direction, so the
  // depth is kept. With lastDrag (1,2,5), direction (0,0,1) and origin (4,2,0) the result is
  // (4,2,5) and the offset (3,0,0).
  ProjectPointToPlane(origin, lastDrag, direction, onPlane);
  double offset[3];
  vtkMath::Subtract(onPlane, lastDrag, offset);
  // An exact comparison: Shift combined with another modifier moves the whole connector.
  if (modifiers == kShift) {
    MovePoints(offset, 1);
  } else {
    MovePoints(offset, -1);
    SnapOntoCrown(0);
    SnapOntoCrown(2);
  }
  std::copy(onPlane, onPlane + 3, lastDrag);
}

void xCrownBridgeConnectorWidget::DragEnd(int x, int y, int modifiers, xViewWidget* view) {
  xMeshLabel* own = highlighted == 0 ? firstCrown : secondCrown;
  // lastDrag is left alone here. When the pointer comes back onto the crown, the next offset spans
  // the whole gap and the handle catches up in one step.
  if (!own || crownPicker->Pick(x, y, view) < 0 || crownPicker->GetPickedObject() != own) return;
  double picked[3], offset[3];
  crownPicker->GetPickPosition(picked);
  vtkMath::Subtract(picked, lastDrag, offset);
  if (modifiers == kShift) {
    MovePoints(offset, highlighted);
  } else {
    MovePoints(offset, -1);
    // Only the opposite end needs snapping; the offset has already brought the dragged end to the
    // picked surface point.
    SnapOntoCrown(highlighted == 0 ? 2 : 0);
  }
  std::copy(picked, picked + 3, lastDrag);
}

bool xCrownBridgeConnectorWidget::OnMouseMove(int x, int y, int, int, int modifiers, xViewWidget* view, xWidgetHit* hit) {
  if (!IsEnabled() || !view || view->GetKind() != 0 || rightPressed || middlePressed ||
      handles->GetNumberOfPoints() != 3)
    return false;
  if (!leftPressed) return Hover(x, y, view, hit);
  if (highlighted < 0) return false;
  // The first call of a drag, normally the press itself, only sets it up; points move from the
  // next call on.
  if (!dragStarted) {
    BeginDrag(view);
    return true;
  }
  if (highlighted == 1)
    DragMiddle(x, y, modifiers, view);
  else
    DragEnd(x, y, modifiers, view);
  StorePoints();
  RenderViews();
  return true;
}

bool xCrownBridgeConnectorWidget::OnLeftButtonDown(int x, int y, int modifiers, xViewWidget* view) {
  leftPressed = true;
  // No new pick is made: the press drags the handle that the last hover lit, and returns false if
  // there was none.
  return OnMouseMove(x, y, x, y, modifiers, view, nullptr);
}

bool xCrownBridgeConnectorWidget::OnLeftButtonUp(int, int, int, xViewWidget*) {
  leftPressed = false;
  if (dragStarted && IsEnabled()) {
    // Uses the tool's width and height, which may differ from the connector's stored axes; the
    // undo record holds the old ones. A click on a handle without movement also gets here, since
    // the press starts the drag.
    Rebuild(params->Width.GetValue(), params->Height.GetValue(), true);
    RenderViews();
  }
  dragStarted = false;
  return false;
}

bool xCrownBridgeConnectorWidget::OnMiddleButtonDown(int x, int y, int modifiers, xViewWidget* view) {
  // Remembered so that OnMouseMove leaves the handles alone while the middle button is held.
  middlePressed = true;
  return xWidget::OnMiddleButtonDown(x, y, modifiers, view);
}

bool xCrownBridgeConnectorWidget::OnMiddleButtonUp(int x, int y, int modifiers, xViewWidget* view) {
  middlePressed = false;
  return xWidget::OnMiddleButtonUp(x, y, modifiers, view);
}

void xCrownBridgeConnectorWidget::Hide() {
  handleActor->VisibilityOff();
  preview->SetVisible(false);
}

void xCrownBridgeConnectorWidget::Show() {
  handleActor->VisibilityOn();
  preview->SetVisible(true);
}

void xCrownBridgeConnectorWidget::OnViewEvent(xViewWidget* view, int code) {
  preview->OnViewEvent(view, code);
  if (view && view->GetKind() == 0 && (code == kViewShown || code == kViewUpdated)) view->AddPropPlain(handleActor, 0);
}
