#include "Ui_matchingWizardFrm.h"

#include <QCoreApplication>
#include <QVBoxLayout>

void Ui_matchingWizardFrm::setupUi(QWidget* host) {
  if (host->objectName().isEmpty()) host->setObjectName(QStringLiteral("matchingWizardFrm"));
  hostLayout = new QVBoxLayout(host);
  hostLayout->setContentsMargins(0, 0, 0, 0);
  matchingPnl = new QWidget(host);
  matchingPnl->setObjectName(QStringLiteral("matchingPnl"));
  hostLayout->addWidget(matchingPnl);
  panelLayout = new QVBoxLayout(matchingPnl);
  bestFitBtn = new TVLButton(matchingPnl);
  bestFitBtn->setObjectName(QStringLiteral("bestFitBtn"));
  panelLayout->addWidget(bestFitBtn);
  btnRegisterPoints = new TVLButton(matchingPnl);
  btnRegisterPoints->setObjectName(QStringLiteral("btnRegisterPoints"));
  panelLayout->addWidget(btnRegisterPoints);
  btnDeleteMarkerLeft = new TVLButton(matchingPnl);
  btnDeleteMarkerLeft->setObjectName(QStringLiteral("btnDeleteMarkerLeft"));
  panelLayout->addWidget(btnDeleteMarkerLeft);
  btnDeleteMarkerRight = new TVLButton(matchingPnl);
  btnDeleteMarkerRight->setObjectName(QStringLiteral("btnDeleteMarkerRight"));
  panelLayout->addWidget(btnDeleteMarkerRight);
  btnUseLastMatching = new TVLButton(matchingPnl);
  btnUseLastMatching->setObjectName(QStringLiteral("btnUseLastMatching"));
  panelLayout->addWidget(btnUseLastMatching);
  btnSelectObjectForTransformation = new TVLButton(matchingPnl);
  btnSelectObjectForTransformation->setObjectName(QStringLiteral("btnSelectObjectForTransformation"));
  btnSelectObjectForTransformation->setCheckable(true);
  btnSelectObjectForTransformation->setEnabled(false);
  panelLayout->addWidget(btnSelectObjectForTransformation);
  const auto add = [this](const char* name) {
    auto* button = new TVLButton(matchingPnl);
    button->setObjectName(QLatin1String(name));
    panelLayout->addWidget(button);
    return button;
  };
  btnSpecialRegister = add("btnSpecialRegister");
  btnSpecialRegister->hide();
  btnPreviousObject = add("btnPreviousObject");
  btnNextObject = add("btnNextObject");
  btnUseLastMatchingAll = add("btnUseLastMatchingAll");
  btnUseOriginalPosition = add("btnUseOriginalPosition");
  btnRematch = add("btnRematch");
  matchingDiameterSettingsPnl = new QWidget(matchingPnl);
  matchingDiameterSettingsPnl->setObjectName(QStringLiteral("matchingDiameterSettingsPnl"));
  auto* diameterLayout = new QVBoxLayout(matchingDiameterSettingsPnl);
  diameterLayout->setContentsMargins(0, 0, 0, 0);
  panelLayout->addWidget(matchingDiameterSettingsPnl);
  retranslateUi(host);
}

void Ui_matchingWizardFrm::retranslateUi(QWidget* host) {
  host->setWindowTitle(QCoreApplication::translate("matchingWizardFrm", "Form"));
  bestFitBtn->setText(QCoreApplication::translate("matchingWizardFrm", "Best Fit"));
  btnRegisterPoints->setText(QCoreApplication::translate("matchingWizardFrm", "Fit Points"));
  btnDeleteMarkerLeft->setText(QCoreApplication::translate("matchingWizardFrm", "Delete Marker Left"));
  btnDeleteMarkerRight->setText(QCoreApplication::translate("matchingWizardFrm", "Delete Marker Right"));
  btnUseLastMatching->setText(QCoreApplication::translate("matchingWizardFrm", "Use last matching"));
  btnSelectObjectForTransformation->setText(
      QCoreApplication::translate("matchingWizardFrm", "Select object for matching"));
  btnSpecialRegister->setText(QCoreApplication::translate("matchingWizardFrm", "Best Fit Registration X"));
  btnPreviousObject->setText(QCoreApplication::translate("matchingWizardFrm", "Previous"));
  btnNextObject->setText(QCoreApplication::translate("matchingWizardFrm", "Next"));
  btnUseLastMatchingAll->setText(QCoreApplication::translate("matchingWizardFrm", "All objects"));
  btnUseOriginalPosition->setText(QCoreApplication::translate("matchingWizardFrm", "Use Original Position"));
  btnRematch->setText(QCoreApplication::translate("matchingWizardFrm", "Rematch Object"));
}
