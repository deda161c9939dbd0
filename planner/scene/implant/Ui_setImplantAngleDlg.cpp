/*
 * Builds a resizable form with two angle fields, two combo boxes, a result label and a
 * one-of-three jaw choice. setupUi creates the widgets and stores them in the members, places them
 * in nested layouts, sets the tab order and ends with retranslateUi, which supplies the captions.
 * The combo boxes leave here empty.
 */
#include "Ui_setImplantAngleDlg.h"

#include "TButton.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QSpacerItem>
#include <QVBoxLayout>

namespace {

// Values are kept to one decimal and clamped, not wrapped: setting 12.34 gives 12.3, and setting
// 370 gives 360.
QDoubleSpinBox* AngleBox(QWidget* parent, const char* name) {
  auto* box = new QDoubleSpinBox(parent);
  box->setObjectName(QString::fromLatin1(name));
  box->setDecimals(1);
  box->setRange(0, 360);
  return box;
}

}  // namespace

void Ui_setImplantAngleDlg::setupUi(QDialog* dialog) {
  dialog->setObjectName(QStringLiteral("setImplantAngleDlg"));
  dialog->resize(317, 209);
  // Constructed on the dialog, this becomes its top-level layout. The grid and the button row have
  // no parent until outer adopts them through addLayout below.
  auto* outer = new QVBoxLayout(dialog);
  auto* grid = new QGridLayout();
  // Stretch factors are relative weights, not pixels: the width is shared 70:15:15 as far as the
  // widgets' minimum sizes allow.
  grid->setColumnStretch(0, 70);
  grid->setColumnStretch(1, 15);
  grid->setColumnStretch(2, 15);

  mesioDistalLabel = new QLabel(dialog);
  blLabel = new QLabel(dialog);
  applyToLabel = new QLabel(dialog);
  angleWithLabel = new QLabel(dialog);
  mesioDistalAngle = AngleBox(dialog, "mesioDistalAngle");
  blAngle = AngleBox(dialog, "blAngle");
  applyBLAngleTo = new QComboBox(dialog);
  applyBLAngleTo->setObjectName(QStringLiteral("applyBLAngleTo"));
  calculate3DAngleWith = new QComboBox(dialog);
  calculate3DAngleWith->setObjectName(QStringLiteral("calculate3DAngleWith"));
  // The text is a starting result and not a caption, so retranslateUi leaves it alone.
  calculated3DAngle = new QLabel(QStringLiteral("0"), dialog);
  calculated3DAngle->setObjectName(QStringLiteral("calculated3DAngle"));
  grid->addWidget(mesioDistalLabel, 0, 0);
  grid->addWidget(mesioDistalAngle, 0, 1);
  grid->addWidget(blLabel, 1, 0);
  grid->addWidget(blAngle, 1, 1);
  grid->addWidget(applyToLabel, 2, 0);
  grid->addWidget(applyBLAngleTo, 2, 1);
  grid->addWidget(angleWithLabel, 3, 0);
  grid->addWidget(calculate3DAngleWith, 3, 1);
  grid->addWidget(calculated3DAngle, 3, 2);

  auto* jaws = new QWidget(dialog);
  auto* jawRow = new QHBoxLayout(jaws);
  jawRow->setContentsMargins(0, 0, 0, 0);
  maxilla = new QCheckBox(jaws);
  maxilla->setObjectName(QStringLiteral("maxilla"));
  mandible = new QCheckBox(jaws);
  mandible->setObjectName(QStringLiteral("mandible"));
  other = new QCheckBox(jaws);
  other->setObjectName(QStringLiteral("other"));
  jawGroup = new QButtonGroup(dialog);
  // Exclusivity makes the check boxes behave like radio buttons: ticking one clears the others,
  // and a click cannot untick the current one. None is ticked here, so checkedButton() is null
  // until a choice is made.
  jawGroup->setExclusive(true);
  for (QCheckBox* box : {maxilla, mandible, other}) {
    jawRow->addWidget(box);
    jawGroup->addButton(box);
  }
  // Spans all three columns, so the row of boxes does not widen the label column alone.
  grid->addWidget(jaws, 4, 0, 1, 3);

  auto* buttons = new QHBoxLayout();
  buttons->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
  applyButton = new TButton(dialog);
  applyButton->setObjectName(QStringLiteral("applyButton"));
  closeButton = new TButton(dialog);
  closeButton->setObjectName(QStringLiteral("closeButton"));
  buttons->addWidget(applyButton);
  buttons->addWidget(closeButton);
  outer->addLayout(grid, 90);
  outer->addLayout(buttons, 10);

  // Each call places its second widget after its first, so the calls form a chain and must stay in
  // this sequence.
  QWidget::setTabOrder(mesioDistalAngle, blAngle);
  QWidget::setTabOrder(blAngle, applyBLAngleTo);
  QWidget::setTabOrder(applyBLAngleTo, calculate3DAngleWith);
  QWidget::setTabOrder(calculate3DAngleWith, maxilla);
  QWidget::setTabOrder(maxilla, mandible);
  QWidget::setTabOrder(mandible, other);
  QWidget::setTabOrder(other, applyButton);
  QWidget::setTabOrder(applyButton, closeButton);

  // Close accepts the dialog, so exec() returns Accepted here, while Escape by QDialog's default
  // gives Rejected.
  QObject::connect(closeButton, &QAbstractButton::clicked, dialog, &QDialog::accept);
  retranslateUi(dialog);
}

// Dereferences the member widgets unchecked, so setupUi must have created them. Repeating it
// replaces captions and keeps the angles and choices.
void Ui_setImplantAngleDlg::retranslateUi(QDialog* dialog) {
  const auto tr = [](const char* text) {
    return QCoreApplication::translate("setImplantAngleDlg", text);
  };
  dialog->setWindowTitle(tr("Set Implant Angle"));
  mesioDistalLabel->setText(tr("Mesio-distal angle"));
  blLabel->setText(tr("BL angle"));
  applyToLabel->setText(tr("Apply the BL angle also to"));
  angleWithLabel->setText(tr("Calculate 3D angle with"));
  maxilla->setText(tr("Maxilla"));
  mandible->setText(tr("Mandible"));
  other->setText(tr("Other"));
  applyButton->setText(tr("Apply"));
  closeButton->setText(tr("Close"));
}
