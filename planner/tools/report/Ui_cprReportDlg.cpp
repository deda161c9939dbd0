/*
 * Builds the widgets of the CPR report dialog, sets their ranges and first states, and gives them
 * their texts. setupUi runs once on a dialog: it fills the member pointers from top to bottom and
 * ends with retranslateUi, which uses those pointers and so cannot run earlier. No signals are
 * connected here; the form holds the widgets and their starting values, and Qt's parent ownership
 * deletes them with the dialog.
 */
#include "Ui_cprReportDlg.h"

#include "FormNaming.h"
#include "TButton.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

namespace {

using reportforms::Named;

QDoubleSpinBox* MillimetreBox(QWidget* parent, const char* name) {
  auto* box = Named(new QDoubleSpinBox(parent), name);
  box->setDecimals(0);
  box->setMaximum(1000);
  box->setSuffix(QStringLiteral(" mm"));
  return box;
}

}  // namespace

void Ui_cprReportDlg::setupUi(QDialog* dialog) {
  // A name the caller has already given the dialog is kept.
  if (dialog->objectName().isEmpty()) dialog->setObjectName(QStringLiteral("cprReportDlg"));
  auto* layout = new QVBoxLayout(dialog);
  groupBox = Named(new QGroupBox(dialog), "groupBox");
  auto* pano = new QGridLayout(groupBox);
  currentCPRView = Named(new QCheckBox(groupBox), "currentCPRView");
  currentCPRView->setChecked(true);
  cprSlices = Named(new QCheckBox(groupBox), "cprSlices");
  // The exclusive group makes the two check boxes behave like radio buttons: checking one unchecks
  // the other, and a click cannot clear the checked one. With currentCPRView checked above, one of
  // the two is always chosen.
  buttonGroup = Named(new QButtonGroup(dialog), "buttonGroup");
  buttonGroup->setExclusive(true);
  buttonGroup->addButton(currentCPRView);
  buttonGroup->addButton(cprSlices);
  slicesLabel = Named(new QLabel(groupBox), "slicesLabel");
  cprStackCount = Named(new QComboBox(groupBox), "cprStackCount");
  cprStackCount->addItems({QStringLiteral("3"), QStringLiteral("5"), QStringLiteral("7"), QStringLiteral("9")});
  offsetLabel = Named(new QLabel(groupBox), "offsetLabel");
  cprStackOffset = MillimetreBox(groupBox, "cprStackOffset");
  raysum = Named(new QCheckBox(groupBox), "raysum");
  raysumThickLabel = Named(new QLabel(groupBox), "raysumThickLabel");
  raysumThickness = MillimetreBox(groupBox, "raysumThickness");
  mip = Named(new QCheckBox(groupBox), "mip");
  mipThickLabel = Named(new QLabel(groupBox), "mipThickLabel");
  mipThickness = MillimetreBox(groupBox, "mipThickness");
  export3DObjects = Named(new QCheckBox(groupBox), "export3DObjects");
  // These fields belong to cprSlices, raysum and mip, which start unchecked, so they start
  // disabled; code that checks one of those boxes has to enable its fields as well. The casts give
  // the braced list one element type, without which the loop does not compile.
  for (QWidget* w : {static_cast<QWidget*>(slicesLabel), static_cast<QWidget*>(cprStackCount),
                     static_cast<QWidget*>(offsetLabel), static_cast<QWidget*>(cprStackOffset),
                     static_cast<QWidget*>(raysumThickLabel), static_cast<QWidget*>(raysumThickness),
                     static_cast<QWidget*>(mipThickLabel), static_cast<QWidget*>(mipThickness)})
    w->setEnabled(false);
  // Five columns are shared by the rows: the choice in column 0, the slice count in 1 and 2, and a
  // length with its label in 3 and 4. Raysum and MIP leave 1 and 2 empty so that their thicknesses
  // line up under the offset.
  pano->addWidget(currentCPRView, 0, 0, 1, 2);
  pano->addWidget(cprSlices, 1, 0);
  pano->addWidget(slicesLabel, 1, 1);
  pano->addWidget(cprStackCount, 1, 2);
  pano->addWidget(offsetLabel, 1, 3);
  pano->addWidget(cprStackOffset, 1, 4);
  pano->addWidget(raysum, 2, 0);
  pano->addWidget(raysumThickLabel, 2, 3);
  pano->addWidget(raysumThickness, 2, 4);
  pano->addWidget(mip, 3, 0);
  pano->addWidget(mipThickLabel, 3, 3);
  pano->addWidget(mipThickness, 3, 4);
  pano->addWidget(export3DObjects, 4, 0, 1, 3);
  layout->addWidget(groupBox);

  groupBox_2 = Named(new QGroupBox(dialog), "groupBox_2");
  // Unchecking the group's title disables the fields inside it, so the title works as the switch
  // for the whole series.
  groupBox_2->setCheckable(true);
  groupBox_2->setChecked(true);
  auto* sections = new QGridLayout(groupBox_2);
  stepLabel = new QLabel(groupBox_2);
  startLabel = new QLabel(groupBox_2);
  endLabel = new QLabel(groupBox_2);
  imageSizeLabel = new QLabel(groupBox_2);
  sboxStep = MillimetreBox(groupBox_2, "sboxStep");
  // A step below one millimetre would never end the series.
  sboxStep->setMinimum(1);
  // Start, end and image size keep the full range from 0 to 1000 and stand at 0 until they are
  // set.
  sboxStart = MillimetreBox(groupBox_2, "sboxStart");
  sboxEnd = MillimetreBox(groupBox_2, "sboxEnd");
  sboxImageSize = MillimetreBox(groupBox_2, "sboxImageSize");
  sections->addWidget(stepLabel, 0, 0);
  sections->addWidget(sboxStep, 0, 1);
  sections->addWidget(startLabel, 0, 2);
  sections->addWidget(sboxStart, 0, 3);
  sections->addWidget(imageSizeLabel, 1, 0);
  sections->addWidget(sboxImageSize, 1, 1);
  sections->addWidget(endLabel, 1, 2);
  sections->addWidget(sboxEnd, 1, 3);
  layout->addWidget(groupBox_2);

  progress = Named(new QProgressBar(dialog), "progress");
  // A new progress bar has no value yet and shows no percentage; 0 makes it start at 0%.
  progress->setValue(0);
  progress->setAlignment(Qt::AlignCenter);
  layout->addWidget(progress);
  auto* buttons = new QHBoxLayout();
  setAsDefaultBtn = Named(new TButton(dialog), "setAsDefaultBtn");
  loadDefaultBtn = Named(new TButton(dialog), "loadDefaultBtn");
  openReportBtn = Named(new TButton(dialog), "openReportBtn");
  exportButton = Named(new TButton(dialog), "exportButton");
  cancelButton = Named(new TButton(dialog), "cancelButton");
  buttons->addWidget(setAsDefaultBtn);
  buttons->addWidget(loadDefaultBtn);
  buttons->addWidget(openReportBtn);
  // The stretch takes the spare width, which keeps the defaults and report buttons at the left and
  // Export and Close at the right.
  buttons->addStretch(1);
  buttons->addWidget(exportButton);
  buttons->addWidget(cancelButton);
  layout->addLayout(buttons);
  retranslateUi(dialog);
}

void Ui_cprReportDlg::retranslateUi(QDialog* dialog) {
  // The English text is the lookup key within the context "cprReportDlg" and also what appears
  // when there is no translation, so changing a literal here loses its translation. Only texts are
  // set, so the method can run again after a language change without touching the user's choices.
  const auto tr = [](const char* text) { return QCoreApplication::translate("cprReportDlg", text); };
  dialog->setWindowTitle(tr("CPR Report"));
  groupBox->setTitle(tr("Panoramic image"));
  currentCPRView->setText(tr("Current CPR View"));
  cprSlices->setText(tr("CPR Slices"));
  slicesLabel->setText(tr("Slices"));
  offsetLabel->setText(tr("Offset"));
  raysum->setText(tr("Raysum"));
  raysumThickLabel->setText(tr("Thickness"));
  mip->setText(tr("MIP"));
  mipThickLabel->setText(tr("Thickness"));
  export3DObjects->setText(tr("Export 3D Objects"));
  groupBox_2->setTitle(tr("Cross Section"));
  stepLabel->setText(tr("Step"));
  startLabel->setText(tr("Start"));
  endLabel->setText(tr("End"));
  imageSizeLabel->setText(tr("Image Size"));
  setAsDefaultBtn->setText(tr("Set As Default"));
  loadDefaultBtn->setText(tr("Load Default"));
  exportButton->setText(tr("Export"));
  cancelButton->setText(tr("Close"));
  openReportBtn->setText(tr("Open Report"));
}
