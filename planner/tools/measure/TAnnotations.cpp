/*
 * Carries one text annotation of a 2D view from the placing clicks to drawing and the project
 * store. The first press puts both points at the cursor, mouse moves carry the second one along,
 * and the next press runs the text dialog, whose answer reaches AddAnnot as a signal while
 * FinishDrawing is still waiting. interactionMode decides how presses and moves are handled, and
 * the text itself lives in tInfo, which drawing, saving and loading share.
 */
#include "TAnnotations.h"

#include "CXml.h"
#include "TAnnotationsDlg.h"
#include "TInfoBox.h"
#include "TItem2DCollection.h"
#include "TPlannerServices.h"
#include "TWidget2D.h"

#include <QMouseEvent>

#include <cmath>

namespace {

constexpr double kDiscDiameter = 8;
// Closer than this on the screen the two points give no arrow.
constexpr double kNoArrowPixels = 0.000001;
constexpr int kSolidPen = 1;
const char* const kTextKey = "ANNOTATION_TEXT";

}  // namespace

TAnnotations::TAnnotations() {
  type = _ANNOTATION;
  pointCapacity = 2;
  TAnnotations::Reset();
}

TAnnotations::~TAnnotations() = default;

TAnnotations::DialogRunner& TAnnotations::RunDialog() {
  // One runner serves all annotations, and callers get a reference to it, so an assignment lasts
  // until the next one. An empty function is allowed: FinishDrawing then skips the dialog and the
  // text stays as it was.
  static DialogRunner runner = [](TAnnotationsDlg& dialog) { dialog.exec(); };
  return runner;
}

void TAnnotations::InstallAnnotationMaker() {
  TItem2DCollection::SetAnnotationMaker([](TItem2DCollection& items) -> std::unique_ptr<TItem2D> {
    auto annotation = std::make_unique<TAnnotations>();
    // Connected before the item is handed over, so the collection hears the finish of the very
    // first placement. Qt drops the connection when either side is destroyed.
    QObject::connect(annotation.get(), &TAnnotations::annotFinish, &items, &TItem2DCollection::ItemFinish);
    return annotation;
  });
}

void TAnnotations::Reset() {
  type = _ANNOTATION;
  pointCapacity = 2;
  // Destroys the dialog, so a pointer taken earlier from GetDialog is no longer valid after a
  // reset.
  dialog.reset();
  TItem2D::Reset();
  AllocateAllPoints();
}

QString TAnnotations::GetText() const { return tInfo ? tInfo->GetLine(0) : QString(); }

void TAnnotations::AddAnnot(QString text) {
  if (!tInfo) return;
  tInfo->SetLineCount(1);
  tInfo->SetLine(text, 0);
  Refresh(nullptr, 0);
}

// ---- drawing ------------------------------------------------------------------------------------

void TAnnotations::Draw(TWidget2D* widget, TPresenterWindow*) {
  if (!widget || pointCount < 2 || !IsShownIn(widget)) return;
  const double* start = points[0].data();
  const double* head = points[1].data();
  DrawDisc(widget, start, kDiscDiameter, color);
  double s0[2], s1[2];
  widget->WorldToScreen(start, s0);
  widget->WorldToScreen(head, s1);
  // The distance is taken in screen pixels, not world units. Right after the first click both
  // points coincide, the distance is 0, and only the disc is drawn.
  if (std::hypot(s1[0] - s0[0], s1[1] - s0[1]) >= kNoArrowPixels) widget->DrawArrow(head, start, color);
  if (!tInfo || GetText().isEmpty()) return;
  tInfo->SetFont(PlannerServices().GetViewTextFont());
  double anchor[3];
  tInfo->GetAnchor(anchor);
  widget->DrawTranslucentLine(start, anchor, Qt::white, kSolidPen);
  tInfo->Draw(widget);
}

void TAnnotations::SetSelected(int value) { SetSelectedInColour(value); }

// ---- project store ------------------------------------------------------------------------------

void TAnnotations::SaveToXML(CXml* store, const QString& prefix) {
  if (!store) return;
  TItem2D::SaveToXML(store, prefix);
  store->SetStringData(prefix + kTextKey, GetText());
}

void TAnnotations::LoadFromXML(CXml* store, const QString& prefix) {
  if (!store) return;
  TItem2D::LoadFromXML(store, prefix);
  QString text;
  store->GetStringData(prefix + kTextKey, text);
  if (tInfo) {
    tInfo->SetLineCount(1);
    tInfo->SetLine(text, 0);
  }
}

// ---- status and the mouse -----------------------------------------------------------------------

QString TAnnotations::StatusText(int code) {
  switch (code) {
    case kModePlacing:
      return tr("Click to define the End of the annotation arrow.");
    case kModeIdle:
      return tr("Idle");
    case kModeMovePoint:
      return tr("Moving annotation");
    case 2:
      return tr("Click to move annotation point");
    default:
      return QString();
  }
}

void TAnnotations::ShowStatusText(int code) { ShowStatusMessage(StatusText(code)); }

void TAnnotations::FinishDrawing() {
  // A new dialog replaces that of an earlier finish and is kept afterwards, so GetDialog still
  // answers once the dialog has closed.
  dialog = std::make_unique<TAnnotationsDlg>();
  connect(dialog.get(), &TAnnotationsDlg::returnValue, this, &TAnnotations::AddAnnot);
  if (RunDialog()) RunDialog()(*dialog);
  // Runs after the dialog has returned, so the text is already in the info box when the base class
  // and the receivers of annotFinish act. A dialog closed without OK finishes the annotation too,
  // with its text unchanged.
  TItem2D::FinishDrawing();
  emit annotFinish(static_cast<TObjectType>(type));
}

int TAnnotations::MousePress(QMouseEvent* event, TWidget2D* widget) {
  double pos[2];
  TakePressPosition(event, pos);
  if (interactionMode == kModeDrawing) {
    SetPoint(pos, widget, 0);
    // Point 1 starts on top of point 0 so that Draw finds its two points at once; MouseMove then
    // pulls it away.
    SetPoint(pos, widget, 1);
    tInfo->SetAnchor(points[0].data());
    interactionMode = kModePlacing;
    RefreshIn(widget);
    return 1;
  }
  if (interactionMode == kModePlacing) {
    FinishDrawing();
    tInfo->SetAnchor(points[0].data());
    RefreshIn(widget);
    return 0;
  }
  return StartDrag(FindPoint(pos, widget), widget);
}

int TAnnotations::MouseMove(QMouseEvent* event, TWidget2D* widget) {
  double pos[2];
  TakeMovePosition(event, pos);
  switch (interactionMode) {
    case kModePlacing:
      SetPoint(pos, widget, 1);
      ShowStatusText(kModePlacing);
      SetArrowCursor(widget);
      RefreshIn(widget);
      return 1;
    case kModeMovePoint:
      return DragActivePoint(pos, widget);
    default:
      return Hover(pos, widget);
  }
}

int TAnnotations::MouseUp(QMouseEvent*, TWidget2D* widget) {
  const int kept = EndDrag();
  if (kept == 0) SetArrowCursor(widget);
  return kept;
}
