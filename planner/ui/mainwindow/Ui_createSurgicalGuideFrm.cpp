#include "Ui_createSurgicalGuideFrm.h"

#include <QCoreApplication>
#include <QVBoxLayout>

void Ui_createSurgicalGuideFrm::setupUi(QWidget* host) {
  if (host->objectName().isEmpty()) host->setObjectName(QStringLiteral("createSurgicalGuideFrm"));
  hostLayout = new QVBoxLayout(host);
  hostLayout->setContentsMargins(0, 0, 0, 0);
  modelBitesplintPnl = new QWidget(host);
  modelBitesplintPnl->setObjectName(QStringLiteral("modelBitesplintPnl"));
  hostLayout->addWidget(modelBitesplintPnl);
  panelLayout = new QVBoxLayout(modelBitesplintPnl);
  biteSplintOcclThickPnl = new QWidget(modelBitesplintPnl);
  biteSplintOcclThickPnl->setObjectName(QStringLiteral("biteSplintOcclThickPnl"));
  panelLayout->addWidget(biteSplintOcclThickPnl);
  biteSplintPeriThickPnl = new QWidget(modelBitesplintPnl);
  biteSplintPeriThickPnl->setObjectName(QStringLiteral("biteSplintPeriThickPnl"));
  panelLayout->addWidget(biteSplintPeriThickPnl);
  biteSplintSmoothingPnl = new QWidget(modelBitesplintPnl);
  biteSplintSmoothingPnl->setObjectName(QStringLiteral("biteSplintSmoothingPnl"));
  panelLayout->addWidget(biteSplintSmoothingPnl);
  biteSplintMillingDiamPnl = new QWidget(modelBitesplintPnl);
  biteSplintMillingDiamPnl->setObjectName(QStringLiteral("biteSplintMillingDiamPnl"));
  panelLayout->addWidget(biteSplintMillingDiamPnl);
  btnSelectGuideSource = new TVLButton(modelBitesplintPnl);
  btnSelectGuideSource->setObjectName(QStringLiteral("btnSelectGuideSource"));
  panelLayout->addWidget(btnSelectGuideSource);
  insertDirectionFromViewBtn = new TVLButton(modelBitesplintPnl);
  insertDirectionFromViewBtn->setObjectName(QStringLiteral("insertDirectionFromViewBtn"));
  panelLayout->addWidget(insertDirectionFromViewBtn);
  modelBitesplintApplyBtn = new TVLButton(modelBitesplintPnl);
  modelBitesplintApplyBtn->setObjectName(QStringLiteral("modelBitesplintApplyBtn"));
  panelLayout->addWidget(modelBitesplintApplyBtn);
  modelBitesplintCancelBtn = new TVLButton(modelBitesplintPnl);
  modelBitesplintCancelBtn->setObjectName(QStringLiteral("modelBitesplintCancelBtn"));
  panelLayout->addWidget(modelBitesplintCancelBtn);
  retranslateUi(host);
}

void Ui_createSurgicalGuideFrm::retranslateUi(QWidget* host) {
  host->setWindowTitle(QCoreApplication::translate("createSurgicalGuideFrm", "Form"));
  btnSelectGuideSource->setText(QCoreApplication::translate("createSurgicalGuideFrm", "Select guide source"));
  insertDirectionFromViewBtn->setText(QCoreApplication::translate("createSurgicalGuideFrm", "Insert direction from view"));
  modelBitesplintApplyBtn->setText(QCoreApplication::translate("createSurgicalGuideFrm", "Apply"));
  modelBitesplintCancelBtn->setText(QCoreApplication::translate("createSurgicalGuideFrm", "Cancel"));
}
