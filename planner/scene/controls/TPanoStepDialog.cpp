// TPanoStepDialog: the pan step of the panoramic frame.

#include "TPanoStepDialog.h"

#include <QCoreApplication>
#include <QDoubleSpinBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QSpacerItem>

#include <algorithm>
#include <cmath>

namespace {

QString Tr(const char* text) { return QCoreApplication::translate("cprStepDlg", text); }

// The C locale without group separators: "1,5" must not read as 15.
QLocale StrictC() {
  QLocale locale = QLocale::c();
  locale.setNumberOptions(QLocale::OmitGroupSeparator | QLocale::RejectGroupSeparator);
  return locale;
}

// A comma is neither a decimal point nor a group separator here.  It is not dropped as it is
// typed (that would turn "1,5" into 15): the text stays unfinished, and the value shown before
// comes back when the edit ends.
class CLocaleSpinBox : public QDoubleSpinBox {
 public:
  using QDoubleSpinBox::QDoubleSpinBox;
  QValidator::State validate(QString& text, int& pos) const override {
    if (text.contains(QLatin1Char(','))) return QValidator::Intermediate;
    return QDoubleSpinBox::validate(text, pos);
  }
  // The base would drop the comma as a group separator.
  void fixup(QString& text) const override {
    if (!text.contains(QLatin1Char(','))) QDoubleSpinBox::fixup(text);
  }
};

}  // namespace

TPanoStepDialog::TPanoStepDialog(double step, QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("cprStepDlg"));
  setWindowTitle(Tr("Pano Step"));
  setModal(true);
  setFixedSize(286, 144);

  auto* label = new QLabel(Tr("Enter new Pano step value:"), this);
  label->setGeometry(16, 36, 181, 16);

  spinBox = new CLocaleSpinBox(this);
  spinBox->setObjectName(QStringLiteral("panoStepSpinBox"));
  spinBox->setGeometry(196, 36, 62, 22);
  spinBox->setLocale(StrictC());
  spinBox->setRange(kMinimumStep, kMaximumStep);
  spinBox->setDecimals(2);
  const double start = std::isfinite(step) ? std::clamp(step, kMinimumStep, kMaximumStep) : kMinimumStep;
  spinBox->setSingleStep(start);
  spinBox->setValue(start);
  // A refused text goes back to the value shown before, never to the nearest limit.
  spinBox->setCorrectionMode(QAbstractSpinBox::CorrectToPreviousValue);
  // The value changes when the edit ends, not at every key: "12,5" must not leave 12 behind.
  spinBox->setKeyboardTracking(false);

  auto* row = new QWidget(this);
  row->setGeometry(12, 84, 245, 33);
  auto* layout = new QHBoxLayout(row);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addItem(new QSpacerItem(131, 31, QSizePolicy::Expanding, QSizePolicy::Minimum));
  auto* ok = new QPushButton(Tr("OK"), row);
  ok->setObjectName(QStringLiteral("okButton"));
  ok->setDefault(true);
  auto* cancel = new QPushButton(Tr("Cancel"), row);
  cancel->setObjectName(QStringLiteral("cancelButton"));
  layout->addWidget(ok);
  layout->addWidget(cancel);
  // A typed value counts even when OK is reached without leaving the box.
  connect(ok, &QPushButton::clicked, this, [this] {
    spinBox->interpretText();
    accept();
  });
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

double TPanoStepDialog::Value() const { return spinBox->value(); }

bool TPanoStepDialog::SetValueText(const QString& text) {
  const QString trimmed = text.trimmed();
  bool ok = false;
  const double value = StrictC().toDouble(trimmed, &ok);
  if (!ok || !std::isfinite(value) || value < kMinimumStep || value > kMaximumStep) {
    spinBox->setValue(spinBox->value());  // the field shows the kept value again
    return false;
  }
  spinBox->setValue(value);
  return true;
}
