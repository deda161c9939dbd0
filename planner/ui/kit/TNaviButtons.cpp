/*
 * Shows step buttons, a rotation slider and an angle box over a view and turns their use into
 * signals; the object itself is never changed here. The owner calls CreateWidgets, stores the
 * answer of HitTest through SetUnfolded, and calls Place whenever it draws, which shows or hides
 * the widgets by that flag. The widgets live as children of the current view, so they are held by
 * guarded pointers, and an event filter takes them back when that view hides or is about to be
 * deleted.
 */
#include "TNaviButtons.h"

#include "GlobalSettings.h"
#include "ResourcePaths.h"
#include "TAnimButton.h"
#include "TAnimSlider.h"
#include "TLineEdit.h"

#include <QApplication>
#include <QCursor>
#include <QEvent>
#include <QRectF>

#include <algorithm>
#include <cmath>

namespace {

// Distance of the arrows from the centre.
constexpr int kSmallSpacing = 20;
constexpr int kLargeSpacing = 42;
// The slider row's height and the value box's width.
constexpr int kRowHeight = 20;
constexpr int kBoxWidth = 30;
// The buttons paint their icon only, at this opacity, so the view shows through.
constexpr double kButtonOpacity = 55.0;

// The pictures of "Resources/30x30" beside the program.
QString ButtonPicture(const char* name) {
  return ResourceFolder() + QStringLiteral("30x30/") + QString::fromLatin1(name) + QStringLiteral(".png");
}

}  // namespace

// The switch is read once here and kept for StepsEnabled; a later change of the setting reaches
// this object only through SetShowSteps.
TNaviButtons::TNaviButtons(QObject* served)
    : showSteps(ReadSettingInt(QStringLiteral("ImplantStepTool"), QStringLiteral("ShowSteps"), 1)),
      object(served) {
  // Without a parent widget: the owner alone decides when the buttons go.
  QWidget::hide();
}

TNaviButtons::~TNaviButtons() { RemoveOverlay(); }

void TNaviButtons::CreateWidgets() {
  if (IsBuilt()) return;
  struct Face {
    int role;
    const char* normal;
    const char* checked;
    const char* tip;
  };
  // Created in this order: scale up, scale down, left, right, up, down.
  static const Face faces[kButtonCount] = {
      {kBigger, "44", "44b", "Bigger"},
      {kSmaller, "43", "43b", "Smaller"},
      {kLeft, "small-leftarrow-up", "small-leftarrow-down", "Left"},
      {kRight, "small-rightarrow-up", "small-rightarrow-down", "Right"},
      {kUp, "small-uparrow-up", "small-uparrow-down", "Up"},
      {kDown, "small-downarrow-up", "small-downarrow-down", "Down"},
  };
  // Each button is stored under its role, so the creation order above is free to differ from the
  // role numbers.
  for (const Face& face : faces) {
    auto* button = new TAnimButton(this);
    button->setObjectName(QStringLiteral("naviButton%1").arg(face.role));
    button->hide();
    button->SetOpacity(kButtonOpacity);
    // Empty hover names: hovering shows the checked picture.
    button->SetIcons(ButtonPicture(face.normal), ButtonPicture(face.checked), QString(), QString(), QString());
    // Without a focus policy, a click leaves the keyboard focus where it was.
    button->setFocusPolicy(Qt::NoFocus);
    button->setToolTip(tr(face.tip));
    connect(button, &QToolButton::clicked, this, &TNaviButtons::naviButtonPressed);
    buttons[face.role] = button;
  }
  auto* rotation = new TAnimSlider(this);
  rotation->setObjectName(QStringLiteral("naviRotationSlider"));
  rotation->hide();
  rotation->setOrientation(Qt::Horizontal);
  rotation->setRange(-180, 180);
  rotation->SetValueSilently(0);
  rotation->setFocusPolicy(Qt::NoFocus);
  slider = rotation;
  auto* box = new TLineEdit(this);
  box->setObjectName(QStringLiteral("naviAngleField"));
  box->hide();
  box->setReadOnly(true);
  box->setFocusPolicy(Qt::NoFocus);
  angleField = box;
  connect(rotation, &TAnimSlider::sliderLeftSignal, this, &TNaviButtons::mouseLeftButtons);
  connect(box, &TLineEdit::lineEditLeftSignal, this, &TNaviButtons::mouseLeftButtons);
  connect(rotation, &QSlider::sliderMoved, this, &TNaviButtons::rotateSliderMoved);
  connect(rotation, &TAnimSlider::sliderMousePress, this, &TNaviButtons::rotateSliderPressed);
  SetRotation(0);
  QWidget::hide();
  // SetView may have run before there were widgets to move; they join that view now.
  if (view) Reparent(view);
}

// The slider stands for the whole set. If a view was destroyed with the widgets in it, the guarded
// pointer is null and CreateWidgets can build them again.
bool TNaviButtons::IsBuilt() const { return !slider.isNull(); }

// The null check matters: without it, a null argument would match the slot of a deleted button.
int TNaviButtons::RoleOf(const QObject* button) const {
  for (int role = 0; role < kButtonCount; ++role)
    if (button && buttons[role].data() == button) return role;
  return -1;
}

// The role comes from sender(), so a direct call, outside a signal, finds no button and does
// nothing. Roles 0 and 1 scale, the higher ones move.
void TNaviButtons::naviButtonPressed() {
  QAbstractButton* pressed = qobject_cast<QAbstractButton*>(sender());
  const int role = RoleOf(pressed);
  if (role < 0) return;
  // The owner opens the step here and its handler of naviButtonSignal closes it.
  emit undoStepRequested(role <= kSmaller ? tr("Scale Object") : tr("Move Object"));
  emit naviButtonSignal(role);
  // The handler may have moved the buttons with the object: follow the pressed one.
  if (buttons[role]) {
    const QPoint half(buttons[role]->width() / 2, buttons[role]->height() / 2);
    QCursor::setPos(buttons[role]->mapToGlobal(half));
  }
}

void TNaviButtons::rotateSliderMoved(int value) {
  // A drag reports each position twice (the slider's own report and its value change): the
  // object turns once.
  if (value == reported) return;
  reported = value;
  if (angleField) angleField->setText(QString::number(value) + QChar(0x00B0));
  emit naviRotationSignal(value);
}

void TNaviButtons::rotateSliderPressed() { emit naviRotatePressed(); }

// The hover flag is cleared before the repaint is requested, so that the Place call made while
// drawing finds the buttons folded.
void TNaviButtons::mouseLeftButtons() {
  ClearHover();
  // The owner's drawing of the view places the buttons again, and so hides them.
  if (view) {
    HideWidgets();
    view->update();
  } else {
    HideAll();
  }
}

// The slider takes whole degrees and the box the full value: 12.7 puts the slider at 12 and shows
// 12.7. Recording 12 as reported means that a slider report of 12 right afterwards emits nothing.
// NaN and infinity are ignored.
void TNaviButtons::SetRotation(double degrees) {
  if (!std::isfinite(degrees)) return;
  if (!slider) return;
  reported = static_cast<int>(degrees);
  slider->SetValueSilently(reported);
  if (angleField) angleField->setText(QString::number(degrees, 'g', 6) + QChar(0x00B0));
}

int TNaviButtons::GetRotationValue() const { return slider ? slider->value() : 0; }

// Zero, negative and non-finite steps are ignored and the previous step stays.
void TNaviButtons::SetStep(double millimetres) {
  if (std::isfinite(millimetres) && millimetres > 0) step = millimetres;
}

// Reads the setting at each call, unlike StepsEnabled, which uses the stored switch.
bool TNaviButtons::IsEnabledFor(bool selected) {
  return selected && ReadSettingInt(QStringLiteral("ImplantStepTool"), QStringLiteral("ShowSteps"), 1) != 0;
}

QAbstractButton* TNaviButtons::GetButton(int role) const {
  return role >= 0 && role < kButtonCount ? buttons[role].data() : nullptr;
}

QSlider* TNaviButtons::GetSlider() const { return slider.data(); }

QLineEdit* TNaviButtons::GetAngleField() const { return angleField.data(); }

void TNaviButtons::Reparent(QWidget* parent) {
  // Without a view they come home, so nothing of them dangles in a window.
  QWidget* home = parent ? parent : this;
  // Widgets already in place are skipped because setParent hides a widget, even when the parent
  // stays the same.
  for (const auto& button : buttons)
    if (button && button->parentWidget() != home) button->setParent(home);
  if (slider && slider->parentWidget() != home) slider->setParent(home);
  if (angleField && angleField->parentWidget() != home) angleField->setParent(home);
}

// Leaves the hover flag alone; HideAll is the variant that clears it too.
void TNaviButtons::HideWidgets() {
  for (const auto& button : buttons)
    if (button) button->hide();
  if (slider) slider->hide();
  if (angleField) angleField->hide();
  shown = false;
}

void TNaviButtons::HideAll() {
  if (!IsBuilt()) {
    unfolded = false;
    return;
  }
  HideWidgets();
  unfolded = false;
}

// The view stays set, so the next Place in it moves the widgets back there.
void TNaviButtons::ReclaimWidgets() {
  if (!IsBuilt()) return;
  HideWidgets();
  Reparent(this);
}

// The widgets are hidden and the filter leaves the old view before the pointer changes, since
// afterwards the old view is no longer known here.
void TNaviButtons::SetView(QWidget* target) {
  if (view == target) return;
  HideWidgets();
  if (view) view->removeEventFilter(this);
  view = target;
  // A view about to go, or hidden, hands the widgets back first, so they outlive it.
  if (view) view->installEventFilter(this);
  Reparent(target);
}

bool TNaviButtons::eventFilter(QObject* watched, QEvent* event) {
  if (watched == view.data() && (event->type() == QEvent::DeferredDelete || event->type() == QEvent::Hide))
    ReclaimWidgets();
  // The event is only observed; the view still receives it.
  return QWidget::eventFilter(watched, event);
}

void TNaviButtons::Place(QWidget* target, const QPointF& centre, bool showRotation, bool showScale,
                         bool large, bool keepArrows) {
  // Stored before the early returns because HitTest picks the shape of its area by it, even while
  // the buttons are folded.
  showSlider = showRotation;
  if (!target) return;
  if (view && view != target) return;
  if (!view) SetView(target);
  if (!IsBuilt()) return;
  if (!unfolded) {
    HideWidgets();
    return;
  }
  // Example with centre (100, 100) and large spacing, d = 42: Bigger lands at (33, 32), Right at
  // (142, 87). The slider starts at (32, 175) with width 2 * 42 + 53 = 137, so it ends just before
  // the angle box at x = 170.
  const int d = large ? kLargeSpacing : kSmallSpacing;
  const double cx = centre.x(), cy = centre.y();
  const auto at = [](double v) { return static_cast<int>(v); };  // toward zero
  Reparent(target);
  const auto put = [&](QWidget* w, double x, double y, int width, int height) {
    if (w) w->setGeometry(at(x), at(y), width, height);
  };
  const int b = kButtonSize;
  put(buttons[kBigger], cx - d - 25, cy - d - 26, b, b);
  put(buttons[kSmaller], cx + d, cy - d - 26, b, b);
  put(buttons[kLeft], cx - d - 25, cy - 13, b, b);
  put(buttons[kRight], cx + d, cy - 13, b, b);
  put(buttons[kUp], cx - 13, cy - d - 26, b, b);
  put(buttons[kDown], cx - 13, cy + d, b, b);
  put(slider, cx - d - 26, cy + d + 33, 2 * d + 53, kRowHeight);
  put(angleField, cx + d + 28, cy + d + 33, kBoxWidth, kRowHeight);
  if (angleField) {
    angleField->setAlignment(Qt::AlignCenter);
    angleField->setStyleSheet(QStringLiteral("TLineEdit { color: white; background-color: rgba(0, 0, 0, 0%); border: 0px}"));
  }
  for (const auto& button : buttons)
    if (button) button->setIconSize(QSize(30, 30));
  const auto show = [](QWidget* w, bool on) {
    if (!w) return;
    w->setVisible(on);
    // Raised so that no sibling widget in the view covers it.
    if (on) w->raise();
  };
  for (int role : {kDown, kUp, kLeft, kRight}) show(buttons[role], keepArrows);
  for (int role : {kBigger, kSmaller}) show(buttons[role], showScale);
  show(slider, showSlider);
  show(angleField, showSlider);
  shown = true;
}

QRect TNaviButtons::GetArea() const {
  QRect area;
  if (!shown) return area;
  // isVisibleTo asks whether the widget would show if its view did, so the area does not depend on
  // the view being on screen.
  for (const auto& button : buttons)
    if (button && button->isVisibleTo(button->parentWidget())) area |= button->geometry();
  if (slider && slider->isVisibleTo(slider->parentWidget())) area |= slider->geometry();
  if (angleField && angleField->isVisibleTo(angleField->parentWidget())) area |= angleField->geometry();
  return area;
}

// Besides answering, this unchecks the buttons while unfolded and resets cursors, so it is meant
// to be called on mouse moves and not as a pure query.
bool TNaviButtons::HitTest(const QPointF& mouse, const QPointF& centre, QWidget* target) {
  const bool created = IsBuilt() && std::all_of(buttons.begin(), buttons.end(), [](const auto& b) { return !b.isNull(); });
  if (unfolded && created)
    for (const auto& button : buttons) button->setChecked(false);
  // Rounded half up.
  const QPointF p(std::floor(mouse.x() + 0.5), std::floor(mouse.y() + 0.5));
  const double cx = centre.x(), cy = centre.y();
  const QRectF square(cx - 10, cy - 10, 20, 20);
  if (!square.contains(p)) {
    // Gives back one level of the application's cursor stack per call, whoever set it.
    if (QApplication::overrideCursor()) QApplication::restoreOverrideCursor();
    if (target) target->unsetCursor();
  }
  // The wide reach belongs to the view the buttons show in; elsewhere the small area brings
  // them over.
  const bool hovering = unfolded && view && target == view;
  const double r = hovering ? kUnfoldedReach : kFoldedReach;
  // With centre (100, 100), the folded area without slider spans x 88 to 112 and y 77 to 123.
  // Unfolded with slider it spans x 30 to 170 and y 45 to 188.
  const QRectF area = showSlider ? QRectF(cx - r - 28, cy - r - 13, 2 * r + 56, 2 * r + 59)
                                 : QRectF(cx - r - 2, cy - r - 13, 2 * r + 4, 2 * r + 26);
  // Edges included.
  if (p.x() >= area.left() && p.x() <= area.right() && p.y() >= area.top() && p.y() <= area.bottom())
    return true;
  // Buttons can stick out of the rectangle: with large spacing the upper row starts at y = 32,
  // above the 45 of the example. Without this test they would fold under the mouse.
  if (hovering && created)
    for (const auto& button : buttons)
      if (button->ContainsPoint(mouse)) return true;
  return false;
}

// Deletes the widgets wherever they are parented. Afterwards IsBuilt is false, so CreateWidgets
// has to run again before Place can show anything.
void TNaviButtons::RemoveOverlay() {
  HideWidgets();
  if (view) view->removeEventFilter(this);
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
