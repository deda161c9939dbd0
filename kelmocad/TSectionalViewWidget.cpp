#include "TSectionalViewWidget.h"

#include "xClippingPlanes.h"

#include <QBoxLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QSlider>
#include <QToolButton>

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
}

void TSectionalViewWidget::SetFlipped(bool on) {
  flipped = on;
  if (flipButton && flipButton->isChecked() != on) {
    const QSignalBlocker quiet(flipButton);
    flipButton->setChecked(on);
  }
  PlacePlane();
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
  if (renderer && !source->GetRenderer()) source->SetRenderer(renderer);
  // The set places the new plane from the camera: facing the view direction at the near side of
  // the scene, so nothing is cut yet.
  plane = source->AddPlane();
  if (!plane) return;
  attached = source;
  depth = 0.0;
  if (depthSlider) {
    const QSignalBlocker quiet(depthSlider);
    depthSlider->setValue(0);
  }
  if (flipped) PlacePlane();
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
  // Inverted, the plane's segment runs from the far side, so the depth counts from the back and
  // the plane cuts away what lies behind it.
  if (plane->IsInverted() != flipped) plane->Invert();
  plane->SetPosition(depth);
}
