#include "Ui_TfrmMainFormClass.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QMainWindow>
#include <QVBoxLayout>

namespace {

[[maybe_unused]] QString Tr(const char* text) { return QCoreApplication::translate("TfrmMainFormClass", text); }

}  // namespace

void Ui_TfrmMainFormClass::setupStepPanels(QMainWindow* window) {
  (void)window;
  settings3DLabel = new QLabel(pnlSettings);
  settings3DLabel->setObjectName(QStringLiteral("settings3DLabel"));
  pnlSettingsLayout->addWidget(settings3DLabel);
  selectPanoLbl = new QLabel(pnlSettings);
  selectPanoLbl->setObjectName(QStringLiteral("selectPanoLbl"));
  pnlSettingsLayout->addWidget(selectPanoLbl);
  selectPanoBrightnessPnl = new QWidget(pnlSettings);
  selectPanoBrightnessPnl->setObjectName(QStringLiteral("selectPanoBrightnessPnl"));
  pnlSettingsLayout->addWidget(selectPanoBrightnessPnl);
  selectPanoContrastPnl = new QWidget(pnlSettings);
  selectPanoContrastPnl->setObjectName(QStringLiteral("selectPanoContrastPnl"));
  pnlSettingsLayout->addWidget(selectPanoContrastPnl);
}

void Ui_TfrmMainFormClass::retranslateStepPanels() {

}
