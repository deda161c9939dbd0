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
}
