/*
 * Builds the parentless widgets of a value row, which belong to the caller until a cell layout
 * takes them, and turns values into the angle and text they show.
 */
#include "TRowValueSlider.h"

#include "TAnimSlider.h"
#include "TButton.h"
#include "TLineEdit.h"
#include "TTabContent.h"

#include <QCoreApplication>

#include <cmath>

namespace vl::panels {

TAnimSlider* NewRowSlider(int minimum, int maximum, int value) {
  auto* slider = new TAnimSlider();
  slider->setOrientation(Qt::Horizontal);
  slider->setRange(minimum, maximum);
  slider->setSingleStep(1);
  // The value goes in after the range: a Qt slider clamps to its current range, 0 to 99 at first,
  // so -160 would become 0.
  slider->SetValueSilently(value);
  slider->setFixedWidth(80);
  return slider;
}

TLineEdit* NewReadOut(const QString& text) {
  auto* readOut = new TLineEdit();
  readOut->setReadOnly(true);
  readOut->setFixedWidth(48);
  readOut->setAlignment(Qt::AlignRight);
  readOut->setStyleSheet("TLineEdit { color: white; background-color: rgba(0, 0, 0, 0%); border: 0px}");
  readOut->setText(text);
  return readOut;
}

TButton* NewResetButton() {
  auto* reset = new TButton();
  reset->SetIcons(QCoreApplication::applicationDirPath() + "/../Resources/24x24/smallreset-up.png", QString(), QString(),
                  QString(), QString());
  reset->setToolTip(QCoreApplication::translate("TTabContent", "Reset position"));
  return reset;
}

// fmod keeps the sign and leaves less than one turn, so one correction is enough: -190 gives 170,
// 540 gives 180. NaN and infinity give 0.
double SliderDegrees(double degrees) {
  if (!std::isfinite(degrees)) return 0;
  double wrapped = std::fmod(degrees, 360.0);
  if (wrapped > 180) wrapped -= 360;
  if (wrapped < -180) wrapped += 360;
  return wrapped;
}

QString DegreesText(int value) { return QString::number(value) + QChar(0x00B0); }

QString PercentText(int value) { return QString::number(value) + "%"; }

void WriteReadOut(const TTabContent& table, int row, int column, const QString& text) {
  if (auto* readOut = qobject_cast<QLineEdit*>(table.WidgetAt(row, column, 1))) readOut->setText(text);
}

}  // namespace vl::panels
