#include "Ui_TfrmMainFormClass.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QMainWindow>
#include <QVBoxLayout>

namespace {

[[maybe_unused]] QString Tr(const char* text) { return QCoreApplication::translate("TfrmMainFormClass", text); }

}  // namespace

void Ui_TfrmMainFormClass::setupOtherPanels(QMainWindow* window) {
  (void)window;
  superpositionControlViewPnl = new QWidget(pnlParent);
  superpositionControlViewPnl->setObjectName(QStringLiteral("superpositionControlViewPnl"));
  auto* superpositionControlViewPnlLayout = new QVBoxLayout(superpositionControlViewPnl);
  superpositionControlViewPnlLayout->setContentsMargins(0, 0, 0, 0);
  superpositionControlViewPnlLayout->setSpacing(2);
  lblSuperpositionTop = new TClickLabel(superpositionControlViewPnl);
  lblSuperpositionTop->setObjectName(QStringLiteral("lblSuperpositionTop"));
  superpositionControlViewPnlLayout->addWidget(lblSuperpositionTop);
  superpositionControlViewLineUpper = new QFrame(superpositionControlViewPnl);
  superpositionControlViewLineUpper->setObjectName(QStringLiteral("superpositionControlViewLineUpper"));
  superpositionControlViewLineUpper->setFrameShape(QFrame::HLine);
  superpositionControlViewLineUpper->setFixedHeight(1);
  superpositionControlViewPnlLayout->addWidget(superpositionControlViewLineUpper);
  superpositionControlViewPnlInner = new QWidget(superpositionControlViewPnl);
  superpositionControlViewPnlInner->setObjectName(QStringLiteral("superpositionControlViewPnlInner"));
  superpositionControlViewPnlLayout->addWidget(superpositionControlViewPnlInner);
  superpositionControlViewLineLower = new QFrame(superpositionControlViewPnl);
  superpositionControlViewLineLower->setObjectName(QStringLiteral("superpositionControlViewLineLower"));
  superpositionControlViewLineLower->setFrameShape(QFrame::HLine);
  superpositionControlViewLineLower->setFixedHeight(1);
  superpositionControlViewPnlLayout->addWidget(superpositionControlViewLineLower);
  superPosButtons = new QWidget(superpositionControlViewPnl);
  superPosButtons->setObjectName(QStringLiteral("superPosButtons"));
  superpositionControlViewPnlLayout->addWidget(superPosButtons);
  auto* superPosButtonsLayout = new QVBoxLayout(superPosButtons);
  superPosButtonsLayout->setContentsMargins(0, 0, 0, 0);
  superPosButtonsLayout->setSpacing(2);
  superPosButtonsInner = new QWidget(superPosButtons);
  superPosButtonsInner->setObjectName(QStringLiteral("superPosButtonsInner"));
  superPosButtonsLayout->addWidget(superPosButtonsInner);
  auto* superPosButtonsInnerLayout = new QHBoxLayout(superPosButtonsInner);
  superPosButtonsInnerLayout->setContentsMargins(0, 0, 0, 0);
  superPosButtonsInnerLayout->setSpacing(2);
  hideMatchingDownBtn = new TVLButton(superPosButtonsInner);
  hideMatchingDownBtn->setObjectName(QStringLiteral("hideMatchingDownBtn"));
  superPosButtonsInnerLayout->addWidget(hideMatchingDownBtn);
  hideMatchingUpBtn = new TVLButton(superPosButtonsInner);
  hideMatchingUpBtn->setObjectName(QStringLiteral("hideMatchingUpBtn"));
  superPosButtonsInnerLayout->addWidget(hideMatchingUpBtn);
  spBottomLine = new QFrame(superpositionControlViewPnl);
  spBottomLine->setObjectName(QStringLiteral("spBottomLine"));
  spBottomLine->setFrameShape(QFrame::HLine);
  spBottomLine->setFixedHeight(1);
  superpositionControlViewPnlLayout->addWidget(spBottomLine);
  superpositionControlViewPnl->hide();
  generateSrfcPnl = new QWidget(pnlSettings);
  generateSrfcPnl->setObjectName(QStringLiteral("generateSrfcPnl"));
  pnlSettingsLayout->addWidget(generateSrfcPnl);
  auto* generateSrfcPnlLayout = new QVBoxLayout(generateSrfcPnl);
  generateSrfcPnlLayout->setContentsMargins(0, 0, 0, 0);
  generateSrfcPnlLayout->setSpacing(2);
  btnGenerateSurface = new TVLButton(generateSrfcPnl);
  btnGenerateSurface->setObjectName(QStringLiteral("btnGenerateSurface"));
  generateSrfcPnlLayout->addWidget(btnGenerateSurface);
  freeModellationPnl = new QWidget(pnlSettings);
  freeModellationPnl->setObjectName(QStringLiteral("freeModellationPnl"));
  pnlSettingsLayout->addWidget(freeModellationPnl);
  specialModePnl = new QWidget(pnlSettings);
  specialModePnl->setObjectName(QStringLiteral("specialModePnl"));
  pnlSettingsLayout->addWidget(specialModePnl);
  auto* specialModePnlLayout = new QVBoxLayout(specialModePnl);
  specialModePnlLayout->setContentsMargins(0, 0, 0, 0);
  specialModePnlLayout->setSpacing(2);
  specialModeLbl = new QLabel(specialModePnl);
  specialModeLbl->setObjectName(QStringLiteral("specialModeLbl"));
  specialModePnlLayout->addWidget(specialModeLbl);
  specialModeButtonsPnl = new QWidget(specialModePnl);
  specialModeButtonsPnl->setObjectName(QStringLiteral("specialModeButtonsPnl"));
  specialModePnlLayout->addWidget(specialModeButtonsPnl);
  auto* specialModeButtonsPnlLayout = new QHBoxLayout(specialModeButtonsPnl);
  specialModeButtonsPnlLayout->setContentsMargins(0, 0, 0, 0);
  specialModeButtonsPnlLayout->setSpacing(2);
  specialModeLeft = new TVLButton(specialModeButtonsPnl);
  specialModeLeft->setObjectName(QStringLiteral("specialModeLeft"));
  specialModeButtonsPnlLayout->addWidget(specialModeLeft);
  specialModeRight = new TVLButton(specialModeButtonsPnl);
  specialModeRight->setObjectName(QStringLiteral("specialModeRight"));
  specialModeButtonsPnlLayout->addWidget(specialModeRight);
  showOffsetDistanceLegend = new QLabel(pnlSettings);
  showOffsetDistanceLegend->setObjectName(QStringLiteral("showOffsetDistanceLegend"));
  pnlSettingsLayout->addWidget(showOffsetDistanceLegend);
  btnShowColorDifference = new TVLButton(pnlSettings);
  btnShowColorDifference->setObjectName(QStringLiteral("btnShowColorDifference"));
  btnShowColorDifference->setCheckable(true);
  pnlSettingsLayout->addWidget(btnShowColorDifference);
  visualizationLeftBtn = new TVLButton(pnlSettings);
  visualizationLeftBtn->setObjectName(QStringLiteral("visualizationLeftBtn"));
  pnlSettingsLayout->addWidget(visualizationLeftBtn);
  visualizationRightBtn = new TVLButton(pnlSettings);
  visualizationRightBtn->setObjectName(QStringLiteral("visualizationRightBtn"));
  pnlSettingsLayout->addWidget(visualizationRightBtn);
}

void Ui_TfrmMainFormClass::retranslateOtherPanels() {
  lblSuperpositionTop->setText(Tr("SUPERPOSITION"));
  btnGenerateSurface->setText(Tr("Generate Surface"));
}
