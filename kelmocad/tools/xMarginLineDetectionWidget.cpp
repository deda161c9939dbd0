// Before Qt: its emit macro breaks the TBB headers.
#include <tbb/blocked_range.h>
#include <tbb/parallel_for.h>

#include "xMarginLineDetectionWidget.h"

#include "xCADRuntime.h"
#include "xDocumentState.h"
#include "xHeadlightShader.h"
#include "xLoopSelfCrossing.h"
#include "xMarginLineDetectionParams.h"
#include "xMarginLineDetectionUndo.h"
#include "xMarginPathTracer.h"
#include "xMeshLabel.h"
#include "xParametricSpline.h"
#include "xPicker.h"
#include "xPointSearches.h"
#include "xPointSequences.h"
#include "xPolyData.h"
#include "xUndoManager.h"
#include "xViewLayout.h"
#include "xViewWidget.h"

#include <vtkActor.h>
#include <vtkGlyph3D.h>
#include <vtkMath.h>
#include <vtkParametricFunctionSource.h>
#include <vtkPointData.h>
#include <vtkPoints.h>
#include <vtkPolyDataMapper.h>
#include <vtkProperty.h>
#include <vtkSphereSource.h>
#include <vtkTubeFilter.h>
#include <vtkUnsignedCharArray.h>

#include <QObject>

#include <limits>
#include <vector>

namespace {

vtkSmartPointer<vtkPoints> FloatPoints() {
  auto points = vtkSmartPointer<vtkPoints>::New();
  points->SetDataTypeToFloat();
  return points;
}

void Render() {
  if (xDocumentState* state = GetDocumentState()) state->RenderAndNotifyScene();
}

// Distance of the point from the line through origin along the unit direction.
double DistanceToRay(const double point[3], const double origin[3], const double direction[3]) {
  // The direction must have unit length, or the part removed along the line is wrong. For origin
  // (0,0,0), direction (0,0,1) and point (3,4,7), along is 7, the remainder is (3,4,0) and the
  // distance 5.
  double d[3] = {point[0] - origin[0], point[1] - origin[1], point[2] - origin[2]};
  const double along = vtkMath::Dot(d, direction);
  for (int k = 0; k < 3; ++k) d[k] -= along * direction[k];
  return vtkMath::Norm(d);
}

}  // namespace

xMarginLineDetectionWidget::xMarginLineDetectionWidget(xMeshLabel* meshLabel, vtkPolyData* initialSeeds,
                                                       xMarginPathTracer* tracer)
    // The marker group makes the first seed's group undoable while the editor is the active tool.
    : xWidget(true),
      seedSphere(vtkSmartPointer<vtkSphereSource>::New()),
      seedGlyphs(vtkSmartPointer<vtkGlyph3D>::New()),
      seeds(vtkSmartPointer<xPolyData>::New()),
      seedColours(vtkSmartPointer<vtkUnsignedCharArray>::New()),
      spline(vtkSmartPointer<xParametricSpline>::New()),
      curvePoints(FloatPoints()),
      curveSource(vtkSmartPointer<vtkParametricFunctionSource>::New()),
      emptyCurve(vtkSmartPointer<vtkPolyData>::New()),
      tube(vtkSmartPointer<vtkTubeFilter>::New()),
      model(meshLabel),
      picker(std::make_unique<xPicker>()),
      detection(tracer),
      params(std::make_unique<xMarginLineDetectionParams>()) {
  // Both colours come from the class defaults or neither does; with fewer than two entries the
  // members keep their initial values.
  if (classDefaults.colors.size() >= 2) {
    seedColour = classDefaults.colors[0];
    highlightColour = classDefaults.colors[1];
  }
  seedSphere->SetRadius(kSeedRadius);
  seedSphere->SetThetaResolution(100);
  seedSphere->SetPhiResolution(100);
  seeds->SetPoints(FloatPoints());
  seedColours->SetName("colors");
  seedColours->SetNumberOfComponents(3);
  // The glyphs take their colours from this array, so it needs one tuple per seed; every change to
  // the number of seeds has to resize it too.
  seeds->GetPointData()->SetScalars(seedColours);
  seedGlyphs->SetInputData(seeds);
  seedGlyphs->SetSourceConnection(seedSphere->GetOutputPort());
  // Otherwise the filter would size the spheres by their colour scalars, and they would no longer
  // match kSeedRadius, which the hover test relies on.
  seedGlyphs->ScalingOff();
  seedGlyphs->SetColorModeToColorByScalar();
  auto seedMapper = vtkSmartPointer<vtkPolyDataMapper>::New();
  seedMapper->SetInputConnection(seedGlyphs->GetOutputPort());
  seedActor = vtkSmartPointer<vtkActor>::New();
  seedActor->SetMapper(seedMapper);
  seedActor->PickableOff();
  SetHeadlightShader(seedActor);

  spline->SetSplineType(0);
  spline->ClosedOn();
  spline->SetPoints(curvePoints);
  curveSource->SetParametricFunction(spline);
  curveSource->SetUResolution(kCurveResolution);
  tube->SetRadius(kTubeRadius);
  tube->SetNumberOfSides(20);
  auto curveMapper = vtkSmartPointer<vtkPolyDataMapper>::New();
  curveMapper->SetInputConnection(tube->GetOutputPort());
  curveMapper->ScalarVisibilityOff();
  curveActor = vtkSmartPointer<vtkActor>::New();
  curveActor->SetMapper(curveMapper);
  curveActor->PickableOff();
  curveActor->GetProperty()->SetColor(1, 0, 0);

  // The model is the only actor given to this picker, so a pick yields a position on the model and
  // not on a seed or the tube.
  if (model && model->GetActor()) picker->AddActor(model->GetActor(), model);
  if (initialSeeds && initialSeeds->GetNumberOfPoints() > 0) {
    seeds->GetPoints()->DeepCopy(initialSeeds->GetPoints());
    RecolourAll();
    // ComputeCurve traces only while this flag is set, and clears it afterwards.
    changed = true;
    ComputeCurve();
  }
  // Needed when there are no initial seeds: it gives the tube its empty input and hides the curve
  // actor.
  CurveModified();
}

xMarginLineDetectionWidget::~xMarginLineDetectionWidget() {
  if (xViewLayout* layout = GetViewLayout()) {
    layout->RemovePropFromAllViews(seedActor);
    layout->RemovePropFromAllViews(curveActor);
  }
}

bool xMarginLineDetectionWidget::HasResult() const {
  return curvePoints->GetNumberOfPoints() > 0 && seeds->GetNumberOfPoints() > 1;
}

// The result stays owned by the widget. With two or more curve points it is the source's live
// output, which later edits change, so a caller that wants to keep a state must copy it.
vtkPolyData* xMarginLineDetectionWidget::GetCurve() const {
  if (curvePoints->GetNumberOfPoints() < 2) return emptyCurve;
  curveSource->Update();
  return curveSource->GetOutput();
}

// The curve points are edited in place, so the spline and its source are marked modified here to
// be evaluated again. Call this after every change to curvePoints.
void xMarginLineDetectionWidget::CurveModified() {
  spline->Modified();
  curveSource->Modified();
  // A spline of fewer than two points cannot be evaluated: the tube then shows nothing.
  if (curvePoints->GetNumberOfPoints() < 2)
    tube->SetInputData(emptyCurve);
  else
    tube->SetInputConnection(curveSource->GetOutputPort());
  curveActor->SetVisibility(IsEnabled() && curvePoints->GetNumberOfPoints() >= 2);
}

// An index outside the array is ignored, which lets HoverSeed pass -1 for "no seed" without a
// check of its own.
void xMarginLineDetectionWidget::SetSeedColour(int index, bool highlight) {
  if (index < 0 || index >= seedColours->GetNumberOfTuples()) return;
  const auto& c = highlight ? highlightColour : seedColour;
  seedColours->SetTypedTuple(index, c.data());
  seedColours->Modified();
}

// Gives every seed the plain colour, the hovered one included, so callers reset hovered to -1
// first. The array gets its final size before the parallel loop: the threads then write separate,
// existing tuples and nothing is reallocated under them.
void xMarginLineDetectionWidget::RecolourAll() {
  const vtkIdType n = seeds->GetNumberOfPoints();
  seedColours->SetNumberOfTuples(n);
  const auto colour = seedColour;
  vtkUnsignedCharArray* colours = seedColours;
  using Range = tbb::blocked_range<vtkIdType>;
  tbb::parallel_for(Range(0, n, 1024), [colours, colour](const Range& r) {
    for (vtkIdType i = r.begin(); i < r.end(); ++i) colours->SetTypedTuple(i, colour.data());
  });
  seedColours->Modified();
  seeds->Modified();
}

// Has to run before the seeds change, because the record copies the state it finds. Without an
// undo manager the edit goes ahead unrecorded.
void xMarginLineDetectionWidget::RecordUndo() {
  if (xUndoManager* undo = GetUndoManager())
    undo->AddUndoGroup(GetUndoOwner(), new xMarginLineDetectionUndo(this), "Margin Line Detection", 1);
}

// Expects a unit direction. Between equally near seeds the later one wins through the <= test, and
// with no seeds the distance stays infinite, which clears the hover.
int xMarginLineDetectionWidget::HoverRay(const double origin[3], const double direction[3]) {
  int best = -1;
  double nearest = std::numeric_limits<double>::infinity();
  for (vtkIdType i = 0; i < seeds->GetNumberOfPoints(); ++i) {
    double p[3];
    seeds->GetPoint(i, p);
    const double d = DistanceToRay(p, origin, direction);
    if (d <= nearest) {
      nearest = d;
      best = int(i);
    }
  }
  HoverSeed(nearest <= kSeedRadius ? best : -1);
  return hovered;
}

// Keeps at most one seed highlighted: the old one is recoloured before hovered changes. Either
// index may be -1.
void xMarginLineDetectionWidget::HoverSeed(int index) {
  if (index == hovered) return;
  SetSeedColour(hovered, false);
  hovered = index;
  SetSeedColour(hovered, true);
}

// The state picks the action: modifier value 3 deletes the hovered seed; value 0 adds a seed when
// none is hovered, moves it during a drag, and otherwise starts a drag. Deleting needs no world
// point, the others return false without one. The curve is not traced here but in Release.
bool xMarginLineDetectionWidget::PressAt(const double* world, int modifiers) {
  if (modifiers == 3) {
    if (hovered < 0) return false;
    RecordUndo();
    vtkNew<vtkPoints> kept;
    kept->SetDataTypeToFloat();
    for (vtkIdType i = 0; i < seeds->GetNumberOfPoints(); ++i)
      if (i != hovered) kept->InsertNextPoint(seeds->GetPoint(i));
    seeds->GetPoints()->DeepCopy(kept);
    // The index now names another seed or none, so it is dropped before the recolouring.
    hovered = -1;
    RecolourAll();
    changed = true;
    Render();
    return true;
  }
  if (modifiers != 0 || !world) return false;
  if (hovered < 0) {
    RecordUndo();
    seeds->GetPoints()->InsertNextPoint(world);
    seeds->GetPoints()->Modified();
    seedColours->InsertNextTypedTuple(highlightColour.data());
    // Must be set before InsertNewSeed, which moves the highlight starting from this index.
    hovered = int(seeds->GetNumberOfPoints() - 1);
    InsertNewSeed();
    seeds->Modified();
    changed = true;
  } else if (dragging) {
    // No undo record is made here: the one from the start of the drag covers all its moves.
    seeds->GetPoints()->SetPoint(hovered, world);
    seeds->GetPoints()->Modified();
    seeds->Modified();
    changed = true;
  } else {
    RecordUndo();
    seeds->GetPoint(hovered, dragStart);
    dragging = true;
  }
  Render();
  return true;
}

// Moves the seed just appended to its place in the loop by comparing indices of nearest curve
// points. It works on the curve traced before the seed was added, so it must run before the next
// ComputeCurve.
void xMarginLineDetectionWidget::InsertNewSeed() {
  const vtkIdType n = seeds->GetNumberOfPoints();
  // With two seeds or fewer, every order gives the same closed loop.
  if (n <= 2) return;
  const auto nearestOnCurve = [this](vtkIdType seed) {
    double p[3];
    seeds->GetPoint(seed, p);
    return FindClosestPointIndexD(curvePoints, p, nullptr);
  };
  const vtkIdType a = nearestOnCurve(n - 1);
  // There is no curve to compare with, so the seed stays last.
  if (a < 0) return;
  std::vector<vtkIdType> s;
  for (vtkIdType j = 0; j + 1 < n; ++j) s.push_back(nearestOnCurve(j));
  const vtkIdType m = vtkIdType(s.size()), last = curvePoints->GetNumberOfPoints() - 1;
  vtkIdType position = -1;
  for (vtkIdType j = 0; j < m; ++j) {
    // Stretch j runs from seed j to the next one, and the last stretch to the end of the curve.
    // With s = {0, 40, 90}, last = 130 and a = 60, stretch 1 matches and the position is 2; a =
    // 100 matches stretch 2 and gives 3, where the seed already is.
    const vtkIdType b = j + 1 < m ? s[size_t(j + 1)] : last;
    if (s[size_t(j)] < a && b >= a) position = j + 1;
  }
  if (position < 0 || position == n - 1) return;
  // A seed goes in between two others only when it was placed on their stretch of the curve.  The
  // next click of a ring drawn round a margin lies away from the curve, yet its nearest curve point
  // may be on an earlier stretch (one that ran past that place on its way along the crests); put
  // there, the seed loop folds over itself and the ring leaves the margin.  It closes the loop
  // instead, in the order it was clicked, whichever way round the ring is drawn.
  double added[3], nearest[3];
  seeds->GetPoint(n - 1, added);
  curvePoints->GetPoint(a, nearest);
  // Both sides are squared, so the limit is a distance of two seed radii.
  if (vtkMath::Distance2BetweenPoints(added, nearest) > 4 * kSeedRadius * kSeedRadius) return;
  // The seeds behind the position move one place on; the highlight goes with the new seed.
  vtkPoints* points = seeds->GetPoints();
  // Runs from the back so that each point is copied before it is overwritten. The colours need no
  // shift, since all seeds but the new one are plain.
  for (vtkIdType i = n - 1; i > position; --i) points->SetPoint(i, points->GetPoint(i - 1));
  points->SetPoint(position, added);
  points->Modified();
  SetSeedColour(hovered, false);
  hovered = int(position);
  SetSeedColour(hovered, true);
}

// Ends a press or drag. The tracing waits until here, so dragging a seed does not retrace the
// curve on each mouse move.
void xMarginLineDetectionWidget::Release() {
  dragging = false;
  ComputeCurve();
  if (xDocumentState* state = GetDocumentState()) state->UpdateViewsAndNotifyScene(false, nullptr);
}

bool xMarginLineDetectionWidget::AddSeed(const double world[3]) {
  // With a seed still hovered, PressAt would start a drag instead of adding one.
  HoverSeed(-1);
  changed = false;
  const bool placed = PressAt(world, 0);
  Release();
  return placed;
}

// Traces only after a change and with at least two seeds; fewer than two empty the curve. In
// either case the flag is cleared and the display brought up to date.
void xMarginLineDetectionWidget::ComputeCurve() {
  if (changed && seeds->GetNumberOfPoints() >= 2 && detection && model) {
    std::vector<vtkIdType> ids;
    for (vtkIdType i = 0; i < seeds->GetNumberOfPoints(); ++i) {
      double p[3];
      seeds->GetPoint(i, p);
      const float f[3] = {float(p[0]), float(p[1]), float(p[2])};
      ids.push_back(model->FindClosestPointF(f, true));
    }
    // Repeating the first id closes the loop: seeds at model points 5, 9 and 14 are traced as 5,
    // 9, 14, 5.
    ids.push_back(ids.front());
    detection->Trace(ids, curvePoints);
    RemoveSmallLoopFolds(curvePoints, kLargestFoldShare);
  } else if (changed && seeds->GetNumberOfPoints() < 2) {
    curvePoints->Reset();
    curvePoints->Modified();
  }
  changed = false;
  CurveModified();
}

// Exchanges contents with the caller's points, which then hold the previous state, so the same
// call reverses itself. The curve comes back as stored, without a new trace.
void xMarginLineDetectionWidget::SwapState(vtkPoints* otherSeeds, vtkPoints* otherCurve) {
  SwapPoints(seeds->GetPoints(), otherSeeds);
  seeds->GetPoints()->Modified();
  // The restored list may be shorter or ordered differently, so the old index cannot be kept.
  hovered = -1;
  RecolourAll();
  SwapPoints(curvePoints, otherCurve);
  curvePoints->Modified();
  CurveModified();
}

// Serves both moves and presses. With the left button up it only updates the hover; with it down
// it calls PressAt and leaves the hovered seed alone, so a fast drag cannot lose it.
bool xMarginLineDetectionWidget::MainHandler(int x, int y, int modifiers, xViewWidget* view) {
  if (!view || view->GetKind() != 0 || rightPressed) return false;
  if (!leftPressed) {
    int best = -1;
    double nearest = std::numeric_limits<double>::infinity();
    for (vtkIdType i = 0; i < seeds->GetNumberOfPoints(); ++i) {
      double p[3], origin[3] = {0, 0, 0}, direction[3] = {0, 0, 0};
      seeds->GetPoint(i, p);
      ComputeWorldPointFromDisplay(view->GetRenderer(), x, y, p, direction, origin);
      // DistanceToRay needs a unit direction; a ray of zero length has none, and the seed is
      // skipped.
      if (vtkMath::Normalize(direction) == 0.0) continue;
      const double d = DistanceToRay(p, origin, direction);
      if (d <= nearest) {
        nearest = d;
        best = int(i);
      }
    }
    HoverSeed(nearest <= kSeedRadius ? best : -1);
    Render();
    return hovered >= 0;
  }
  double world[3];
  // world is filled only on a hit, so PressAt gets null otherwise. With modifiers held no pick is
  // made, as deleting works on the hovered seed.
  const bool hit = modifiers == 0 && picker->Pick(x, y, view) >= 0;
  if (hit) picker->GetPickPosition(world);
  // Has to be read before PressAt, which sets dragging itself.
  const bool startsDrag = modifiers == 0 && hit && hovered >= 0 && !dragging;
  const bool handled = PressAt(hit ? world : nullptr, modifiers);
  // The drag starts exactly on the seed, wherever on it the press was.
  if (handled && startsDrag) view->MoveCursorToWorldPoint(dragStart);
  return handled;
}

bool xMarginLineDetectionWidget::OnMouseMove(int x, int y, int, int, int modifiers, xViewWidget* view, xWidgetHit*) {
  return MainHandler(x, y, modifiers, view);
}

bool xMarginLineDetectionWidget::OnLeftButtonDown(int x, int y, int modifiers, xViewWidget* view) {
  leftPressed = true;
  // Cleared at each press so that the release retraces only if this press or its drag changed a
  // seed.
  changed = false;
  return MainHandler(x, y, modifiers, view);
}

bool xMarginLineDetectionWidget::OnLeftButtonUp(int, int, int, xViewWidget*) {
  leftPressed = false;
  Release();
  return false;
}

QString xMarginLineDetectionWidget::GetTitle() const { return QObject::tr("Detect margin line"); }

xWidget::ParameterList xMarginLineDetectionWidget::GetParameterObjects() const {
  return {{GetTitle(), params.get()}};
}

void xMarginLineDetectionWidget::Hide() {
  seedActor->VisibilityOff();
  curveActor->VisibilityOff();
}

void xMarginLineDetectionWidget::Show() {
  seedActor->VisibilityOn();
  // Unlike the seeds, the curve stays hidden while it has fewer than two points.
  curveActor->SetVisibility(curvePoints->GetNumberOfPoints() >= 2);
}

void xMarginLineDetectionWidget::OnViewEvent(xViewWidget* view, int code) {
  if (!view || view->GetKind() != 0 || (code != kViewShown && code != kViewUpdated)) return;
  view->AddProp(seedActor, 0);
  view->AddProp(curveActor, 0);
  // Adding gives the actors the views' material: the curve's colour goes on after it.
  curveActor->GetProperty()->SetColor(1, 0, 0);
}
