#include "Ui_TfrmMainFormClass.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QMainWindow>
#include <QVBoxLayout>

namespace {

[[maybe_unused]] QString Tr(const char* text) { return QCoreApplication::translate("TfrmMainFormClass", text); }

}  // namespace

void Ui_TfrmMainFormClass::setupFinishPanel(QMainWindow* window) {
  (void)window;
  finishPnl = new QWidget(pnlSettings);
  finishPnl->setObjectName(QStringLiteral("finishPnl"));
  pnlSettingsLayout->addWidget(finishPnl);
  auto* finishPnlLayout = new QVBoxLayout(finishPnl);
  finishPnlLayout->setContentsMargins(0, 0, 0, 0);
  finishPnlLayout->setSpacing(2);
  sendProjectBtn = new TVLButton(finishPnl);
  sendProjectBtn->setObjectName(QStringLiteral("sendProjectBtn"));
  finishPnlLayout->addWidget(sendProjectBtn);
  continueBtn = new TVLButton(finishPnl);
  continueBtn->setObjectName(QStringLiteral("continueBtn"));
  finishPnlLayout->addWidget(continueBtn);
  createReportBtn = new TVLButton(finishPnl);
  createReportBtn->setObjectName(QStringLiteral("createReportBtn"));
  finishPnlLayout->addWidget(createReportBtn);
  exportToSTLBtn = new TVLButton(finishPnl);
  exportToSTLBtn->setObjectName(QStringLiteral("exportToSTLBtn"));
  finishPnlLayout->addWidget(exportToSTLBtn);
  exportAsGroupBtn = new TVLButton(finishPnl);
  exportAsGroupBtn->setObjectName(QStringLiteral("exportAsGroupBtn"));
  finishPnlLayout->addWidget(exportAsGroupBtn);
  exportAsSeparateBtn = new TVLButton(finishPnl);
  exportAsSeparateBtn->setObjectName(QStringLiteral("exportAsSeparateBtn"));
  finishPnlLayout->addWidget(exportAsSeparateBtn);
  btnCreateModel = new TVLButton(finishPnl);
  btnCreateModel->setObjectName(QStringLiteral("btnCreateModel"));
  finishPnlLayout->addWidget(btnCreateModel);
}

void Ui_TfrmMainFormClass::retranslateFinishPanel() {
  sendProjectBtn->setText(Tr("Send project to dentist"));
  continueBtn->setText(Tr("Continue working"));
  createReportBtn->setText(Tr("Create implant report as PDF"));
  exportToSTLBtn->setText(Tr("Export into STL file"));
  exportAsGroupBtn->setText(Tr("Export producing tool groups"));
  exportAsSeparateBtn->setText(Tr("Export producing tools"));
}
