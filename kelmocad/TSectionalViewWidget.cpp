#include "TSectionalViewWidget.h"

#include "xClippingPlanes.h"

#include <QBoxLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QSlider>
#include <QToolButton>

#include <vtkCamera.h>
#include <vtkMath.h>
#include <vtkRenderer.h>

#include <algorithm>
#include <cmath>

TSectionalViewWidget::TSectionalViewWidget(QWidget* parentView) : QWidget(parentView) {
  setObjectName(QStringLiteral("sectionalViewWidget"));
  setAttribute(Qt::WA_StyledBackground, true);
  setStyleSheet(QStringLiteral("QWidget#sectionalViewWidget { background-color: black; border: 1px solid grey; }"
                               "QLabel, QToolButton { color: white; }"
                               "QSlider::groove:horizontal { height: 4px; background: grey; }"
                               "QSlider::sub-page:horizontal { background: rgb(255, 140, 0); }"
                               "QSlider::handle:horizontal { width: 12px; margin: -5px 0; border-radius: 6px;"
                               " background: white; }"));
}

TSectionalViewWidget::~TSectionalViewWidget() { Detach(); }

void TSectionalViewWidget::FinishSetup() {
  if (title) return;
  auto* rows = new QVBoxLayout(this);
  rows->setContentsMargins(6, 4, 6, 4);
  rows->setSpacing(4);

  auto* titleRow = new QHBoxLayout();
  title = new QLabel(tr("SECTIONAL VIEW"), this);
  auto* close = new QToolButton(this);
  close->setObjectName(QStringLiteral("btnCloseSectionalView"));
  close->setText(QStringLiteral("x"));
  close->setToolTip(tr("Close"));
  close->setAutoRaise(true);
  closeButton = close;
  titleRow->addWidget(title, 1);
  titleRow->addWidget(close);
  rows->addLayout(titleRow);

  auto* depthRow = new QHBoxLayout();
  depthRow->addWidget(new QLabel(tr("Depth"), this));
  depthSlider = new QSlider(Qt::Horizontal, this);
  depthSlider->setObjectName(QStringLiteral("sectionalDepthSlider"));
  depthSlider->setRange(0, kDepthSteps);
  depthSlider->setValue(0);
  depthRow->addWidget(depthSlider, 1);
  rows->addLayout(depthRow);

  auto* flip = new QToolButton(this);
  flip->setObjectName(QStringLiteral("btnFlipSectionalView"));
  flip->setText(tr("Cut from the back"));
  flip->setCheckable(true);
  flipButton = flip;
  rows->addWidget(flip, 0, Qt::AlignLeft);

  connect(depthSlider, &QSlider::valueChanged, this, [this](int value) { SetDepth(double(value) / kDepthSteps); });
  connect(flip, &QToolButton::toggled, this, [this](bool on) { SetFlipped(on); });
  connect(close, &QToolButton::clicked, this, &TSectionalViewWidget::closeRequested);
}

void TSectionalViewWidget::SetPlanes(xClippingPlanes* planes, vtkRenderer* sceneRenderer) {
  Detach();
  source = planes;
  renderer = sceneRenderer;
  if (isVisible()) Attach();
}

void TSectionalViewWidget::SetDepth(double fraction) {
  depth = std::isfinite(fraction) ? std::clamp(fraction, 0.0, 1.0) : 0.0;
  if (depthSlider) {
    const QSignalBlocker quiet(depthSlider);
    depthSlider->setValue(int(std::lround(depth * kDepthSteps)));
  }
  PlacePlane();
  if (attached && plane) attached->NotifyPlaneChanged(plane);
}

void TSectionalViewWidget::SetFlipped(bool on) {
  flipped = on;
  if (flipButton && flipButton->isChecked() != on) {
    const QSignalBlocker quiet(flipButton);
    flipButton->setChecked(on);
  }
  PlacePlane();
  if (attached && plane) attached->NotifyPlaneChanged(plane);
}

void TSectionalViewWidget::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  Attach();
}

void TSectionalViewWidget::hideEvent(QHideEvent* event) {
  Detach();
  QWidget::hideEvent(event);
}

void TSectionalViewWidget::Attach() {
  if (attached || !source) return;
  attached = source;
  // The plane faces the way the camera looks, across the whole scene box.
  double bounds[6] = {0, 1, 0, 1, 0, 1};
  if (renderer) {
    if (vtkCamera* camera = renderer->GetActiveCamera()) camera->GetDirectionOfProjection(direction);
    double visible[6];
    renderer->ComputeVisiblePropBounds(visible);
    if (vtkMath::AreBoundsInitialized(visible)) std::copy(visible, visible + 6, bounds);
  }
  if (vtkMath::Normalize(direction) == 0.0) direction[2] = 1.0;
  nearExtent = farExtent = 0.0;
  bool first = true;
  for (int corner = 0; corner < 8; ++corner) {
    const double p[3] = {bounds[corner & 1], bounds[2 + ((corner >> 1) & 1)], bounds[4 + ((corner >> 2) & 1)]};
    const double along = vtkMath::Dot(p, direction);
    nearExtent = first ? along : std::min(nearExtent, along);
    farExtent = first ? along : std::max(farExtent, along);
    first = false;
  }
  plane = attached->Add();
  plane->SetEnabled(true);
  depth = 0.0;
  if (depthSlider) {
    const QSignalBlocker quiet(depthSlider);
    depthSlider->setValue(0);
  }
  PlacePlane();
  attached->NotifySetChanged();
}

void TSectionalViewWidget::Detach() {
  if (!attached) return;
  xClippingPlanes* planes = attached;
  attached = nullptr;
  plane = nullptr;
  // Detaching empties the set: the next showing starts with one fresh plane.
  planes->Clear();
}

void TSectionalViewWidget::PlacePlane() {
  if (!plane) return;
  // A plane keeps the side its normal points to: along the view it cuts away what lies in front
  // of it, flipped what lies behind it.
  const double extent = farExtent - nearExtent;
  const double at = flipped ? farExtent - depth * extent : nearExtent + depth * extent;
  const double sign = flipped ? -1.0 : 1.0;
  plane->GetPlane()->SetNormal(sign * direction[0], sign * direction[1], sign * direction[2]);
  plane->GetPlane()->SetOrigin(at * direction[0], at * direction[1], at * direction[2]);
}
