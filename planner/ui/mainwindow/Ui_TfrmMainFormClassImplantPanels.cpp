#include "Ui_TfrmMainFormClass.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QMainWindow>
#include <QVBoxLayout>

namespace {

[[maybe_unused]] QString Tr(const char* text) { return QCoreApplication::translate("TfrmMainFormClass", text); }

}  // namespace

void Ui_TfrmMainFormClass::setupImplantPanels(QMainWindow* window) {
  (void)window;
  pnlObjectToolbar = new QWidget(pnlParent);
  pnlObjectToolbar->setObjectName(QStringLiteral("pnlObjectToolbar"));
  pnlObjectToolbar->hide();
  additionalSculptingPnl = new QWidget(pnlSettings);
  additionalSculptingPnl->setObjectName(QStringLiteral("additionalSculptingPnl"));
  pnlSettingsLayout->addWidget(additionalSculptingPnl);
  auto* additionalSculptingPnlLayout = new QVBoxLayout(additionalSculptingPnl);
  additionalSculptingPnlLayout->setContentsMargins(0, 0, 0, 0);
  additionalSculptingPnlLayout->setSpacing(2);
  btnAdditionalSculpting = new TVLButton(additionalSculptingPnl);
  btnAdditionalSculpting->setObjectName(QStringLiteral("btnAdditionalSculpting"));
  btnAdditionalSculpting->setCheckable(true);
  additionalSculptingPnlLayout->addWidget(btnAdditionalSculpting);
  implantPreviewOuterPnl = new QWidget(pnlSettings);
  implantPreviewOuterPnl->setObjectName(QStringLiteral("implantPreviewOuterPnl"));
  pnlSettingsLayout->addWidget(implantPreviewOuterPnl);
  auto* implantPreviewOuterPnlLayout = new QVBoxLayout(implantPreviewOuterPnl);
  implantPreviewOuterPnlLayout->setContentsMargins(0, 0, 0, 0);
  implantPreviewOuterPnlLayout->setSpacing(2);
  selectedImplantLbl = new QLabel(implantPreviewOuterPnl);
  selectedImplantLbl->setObjectName(QStringLiteral("selectedImplantLbl"));
  implantPreviewOuterPnlLayout->addWidget(selectedImplantLbl);
  implantPreviewPnl = new QWidget(implantPreviewOuterPnl);
  implantPreviewPnl->setObjectName(QStringLiteral("implantPreviewPnl"));
  implantPreviewOuterPnlLayout->addWidget(implantPreviewPnl);
  implantPreviewLayout = new QHBoxLayout(implantPreviewPnl);
  implantPreviewLayout->setObjectName(QStringLiteral("implantPreviewLayout"));
  implantPreviewLayout->setContentsMargins(0, 0, 0, 0);
  companyTitle = new QLabel(implantPreviewOuterPnl);
  companyTitle->setObjectName(QStringLiteral("companyTitle"));
  implantPreviewOuterPnlLayout->addWidget(companyTitle);
  companyLbl = new QLabel(implantPreviewOuterPnl);
  companyLbl->setObjectName(QStringLiteral("companyLbl"));
  implantPreviewOuterPnlLayout->addWidget(companyLbl);
  implantTitle = new QLabel(implantPreviewOuterPnl);
  implantTitle->setObjectName(QStringLiteral("implantTitle"));
  implantPreviewOuterPnlLayout->addWidget(implantTitle);
  implantLbl = new QLabel(implantPreviewOuterPnl);
  implantLbl->setObjectName(QStringLiteral("implantLbl"));
  implantPreviewOuterPnlLayout->addWidget(implantLbl);
  sizeTitle = new QLabel(implantPreviewOuterPnl);
  sizeTitle->setObjectName(QStringLiteral("sizeTitle"));
  implantPreviewOuterPnlLayout->addWidget(sizeTitle);
  measurementLbl = new QLabel(implantPreviewOuterPnl);
  measurementLbl->setObjectName(QStringLiteral("measurementLbl"));
  implantPreviewOuterPnlLayout->addWidget(measurementLbl);
  implantInfoLbl = new TClickLabel(implantPreviewOuterPnl);
  implantInfoLbl->setObjectName(QStringLiteral("implantInfoLbl"));
  implantPreviewOuterPnlLayout->addWidget(implantInfoLbl);
  changeMeasurementPnl = new QWidget(implantPreviewOuterPnl);
  changeMeasurementPnl->setObjectName(QStringLiteral("changeMeasurementPnl"));
  implantPreviewOuterPnlLayout->addWidget(changeMeasurementPnl);
  auto* changeMeasurementPnlLayout = new QVBoxLayout(changeMeasurementPnl);
  changeMeasurementPnlLayout->setContentsMargins(0, 0, 0, 0);
  changeMeasurementPnlLayout->setSpacing(2);
  changeMeasurementBtn = new TVLButton(changeMeasurementPnl);
  changeMeasurementBtn->setObjectName(QStringLiteral("changeMeasurementBtn"));
  changeMeasurementPnlLayout->addWidget(changeMeasurementBtn);
  abutmentRotationWidget = new QWidget(implantPreviewOuterPnl);
  abutmentRotationWidget->setObjectName(QStringLiteral("abutmentRotationWidget"));
  implantPreviewOuterPnlLayout->addWidget(abutmentRotationWidget);
  addModifyImplantPnl = new QWidget(pnlSettings);
  addModifyImplantPnl->setObjectName(QStringLiteral("addModifyImplantPnl"));
  pnlSettingsLayout->addWidget(addModifyImplantPnl);
  horizontalLayout_34 = new QHBoxLayout(addModifyImplantPnl);
  horizontalLayout_34->setObjectName(QStringLiteral("horizontalLayout_34"));
  addImplantBtn = new TVLButton(addModifyImplantPnl);
  addImplantBtn->setObjectName(QStringLiteral("addImplantBtn"));
  horizontalLayout_34->addWidget(addImplantBtn);
  modifyImplantBtn = new TVLButton(addModifyImplantPnl);
  modifyImplantBtn->setObjectName(QStringLiteral("modifyImplantBtn"));
  modifyImplantBtn->setCheckable(true);
  horizontalLayout_34->addWidget(modifyImplantBtn);
  addPinBtn = new TVLButton(addModifyImplantPnl);
  addPinBtn->setObjectName(QStringLiteral("addPinBtn"));
  horizontalLayout_34->addWidget(addPinBtn);
  editPinBtn = new TVLButton(addModifyImplantPnl);
  editPinBtn->setObjectName(QStringLiteral("editPinBtn"));
  editPinBtn->setCheckable(true);
  horizontalLayout_34->addWidget(editPinBtn);
  selectRefImplantBtn = new TVLButton(addModifyImplantPnl);
  selectRefImplantBtn->setObjectName(QStringLiteral("selectRefImplantBtn"));
  selectRefImplantBtn->setCheckable(true);
  horizontalLayout_34->addWidget(selectRefImplantBtn);
  btnBoneAnalysis = new TVLButton(addModifyImplantPnl);
  btnBoneAnalysis->setObjectName(QStringLiteral("btnBoneAnalysis"));
  btnBoneAnalysis->setCheckable(true);
  horizontalLayout_34->addWidget(btnBoneAnalysis);
  btnThinSlab = new TVLButton(addModifyImplantPnl);
  btnThinSlab->setObjectName(QStringLiteral("btnThinSlab"));
  btnThinSlab->setCheckable(true);
  horizontalLayout_34->addWidget(btnThinSlab);
}

void Ui_TfrmMainFormClass::retranslateImplantPanels() {
  changeMeasurementBtn->setText(Tr("Click here for change measurement"));
  addImplantBtn->setText(Tr("Add implant"));
  modifyImplantBtn->setText(Tr("Edit implant/pin"));
  btnBoneAnalysis->setText(Tr("Bone Analysis"));
  selectRefImplantBtn->setText(Tr("Select Reference Implant"));
  btnThinSlab->setText(Tr("Sectional View"));
  companyTitle->setText(Tr("Company:"));
  implantTitle->setText(Tr("Implant:"));
  sizeTitle->setText(Tr("Size:"));
}
