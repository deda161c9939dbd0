/*
 * Turns mouse clicks in one cross-section view into contour pieces that lie on a grid. A view
 * event binds the tool to its view. After that, the mouse handlers snap each position through
 * SnapCursor and move or add points of the piece being drawn. The button releases decide when that
 * piece is finished. A finished piece goes through FinishPiece and ChangeSection into the section,
 * which takes ownership, with an undo record made first. activeIndex and dragging carry the
 * drawing state between events: activeIndex is the point that follows the mouse, and dragging says
 * that such a point already exists.
 */
#include "xEditCrossSectionWidget.h"

#include "xArc2DLabel.h"
#include "xCADRuntime.h"
#include "xCrossSectionEditUndo.h"
#include "xDocumentState.h"
#include "xParametricCrossSection.h"
#include "xPolyData.h"
#include "xPolyLine2DLabel.h"
#include "xUndoManager.h"
#include "xViewWidget.h"

#include <QObject>

#include <vtkActor2D.h>
#include <vtkCamera.h>
#include <vtkCellArray.h>
#include <vtkCellData.h>
#include <vtkCoordinate.h>
#include <vtkPoints.h>
#include <vtkPolyDataMapper2D.h>
#include <vtkProperty2D.h>
#include <vtkRenderer.h>
#include <vtkTextActor.h>
#include <vtkTextProperty.h>
#include <vtkUnsignedCharArray.h>

#include <algorithm>
#include <cmath>

namespace {

// Label order: top, right, bottom, left.
enum Label { kOcclusal = 0, kVestibular = 1, kApical = 2, kPalatal = 3 };

// Both justifications are centred, so the display position set later in OnViewEvent is the middle
// of the text, also for the labels turned by 90 degrees.
vtkSmartPointer<vtkTextActor> MakeLabel(const QString& text, bool turned) {
  auto label = vtkSmartPointer<vtkTextActor>::New();
  label->SetInput(text.toUtf8().constData());
  vtkTextProperty* p = label->GetTextProperty();
  p->SetColor(1.0, 1.0, 0.0);
  p->SetFontSize(xEditCrossSectionWidget::kFontSize);
  p->SetJustificationToCentered();
  p->SetVerticalJustificationToCentered();
  if (turned) p->SetOrientation(90.0);
  label->PickableOff();
  return label;
}

}  // namespace

// Keeps a reference to the owner's pointer, not a copy of it, so each method must test section for
// null again. The grid, however, is sized here from the section that is in the slot at this
// moment.
xEditCrossSectionWidget::xEditCrossSectionWidget(xParametricCrossSection*& slot)
    : xWidget(true),
      section(slot),
      gridMesh(vtkSmartPointer<xPolyData>::New()),
      gridMapper(vtkSmartPointer<vtkPolyDataMapper2D>::New()),
      gridActor(vtkSmartPointer<vtkActor2D>::New()),
      worldCoordinate(vtkSmartPointer<vtkCoordinate>::New()),
      cursorMesh(vtkSmartPointer<xPolyData>::New()),
      cursorMapper(vtkSmartPointer<vtkPolyDataMapper2D>::New()),
      cursorActor(vtkSmartPointer<vtkActor2D>::New()) {
  // The indices must match the anchors table in OnViewEvent and the order that GetLabel promises.
  labels[kOcclusal] = MakeLabel(QObject::tr("Occlusal"), false);
  labels[kVestibular] = MakeLabel(QObject::tr("Vestibular"), true);
  labels[kApical] = MakeLabel(QObject::tr("Apical"), false);
  labels[kPalatal] = MakeLabel(QObject::tr("Palatal/Lingual"), true);

  // The grid mapper converts its points from world coordinates, so the grid follows the camera. It
  // needs a viewport for that, which OnViewEvent supplies.
  worldCoordinate->SetCoordinateSystemToWorld();
  gridMapper->SetInputData(gridMesh);
  gridMapper->SetTransformCoordinate(worldCoordinate);
  // The colours are stored one RGB triple per line, so the mapper has to read cell data and use
  // the bytes directly instead of sending them through a lookup table.
  gridMapper->ScalarVisibilityOn();
  gridMapper->SetScalarModeToUseCellData();
  gridMapper->SetColorModeToDirectScalars();
  gridActor->SetMapper(gridMapper);
  gridActor->GetProperty()->SetLineWidth(1.0f);
  gridActor->PickableOff();

  // The cursor mapper gets no transform coordinate, so its mesh is measured in pixels around the
  // actor's position and keeps its size at every zoom.
  cursorMapper->SetInputData(cursorMesh);
  cursorMapper->ScalarVisibilityOff();
  cursorActor->SetMapper(cursorMapper);
  cursorActor->GetProperty()->SetColor(1.0, 0.4, 0.0);
  cursorActor->GetProperty()->SetLineWidth(1.0f);
  cursorActor->PickableOff();
  cursorActor->VisibilityOff();

  BuildCursor();
  BuildGrid();
}

// The section's pieces belong to the section and can outlive the tool, so they are sent the
// destroyed event for this view as well. Without a bound view there is nothing to take out.
xEditCrossSectionWidget::~xEditCrossSectionWidget() {
  if (view) {
    view->RemoveProp(gridActor);
    view->RemoveProp(cursorActor);
    for (const auto& label : labels) view->RemoveProp(label);
    ShowSectionObjects(kViewDestroyed);
  }
}

// Fills the mesh and gridLines together, so that the drawn lines and the snapping positions agree.
// With 30 cells and a spacing of 0.5, h is 15, the lines run from -7.5 to 7.5, and there are 31 in
// each direction.
void xEditCrossSectionWidget::BuildGrid() {
  // A read project's values are bounded: a crafted GridSize must not make millions of lines.
  const int n = section ? std::clamp(int(section->GetGridSize()), 1, kMaxGridSize) : 30;
  const float read = section ? section->GetGridSpacing() : 0.5f;
  // The finite test is needed besides the sign test, because an infinite spacing is also greater
  // than zero.
  const float s = std::isfinite(read) && read > 0.0f ? read : 0.5f;
  const int h = n / 2;
  auto points = vtkSmartPointer<vtkPoints>::New();
  points->SetDataTypeToFloat();
  auto lines = vtkSmartPointer<vtkCellArray>::New();
  auto colors = vtkSmartPointer<vtkUnsignedCharArray>::New();
  colors->SetNumberOfComponents(3);
  colors->SetName("Colors");
  gridLines.assign(std::size_t(n + 1), 0.0f);
  const float lo = float(-h) * s, hi = float(h) * s;
  // Adds two points, one cell and one colour per call, which keeps the colour array in step with
  // the cells.
  const auto line = [&](float x0, float y0, float x1, float y1, const unsigned char rgb[3]) {
    const vtkIdType a = points->InsertNextPoint(x0, y0, 0.0f);
    const vtkIdType b = points->InsertNextPoint(x1, y1, 0.0f);
    const vtkIdType ids[2] = {a, b};
    lines->InsertNextCell(2, ids);
    colors->InsertNextTypedTuple(rgb);
  };
  static const unsigned char white[3] = {255, 255, 255}, green[3] = {0, 255, 0}, red[3] = {255, 0, 0};
  // Line h lies at 0 and gets the centre colour. Only this loop stores positions, since the
  // horizontal lines use the same ones and SnapToGrid reads the one list for both axes.
  for (int i = 0; i <= n; ++i) {
    const float x = float(i - h) * s;
    gridLines[std::size_t(i)] = x;
    line(x, lo, x, hi, i == h ? green : white);
  }
  for (int i = 0; i <= n; ++i) {
    const float y = float(i - h) * s;
    line(lo, y, hi, y, i == h ? red : white);
  }
  gridMesh->Initialize();
  gridMesh->SetPoints(points);
  gridMesh->SetLines(lines);
  gridMesh->GetCellData()->SetScalars(colors);
  gridMesh->Modified();
}

// With kCursorSize 10 this gives a square from -5 to 5 and a cross whose arms reach from -10 to
// 10, in pixels. Points 0 to 3 are the square's corners, 4 to 7 the ends of the arms.
void xEditCrossSectionWidget::BuildCursor() {
  const float c = float(kCursorSize), q = float(kCursorSize / 2);
  auto points = vtkSmartPointer<vtkPoints>::New();
  points->SetDataTypeToFloat();
  const float xyz[8][2] = {{-q, -q}, {q, -q}, {q, q}, {-q, q}, {-c, 0}, {c, 0}, {0, -c}, {0, c}};
  for (const auto& p : xyz) points->InsertNextPoint(p[0], p[1], 0.0f);
  auto lines = vtkSmartPointer<vtkCellArray>::New();
  const vtkIdType segments[6][2] = {{0, 1}, {1, 2}, {2, 3}, {3, 0}, {4, 5}, {6, 7}};
  for (const auto& ids : segments) lines->InsertNextCell(2, ids);
  cursorMesh->SetPoints(points);
  cursorMesh->SetLines(lines);
}

xPolyData* xEditCrossSectionWidget::GetGridMesh() const { return gridMesh; }
vtkActor2D* xEditCrossSectionWidget::GetGridActor() const { return gridActor; }
vtkActor2D* xEditCrossSectionWidget::GetCursorActor() const { return cursorActor; }
vtkTextActor* xEditCrossSectionWidget::GetLabel(int index) const { return labels[std::size_t(index)]; }

// Treats x and y separately, each against all of gridLines. On the 0.5 grid 0.74 gives 0.5, while
// 0.25 is a tie and gives 0.0, the lower line. A position outside the grid lands on the outermost
// line: 9.2 becomes 7.5 when the grid ends there.
std::array<float, 3> xEditCrossSectionWidget::SnapToGrid(double x, double y) const {
  const auto nearest = [this](double v) {
    float best = 0.0f;
    double distance = -1.0;
    for (float line : gridLines) {
      const double d = std::fabs(v - double(line));
      // The negative start value means that no line has been measured yet, so the first line is
      // always taken.
      if (distance < 0.0 || d < distance) {
        distance = d;
        best = line;
      }
    }
    return best;
  };
  return {nearest(x), nearest(y), 0.0f};
}

// Goes from display to world, snaps there, and converts the crossing back to pixels, because the
// cursor actor is positioned in pixels. It uses view unchecked, so callers must have passed
// IsOwnView first.
std::array<float, 3> xEditCrossSectionWidget::SnapCursor(int x, int y) {
  const double display[3] = {double(x), double(y), 0.0};
  double world[3];
  view->DisplayToWorld(display, world);
  const std::array<float, 3> snapped = SnapToGrid(world[0], world[1]);
  const double crossing[3] = {snapped[0], snapped[1], 0.0};
  double back[3];
  view->WorldToDisplay(crossing, back);
  cursorActor->SetPosition(back[0], back[1]);
  return snapped;
}

// At most one of the two pointers is set, because StartPiece drops both before it stores a new
// piece.
xVisual2DObject* xEditCrossSectionWidget::GetPieceBeingDrawn() const {
  if (polyline) return polyline.get();
  return arc.get();
}

bool xEditCrossSectionWidget::OnMouseMove(int x, int y, int, int, int, xViewWidget* source, xWidgetHit*) {
  if (!IsOwnView(source)) return false;
  // The cursor is moved even when no piece is being drawn and it is hidden, so it already stands
  // at the mouse when StartPiece shows it.
  const std::array<float, 3> snapped = SnapCursor(x, y);
  xVisual2DObject* piece = GetPieceBeingDrawn();
  if (!piece) {
    view->RenderView();
    return false;
  }
  // A new point is added only on a press while no point follows the mouse, which is the first
  // click of a piece in an empty section. In every other case the active point is moved, if there
  // is one.
  if (!leftPressed || dragging) {
    if (activeIndex != -1) piece->SetPoint(activeIndex, snapped.data());
  } else {
    dragging = true;
    activeIndex = piece->AddPoint(snapped.data());
  }
  view->RenderView();
  return true;
}

// Runs the move handler with the button marked as pressed, so a click places its point at the
// click position even if no move event came before it.
bool xEditCrossSectionWidget::OnLeftButtonDown(int x, int y, int modifiers, xViewWidget* source) {
  if (!IsOwnView(source)) return false;
  leftPressed = true;
  return OnMouseMove(x, y, x, y, modifiers, source, nullptr);
}

// Settles the point under the mouse, then either finishes the piece or duplicates that point as
// the next one to follow the mouse. For a polyline, the first click adds point 0 and its release
// makes point 1; the second click fixes point 1 and its release makes point 2.
bool xEditCrossSectionWidget::OnLeftButtonUp(int, int, int, xViewWidget* source) {
  if (!IsOwnView(source)) return false;
  leftPressed = false;
  dragging = false;
  xVisual2DObject* piece = GetPieceBeingDrawn();
  if (!piece || !section) return false;
  // This test must come before the closing test and the duplication. Setting dragging again keeps
  // the same point following the mouse, so the next press moves it instead of adding another.
  if (RepeatsPreviousPoint(*piece)) {
    // A second click on the same crossing places nothing: no zero-length segment, and a
    // polyline of two equal points does not count as closed.
    dragging = true;
    return false;
  }
  // A polyline can end by meeting itself or the start of the section's contour, whereas an arc
  // ends only by having all its points.
  const bool done = polyline ? piece->IsClosed() || section->ClosesContour(*piece) : piece->IsComplete();
  if (done) {
    FinishPiece();
    EndDrawing();
  } else if (piece->GetControlMesh()->GetPoints()->GetNumberOfPoints() > 0) {
    activeIndex = piece->DuplicateLastPoint();
    dragging = true;
  }
  return false;
}

// Exact comparison is enough for snapped points, since equal crossings come from the same
// gridLines entry. The first point has no predecessor and never counts as a repeat.
bool xEditCrossSectionWidget::RepeatsPreviousPoint(const xVisual2DObject& piece) const {
  vtkPoints* points = piece.GetControlMesh()->GetPoints();
  const vtkIdType n = points->GetNumberOfPoints();
  if (activeIndex < 1 || activeIndex >= n) return false;
  double a[3], b[3];
  points->GetPoint(activeIndex, a);
  points->GetPoint(activeIndex - 1, b);
  return a[0] == b[0] && a[1] == b[1];
}

bool xEditCrossSectionWidget::OnRightButtonDown(int, int, int, xViewWidget* source) {
  if (!IsOwnView(source)) return false;
  rightPressed = true;
  return false;
}

// Ends drawing in every case, even when no piece exists, so the cursor is hidden and the drawing
// state is reset.
bool xEditCrossSectionWidget::OnRightButtonUp(int, int, int, xViewWidget* source) {
  if (!IsOwnView(source)) return false;
  rightPressed = false;
  if (polyline) {
    // The last point only followed the mouse.
    if (polyline->RemoveLastPoint() < 1)
      polyline.reset();
    else
      FinishPiece();
  } else if (arc) {
    if (arc->IsComplete())
      FinishPiece();
    else
      arc.reset();
  }
  EndDrawing();
  return false;
}

bool xEditCrossSectionWidget::OnMiddleButtonDown(int, int, int, xViewWidget* source) {
  if (!IsOwnView(source)) return false;
  middlePressed = true;
  return false;
}

bool xEditCrossSectionWidget::OnMiddleButtonUp(int, int, int, xViewWidget* source) {
  if (!IsOwnView(source)) return false;
  middlePressed = false;
  return false;
}

// The closed test comes before StartPiece, so a refused start leaves a piece already being drawn
// in place.
bool xEditCrossSectionWidget::StartPolyline() {
  if (!section || section->IsClosed()) return false;
  StartPiece(std::make_unique<xPolyLine2DLabel>());
  return true;
}

bool xEditCrossSectionWidget::StartArc() {
  if (!section || section->IsClosed()) return false;
  StartPiece(std::make_unique<xArc2DLabel>());
  return true;
}

// Callers must have checked that section is not null, because its pieces are read here without a
// test.
void xEditCrossSectionWidget::StartPiece(std::unique_ptr<xVisual2DObject> piece) {
  DropPiecesBeingDrawn();
  // The cast only looks at the type; ownership moves when the typed pointer takes the object and
  // piece releases it. Without the release both would delete it.
  if (auto* line = dynamic_cast<xPolyLine2DLabel*>(piece.get())) {
    polyline.reset(line);
    piece.release();
  } else if (auto* curve = dynamic_cast<xArc2DLabel*>(piece.get())) {
    arc.reset(curve);
    piece.release();
  }
  xVisual2DObject* drawn = GetPieceBeingDrawn();
  // Shows the new piece in the view at once; without a bound view, OnViewEvent passes the event on
  // later.
  if (view) drawn->OnViewEvent(view, kViewUpdated);
  cursorActor->VisibilityOn();
  const auto& objects = section->GetObjects();
  if (!objects.empty()) {
    // The new piece continues the contour from where the last piece ended.
    float last[3];
    objects.back()->GetLastPoint(last);
    drawn->AddPoint(last);
    // The first copy stays fixed at the joint and the duplicate follows the mouse, so the next
    // click already places the second point.
    activeIndex = drawn->DuplicateLastPoint();
    dragging = true;
  } else {
    // In an empty section no point exists yet, so moves change nothing in the piece until the
    // first press adds one.
    activeIndex = -1;
    dragging = false;
  }
  UpdateViews();
}

void xEditCrossSectionWidget::DropPiecesBeingDrawn() {
  polyline.reset();
  arc.reset();
}

// The record must be built before the change runs, because it has to hold the earlier pieces.
// Update then rebuilds the outline before the group is registered. Without an undo manager the
// change still happens and the record is deleted here.
template <class Change>
void xEditCrossSectionWidget::ChangeSection(Change&& change) {
  if (!section) return;
  auto* record = new xCrossSectionEditUndo(section, [this] { AfterRestore(); });
  change(*section);
  section->Update();
  if (xUndoManager* undo = GetUndoManager())
    undo->AddUndoGroup(this, record, "Cross-Section Edit", 0);
  else
    delete record;
}

// The piece is moved out of the tool first, so it is no longer the one being drawn when the
// section changes. If the slot is empty, ChangeSection returns without running the change and the
// piece is destroyed on return.
void xEditCrossSectionWidget::FinishPiece() {
  std::unique_ptr<xVisual2DObject> piece;
  if (polyline)
    piece = std::move(polyline);
  else
    piece = std::move(arc);
  if (!piece) return;
  ChangeSection([&piece](xParametricCrossSection& s) { s.AddObject(std::move(piece)); });
}

void xEditCrossSectionWidget::EndDrawing() {
  cursorActor->VisibilityOff();
  activeIndex = -1;
  dragging = false;
  UpdateViews();
}

// An unfinished piece is dropped without an undo group. The test for existing pieces avoids
// recording a group that would change nothing.
void xEditCrossSectionWidget::ClearSection() {
  DropPiecesBeingDrawn();
  if (section && !section->GetObjects().empty())
    ChangeSection([](xParametricCrossSection& s) { s.ClearObjects(); });
  EndDrawing();
}

void xEditCrossSectionWidget::RemoveLastObject() {
  DropPiecesBeingDrawn();
  if (section && !section->GetObjects().empty())
    ChangeSection([](xParametricCrossSection& s) { s.RemoveLastObject(); });
  EndDrawing();
}

// Called by the undo record. The unfinished piece may start at the end of a piece that the restore
// has just removed, so it cannot be continued.
void xEditCrossSectionWidget::AfterRestore() {
  DropPiecesBeingDrawn();
  ShowSectionObjects(kViewUpdated);
  EndDrawing();
}

// The null test on each object allows empty entries in the section's list.
void xEditCrossSectionWidget::ShowSectionObjects(int code) {
  if (!view || !section) return;
  for (const auto& object : section->GetObjects())
    if (object) object->OnViewEvent(view, code);
}

// Goes through the document state when there is one and the tool has a view layout; otherwise only
// the tool's own view is updated.
void xEditCrossSectionWidget::UpdateViews() const {
  if (!view) return;
  if (xDocumentState* state = GetDocumentState(); state && GetViewLayout())
    state->UpdateViewsAndNotifyScene(false, view);
  else
    view->UpdateView(false);
}

// Binds the tool to the first view of its kind and ignores all others until that view is
// destroyed. A later view of that kind can then be bound in the same way.
void xEditCrossSectionWidget::OnViewEvent(xViewWidget* source, int code) {
  if (!source || source->GetKind() != kViewKind) return;
  if (view && source != view) return;
  const bool first = !view;
  vtkRenderer* renderer = source->GetRenderer();
  // Must be set before the grid can be drawn, since world coordinates are converted through this
  // renderer.
  if (first) worldCoordinate->SetViewport(renderer);
  if (code == kViewUpdated) {
    source->AddPropPlain(gridActor, 0);
    source->AddPropPlain(cursorActor, 0);
    const int* size = renderer->GetSize();
    // The anchors are computed again on every update, so the labels follow a resized view. In a
    // view of 800 by 600, m is 9 and the labels sit at (400, 591), (791, 300), (400, 9) and (9,
    // 300).
    const int w = size[0], h = size[1], m = kFontSize / 2 + 2;
    const int anchors[4][2] = {{w / 2, h - m}, {w - m, h / 2}, {w / 2, m}, {m, h / 2}};
    for (int i = 0; i < 4; ++i) {
      source->AddPropPlain(labels[std::size_t(i)], 0);
      labels[std::size_t(i)]->SetDisplayPosition(anchors[i][0], anchors[i][1]);
    }
  }
  // The pieces receive the destroyed event too, so this has to run before the tool lets go of the
  // view below.
  if (polyline) polyline->OnViewEvent(source, code);
  if (arc) arc->OnViewEvent(source, code);
  if (section)
    for (const auto& object : section->GetObjects())
      if (object) object->OnViewEvent(source, code);
  if (code == kViewDestroyed) {
    // The view goes: nothing of the tool may point at it afterwards.
    source->RemoveProp(gridActor);
    source->RemoveProp(cursorActor);
    for (const auto& label : labels) source->RemoveProp(label);
    // The return that follows keeps a view being destroyed from being bound as the first one.
    worldCoordinate->SetViewport(nullptr);
    view = nullptr;
    return;
  }
  // The camera is set up only once per bound view, so later updates keep the user's zoom and
  // position.
  if (first) {
    view = source;
    // Looking down -z with y up: the drawing's top is occlusal.
    vtkCamera* camera = renderer->GetActiveCamera();
    camera->SetFocalPoint(0, 0, 0);
    camera->SetPosition(0, 0, 1);
    camera->SetViewUp(0, 1, 0);
    double bounds[6];
    gridMesh->GetBounds(bounds);
    renderer->ResetCamera(bounds);
    camera->Zoom(1.3);
  }
}
