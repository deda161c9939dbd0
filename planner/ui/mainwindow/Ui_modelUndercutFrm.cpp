#include "Ui_modelUndercutFrm.h"

#include <QCoreApplication>
#include <QVBoxLayout>

void Ui_modelUndercutFrm::setupUi(QWidget* host) {
  if (host->objectName().isEmpty()) host->setObjectName(QStringLiteral("modelUndercutFrm"));
  hostLayout = new QVBoxLayout(host);
  hostLayout->setContentsMargins(0, 0, 0, 0);
  modelUndercutPnl = new QWidget(host);
  modelUndercutPnl->setObjectName(QStringLiteral("modelUndercutPnl"));
  hostLayout->addWidget(modelUndercutPnl);
  panelLayout = new QVBoxLayout(modelUndercutPnl);
  modelUndercutApplyBtn = new TVLButton(modelUndercutPnl);
  modelUndercutApplyBtn->setObjectName(QStringLiteral("modelUndercutApplyBtn"));
  panelLayout->addWidget(modelUndercutApplyBtn);
  modelUndercutCancelBtn = new TVLButton(modelUndercutPnl);
  modelUndercutCancelBtn->setObjectName(QStringLiteral("modelUndercutCancelBtn"));
  panelLayout->addWidget(modelUndercutCancelBtn);
  retranslateUi(host);
}

void Ui_modelUndercutFrm::retranslateUi(QWidget* host) {
  host->setWindowTitle(QCoreApplication::translate("modelUndercutFrm", "Form"));
  modelUndercutApplyBtn->setText(QCoreApplication::translate("modelUndercutFrm", "Apply"));
  modelUndercutCancelBtn->setText(QCoreApplication::translate("modelUndercutFrm", "Cancel"));
}
