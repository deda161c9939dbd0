#include "TNaviButtons.h"

#include "GlobalSettings.h"
#include "ResourcePaths.h"

#include <QIcon>
#include <QLineEdit>
#include <QSlider>
#include <QToolButton>

#include <cmath>

namespace {

// Side of one button, pixels.
constexpr int kButtonSize = 20;
// Distance of the arrows from the hotspot.
constexpr int kNarrowSpacing = 20;
constexpr int kWideSpacing = 42;
// The slider and its angle field below the arrows.
constexpr int kSliderWidth = 120;
constexpr int kSliderHeight = 18;
constexpr int kFieldWidth = 44;

// Button pictures of "30x30": the resting one and, pressed, its "b" twin.
QIcon ButtonIcon(const QString& name, const QString& pressed) {
  const QString folder = ResourceFolder() + QStringLiteral("30x30/");
  QIcon icon(folder + name + QStringLiteral(".png"));
  icon.addFile(folder + pressed + QStringLiteral(".png"), QSize(), QIcon::Active);
  return icon;
}

}  // namespace

TNaviButtons::TNaviButtons(QObject* owner) : QObject(owner) {}

TNaviButtons::~TNaviButtons() { RemoveOverlay(); }

void TNaviButtons::Build() {
  if (IsBuilt()) return;
  struct Face {
    const char* name;
    const char* pressed;
    const char* tip;
  };
  // In code order: bigger, smaller, down, up, left, right.
  static const Face faces[kButtonCount] = {
      {"44", "44b", "Bigger"},
      {"43", "43b", "Smaller"},
      {"small-downarrow", "small-downarrowb", "Down"},
      {"small-uparrow", "small-uparrowb", "Up"},
      {"small-leftarrow", "small-leftarrowb", "Left"},
      {"small-rightarrow", "small-rightarrowb", "Right"},
  };
  for (int code = 0; code < kButtonCount; ++code) {
    auto* button = new QToolButton();
    button->setObjectName(QStringLiteral("naviButton%1").arg(code));
    button->setIcon(ButtonIcon(QString::fromLatin1(faces[code].name),
                               QString::fromLatin1(faces[code].pressed)));
    button->setIconSize(QSize(kButtonSize - 2, kButtonSize - 2));
    button->setFixedSize(kButtonSize, kButtonSize);
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::NoFocus);
    button->setToolTip(tr(faces[code].tip));
    button->hide();
    connect(button, &QToolButton::clicked, this, [this, code] { ButtonClicked(code); });
    buttons[code] = button;
  }
  auto* rotation = new QSlider(Qt::Horizontal);
  rotation->setObjectName(QStringLiteral("naviRotationSlider"));
  rotation->setRange(-180, 180);
  rotation->setValue(0);
  rotation->setFocusPolicy(Qt::NoFocus);
  rotation->setFixedSize(kSliderWidth, kSliderHeight);
  rotation->hide();
  connect(rotation, &QSlider::valueChanged, this, &TNaviButtons::SliderMoved);
  slider = rotation;
  auto* field = new QLineEdit();
  field->setObjectName(QStringLiteral("naviAngleField"));
  field->setReadOnly(true);
  field->setFocusPolicy(Qt::NoFocus);
  field->setAlignment(Qt::AlignCenter);
  field->setFixedSize(kFieldWidth, kSliderHeight);
  field->hide();
  angleField = field;
  SetRotationValue(0);
  if (view) Reparent(view);
}

void TNaviButtons::ButtonClicked(int code) {
  // The owner's handler closes the step opened here.
  emit undoStepRequested(code <= kSmaller ? tr("Scale Object") : tr("Move Object"));
  emit naviButtonSignal(code);
}

void TNaviButtons::SliderMoved(int value) {
  if (angleField) angleField->setText(QString::number(value) + QChar(0x00B0));
  emit naviRotationSignal(value);
}

void TNaviButtons::SetRotationValue(int degrees) {
  if (!slider) return;
  // Showing the object's angle is no user's turn: nothing is signalled.
  const QSignalBlocker quiet(slider.data());
  slider->setValue(degrees);
  if (angleField) angleField->setText(QString::number(slider->value()) + QChar(0x00B0));
}

int TNaviButtons::GetRotationValue() const { return slider ? slider->value() : 0; }

void TNaviButtons::SetStep(double millimetres) {
  if (std::isfinite(millimetres) && millimetres > 0) step = millimetres;
}

bool TNaviButtons::IsEnabledFor(bool selected) {
  return selected && ReadSettingInt(QStringLiteral("ImplantStepTool"), QStringLiteral("ShowSteps"), 1) != 0;
}

QAbstractButton* TNaviButtons::GetButton(int code) const {
  return code >= 0 && code < kButtonCount ? buttons[code].data() : nullptr;
}

bool TNaviButtons::IsBuilt() const { return !slider.isNull(); }

QSlider* TNaviButtons::GetSlider() const { return slider.data(); }

QLineEdit* TNaviButtons::GetAngleField() const { return angleField.data(); }

void TNaviButtons::Reparent(QWidget* parent) {
  for (const auto& button : buttons)
    if (button) button->setParent(parent);
  if (slider) slider->setParent(parent);
  if (angleField) angleField->setParent(parent);
}

void TNaviButtons::HideWidgets() {
  for (const auto& button : buttons)
    if (button) button->hide();
  if (slider) slider->hide();
  if (angleField) angleField->hide();
  shown = false;
}

void TNaviButtons::SetView(QWidget* target) {
  if (view == target) return;
  HideWidgets();
  view = target;
  Reparent(target);
}

void TNaviButtons::Place(QWidget* target, const QPointF& hotspot, bool rotation, bool showSize,
                         bool wideSpacing, bool showArrows) {
  showRotation = rotation;
  if (!target) return;
  if (view && view != target) return;
  if (!view) SetView(target);
  if (!IsBuilt()) return;
  if (!unfolded) {
    HideWidgets();
    return;
  }
  const int d = wideSpacing ? kWideSpacing : kNarrowSpacing;
  const QPoint h = hotspot.toPoint();
  const auto put = [h](QWidget* w, int dx, int dy, bool on) {
    if (!w) return;
    w->move(h.x() + dx - w->width() / 2, h.y() + dy - w->height() / 2);
    w->setVisible(on);
    if (on) w->raise();
  };
  put(buttons[kLeft], -d, 0, showArrows);
  put(buttons[kRight], d, 0, showArrows);
  put(buttons[kUp], 0, -d, showArrows);
  put(buttons[kDown], 0, d, showArrows);
  // The size buttons stand on the upper right diagonal, bigger above smaller.
  put(buttons[kBigger], d, -d, showSize);
  put(buttons[kSmaller], d + kButtonSize, -d, showSize);
  const int belowArrows = d + kButtonSize;
  put(slider, -kFieldWidth / 2, belowArrows, showRotation);
  put(angleField, kSliderWidth / 2, belowArrows, showRotation);
  shown = true;
}

QRect TNaviButtons::GetArea() const {
  QRect area;
  if (!shown) return area;
  for (const auto& button : buttons)
    if (button && button->isVisibleTo(button->parentWidget())) area |= button->geometry();
  if (slider && slider->isVisibleTo(slider->parentWidget())) area |= slider->geometry();
  if (angleField && angleField->isVisibleTo(angleField->parentWidget())) area |= angleField->geometry();
  return area;
}

bool TNaviButtons::HitTest(const QPointF& point, const QPointF& hotspot, QWidget* target) const {
  const double half = kHotspotSize / 2.0;
  if (std::fabs(point.x() - hotspot.x()) <= half && std::fabs(point.y() - hotspot.y()) <= half)
    return true;
  if (!unfolded || !target || target != view) return false;
  // The gaps between the buttons count: the mouse crosses them on its way to a button.
  return GetArea().contains(point.toPoint());
}

void TNaviButtons::Collapse() {
  unfolded = false;
  HideWidgets();
}

void TNaviButtons::Hide() { Collapse(); }

void TNaviButtons::RemoveOverlay() {
  HideWidgets();
  for (auto& button : buttons) {
    delete button.data();
    button = nullptr;
  }
  delete slider.data();
  slider = nullptr;
  delete angleField.data();
  angleField = nullptr;
  view = nullptr;
  unfolded = false;
}
