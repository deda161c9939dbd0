#include "Ui_TfrmMainFormClass.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QMainWindow>
#include <QVBoxLayout>

namespace {

[[maybe_unused]] QString Tr(const char* text) { return QCoreApplication::translate("TfrmMainFormClass", text); }

}  // namespace

void Ui_TfrmMainFormClass::setupNervePanoPanels(QMainWindow* window) {
  (void)window;
  pnlWizardDrawCPR = new QWidget(pnlSettings);
  pnlWizardDrawCPR->setObjectName(QStringLiteral("pnlWizardDrawCPR"));
  pnlSettingsLayout->addWidget(pnlWizardDrawCPR);
  auto* pnlWizardDrawCPRLayout = new QVBoxLayout(pnlWizardDrawCPR);
  pnlWizardDrawCPRLayout->setContentsMargins(0, 0, 0, 0);
  pnlWizardDrawCPRLayout->setSpacing(2);
  btnMaxilla = new TVLButton(pnlWizardDrawCPR);
  btnMaxilla->setObjectName(QStringLiteral("btnMaxilla"));
  btnMaxilla->setCheckable(true);
  pnlWizardDrawCPRLayout->addWidget(btnMaxilla);
  btnMandible = new TVLButton(pnlWizardDrawCPR);
  btnMandible->setObjectName(QStringLiteral("btnMandible"));
  btnMandible->setCheckable(true);
  pnlWizardDrawCPRLayout->addWidget(btnMandible);
  btnDrawManual = new TVLButton(pnlWizardDrawCPR);
  btnDrawManual->setObjectName(QStringLiteral("btnDrawManual"));
  btnDrawManual->setCheckable(true);
  pnlWizardDrawCPRLayout->addWidget(btnDrawManual);
  btnDrawAuto = new TVLButton(pnlWizardDrawCPR);
  btnDrawAuto->setObjectName(QStringLiteral("btnDrawAuto"));
  btnDrawAuto->setCheckable(true);
  pnlWizardDrawCPRLayout->addWidget(btnDrawAuto);
  btnCPRReset = new TVLButton(pnlWizardDrawCPR);
  btnCPRReset->setObjectName(QStringLiteral("btnCPRReset"));
  pnlWizardDrawCPRLayout->addWidget(btnCPRReset);
  btnPlus = new TVLButton(pnlWizardDrawCPR);
  btnPlus->setObjectName(QStringLiteral("btnPlus"));
  pnlWizardDrawCPRLayout->addWidget(btnPlus);
  btnMinus = new TVLButton(pnlWizardDrawCPR);
  btnMinus->setObjectName(QStringLiteral("btnMinus"));
  pnlWizardDrawCPRLayout->addWidget(btnMinus);
  pnlWizardDrawNervesOuter = new QWidget(pnlSettings);
  pnlWizardDrawNervesOuter->setObjectName(QStringLiteral("pnlWizardDrawNervesOuter"));
  pnlSettingsLayout->addWidget(pnlWizardDrawNervesOuter);
  auto* pnlWizardDrawNervesOuterLayout = new QVBoxLayout(pnlWizardDrawNervesOuter);
  pnlWizardDrawNervesOuterLayout->setContentsMargins(0, 0, 0, 0);
  pnlWizardDrawNervesOuterLayout->setSpacing(2);
  label_22 = new QLabel(pnlWizardDrawNervesOuter);
  label_22->setObjectName(QStringLiteral("label_22"));
  pnlWizardDrawNervesOuterLayout->addWidget(label_22);
  btnLeftNerve = new TVLButton(pnlWizardDrawNervesOuter);
  btnLeftNerve->setObjectName(QStringLiteral("btnLeftNerve"));
  btnLeftNerve->setCheckable(true);
  pnlWizardDrawNervesOuterLayout->addWidget(btnLeftNerve);
  btnRightNerve = new TVLButton(pnlWizardDrawNervesOuter);
  btnRightNerve->setObjectName(QStringLiteral("btnRightNerve"));
  btnRightNerve->setCheckable(true);
  pnlWizardDrawNervesOuterLayout->addWidget(btnRightNerve);
  btnNerveStep = new TVLButton(pnlWizardDrawNervesOuter);
  btnNerveStep->setObjectName(QStringLiteral("btnNerveStep"));
  pnlWizardDrawNervesOuterLayout->addWidget(btnNerveStep);
  btnLeftReset = new TVLButton(pnlWizardDrawNervesOuter);
  btnLeftReset->setObjectName(QStringLiteral("btnLeftReset"));
  pnlWizardDrawNervesOuterLayout->addWidget(btnLeftReset);
  btnRightReset = new TVLButton(pnlWizardDrawNervesOuter);
  btnRightReset->setObjectName(QStringLiteral("btnRightReset"));
  pnlWizardDrawNervesOuterLayout->addWidget(btnRightReset);
}

void Ui_TfrmMainFormClass::retranslateNervePanoPanels() {
  btnMaxilla->setText(Tr("Upper jaw"));
  btnMandible->setText(Tr("Lower jaw"));
  btnDrawManual->setText(Tr("Manual"));
  btnDrawAuto->setText(Tr("Auto"));
  btnCPRReset->setText(Tr("Reset"));
  btnPlus->setText(Tr("Zoom in"));
  btnMinus->setText(Tr("Zoom out"));
  btnLeftNerve->setText(Tr("Add Left Nerve"));
  btnRightNerve->setText(Tr("Add Right Nerve"));
  btnNerveStep->setText(Tr("Move To Next Point"));
  btnLeftReset->setText(Tr("Cancel nerve"));
  btnRightReset->setText(Tr("Reset Right Nerve"));
}
