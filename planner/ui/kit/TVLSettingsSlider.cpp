#include "TVLSettingsSlider.h"

#include "GlobalSettings.h"
#include "TClickLabel.h"
#include "TClickSlider.h"
#include "Ui_vlSettingsWidget.h"

#include <QApplication>
#include <QGridLayout>
#include <QLineEdit>
#include <QLocale>
#include <QMouseEvent>
#include <QSignalBlocker>
#include <QStyle>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr int kNoChange = -1;

// A number typed or stored with a point or a comma as the decimal separator; ok false for text
// that is no finite number.
double ParseNumber(const QString& text, bool* ok) {
  QString t = text.trimmed();
  t.replace(QLatin1Char(','), QLatin1Char('.'));
  QLocale c = QLocale::c();
  c.setNumberOptions(QLocale::RejectGroupSeparator);
  bool parsed = false;
  const double value = c.toDouble(t, &parsed);
  *ok = parsed && std::isfinite(value);
  return *ok ? value : 0.0;
}

void Restyle(QWidget* widget) {
  widget->style()->unpolish(widget);
  widget->style()->polish(widget);
  widget->update();
}

}  // namespace

const QString TVLSettingsSlider::kNotSet = QStringLiteral("notset");

TVLSettingsSlider::TVLSettingsSlider(QWidget* parent, Qt::WindowFlags flags) : QWidget(parent, flags) { Construct(); }

TVLSettingsSlider::TVLSettingsSlider(bool decimalMode, QWidget* parent, Qt::WindowFlags flags)
    : QWidget(parent, flags) {
  Construct();
  integerMode_ = !decimalMode;
  setMinimum(0);
  setMaximum(99);
  setSingleStep(1);
  setPageStep(1);
}

TVLSettingsSlider::~TVLSettingsSlider() = default;

void TVLSettingsSlider::Construct() {
  integerMode_ = true;
  decimals_ = 2;
  defaultValue_ = 0.0;
  form = std::make_unique<Ui_vlSettingsWidget>();
  form->setupUi(this);
  setValueSilently(0);
  connect(form->settingValue, &QLineEdit::editingFinished, this, &TVLSettingsSlider::resetSliderDefaultValue);
  connect(form->settingsSlider, &QSlider::valueChanged, this, &TVLSettingsSlider::sliderValueChanged);
  connect(form->settingsSlider, &QSlider::sliderReleased, this, &TVLSettingsSlider::sliderReleasedSlot);
  form->unitLabel->hide();
  form->gridLayout->setHorizontalSpacing(0);
  // The caption lies over the left part of the slider, the groove running under its text; it
  // lets presses through, so that a press on the caption grabs the handle like one beside it.
  // It is the row's child, over the slider, so a caption longer than the slider may run on over
  // the value field's empty left part instead of being cut.
  form->gridLayout->removeWidget(form->settingName);
  form->settingName->setAttribute(Qt::WA_TransparentForMouseEvents);
  form->settingName->show();
  connect(form->settingValue, &QLineEdit::textChanged, this, [this] { PlaceCaption(); });
  PlaceCaption();
  SetActivated(0, 0, 0);
  form->settingValue->installEventFilter(this);
  // The click slider takes double clicks for itself; the row still restores its default on one.
  form->settingsSlider->installEventFilter(this);
  setIsDefault(true);
}

// ---- values and positions ----------------------------------------------------------------------

int TVLSettingsSlider::RoundHalfUp(double value) {
  if (std::isnan(value)) return 0;
  const double rounded = std::floor(value + 0.5);
  if (rounded >= double(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
  if (rounded <= double(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
  return static_cast<int>(rounded);
}

double TVLSettingsSlider::Scale() const { return std::pow(10.0, decimals_); }

int TVLSettingsSlider::valueToPosition(double value) const {
  return RoundHalfUp(integerMode_ ? value : value * Scale());
}

double TVLSettingsSlider::PositionValue(int position) const {
  return integerMode_ ? double(position) : position / Scale();
}

int TVLSettingsSlider::Position() const { return form->settingsSlider->value(); }

QString TVLSettingsSlider::FormatValue(double value) const {
  if (integerMode_) return QString::number(RoundHalfUp(value));
  return QString::number(value, 'f', std::max(0, decimals_));
}

// ---- setters -----------------------------------------------------------------------------------

void TVLSettingsSlider::SetLabelText(const QString& text) {
  form->settingName->setText(text);
  PlaceCaption();
}

void TVLSettingsSlider::PlaceCaption() {
  if (!form) return;
  QLabel* caption = form->settingName;
  const QRect slider = form->settingsSlider->geometry();
  const QRect value = form->settingValue->geometry();
  // The value is right-aligned in its field: the caption may use what its text leaves, less a gap.
  constexpr int kGap = 6;
  const int valueText = form->settingValue->fontMetrics().horizontalAdvance(form->settingValue->text());
  const int room = std::max(slider.width(), value.right() - valueText - kGap - slider.left());
  // At least a line of its font high, so no descender is cut.
  const int height = std::max(16, caption->fontMetrics().height());
  caption->setGeometry(slider.left(), slider.top(), std::min(caption->sizeHint().width(), room), height);
  caption->raise();
}

void TVLSettingsSlider::setLabel(const QString& text) {
  hasUnit_ = true;
  form->unitLabel->setText(text);
  form->unitLabel->show();
  form->gridLayout->setHorizontalSpacing(3);
}

void TVLSettingsSlider::setDoubleMode(bool decimal) { integerMode_ = !decimal; }
void TVLSettingsSlider::setDecimals(int n) { decimals_ = n; }
void TVLSettingsSlider::setMinimum(double value) { form->settingsSlider->setMinimum(valueToPosition(value)); }
void TVLSettingsSlider::setMaximum(double value) { form->settingsSlider->setMaximum(valueToPosition(value)); }
void TVLSettingsSlider::setSingleStep(double value) { form->settingsSlider->setSingleStep(valueToPosition(value)); }
void TVLSettingsSlider::setPageStep(double value) { form->settingsSlider->setPageStep(valueToPosition(value)); }

void TVLSettingsSlider::setValue(double value) {
  // The slider clamps the position to its range; the field shows the value it holds.
  form->settingsSlider->setValue(valueToPosition(value));
  form->settingValue->setText(FormatValue(PositionValue(Position())));
  saveToSettings();
  setIsDefault(true);
}

void TVLSettingsSlider::setValueSilently(double value) {
  {
    const QSignalBlocker blocker(form->settingsSlider);
    form->settingsSlider->setValue(valueToPosition(value));
    form->settingValue->setText(FormatValue(PositionValue(Position())));
  }
  saveToSettings();
}

void TVLSettingsSlider::setDefaultValue(double value) {
  defaultValue_ = value;
  // Shown as the slider could hold it: a default beyond the range shows the nearer end.
  const int position = std::clamp(valueToPosition(value), form->settingsSlider->minimum(), form->settingsSlider->maximum());
  form->settingValue->setText(FormatValue(PositionValue(position)));
}

void TVLSettingsSlider::loadStoredValue(double fallback) {
  double value = fallback;
  const QString group = settingsGroup();
  if (StoresValue() && SettingExists(group, QStringLiteral("value"))) {
    bool ok = false;
    const double stored = ParseNumber(ReadSettingString(group, QStringLiteral("value"), QString()), &ok);
    // An entry that is no number keeps the fallback rather than setting 0.
    if (ok) value = integerMode_ ? stored : stored / std::pow(10.0, 2 * decimals_);
  }
  setValueSilently(value);
  setIsDefault(true);
}

void TVLSettingsSlider::setTextVisible(bool visible) {
  form->settingName->setVisible(visible);
  form->settingValue->setVisible(visible);
  form->unitLabel->setVisible(visible && hasUnit_);
}

// ---- getters -----------------------------------------------------------------------------------

QString TVLSettingsSlider::labelText() const { return form->settingName->text(); }

double TVLSettingsSlider::value() const {
  bool ok = false;
  const double shown = ParseNumber(form->settingValue->text(), &ok);
  if (!ok) return PositionValue(Position());
  return integerMode_ ? RoundHalfUp(shown) : shown;
}

QString TVLSettingsSlider::textValue() const { return form->settingValue->text(); }
double TVLSettingsSlider::minimum() const { return form->settingsSlider->minimum(); }
double TVLSettingsSlider::maximum() const { return form->settingsSlider->maximum(); }
int TVLSettingsSlider::pageStep() const { return form->settingsSlider->pageStep(); }
QSlider* TVLSettingsSlider::slider() const { return form->settingsSlider; }

// ---- settings ----------------------------------------------------------------------------------

QString TVLSettingsSlider::SettingsGroupOf(const QString& caption) {
  QString group = caption;
  group.remove(QChar(0x00B0));
  group.remove(QChar(0xFFFD));
  group.replace(QLatin1Char(' '), QLatin1Char('_'));
  group.replace(QLatin1Char('/'), QLatin1Char('_'));
  return group + QStringLiteral("_slider");
}

QString TVLSettingsSlider::settingsGroup() const { return SettingsGroupOf(labelText()); }

bool TVLSettingsSlider::StoresValue() const { return stored_ && labelText() != kNotSet; }

void TVLSettingsSlider::saveToSettings() {
  if (!StoresValue()) return;
  // Stored files hold the position once more scaled in decimal mode: value x 10^(2 x decimals).
  const double position = Position();
  WriteSettingDouble(settingsGroup(), QStringLiteral("value"), integerMode_ ? position : position * Scale());
}

// ---- slots -------------------------------------------------------------------------------------

void TVLSettingsSlider::sliderValueChanged(int position) {
  {
    const QSignalBlocker fieldBlocker(form->settingValue);
    const QSignalBlocker sliderBlocker(form->settingsSlider);
    form->settingValue->setText(FormatValue(PositionValue(position)));
  }
  saveToSettings();
  setIsDefault(position == valueToPosition(defaultValue_));
  emit valueChanged(position);
  emit valueChangedF(position / Scale());
}

void TVLSettingsSlider::sliderReleasedSlot() {
  emit sliderReleased();
  form->settingValue->clearFocus();
  form->settingsSlider->setFocus(Qt::OtherFocusReason);
}

void TVLSettingsSlider::resetSliderDefaultValue() {
  bool ok = false;
  const double typed = ParseNumber(form->settingValue->text(), &ok);
  if (!ok) {
    // Empty text or no number: the row keeps its value and says nothing.
    const QSignalBlocker blocker(form->settingValue);
    form->settingValue->setText(FormatValue(PositionValue(Position())));
    return;
  }
  const int position =
      std::clamp(valueToPosition(typed), form->settingsSlider->minimum(), form->settingsSlider->maximum());
  {
    const QSignalBlocker blocker(form->settingsSlider);
    form->settingsSlider->setValue(position);
  }
  sliderValueChanged(position);
}

void TVLSettingsSlider::loadDefaultSlot() {
  form->settingsSlider->setValue(valueToPosition(defaultValue_));
  form->settingValue->setText(FormatValue(PositionValue(Position())));
  saveToSettings();
  setIsDefault(true);
}

void TVLSettingsSlider::loseFocusAfterReturn() {
  SetActivated(0, 0, 0);
  form->settingsSlider->setFocus(Qt::OtherFocusReason);
  form->settingValue->clearFocus();
  refreshStyle();
}

// ---- highlighting ------------------------------------------------------------------------------

void TVLSettingsSlider::SetActivated(int slider, int field, int unit) {
  if (slider != kNoChange) form->settingsSlider->setProperty("activated", slider);
  if (field != kNoChange) form->settingValue->setProperty("activated", field);
  if (unit != kNoChange) form->unitLabel->setProperty("activated", unit);
}

void TVLSettingsSlider::refreshStyle() {
  Restyle(form->settingsSlider);
  Restyle(form->settingValue);
  Restyle(form->unitLabel);
}

void TVLSettingsSlider::setIsDefault(bool isDefault) {
  form->settingValue->setProperty("isdefault", isDefault);
  form->unitLabel->setProperty("isdefault", isDefault);
  Restyle(form->settingValue);
  Restyle(form->unitLabel);
}

// ---- events ------------------------------------------------------------------------------------

bool TVLSettingsSlider::eventFilter(QObject* watched, QEvent* event) {
  if (form && watched == form->settingsSlider && (event->type() == QEvent::Resize || event->type() == QEvent::Move))
    PlaceCaption();
  if (form && watched == form->settingsSlider && event->type() == QEvent::MouseButtonDblClick) {
    loadDefaultSlot();
    return true;
  }
  if (form && watched == form->settingValue) {
    const QEvent::Type type = event->type();
    if (type == QEvent::FocusIn || type == QEvent::Enter) {
      SetActivated(kNoChange, 1, 1);
    } else if (type == QEvent::FocusOut || (type == QEvent::Leave && !form->settingValue->hasFocus())) {
      SetActivated(kNoChange, 0, 0);
    } else {
      return QWidget::eventFilter(watched, event);
    }
    Restyle(form->settingValue);
    Restyle(form->unitLabel);
  }
  return QWidget::eventFilter(watched, event);
}

void TVLSettingsSlider::mousePressEvent(QMouseEvent* event) {
  if (event->buttons() & Qt::RightButton) loadDefaultSlot();
  PressOnRow(event);
}

void TVLSettingsSlider::PressOnRow(QMouseEvent* event) {
  form->settingsSlider->GrabHandle();
  // The click slider never presses its own handle; the row does, so that the release of the
  // drag reports sliderReleased and the views can render once more in full.
  if (event->buttons() & Qt::LeftButton) form->settingsSlider->setSliderDown(true);
  SetActivated(2, 1, 1);
  refreshStyle();
  QWidget::mousePressEvent(event);
}

void TVLSettingsSlider::mouseReleaseEvent(QMouseEvent* event) {
  SetActivated(1, 0, 0);
  refreshStyle();
  if (form->settingsSlider->isSliderDown() && !(event->buttons() & Qt::LeftButton))
    form->settingsSlider->setSliderDown(false);
  QWidget::mouseReleaseEvent(event);
}

void TVLSettingsSlider::mouseDoubleClickEvent(QMouseEvent* event) {
  loadDefaultSlot();
  event->accept();
}

void TVLSettingsSlider::mouseMoveEvent(QMouseEvent* event) {
  QWidget::mouseMoveEvent(event);
  // The slider's own following of the pointer; a move it leaves comes back here and stops.
  if (!forwardingMove_) {
    forwardingMove_ = true;
    TClickSlider* slider = form->settingsSlider;
    QMouseEvent moved(event->type(), slider->mapFrom(this, event->localPos().toPoint()), event->windowPos(),
                      event->screenPos(), event->button(), event->buttons(), event->modifiers());
    QApplication::sendEvent(slider, &moved);
    forwardingMove_ = false;
  }
  SetActivated(2, 1, 1);
  refreshStyle();
}

void TVLSettingsSlider::wheelEvent(QWheelEvent* event) {
  event->accept();
  SetActivated(2, 1, 1);
  refreshStyle();
  const QPoint delta = event->angleDelta();
  const int turn = delta.y() != 0 ? delta.y() : delta.x();
  // The begin and end events of a touchpad scroll carry no turn: they move nothing.
  if (turn == 0) return;
  QSlider* slider = form->settingsSlider;
  const int direction = turn < 0 ? -1 : 1;
  const int step = (event->modifiers() & Qt::ControlModifier) ? slider->pageStep() : slider->singleStep();
  const long long target = static_cast<long long>(slider->value()) + static_cast<long long>(step) * direction;
  const int position = static_cast<int>(std::clamp<long long>(target, slider->minimum(), slider->maximum()));
  slider->setValue(position);
  setIsDefault(position == valueToPosition(defaultValue_));
}

void TVLSettingsSlider::enterEvent(QEvent* event) {
  SetActivated(2, 1, 1);
  form->settingValue->setFocusPolicy(Qt::StrongFocus);
  refreshStyle();
  QWidget::enterEvent(event);
}

void TVLSettingsSlider::leaveEvent(QEvent* event) {
  if (form->settingValue->hasFocus())
    SetActivated(0, kNoChange, kNoChange);
  else
    SetActivated(0, 0, 0);
  refreshStyle();
  QWidget::leaveEvent(event);
}
