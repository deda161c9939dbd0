/*
 * Combines a caption, a small value field and a slider in a row of fixed height. The slider holds
 * the position and value() reads it, while the field shows it as text and takes typed input. A
 * move of the slider runs sliderValueChanged, which rewrites the field and emits both value
 * signals. setValueSilently and the handler for typed text block the slider's signals and so
 * bypass that step. Doubles go through RoundHalfUp before they reach the slider.
 */
#include "TVLOpenerSettingsSlider.h"

#include <QCoreApplication>
#include <QFont>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QSignalBlocker>
#include <QSlider>

#include <cmath>
#include <limits>

namespace {

constexpr int kRowHeight = 28;

}  // namespace

void Ui_vlOpenerSettingsWidget::setupUi(QWidget* row) {
  if (row->objectName().isEmpty()) row->setObjectName(QStringLiteral("vlOpenerSettingsWidget"));
  row->setEnabled(true);
  row->resize(352, kRowHeight);
  // Equal minimum and maximum heights fix the row at kRowHeight. The width stays free, as 16777215
  // is Qt's default upper limit for a widget's size.
  row->setMinimumSize(QSize(0, kRowHeight));
  row->setMaximumSize(QSize(16777215, kRowHeight));
  row->setStyleSheet(TVLOpenerSettingsSlider::RowStyleSheet());

  gridLayout_2 = new QGridLayout(row);
  gridLayout_2->setSpacing(0);
  gridLayout_2->setObjectName(QStringLiteral("gridLayout_2"));
  gridLayout_2->setContentsMargins(0, 0, 0, 0);
  gridLayout = new QGridLayout();
  gridLayout->setObjectName(QStringLiteral("gridLayout"));
  gridLayout->setHorizontalSpacing(5);
  gridLayout->setVerticalSpacing(3);

  settingName = new QLabel(row);
  settingName->setObjectName(QStringLiteral("settingName"));
  settingName->setEnabled(true);
  settingName->setSizePolicy(QSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred));
  settingName->setMinimumSize(QSize(40, 16));
  settingName->setMaximumSize(QSize(16777215, 16));
  QFont font;
  font.setFamily(QStringLiteral("Segoe UI"));
  settingName->setFont(font);
  gridLayout->addWidget(settingName, 0, 0);

  settingValue = new QLineEdit(row);
  settingValue->setObjectName(QStringLiteral("settingValue"));
  settingValue->setMinimumSize(QSize(40, 16));
  // Below the minimum on purpose: the field stays at its minimum width of 40.
  settingValue->setMaximumSize(QSize(16, 16777215));
  // Set on the field itself, this sheet overrides the transparent background that the row's
  // QWidget rule would give it.
  settingValue->setStyleSheet(TVLOpenerSettingsSlider::ValueFieldStyleSheet());
  settingValue->setMaxLength(32767);
  settingValue->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  settingValue->setCursorMoveStyle(Qt::VisualMoveStyle);
  gridLayout->addWidget(settingValue, 0, 1);

  settingsSlider = new QSlider(row);
  settingsSlider->setObjectName(QStringLiteral("settingsSlider"));
  settingsSlider->setMinimumSize(QSize(0, 7));
  // Seven pixels fit the tallest groove and handle in RowStyleSheet, so the slider can thicken
  // under the mouse without shifting the layout.
  settingsSlider->setMaximumSize(QSize(16777215, 7));
  settingsSlider->setOrientation(Qt::Horizontal);
  gridLayout->addWidget(settingsSlider, 1, 0, 1, 2);

  gridLayout_2->addLayout(gridLayout, 0, 0);
  retranslateUi(row);
}

void Ui_vlOpenerSettingsWidget::retranslateUi(QWidget* row) {
  row->setWindowTitle(QCoreApplication::translate("vlOpenerSettingsWidget", "Form"));
  settingName->setText(QCoreApplication::translate("vlOpenerSettingsWidget", "notset"));
  settingValue->setText(QString());
}

QString TVLOpenerSettingsSlider::RowStyleSheet() {
  return QStringLiteral(
      "/* the row sits on dark panels: no background of its own */\n"
      "QWidget { background: transparent; color: white; }\n"
      "QLabel:!enabled { color: #808080; }\n"
      "/* a thin grey groove with an orange handle, one pixel taller under the mouse */\n"
      "QSlider::groove:horizontal { height: 6px; background: #c8c8c8; }\n"
      "QSlider::handle:horizontal { background: #ff8c3c; width: 15px; height: 6px; }\n"
      "QSlider::groove:horizontal:hover { height: 7px; background: #c8c8c8; }\n"
      "QSlider::handle:horizontal:hover { background: #ff8c3c; width: 15px; height: 7px; }\n"
      "QSlider::groove:horizontal:!enabled { height: 7px; background: #646464; }\n"
      "QSlider::handle:horizontal:!enabled { background: #7b551c; width: 15px; height: 7px; }\n");
}

QString TVLOpenerSettingsSlider::ValueFieldStyleSheet() {
  return QStringLiteral(
      "QLineEdit { color: white; background: #464646; border: none; padding-right: 1px; }\n"
      "QLineEdit:hover { color: white; background: #464646; border: none; padding-right: 1px; }\n"
      "QLineEdit:focus { color: white; background: black; border: 1px solid #464646; padding-right: 1px; }\n"
      "QLineEdit:disabled { color: #373737; background: #808080; border: none; padding-right: 1px; }\n");
}

TVLOpenerSettingsSlider::TVLOpenerSettingsSlider(QWidget* parent, Qt::WindowFlags flags) : QWidget(parent, flags) {
  ui.setupUi(this);
  // A new slider already stands at 0 and would report no change, so this call is what puts "0"
  // into the field that retranslateUi left empty.
  setValueSilently(0);
  connect(ui.settingValue, &QLineEdit::editingFinished, this, &TVLOpenerSettingsSlider::resetSliderDefaultValue);
  connect(ui.settingsSlider, &QSlider::valueChanged, this, &TVLOpenerSettingsSlider::sliderValueChanged);
  connect(ui.settingsSlider, &QSlider::sliderReleased, this, &TVLOpenerSettingsSlider::sliderReleasedSlot);
}

// Adding 0.5 and taking the floor sends halves upward for negative values too: -2.5 becomes
// floor(-2.0) = -2, where std::round would give -3.
int TVLOpenerSettingsSlider::RoundHalfUp(double value) {
  // NaN fails both range comparisons below and would reach the cast, which is undefined for it.
  if (std::isnan(value)) return 0;
  const double rounded = std::floor(value + 0.5);
  // The limits are tested while the value is still a double, because casting one outside the int
  // range is undefined. 1e12 and positive infinity both end at 2147483647.
  if (rounded >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
  if (rounded <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
  return static_cast<int>(rounded);
}

QString TVLOpenerSettingsSlider::FormatValue(double value) { return QString::number(RoundHalfUp(value)); }

void TVLOpenerSettingsSlider::SetLabelText(const QString& text) { ui.settingName->setText(text); }

// Lowering the maximum from 100 to 50 with the slider at 80 moves it to 50, and sliderValueChanged
// then updates the field.
void TVLOpenerSettingsSlider::setMaximum(double maximum) { ui.settingsSlider->setMaximum(RoundHalfUp(maximum)); }

// With a maximum of 50, a request for 80 leaves the slider at 50 and the field showing 50. The
// field is written here as well because sliderValueChanged does not run when the position is
// unchanged or signals are blocked.
void TVLOpenerSettingsSlider::setValue(double value) {
  ui.settingsSlider->setValue(RoundHalfUp(value));
  // The position the slider took (a value beyond the range stops at its end), not the request.
  ui.settingValue->setText(QString::number(ui.settingsSlider->value()));
}

void TVLOpenerSettingsSlider::setValueSilently(double value) {
  // The blocker covers only the slider and restores its earlier state when the method returns.
  const QSignalBlocker blocker(ui.settingsSlider);
  setValue(value);
}

double TVLOpenerSettingsSlider::value() const { return ui.settingsSlider->value(); }

void TVLOpenerSettingsSlider::sliderValueChanged(int position) {
  ui.settingValue->setText(QString::number(position));
  ui.settingsSlider->update();
  emit valueChanged(position);
  // Dividing by 10.0 keeps the fraction: position 25 is announced as 25 and then as 2.5.
  emit valueChangedF(position / 10.0);
}

void TVLOpenerSettingsSlider::sliderReleasedSlot() { emit sliderReleased(); }

void TVLOpenerSettingsSlider::resetSliderDefaultValue() {
  QString text = ui.settingValue->text();
  // A comma becomes a point, so "3,7" is read as 3.7 and moves the slider to 4. A grouped number
  // such as "1,234.5" turns into "1.234.5", which does not parse and counts as 0.
  text.replace(QLatin1Char(','), QLatin1Char('.'));
  bool ok = false;
  double typed = QLocale::c().toDouble(text.trimmed(), &ok);
  // The finite check is needed because the parser also accepts texts such as "inf" and "nan".
  if (!ok || !std::isfinite(typed)) typed = 0;
  const QSignalBlocker blocker(ui.settingsSlider);
  ui.settingsSlider->setValue(RoundHalfUp(typed));
}
