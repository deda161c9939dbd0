#include "T3DZapperToolbar.h"

#include "TPresenter3D.h"
#include "TPresenterWindow3D.h"
#include "TWidget3D.h"

#include <QToolButton>

T3DZapperToolbar::T3DZapperToolbar(QWidget* parent, Qt::WindowFlags flags)
    : TToolbar(parent, flags, Qt::Vertical) {
  setObjectName("3DZapperToolbar");
  highResTimer.setSingleShot(true);
  connect(&highResTimer, &QTimer::timeout, this, &T3DZapperToolbar::HighResTimeOut);
  AddStepButton(tr("Zoom In"), &T3DZapperToolbar::ZoomIn);
  AddStepButton(tr("Zoom Out"), &T3DZapperToolbar::ZoomOut);
  AddStepButton(tr("Pan Left"), &T3DZapperToolbar::PanLeft);
  AddStepButton(tr("Pan Right"), &T3DZapperToolbar::PanRight);
  AddStepButton(tr("Pan Up"), &T3DZapperToolbar::PanUp);
  AddStepButton(tr("Pan Down"), &T3DZapperToolbar::PanDown);
  AddStepButton(tr("Rotate Left"), &T3DZapperToolbar::RotateLeft);
  AddStepButton(tr("Rotate Right"), &T3DZapperToolbar::RotateRight);
  AddStepButton(tr("Orbit Left"), &T3DZapperToolbar::OrbitLeftPress);
  AddStepButton(tr("Orbit Right"), &T3DZapperToolbar::OrbitRightPress);
}

T3DZapperToolbar::~T3DZapperToolbar() = default;

void T3DZapperToolbar::AddStepButton(const QString& text, void (T3DZapperToolbar::*step)()) {
  QToolButton* button = AddButton(text);
  button->setAutoRepeat(true);
  button->setAutoRepeatDelay(1000);
  button->setAutoRepeatInterval(1);
  connect(button, &QToolButton::clicked, this, step);
  connect(button, &QToolButton::released, this, &T3DZapperToolbar::StartTimer);
}

TPresenterWindow3D* T3DZapperToolbar::Pane() const {
  return qobject_cast<TPresenterWindow3D*>(parentWidget());
}

void T3DZapperToolbar::ZoomIn() {
  if (TPresenterWindow3D* pane = Pane()) pane->ZoomStep(0);
}
void T3DZapperToolbar::ZoomOut() {
  if (TPresenterWindow3D* pane = Pane()) pane->ZoomStep(1);
}
void T3DZapperToolbar::PanLeft() {
  if (TPresenterWindow3D* pane = Pane()) pane->PanStep(0, 1);
}
void T3DZapperToolbar::PanRight() {
  if (TPresenterWindow3D* pane = Pane()) pane->PanStep(0, -1);
}
void T3DZapperToolbar::PanUp() {
  if (TPresenterWindow3D* pane = Pane()) pane->PanStep(1, 1);
}
void T3DZapperToolbar::PanDown() {
  if (TPresenterWindow3D* pane = Pane()) pane->PanStep(1, -1);
}
void T3DZapperToolbar::RotateLeft() {
  if (TPresenterWindow3D* pane = Pane()) pane->RotateStep(1);
}
void T3DZapperToolbar::RotateRight() {
  if (TPresenterWindow3D* pane = Pane()) pane->RotateStep(-1);
}
void T3DZapperToolbar::OrbitLeftPress() {
  if (TPresenterWindow3D* pane = Pane()) pane->OrbitStep(1);
}
void T3DZapperToolbar::OrbitRightPress() {
  if (TPresenterWindow3D* pane = Pane()) pane->OrbitStep(-1);
}

void T3DZapperToolbar::StartTimer() { highResTimer.start(kHighResDelayMs); }

void T3DZapperToolbar::HighResTimeOut() {
  highResTimer.stop();
  TPresenterWindow3D* pane = Pane();
  auto* view = pane ? qobject_cast<TWidget3D*>(pane->GetWidget3D()) : nullptr;
  if (TPresenter3D* presenter = view ? view->GetPresenter() : nullptr) presenter->RenderHighQuality();
}
