/*
 * Lets the user draw a contour of points on a volume's surface, with a spline tube through it, and
 * hands it on to the guide generation once it has three points. A left press takes a snapshot,
 * OnMouseMove passes pointer steps to Drag or Hover, and a release goes through CommitPendingEdit,
 * which records the undo entry and carries out removals. contourMesh and contourSpline share one
 * vtkPoints object, and colors holds one tuple per point, so edits must change both in step.
 * Calling contourSpline->Modified() after an edit rebuilds the tube. One static slot carries a
 * contour from a destroyed tool to the next.
 */
#include "xDrawSurgicalGuideWidget.h"

#include "MessageSink.h"
#include "xActorMaterial.h"
#include "xCADRuntime.h"
#include "xCallbackCommand.h"
#include "xDocument.h"
#include "xDocumentState.h"
#include "xDrawSurgicalGuideUndo.h"
#include "xInputMode.h"
#include "xMeshGeometry.h"
#include "xMeshUtilities.h"
#include "xParametricSpline.h"
#include "xPickWidget.h"
#include "xPicker.h"
#include "xPointSequences.h"
#include "xUndoManager.h"
#include "xViewLayout.h"
#include "xViewWidget.h"
#include "xVolumeLabel.h"

#include <QCoreApplication>

#include <QVTKInteractor.h>
#include <vtkActor.h>
#include <vtkCamera.h>
#include <vtkCellArray.h>
#include <vtkGlyph3D.h>
#include <vtkLine.h>
#include <vtkMath.h>
#include <vtkPointData.h>
#include <vtkPoints.h>
#include <vtkPolyData.h>
#include <vtkPolyDataMapper.h>
#include <vtkProperty.h>
#include <vtkRenderWindowInteractor.h>
#include <vtkRenderer.h>
#include <vtkSphereSource.h>
#include <vtkTubeFilter.h>
#include <vtkNew.h>
#include <vtkUnsignedCharArray.h>

#include <array>
#include <cmath>
#include <utility>
#include <vector>

namespace {

using Rgb = xToolClassDefaults::Rgb;

// The contour of the last tool that went, for the next tool on the same volume.
std::unique_ptr<xDrawSurgicalGuideUndo>& SavedContour() {
  static std::unique_ptr<xDrawSurgicalGuideUndo> saved;
  return saved;
}

// Normal and highlight colour: the palette's first two rows.
Rgb ToolColor(int row) {
  InitToolClassDefaults();
  const auto& colors = xDrawSurgicalGuideWidget::classDefaults.colors;
  // A palette with a single row has no row 1, so the highlight then falls back to the green below.
  if (int(colors.size()) > row) return colors[size_t(row)];
  return row == 0 ? Rgb{229, 158, 47} : Rgb{0, 255, 0};
}

// Null when there is no input mode or its pick widget is of another class. OnMouseMove tests for
// this before it calls Drag or Hover, which is why those two use the result unchecked.
xPickWidget* PickTool() {
  xInputMode* mode = GetInputMode();
  return mode ? dynamic_cast<xPickWidget*>(mode->GetPickWidget()) : nullptr;
}

// The point list as float triples, to rebuild it in place (the spline shares the object).
std::vector<std::array<float, 3>> CopyOut(vtkPoints* points) {
  std::vector<std::array<float, 3>> out(size_t(points->GetNumberOfPoints()));
  for (vtkIdType i = 0; i < points->GetNumberOfPoints(); ++i) {
    double p[3];
    points->GetPoint(i, p);
    out[size_t(i)] = {float(p[0]), float(p[1]), float(p[2])};
  }
  return out;
}

void CopyIn(const std::vector<std::array<float, 3>>& in, vtkPoints* points) {
  points->SetNumberOfPoints(vtkIdType(in.size()));
  for (size_t i = 0; i < in.size(); ++i) points->SetPoint(vtkIdType(i), in[i].data());
  // Raised by hand, because SetPoint does not mark the object as changed.
  points->Modified();
}

}  // namespace

xDrawSurgicalGuideWidget::xDrawSurgicalGuideWidget()
    : xWidget(true),
      source(sourceUndercutKind),
      guide(guideKind),
      pointSphere(vtkSmartPointer<vtkSphereSource>::New()),
      pointGlyphs(vtkSmartPointer<vtkGlyph3D>::New()),
      contourMesh(vtkSmartPointer<vtkPolyData>::New()),
      pointsMapper(vtkSmartPointer<vtkPolyDataMapper>::New()),
      pointsActor(vtkSmartPointer<vtkActor>::New()),
      colors(vtkSmartPointer<vtkUnsignedCharArray>::New()),
      contourSpline(vtkSmartPointer<xParametricSpline>::New()),
      tubePolyline(vtkSmartPointer<vtkPolyData>::New()),
      tubeFilter(vtkSmartPointer<vtkTubeFilter>::New()),
      tubeMapper(vtkSmartPointer<vtkPolyDataMapper>::New()),
      tubeActor(vtkSmartPointer<vtkActor>::New()),
      modifiedCommand(vtkSmartPointer<xCallbackCommand>::New()),
      picker(std::make_unique<xPicker>()) {
  if (xDocument* document = GetDocument()) {
    for (xVisualObject* object : document->GetSelection()) {
      if (object && object->GetKind() == source) {
        target = dynamic_cast<xVolumeLabel*>(object);
        break;
      }
    }
  }
  picker->AddActor(pointsActor);
  picker->AddActor(tubeActor);
  drawSurgicalGuideParams->ClearContour.OnInvoke = [this] { ResetContourPoints(); };
  drawSurgicalGuideParams->Create.OnInvoke = [this] { GenerateFromContour(false); };

  pointSphere->SetRadius(kPointRadius);
  pointSphere->SetThetaResolution(50);
  pointSphere->SetPhiResolution(50);
  auto points = vtkSmartPointer<vtkPoints>::New();
  points->SetDataTypeToFloat();
  contourMesh->SetPoints(points);
  colors->SetName("colors");
  colors->SetNumberOfComponents(3);
  contourMesh->GetPointData()->SetScalars(colors);
  pointGlyphs->SetSourceConnection(pointSphere->GetOutputPort());
  pointGlyphs->SetInputData(contourMesh);
  // Glyphs would otherwise be scaled by the scalars, which here are colours. Unscaled spheres keep
  // the radius that Hover and the closing test in Drag measure against.
  pointGlyphs->ScalingOff();
  pointGlyphs->SetColorModeToColorByScalar();
  pointsMapper->SetInputConnection(pointGlyphs->GetOutputPort());
  pointsMapper->ScalarVisibilityOn();
  pointsActor->SetMapper(pointsMapper);

  contourSpline->SetSplineType(kSplineKind);
  contourSpline->SetPoints(points);
  // Equal parameter shares per segment, not shares by length, are what let Hover turn a sample
  // index of the tube into a segment index.
  contourSpline->ParameterizeByLengthOff();
  contourSpline->ClosedOff();
  modifiedCommand->SetClientData(this);
  modifiedCommand->SetCallback(xCallbackCommand::SimpleCallback([this] { RebuildContourTube(); }));
  // Each ModifiedEvent of the spline runs RebuildContourTube, so the points and the closed flag
  // must be final before contourSpline->Modified() is called.
  contourSpline->AddObserver(vtkCommand::ModifiedEvent, modifiedCommand, 0.0f);

  tubePolyline->SetPoints(vtkSmartPointer<vtkPoints>::New());
  tubePolyline->SetLines(vtkSmartPointer<vtkCellArray>::New());
  tubeFilter->SetInputData(tubePolyline);
  tubeFilter->SetRadius(kTubeRadius);
  tubeFilter->SetNumberOfSides(50);
  tubeMapper->SetInputConnection(tubeFilter->GetOutputPort());
  tubeMapper->ScalarVisibilityOff();
  tubeActor->SetMapper(tubeMapper);
  SetTubeHighlight(false);

  // The contour drawn on this volume by the previous tool comes back; any other is dropped.
  if (std::unique_ptr<xDrawSurgicalGuideUndo> saved = std::move(SavedContour())) {
    if (saved->IsMadeOn(target)) {
      saved->SetTool(this);
      // This has to come last in the constructor, because the swap ends in SwapContour, which uses
      // the mesh, colours, spline and tube set up above.
      saved->Swap();
    }
  }
}

xDrawSurgicalGuideWidget::~xDrawSurgicalGuideWidget() {
  // The snapshot copies this tool's points, so it is taken while they still exist, and its tool
  // pointer is then cleared because this tool is going away. A following tool finds the contour
  // only if it is constructed after this.
  SavedContour() = std::make_unique<xDrawSurgicalGuideUndo>(this);
  SavedContour()->SetTool(nullptr);
  if (xViewLayout* layout = GetViewLayout()) {
    layout->RemovePropFromAllViews(pointsActor);
    layout->RemovePropFromAllViews(tubeActor);
  }
  // The observer and both handlers capture this, so they are unhooked before the object goes.
  contourSpline->RemoveObserver(modifiedCommand);
  drawSurgicalGuideParams->ClearContour.OnInvoke = nullptr;
  drawSurgicalGuideParams->Create.OnInvoke = nullptr;
}

// Null also when the volume has been freed since: IsMadeOn fails on the expired document entry, so
// the stale pointer is not returned.
xVolumeLabel* xDrawSurgicalGuideWidget::HeldContourVolume() {
  const std::unique_ptr<xDrawSurgicalGuideUndo>& saved = SavedContour();
  return saved && saved->IsMadeOn(saved->GetTarget()) ? saved->GetTarget() : nullptr;
}

void xDrawSurgicalGuideWidget::GiveHeldContourTo(xVolumeLabel* volume) {
  if (SavedContour() && volume) SavedContour()->MoveTo(volume);
}

// On false both outputs are left as they were. On true, points is overwritten and may be empty,
// because a tool that ends without points still leaves a record.
bool xDrawSurgicalGuideWidget::HeldContourOn(const xVolumeLabel* volume, std::vector<std::array<double, 3>>& points,
                                             bool& closedContour) {
  const std::unique_ptr<xDrawSurgicalGuideUndo>& saved = SavedContour();
  if (!saved || !saved->IsMadeOn(volume)) return false;
  vtkPoints* held = saved->GetPoints();
  points.clear();
  for (vtkIdType i = 0; held && i < held->GetNumberOfPoints(); ++i) {
    std::array<double, 3> p{};
    held->GetPoint(i, p.data());
    points.push_back(p);
  }
  closedContour = saved->IsClosed();
  return true;
}

// Replaces the held contour, but an empty list leaves it alone. A tool already open does not pick
// this up, and its destructor overwrites it with its own contour.
void xDrawSurgicalGuideWidget::HoldContourFor(xVolumeLabel* volume, const std::vector<std::array<double, 3>>& points,
                                              bool closedContour) {
  if (!volume || points.empty()) return;
  vtkNew<vtkPoints> contour;
  for (const std::array<double, 3>& p : points) contour->InsertNextPoint(p.data());
  SavedContour() = std::make_unique<xDrawSurgicalGuideUndo>(volume, contour, closedContour);
}

QString xDrawSurgicalGuideWidget::GetTitle() const {
  return QCoreApplication::translate("xDrawSurgicalGuideWidget", "Guide Generation");
}

vtkPolyData* xDrawSurgicalGuideWidget::GetContourMesh() const { return contourMesh; }
xVolumeLabel* xDrawSurgicalGuideWidget::GetTarget() const { return target; }
bool xDrawSurgicalGuideWidget::IsContourClosed() const { return closed; }
vtkPolyData* xDrawSurgicalGuideWidget::GetTubePolyline() const { return tubePolyline; }
vtkActor* xDrawSurgicalGuideWidget::GetPointsActor() const { return pointsActor; }
vtkActor* xDrawSurgicalGuideWidget::GetTubeActor() const { return tubeActor; }

bool xDrawSurgicalGuideWidget::GenerateFromContour(bool tray) {
  // The generation reads one path id per contour point; it needs a region to bound.
  if (contourMesh->GetNumberOfPoints() < 3) {
    vl::ShowOkMessage(vl::MessageKind::Warning, QCoreApplication::translate("xDrawSurgicalGuideWidget", "Warning"),
                      QCoreApplication::translate("xDrawSurgicalGuideWidget",
                                                  "At least 3 contour points have to be defined!"));
    return false;
  }
  return GenerateGuide(tray);
}

void xDrawSurgicalGuideWidget::Render() {
  if (xDocumentState* state = GetDocumentState()) state->RenderAndNotifyScene(nullptr);
}

// Indexes out of range are ignored, so callers may pass -1 for no point, as Hover does.
void xDrawSurgicalGuideWidget::SetPointColor(int index, bool highlight) {
  if (index < 0 || index >= colors->GetNumberOfTuples()) return;
  const Rgb color = ToolColor(highlight ? 1 : 0);
  colors->SetTypedTuple(index, color.data());
  colors->Modified();
}

void xDrawSurgicalGuideWidget::SetTubeHighlight(bool on) {
  const Rgb color = ToolColor(on ? 1 : 0);
  tubeActor->GetProperty()->SetColor(color[0] / 255.0, color[1] / 255.0, color[2] / 255.0);
}

void xDrawSurgicalGuideWidget::OnViewEvent(xViewWidget* view, int code) {
  // Views of kind 0 are also the only ones OnMouseMove accepts, so the contour is added just where
  // it can be edited.
  if (code != kViewUpdated || !view || view->GetKind() != 0) return;
  for (vtkActor* actor : {pointsActor.Get(), tubeActor.Get()})
    if (view->AddProp(actor, 0)) SetActorHighlightMaterial(actor, 1);
}

// ---- input -------------------------------------------------------------------------------------

bool xDrawSurgicalGuideWidget::OnLeftButtonDown(int x, int y, int modifiers, xViewWidget* view) {
  leftPressed = true;
  suspended = false;
  // Taken before OnMouseMove, since that call can add a point at once and a later snapshot would
  // already hold the edit.
  beforeEdit = std::make_unique<xDrawSurgicalGuideUndo>(this);
  return OnMouseMove(x, y, x, y, modifiers, view, nullptr);
}

bool xDrawSurgicalGuideWidget::OnLeftButtonUp(int, int, int, xViewWidget*) {
  leftPressed = false;
  moving = false;
  if (doubleClicked) {
    Render();
    // The callback may end this tool: it runs from a copy and nothing of the tool is used after.
    if (std::function<void()> callback = onDoubleClick) callback();
    return false;
  }
  CommitPendingEdit();
  return false;
}

bool xDrawSurgicalGuideWidget::OnRightButtonDown(int, int, int, xViewWidget*) {
  rightPressed = true;
  suspended = false;
  // A right press during a left drag turns the drag into a removal of the held point, carried out
  // when either button is released.
  if (leftPressed && hoveredPoint >= 0) {
    pendingEdit = kRemove;
    Render();
  }
  return false;
}

bool xDrawSurgicalGuideWidget::OnRightButtonUp(int, int, int, xViewWidget*) {
  rightPressed = false;
  CommitPendingEdit();
  return false;
}

bool xDrawSurgicalGuideWidget::OnMiddleButtonDown(int, int, int, xViewWidget*) {
  middlePressed = true;
  return false;
}

bool xDrawSurgicalGuideWidget::OnMiddleButtonUp(int, int, int, xViewWidget*) {
  middlePressed = false;
  return false;
}

bool xDrawSurgicalGuideWidget::OnMouseMove(int x, int y, int, int, int modifiers, xViewWidget* view, xWidgetHit*) {
  if (!view || view->GetKind() != 0) return false;
  doubleClicked = false;
  // Leaving here before pendingEdit is cleared keeps the kRemove of OnRightButtonDown alive while
  // the pointer moves with the right button down.
  if (rightPressed || middlePressed || suspended) return false;
  pendingEdit = kNone;
  // Only the pointer over the target's surface draws or hovers.
  xPickWidget* pick = PickTool();
  vtkActor* picked = pick ? vtkActor::SafeDownCast(pick->GetPickedProp()) : nullptr;
  if (!picked || !target || picked != target->GetActor()) return false;
  if (leftPressed) return Drag(modifiers, view);
  return Hover(x, y, view);
}

bool xDrawSurgicalGuideWidget::Drag(int modifiers, xViewWidget* view) {
  if (QVTKInteractor* interactor = view->GetInteractor())
    if (interactor->GetRepeatCount() == 1) {
      doubleClicked = true;
      return false;
    }
  if (modifiers != 0) {
    // A modified press removes the hovered point when it ends.
    if (hoveredPoint < 0) return false;
    pendingEdit = kRemove;
    Render();
    return true;
  }
  double cursor[3];
  GetEventPickPosition(PickTool(), cursor);
  const float cursorF[3] = {float(cursor[0]), float(cursor[1]), float(cursor[2])};
  vtkPoints* points = contourMesh->GetPoints();
  const Rgb normal = ToolColor(0), highlight = ToolColor(1);
  if (hoveredSegment >= 0) {
    // Insert on the hovered segment, right after its first point.
    const int s = hoveredSegment;
    std::vector<std::array<float, 3>> list = CopyOut(points);
    // On a closed contour of 3 points, segment 2 runs from the last point back to the first: s + 1
    // is 3, so the new point goes to the end and becomes point 3.
    list.insert(list.begin() + std::min<size_t>(size_t(s) + 1, list.size()), {cursorF[0], cursorF[1], cursorF[2]});
    CopyIn(list, points);
    // While a segment is hovered all points have the normal colour, so a tuple appended at the end
    // serves as well as an inserted one. SetPointColor then marks the new point.
    colors->InsertNextTypedTuple(normal.data());
    hoveredPoint = s + 1;
    SetPointColor(hoveredPoint, true);
    contourMesh->Modified();
    SetTubeHighlight(false);
    hoveredSegment = -1;
    pendingEdit = kAdd;
    contourSpline->Modified();
  } else if (hoveredPoint < 0) {
    // Append at the end; a closed contour takes new points only on its segments.
    if (closed) return false;
    points->InsertNextPoint(cursorF);
    points->Modified();
    // The tuple count before the insert is the new point's index: with 4 points it is 4. Further
    // drag steps then move this point.
    hoveredPoint = int(colors->GetNumberOfTuples());
    colors->InsertNextTypedTuple(highlight.data());
    colors->Modified();
    contourMesh->Modified();
    pendingEdit = kAdd;
    contourSpline->Modified();
  } else {
    const int n = int(points->GetNumberOfPoints());
    // Dragging one end onto the other closes the contour (it needs more than three points).
    if (!closed && n > 3) {
      const int h = hoveredPoint;
      // With n = 5, dragging point 4 is tested against point 0 and dragging point 0 against point
      // 4. An inner point gives -1 and cannot close the contour.
      const int other = h == n - 1 ? 0 : (h == 0 ? n - 1 : -1);
      if (other >= 0) {
        float end[3];
        double e[3];
        points->GetPoint(other, e);
        for (int i = 0; i < 3; ++i) end[i] = float(e[i]);
        const float distance2 = vtkMath::Distance2BetweenPoints(cursorF, end);
        if (distance2 <= float(kPointRadius * kPointRadius)) {
          // Whichever end is dragged, the last point goes and point 0 stays as the joint. Since n
          // > 3, at least 3 points remain in the closed contour.
          RemoveContourPoint(n - 1);
          hoveredPoint = 0;
          SetPointColor(0, true);
          // Set before SetClosed, because a ModifiedEvent raised by the spline rebuilds the tube
          // from this flag.
          closed = true;
          contourSpline->SetClosed(1);
        }
      }
    }
    if (!moving) {
      // The first step only brings the cursor to the point, so a press off its centre does not
      // make it jump. Later steps move the point.
      points->GetPoint(hoveredPoint, dragStart);
      moving = true;
      view->MoveCursorToWorldPoint(dragStart);
    } else {
      points->SetPoint(hoveredPoint, cursorF);
      points->Modified();
    }
    contourMesh->Modified();
    pendingEdit = kMove;
    contourSpline->Modified();
  }
  if (pendingEdit == kAdd && onPointAdded) onPointAdded();
  Render();
  return true;
}

bool xDrawSurgicalGuideWidget::Hover(int x, int y, xViewWidget* view) {
  picker->Pick(x, y, view);
  vtkRenderer* renderer = view->GetRenderer();
  vtkPoints* points = contourMesh->GetPoints();
  const int n = int(points->GetNumberOfPoints());

  // The point nearest to the pointer ray, measured in the plane through it across the ray.
  double best = 1e299;
  int candidate = -1;
  for (int i = 0; i < n; ++i) {
    double p[3], direction[3] = {0, 0, 1}, origin[3] = {0, 0, 0}, crossing[3];
    points->GetPoint(i, p);
    ComputeWorldPointFromDisplay(renderer, x, y, p, direction, origin);
    ProjectPointToPlane(origin, p, direction, crossing);
    const double d2 = vtkMath::Distance2BetweenPoints(crossing, p);
    // With <=, equal distances go to the later point. With no points best stays 1e299, so the
    // radius test leaves no candidate.
    if (d2 <= best) {
      best = d2;
      candidate = i;
    }
  }
  if (std::sqrt(best) > kPointRadius) candidate = -1;
  bool changed = false;
  if (candidate != hoveredPoint) {
    SetPointColor(hoveredPoint, false);
    SetPointColor(candidate, true);
    hoveredPoint = candidate;
    changed = true;
  }
  if (hoveredSegment >= 0) {
    SetTubeHighlight(false);
    changed = true;
  }
  hoveredSegment = -1;

  bool rendered = false;
  if (hoveredPoint < 0 && n >= 2) {
    // The cursor is whichever pick lies nearer to the camera: the surface or the tube.
    double eventPoint[3], tubePoint[3], camera[3] = {0, 0, 0};
    GetEventPickPosition(PickTool(), eventPoint);
    picker->GetPickPosition(tubePoint);
    if (vtkCamera* active = renderer ? renderer->GetActiveCamera() : nullptr) active->GetPosition(camera);
    const double* cursor = vtkMath::Distance2BetweenPoints(tubePoint, camera) < vtkMath::Distance2BetweenPoints(eventPoint, camera)
                               ? tubePoint
                               : eventPoint;
    vtkPoints* samples = tubePolyline->GetPoints();
    double bestSegment = 1e299;
    int bestK = -1;
    for (vtkIdType k = 0; samples && k + 1 < samples->GetNumberOfPoints(); ++k) {
      double a[3], b[3], t = 0, closest[3];
      samples->GetPoint(k, a);
      samples->GetPoint(k + 1, b);
      // DistanceToLine returns the squared distance, hence the root below. A t outside 0 to 1
      // means the nearest place on the line lies beyond this piece's ends.
      const double d2 = vtkLine::DistanceToLine(cursor, a, b, t, closest);
      if (t >= 0 && t <= 1 && d2 <= bestSegment) {
        bestSegment = d2;
        bestK = int(k);
      }
    }
    if (bestK >= 0 && std::sqrt(bestSegment) <= 2 * kTubeRadius) {
      SetTubeHighlight(true);
      // Must match the sampling in RebuildContourTube. If kSamplesPerSegment + 1 were 11, pieces 0
      // to 10 would give segment 0 and pieces 11 to 21 segment 1.
      hoveredSegment = bestK / (kSamplesPerSegment + 1);
      Render();
      rendered = true;
    }
  }
  if (!rendered && changed) Render();
  return hoveredPoint >= 0 || hoveredSegment >= 0;
}

// ---- edits -------------------------------------------------------------------------------------

void xDrawSurgicalGuideWidget::CommitPendingEdit() {
  // Both button releases call this, so after a removal the second one finds kNone and only lifts
  // the suspension.
  if (pendingEdit == kNone) {
    suspended = false;
    return;
  }
  static const char* const kNames[] = {"", "Add Contour Point", "Move Contour Point", "Remove Contour Point"};
  const vtkIdType n = contourMesh->GetNumberOfPoints();
  if (std::unique_ptr<xDrawSurgicalGuideUndo> snapshot = std::move(beforeEdit)) {
    // Removing the point this very press added leaves nothing to undo.
    const bool cancelsItsAdd = pendingEdit == kRemove && snapshot->GetPoints()->GetNumberOfPoints() == n - 1;
    if (!cancelsItsAdd)
      if (xUndoManager* undo = GetUndoManager())
        undo->AddUndoGroup(GetUndoOwner(), snapshot.release(), kNames[pendingEdit], 2);
  }
  if (pendingEdit == kRemove) {
    const int h = hoveredPoint;
    // Removing point 0 of a closed contour only reopens it. All points stay, so its highlight has
    // to be reset here.
    if (h == 0 && closed) {
      closed = false;
      contourSpline->SetClosed(0);
      SetPointColor(0, false);
    } else if (h >= 0 && h < n) {
      // A closed contour keeps at least 3 points, so it is opened before dropping to 2.
      if (n == 3 && closed) {
        closed = false;
        contourSpline->SetClosed(0);
      }
      RemoveContourPoint(h);
    }
    contourSpline->Modified();
    hoveredPoint = -1;
    Render();
    // The left button may still be down after a right release. Without this the next move would
    // reach Drag with no hovered point and could append a new one.
    suspended = true;
  } else {
    suspended = false;
  }
  pendingEdit = kNone;
}

// Keeps points and colours in step but leaves the spline, the closed flag and the hover index to
// the callers, which raise contourSpline->Modified() afterwards.
void xDrawSurgicalGuideWidget::RemoveContourPoint(int index) {
  vtkPoints* points = contourMesh->GetPoints();
  if (index < 0 || index >= points->GetNumberOfPoints()) return;
  std::vector<std::array<float, 3>> list = CopyOut(points);
  list.erase(list.begin() + index);
  CopyIn(list, points);
  colors->RemoveTuple(index);
  contourMesh->GetPointData()->SetScalars(colors);
  contourMesh->Modified();
}

void xDrawSurgicalGuideWidget::RebuildContourTube() {
  vtkPoints* samples = tubePolyline->GetPoints();
  vtkCellArray* lines = tubePolyline->GetLines();
  samples->Reset();
  lines->Reset();
  const vtkIdType n = contourMesh->GetNumberOfPoints();
  if (n >= 2) {
    // The number of segments: an open contour of 4 points has 3, a closed one has 4, the extra one
    // running back to point 0.
    const int d = int(closed ? n : n - 1);
    const int steps = kSamplesPerSegment + 1;
    double u[3] = {0, 0, 0}, p[3], du[9];
    contourSpline->Evaluate(u, p, du);
    // The sample at u = 0 is added once. The loop starts at j = 1 because each segment begins on
    // the sample that ended the one before, which makes d * steps + 1 samples in all, the last at
    // u = 1.
    samples->InsertNextPoint(p);
    for (int i = 0; i < d; ++i)
      for (int j = 1; j <= steps; ++j) {
        u[0] = (i + double(j) / steps) / d;
        contourSpline->Evaluate(u, p, du);
        samples->InsertNextPoint(p);
      }
    const vtkIdType count = samples->GetNumberOfPoints();
    lines->InsertNextCell(count);
    for (vtkIdType k = 0; k < count; ++k) lines->InsertCellPoint(k);
  }
  samples->Modified();
  lines->Modified();
  tubePolyline->Modified();
}

void xDrawSurgicalGuideWidget::ResetContourPoints() {
  // Recorded before anything is cleared, since the undo record copies the contour in its
  // constructor.
  if (xUndoManager* undo = GetUndoManager())
    undo->AddUndoGroup(GetUndoOwner(), new xDrawSurgicalGuideUndo(this), "Reset Contour Points", 2);
  hoveredPoint = -1;
  hoveredSegment = -1;
  closed = false;
  contourMesh->GetPoints()->Reset();
  contourMesh->GetPoints()->Modified();
  colors->Reset();
  colors->Modified();
  contourMesh->Modified();
  tubePolyline->GetPoints()->Reset();
  tubePolyline->GetLines()->Reset();
  tubePolyline->Modified();
  pointsActor->VisibilityOn();
  contourSpline->ParameterizeByLengthOff();
  contourSpline->ClosedOff();
  contourSpline->Modified();
  SetTubeHighlight(false);
  Render();
}

// Exchanges rather than copies, so a second call with the same record restores the first state.
void xDrawSurgicalGuideWidget::SwapContour(bool& recordClosed, xVolumeLabel*& recordTarget, vtkPoints* recordPoints,
                                           vtkPolyData* recordTube) {
  std::swap(closed, recordClosed);
  std::swap(target, recordTarget);
  contourSpline->SetClosed(closed ? 1 : 0);
  SwapPoints(recordPoints, contourMesh->GetPoints());
  contourMesh->GetPoints()->Modified();
  const Rgb normal = ToolColor(0);
  // Colours are not part of the record, so they are resized to the new point count and all set to
  // the normal colour.
  colors->SetNumberOfTuples(contourMesh->GetNumberOfPoints());
  for (vtkIdType i = 0; i < colors->GetNumberOfTuples(); ++i) colors->SetTypedTuple(i, normal.data());
  colors->Modified();
  contourMesh->GetPointData()->SetScalars(colors);
  SwapMeshes(recordTube, tubePolyline, true);
  hoveredPoint = -1;
  hoveredSegment = -1;
  SetTubeHighlight(false);
  contourMesh->Modified();
  // Triggers RebuildContourTube, so a record that came without a tube gets one drawn from its
  // points.
  contourSpline->Modified();
}
