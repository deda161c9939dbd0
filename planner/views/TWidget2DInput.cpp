// TWidget2D's mouse, wheel and key handling.
//
// The view handles navigation itself (pan, wheel zoom, the view menu, the implant keys) and offers
// everything else to its clients in their order; a press, move or release is first handed to the
// main window's dispatch (TViewServices::ViewMousePress2D ...), which decides the order of its own
// item collections and view controls, and then only to the view's other clients.  Every
// client call may close the view (a layout change), so each handler checks that the view is still
// alive before it touches its own state again.

#include "TWidget2D.h"

#include "T2DProvider.h"
#include "TImageType.h"
#include "TPresenter2D.h"
#include "TPresenterWindow.h"
#include "TRawData.h"
#include "TViewServices.h"
#include "TWidget2DClient.h"

#include <QCoreApplication>
#include <QCursor>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPixmap>
#include <QPointer>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace {

// A zoom step changes the zoom by |dy| percent; beyond 90 % a step would zoom to nothing.
constexpr double kMaxStepPercent = 90.0;
// The implant keys: 0.1 mm a move, 1 degree a turn.
constexpr double kMoveStepMm = 0.1;
constexpr double kTurnStepDegrees = 1.0;
// Layouts with their own meaning of some input.
constexpr int kLayoutControlRotation = 9;
constexpr int kLayoutColouredViews = 10;
constexpr int kLayoutNoViewMenu = 16;
constexpr int kLayoutNerve = 17;
constexpr int kLayoutItemRotation = 19;

// Offers the event to the clients in order until one takes it.  A handler may remove clients or
// even close the view (a layout change): removed clients are skipped, and a view that went
// counts as having taken the event so that nothing touches it afterwards.
// After the main window dispatched the event (skipDispatched), the clients it dispatched to are
// not asked a second time.
template <class Handler>
bool OfferToClients(TWidget2D* view, Handler handler, bool skipDispatched = false) {
  const QPointer<TWidget2D> alive(view);
  const std::vector<TWidget2DClient*> order = view->Clients();
  for (TWidget2DClient* client : order) {
    if (!alive) return true;
    const auto& current = view->Clients();
    if (std::find(current.begin(), current.end(), client) == current.end()) continue;
    if (skipDispatched && ViewServices().IsDispatchedClient(client)) continue;
    if (handler(client)) return true;
  }
  return !alive;
}

// The event's position in whole widget pixels, halves away from zero.
QPoint Rounded(const QPointF& p) { return QPoint(qRound(p.x()), qRound(p.y())); }

int Sign(int value) { return (value > 0) - (value < 0); }

}  // namespace

// ---- pane gestures -----------------------------------------------------------------------------

std::vector<TWidget2D*> TWidget2D::PaneWidgets() {
  std::vector<TWidget2D*> list;
  if (const auto* pane = qobject_cast<const TPresenterWindow*>(parentWidget())) {
    for (int i = 0; i < pane->GetWidget2DCount(); ++i)
      if (TWidget2D* w = pane->GetWidget2DAt(i)) list.push_back(w);
  }
  if (std::find(list.begin(), list.end(), this) == list.end()) list.push_back(this);
  return list;
}

void TWidget2D::BeginDrag() {
  if (presenter) presenter->SetInteractive(1);
}

void TWidget2D::PanPane(int dx, int dy) {
  std::vector<QPointer<TWidget2D>> list;
  for (TWidget2D* w : PaneWidgets()) list.emplace_back(w);
  for (const QPointer<TWidget2D>& w : list)
    if (w) w->PanBy(dx, dy);
}

void TWidget2D::EndPaneGesture() {
  std::vector<QPointer<TWidget2D>> list;
  for (TWidget2D* w : PaneWidgets()) list.emplace_back(w);
  for (const QPointer<TWidget2D>& w : list)
    if (w) w->EndInteraction();
  middlePan = false;
  setCursor(Qt::ArrowCursor);
}

void TWidget2D::ResetMouseState() {
  leftDown = 0;
  rightDown = 0;
  rightPress = false;
}

void TWidget2D::ClearMouseState() {
  hoverState = 0;
  pickState = 0;
  ResetMouseState();
  middleWindowing = false;
  if (middlePan || dragState == 2) {
    middlePan = false;
    dragState = 0;
  }
}

// ---- zoom ----------------------------------------------------------------------------------------

void TWidget2D::WheelZoom(QWheelEvent* event) {
  T2DProvider* provider = GetProvider();
  // Nothing to zoom in a picture of the 3D view, nor in a view that has no pixels to show it in.
  if (!event || !provider || GetImageType() == IMAGE_3D || width() <= 0 || height() <= 0) return;
  const double screen[2] = {event->position().x(), event->position().y()};
  presenter->ScreenToImage(screen, anchor);
  const int imageWidth = provider->GetWidth();
  if (anchor[0] < 0 || anchor[0] > imageWidth) anchor[0] = imageWidth / 2;
  zoomTravel = 0;
  zoomLimit = presenter->GetZoom() / 3;
  presenter->GetCentre(viewCentre);
  anchorOffset[0] = viewCentre[0] - anchor[0];
  anchorOffset[1] = viewCentre[1] - anchor[1];
  // One notch of 120 counts as a drag of 10 pixels up the view.
  currentPos.ry() += event->angleDelta().y() / 12;
  ZoomStep();
}

void TWidget2D::DragZoom(QMouseEvent* event) {
  if (!event) return;
  currentPos = Rounded(event->localPos());
  if (presenter && GetImageType() != IMAGE_3D && width() > 0 && height() > 0) ZoomStep();
  lastPos = Rounded(event->localPos());
}

void TWidget2D::ZoomStep() {
  const double dy = currentPos.y() - lastPos.y();
  lastPos = currentPos;
  if (!presenter) return;
  const double z = presenter->GetZoom();
  const double step = std::min(std::fabs(dy), kMaxStepPercent) / 100.0;
  const double newZoom = dy < 0 ? z * (1 + step) : (dy > 0 ? z * (1 - step) : z);
  // The centre eases from where it was towards the anchor; a gesture without a limit (no wheel
  // turn set it up) keeps the current centre.
  if (zoomLimit > 0) {
    zoomTravel = std::min(zoomTravel + std::fabs(newZoom - z) / 2, zoomLimit);
    const double share = (zoomLimit - zoomTravel) / zoomLimit;
    const double c = share * share;
    viewCentre[0] = anchor[0] + c * anchorOffset[0];
    viewCentre[1] = anchor[1] + c * anchorOffset[1];
  } else {
    presenter->GetCentre(viewCentre);
  }
  presenter->SetInteractive(1);
  presenter->SetCentre(viewCentre);
  presenter->ZoomAroundCentre(newZoom);
  presenter->Update();
  Draw(0);
}

// ---- mouse -----------------------------------------------------------------------------------------

void TWidget2D::mousePressEvent(QMouseEvent* event) {
  setFocus();
  const QPoint pos = Rounded(event->localPos());
  lastPos = currentPos = pressPos = pos;
  moved = 0;
  rightPress = event->button() == Qt::RightButton;
  const Qt::MouseButtons held = event->buttons();
  // A release that never reached the view (a menu or dialog took it) must not leave its button
  // counted as held, or the next plain click would start a pan.
  if (!(held & Qt::LeftButton)) leftDown = 0;
  if (!(held & Qt::RightButton)) rightDown = 0;
  const bool navigable = presenter && GetImageType() != IMAGE_3D;
  event->accept();

  // The second of two buttons starts a pan.
  if (navigable && rightDown && (held & Qt::LeftButton)) {
    BeginDrag();
    leftDown = 1;
    dragState = 2;
    return;
  }
  if (navigable && leftDown && (held & Qt::RightButton)) {
    BeginDrag();
    rightDown = 1;
    ViewServices().DropActiveControlDrag();
    dragState = 2;
    return;
  }
  if (held & Qt::LeftButton) leftDown = 1;
  if (held & Qt::RightButton) rightDown = 1;
  if (navigable && (held & Qt::LeftButton) && (event->modifiers() & Qt::AltModifier)) {
    BeginDrag();
    dragState = 2;
    return;
  }

  pickState = 1;
  const QPointer<TWidget2D> alive(this);
  const int dispatched = ViewServices().ViewMousePress2D(event, this);
  if (!alive || dispatched > 0) return;
  if (OfferToClients(this, [&](TWidget2DClient* c) { return c->MousePress(this, event); }, dispatched == 0))
    return;
  DefaultMousePress(event);
}

void TWidget2D::DefaultMousePress(QMouseEvent* event) {
  if (!event) return;
  event->accept();
  if (!presenter || GetImageType() == IMAGE_3D) return;
  const Qt::MouseButtons held = event->buttons();
  const bool windowOnMiddle = ViewServices().GetWLOnMiddleButton() != 0;
  const bool bothHeld = (held & Qt::LeftButton) && (held & Qt::RightButton);
  const bool rightOnly = (held & (Qt::LeftButton | Qt::RightButton | Qt::MiddleButton)) == Qt::RightButton;
  if (windowOnMiddle ? rightOnly : bothHeld) {
    BeginDrag();
    dragState = 2;
  } else if (event->button() == Qt::MiddleButton) {
    if (windowOnMiddle) {
      middleWindowing = true;
    } else {
      BeginDrag();
      middlePan = true;
      dragState = 2;
    }
  }
}

void TWidget2D::mouseMoveEvent(QMouseEvent* event) {
  setFocus();
  const QPoint pos = Rounded(event->localPos());
  const QPointer<TWidget2D> alive(this);
  currentPos = pos;
  event->accept();
  if (dragState == 2) {
    setCursor(Qt::OpenHandCursor);
    const QPoint delta = currentPos - lastPos;
    PanPane(delta.x(), delta.y());
  } else if (dragState == 1) {
    setCursor(Qt::SizeAllCursor);
    std::vector<QPointer<TWidget2D>> list;
    for (TWidget2D* w : PaneWidgets()) list.emplace_back(w);
    for (const QPointer<TWidget2D>& w : list)
      if (w) w->DragZoom(event);
  } else if (middleWindowing) {
    AdjustWindowLevel(currentPos.x() - lastPos.x(), currentPos.y() - lastPos.y());
  } else {
    hoverState = 1;
    const int dispatched = ViewServices().ViewMouseMove2D(event, this);
    if (alive && dispatched <= 0)
      OfferToClients(this, [&](TWidget2DClient* c) { return c->MouseMove(this, event); }, dispatched == 0);
  }
  if (!alive) return;
  lastPos = pos;
  if (moved == 0 && (std::abs(pressPos.x() - currentPos.x()) > 2 || std::abs(pressPos.y() - currentPos.y()) > 2))
    moved = 1;
  emit mouseMove(event, this);
}

void TWidget2D::mouseReleaseEvent(QMouseEvent* event) {
  const QPoint pos = Rounded(event->localPos());
  const QPointer<TWidget2D> alive(this);
  event->accept();
  if (presenter) presenter->SetInteractive(0);
  bool openMenu = false;
  if (dragState == 1 || dragState == 2) {
    if (middlePan) {
      // A middle-button pan ends with that button; other buttons leave it going.
      if (event->button() == Qt::MiddleButton) EndPaneGesture();
    } else if (leftDown == rightDown) {
      // The first of two pan buttons: the pan goes on with the other.
      leftDown = 0;
      setCursor(Qt::ArrowCursor);
    } else {
      // A right-button pan (the window-level-on-middle option) that never moved was a click.
      openMenu = rightPress && moved == 0 && leftDown == 0 && event->button() == Qt::RightButton;
      EndPaneGesture();
    }
    if (!alive) return;
  } else {
    if (middleWindowing && event->button() == Qt::MiddleButton) middleWindowing = false;
    pickState = 0;
    const int dispatched = ViewServices().ViewMouseRelease2D(event, this);
    const bool taken = dispatched > 0 || !alive ||
                       OfferToClients(this, [&](TWidget2DClient* c) { return c->MouseRelease(this, event); },
                                      dispatched == 0);
    if (!alive) return;
    TViewServices& services = ViewServices();
    const int layout = services.GetLayoutType();
    openMenu = !taken && layout != kLayoutNoViewMenu && layout != kLayoutNerve &&
               !services.IsObjectCreationArmed() && rightPress && moved == 0;
  }
  if (dragState != 2) {
    leftDown = 0;
    rightDown = 0;
    rightPress = false;
    dragState = 0;
  }
  lastPos = currentPos = pos;
  if (openMenu) {
    // Not modal: an entry that changes the layout must not return into a view that went.
    if (QMenu* menu = ViewServices().GetViewContextMenu(this))
      menu->popup(Rounded(event->screenPos()));
  }
}

void TWidget2D::mouseDoubleClickEvent(QMouseEvent* event) {
  // Not QWidget's default, which would offer the click again as a press.
  OfferToClients(this, [&](TWidget2DClient* c) { return c->MouseDoubleClick(this, event); });
  event->accept();
}

void TWidget2D::enterEvent(QEvent* event) {
  ViewServices().OnViewEnter(this);
  QWidget::enterEvent(event);
}

void TWidget2D::leaveEvent(QEvent* event) {
  emit mouseLeave(event, this);
  QWidget::leaveEvent(event);
}

// ---- wheel -------------------------------------------------------------------------------------

void TWidget2D::wheelEvent(QWheelEvent* event) {
  const QPointer<TWidget2D> alive(this);
  const int delta = event->angleDelta().y();
  const Qt::KeyboardModifiers modifiers =
      event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
  event->accept();
  if (modifiers == Qt::NoModifier && presenter && GetImageType() != IMAGE_3D) {
    // A client may still claim the plain wheel first (a tool that sizes its brush with it).
    if (OfferToClients(this, [&](TWidget2DClient* c) { return c->MouseWheel(this, event); })) return;
    if (delta / 12 == 0) return;
    std::vector<QPointer<TWidget2D>> list;
    for (TWidget2D* w : PaneWidgets()) list.emplace_back(w);
    for (const QPointer<TWidget2D>& w : list)
      if (w) w->WheelZoom(event);
    // A wheel turn is no drag that a release would end: the views come back at full quality now.
    for (const QPointer<TWidget2D>& w : list)
      if (w && w->dragState == 0) w->EndInteraction();
    if (!alive || !presenter || width() <= 0 || height() <= 0) return;
    // The mouse stays on the zoom anchor.
    double screen[2];
    presenter->ImageToScreen(anchor, screen);
    QCursor::setPos(mapToGlobal(QPoint(static_cast<int>(screen[0]), static_cast<int>(screen[1]))));
    return;
  }
  // The 3D pane's drawing page steps the sculpting brush with Ctrl+wheel, as the 3D view does,
  // and with Shift+wheel.
  if ((modifiers & (Qt::ShiftModifier | Qt::ControlModifier)) && presenter && GetImageType() == IMAGE_3D) {
    if (Sign(delta) != 0) ViewServices().ChangeBrushSize(20 * Sign(delta));
    return;
  }
  if (modifiers & Qt::ShiftModifier) {
    if (ViewServices().GetLayoutType() == kLayoutNerve) {
      if (Sign(delta) != 0) ViewServices().ChangeNerveDiameter(0.5 * Sign(delta));
      return;
    }
  }
  OfferToClients(this, [&](TWidget2DClient* c) { return c->MouseWheel(this, event); });
}

// ---- keys ----------------------------------------------------------------------------------------

void TWidget2D::keyPressEvent(QKeyEvent* event) {
  const QPointer<TWidget2D> alive(this);
  if (OfferToClients(this, [&](TWidget2DClient* c) { return c->KeyPress(this, event); })) {
    if (alive) event->accept();
    return;
  }
  TViewServices& services = ViewServices();
  const int key = event->key();
  const bool control = event->modifiers() & Qt::ControlModifier;
  if (key == Qt::Key_Escape || (key == Qt::Key_Z && control)) {
    event->accept();
    services.Undo();
    return;
  }
  const int layout = services.GetLayoutType();
  if (control && (layout == kLayoutControlRotation || layout == kLayoutColouredViews)) {
    services.BeginControlRotation(this, mapFromGlobal(QCursor::pos()));
    if (!alive) return;
    const QPixmap picture(QCoreApplication::applicationDirPath() +
                          QStringLiteral("/../Resources/cursors/CURSOR-03a.png"));
    if (!picture.isNull()) setCursor(QCursor(picture));
  }
  if (key == Qt::Key_Control) {
    QWidget::keyPressEvent(event);
    return;
  }
  if (key == Qt::Key_Alt) return;
  const int kind = services.GetSelectedItemKind();
  if (kind == 0) return;
  if (kind == 1) {
    if (HandleImplantKey(event)) event->accept();
    return;
  }
  QWidget::keyPressEvent(event);
}

bool TWidget2D::HandleImplantKey(QKeyEvent* event) {
  T2DProvider* provider = GetProvider();
  double position[3], up[3];
  if (!provider || !ViewServices().GetSelectedImplantFrame(position, up)) return false;
  double xAxis[3], yAxis[3], normal[3];
  const bool panoramic = GetImageType() == CPR;
  if (panoramic) provider->SnapToCurve(position);
  const double sign = panoramic ? -1.0 : 1.0;
  for (int i = 0; i < 3; ++i) {
    xAxis[i] = sign * provider->GetXAxis()[i];
    yAxis[i] = sign * provider->GetYAxis()[i];
    normal[i] = provider->GetNormal()[i];
  }
  const TRawData* data = provider->GetVolume();
  const auto move = [&](double mm, const double direction[3]) {
    const double d = data ? data->MmToModel(mm) : mm;
    double target[3];
    for (int i = 0; i < 3; ++i) target[i] = position[i] - d * direction[i];
    ViewServices().MoveSelectedImplant(target);
  };
  const auto turn = [&](double degrees, int mode) {
    ViewServices().TurnSelectedImplant(degrees, normal, mode);
  };
  switch (event->key()) {
    case Qt::Key_A:
    case Qt::Key_Left: move(kMoveStepMm, xAxis); break;
    case Qt::Key_D:
    case Qt::Key_Right: move(-kMoveStepMm, xAxis); break;
    case Qt::Key_Up: move(kMoveStepMm, yAxis); break;
    case Qt::Key_Down: move(-kMoveStepMm, yAxis); break;
    case Qt::Key_W: move(kMoveStepMm, up); break;
    case Qt::Key_S: move(-kMoveStepMm, up); break;
    case Qt::Key_Q: turn(kTurnStepDegrees, 1); break;
    case Qt::Key_E: turn(-kTurnStepDegrees, 1); break;
    case Qt::Key_C: turn(kTurnStepDegrees, 2); break;
    case Qt::Key_Z: turn(-kTurnStepDegrees, 2); break;
    default: return false;
  }
  return true;
}

void TWidget2D::keyReleaseEvent(QKeyEvent* event) {
  TViewServices& services = ViewServices();
  if (event->key() == Qt::Key_Control && !services.IsContrastControlActive()) {
    const QPoint at = mapFromGlobal(QCursor::pos());
    unsetCursor();
    const int layout = services.GetLayoutType();
    if (layout == kLayoutItemRotation) services.EndItemRotation(this, at);
    else if (layout == kLayoutColouredViews) services.EndControlRotation(this, at);
    event->accept();
    return;
  }
  if (event->key() == Qt::Key_Alt) {
    unsetCursor();
    event->accept();
    return;
  }
  QWidget::keyReleaseEvent(event);
}
