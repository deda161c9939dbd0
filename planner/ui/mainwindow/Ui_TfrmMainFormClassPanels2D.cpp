#include "Ui_TfrmMainFormClass.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QMainWindow>
#include <QVBoxLayout>

namespace {

[[maybe_unused]] QString Tr(const char* text) { return QCoreApplication::translate("TfrmMainFormClass", text); }

}  // namespace

void Ui_TfrmMainFormClass::setup2DViewPanels(QMainWindow* window) {
  (void)window;
  vl2DPnl = new QWidget(pnlParent);
  vl2DPnl->setObjectName(QStringLiteral("vl2DPnl"));
  auto* vl2DPnlLayout = new QVBoxLayout(vl2DPnl);
  vl2DPnlLayout->setContentsMargins(0, 0, 0, 0);
  vl2DPnlLayout->setSpacing(2);
  lblCPRTop = new TClickLabel(vl2DPnl);
  lblCPRTop->setObjectName(QStringLiteral("lblCPRTop"));
  vl2DPnlLayout->addWidget(lblCPRTop);
  upper2DViewLine = new QFrame(vl2DPnl);
  upper2DViewLine->setObjectName(QStringLiteral("upper2DViewLine"));
  upper2DViewLine->setFrameShape(QFrame::HLine);
  upper2DViewLine->setFixedHeight(1);
  vl2DPnlLayout->addWidget(upper2DViewLine);
  vl2DPnlInner = new QWidget(vl2DPnl);
  vl2DPnlInner->setObjectName(QStringLiteral("vl2DPnlInner"));
  vl2DPnlLayout->addWidget(vl2DPnlInner);
  vl2DPnlButtons = new QWidget(vl2DPnl);
  vl2DPnlButtons->setObjectName(QStringLiteral("vl2DPnlButtons"));
  vl2DPnlLayout->addWidget(vl2DPnlButtons);
  auto* vl2DPnlButtonsLayout = new QHBoxLayout(vl2DPnlButtons);
  vl2DPnlButtonsLayout->setContentsMargins(0, 0, 0, 0);
  vl2DPnlButtonsLayout->setSpacing(2);
  cprPlusBtn = new TVLButton(vl2DPnlButtons);
  cprPlusBtn->setObjectName(QStringLiteral("cprPlusBtn"));
  vl2DPnlButtonsLayout->addWidget(cprPlusBtn);
  cprMinusBtn = new TVLButton(vl2DPnlButtons);
  cprMinusBtn->setObjectName(QStringLiteral("cprMinusBtn"));
  vl2DPnlButtonsLayout->addWidget(cprMinusBtn);
  cprMPRBtn = new TVLButton(vl2DPnlButtons);
  cprMPRBtn->setObjectName(QStringLiteral("cprMPRBtn"));
  vl2DPnlButtonsLayout->addWidget(cprMPRBtn);
  cprThickBtn = new TVLButton(vl2DPnlButtons);
  cprThickBtn->setObjectName(QStringLiteral("cprThickBtn"));
  vl2DPnlButtonsLayout->addWidget(cprThickBtn);
  hideCPRBtn = new TVLButton(vl2DPnlButtons);
  hideCPRBtn->setObjectName(QStringLiteral("hideCPRBtn"));
  vl2DPnlButtonsLayout->addWidget(hideCPRBtn);
  lower2DViewLine = new QFrame(vl2DPnl);
  lower2DViewLine->setObjectName(QStringLiteral("lower2DViewLine"));
  lower2DViewLine->setFrameShape(QFrame::HLine);
  lower2DViewLine->setFixedHeight(1);
  vl2DPnlLayout->addWidget(lower2DViewLine);
  vl2DPnl->hide();
  pnlVL2DSlides = new QWidget(pnlParent);
  pnlVL2DSlides->setObjectName(QStringLiteral("pnlVL2DSlides"));
  auto* pnlVL2DSlidesLayout = new QVBoxLayout(pnlVL2DSlides);
  pnlVL2DSlidesLayout->setContentsMargins(0, 0, 0, 0);
  pnlVL2DSlidesLayout->setSpacing(2);
  lblCrossTop = new TClickLabel(pnlVL2DSlides);
  lblCrossTop->setObjectName(QStringLiteral("lblCrossTop"));
  pnlVL2DSlidesLayout->addWidget(lblCrossTop);
  upperLine2DViewSlides = new QFrame(pnlVL2DSlides);
  upperLine2DViewSlides->setObjectName(QStringLiteral("upperLine2DViewSlides"));
  upperLine2DViewSlides->setFrameShape(QFrame::HLine);
  upperLine2DViewSlides->setFixedHeight(1);
  pnlVL2DSlidesLayout->addWidget(upperLine2DViewSlides);
  pnlVL2DSlidesInner = new QWidget(pnlVL2DSlides);
  pnlVL2DSlidesInner->setObjectName(QStringLiteral("pnlVL2DSlidesInner"));
  pnlVL2DSlidesLayout->addWidget(pnlVL2DSlidesInner);
  pnlVL2DSlidesButtons = new QWidget(pnlVL2DSlides);
  pnlVL2DSlidesButtons->setObjectName(QStringLiteral("pnlVL2DSlidesButtons"));
  pnlVL2DSlidesLayout->addWidget(pnlVL2DSlidesButtons);
  auto* pnlVL2DSlidesButtonsLayout = new QHBoxLayout(pnlVL2DSlidesButtons);
  pnlVL2DSlidesButtonsLayout->setContentsMargins(0, 0, 0, 0);
  pnlVL2DSlidesButtonsLayout->setSpacing(2);
  csMPRBtn = new TVLButton(pnlVL2DSlidesButtons);
  csMPRBtn->setObjectName(QStringLiteral("csMPRBtn"));
  pnlVL2DSlidesButtonsLayout->addWidget(csMPRBtn);
  csSpacingBtn = new TVLButton(pnlVL2DSlidesButtons);
  csSpacingBtn->setObjectName(QStringLiteral("csSpacingBtn"));
  pnlVL2DSlidesButtonsLayout->addWidget(csSpacingBtn);
  csThickBtn = new TVLButton(pnlVL2DSlidesButtons);
  csThickBtn->setObjectName(QStringLiteral("csThickBtn"));
  pnlVL2DSlidesButtonsLayout->addWidget(csThickBtn);
  switchViewBtn = new TVLButton(pnlVL2DSlidesButtons);
  switchViewBtn->setObjectName(QStringLiteral("switchViewBtn"));
  switchViewBtn->setCheckable(true);
  pnlVL2DSlidesButtonsLayout->addWidget(switchViewBtn);
  switchView2Btn = new TVLButton(pnlVL2DSlidesButtons);
  switchView2Btn->setObjectName(QStringLiteral("switchView2Btn"));
  switchView2Btn->setCheckable(true);
  pnlVL2DSlidesButtonsLayout->addWidget(switchView2Btn);
  switchView3Btn = new TVLButton(pnlVL2DSlidesButtons);
  switchView3Btn->setObjectName(QStringLiteral("switchView3Btn"));
  switchView3Btn->setCheckable(true);
  pnlVL2DSlidesButtonsLayout->addWidget(switchView3Btn);
  showCSBtn = new TVLButton(pnlVL2DSlidesButtons);
  showCSBtn->setObjectName(QStringLiteral("showCSBtn"));
  pnlVL2DSlidesButtonsLayout->addWidget(showCSBtn);
  hideCSBtn = new TVLButton(pnlVL2DSlidesButtons);
  hideCSBtn->setObjectName(QStringLiteral("hideCSBtn"));
  pnlVL2DSlidesButtonsLayout->addWidget(hideCSBtn);
  fullScreen2DSlidesPnl = new QWidget(pnlVL2DSlides);
  fullScreen2DSlidesPnl->setObjectName(QStringLiteral("fullScreen2DSlidesPnl"));
  pnlVL2DSlidesLayout->addWidget(fullScreen2DSlidesPnl);
  auto* fullScreen2DSlidesPnlLayout = new QHBoxLayout(fullScreen2DSlidesPnl);
  fullScreen2DSlidesPnlLayout->setContentsMargins(0, 0, 0, 0);
  fullScreen2DSlidesPnlLayout->setSpacing(2);
  csMPRBtnFullScreen = new TVLButton(fullScreen2DSlidesPnl);
  csMPRBtnFullScreen->setObjectName(QStringLiteral("csMPRBtnFullScreen"));
  fullScreen2DSlidesPnlLayout->addWidget(csMPRBtnFullScreen);
  csSpacingBtnFullScreen = new TVLButton(fullScreen2DSlidesPnl);
  csSpacingBtnFullScreen->setObjectName(QStringLiteral("csSpacingBtnFullScreen"));
  fullScreen2DSlidesPnlLayout->addWidget(csSpacingBtnFullScreen);
  csThickBtnFullScreen = new TVLButton(fullScreen2DSlidesPnl);
  csThickBtnFullScreen->setObjectName(QStringLiteral("csThickBtnFullScreen"));
  fullScreen2DSlidesPnlLayout->addWidget(csThickBtnFullScreen);
  switchViewLowerBtn = new TVLButton(fullScreen2DSlidesPnl);
  switchViewLowerBtn->setObjectName(QStringLiteral("switchViewLowerBtn"));
  switchViewLowerBtn->setCheckable(true);
  fullScreen2DSlidesPnlLayout->addWidget(switchViewLowerBtn);
  switchView2LowerBtn = new TVLButton(fullScreen2DSlidesPnl);
  switchView2LowerBtn->setObjectName(QStringLiteral("switchView2LowerBtn"));
  switchView2LowerBtn->setCheckable(true);
  fullScreen2DSlidesPnlLayout->addWidget(switchView2LowerBtn);
  switchView3LowerBtn = new TVLButton(fullScreen2DSlidesPnl);
  switchView3LowerBtn->setObjectName(QStringLiteral("switchView3LowerBtn"));
  switchView3LowerBtn->setCheckable(true);
  fullScreen2DSlidesPnlLayout->addWidget(switchView3LowerBtn);
  sectionSettingsFullPnl = new QWidget(pnlVL2DSlides);
  sectionSettingsFullPnl->setObjectName(QStringLiteral("sectionSettingsFullPnl"));
  pnlVL2DSlidesLayout->addWidget(sectionSettingsFullPnl);
  auto* sectionSettingsFullPnlLayout = new QVBoxLayout(sectionSettingsFullPnl);
  sectionSettingsFullPnlLayout->setContentsMargins(0, 0, 0, 0);
  sectionSettingsFullPnlLayout->setSpacing(2);
  label_26 = new QLabel(sectionSettingsFullPnl);
  label_26->setObjectName(QStringLiteral("label_26"));
  sectionSettingsFullPnlLayout->addWidget(label_26);
  lowerLine2DViewSlides = new QFrame(pnlVL2DSlides);
  lowerLine2DViewSlides->setObjectName(QStringLiteral("lowerLine2DViewSlides"));
  lowerLine2DViewSlides->setFrameShape(QFrame::HLine);
  lowerLine2DViewSlides->setFixedHeight(1);
  pnlVL2DSlidesLayout->addWidget(lowerLine2DViewSlides);
  pnlVL2DSlides->hide();
  sectionSettingsNormalPnl = new QWidget(pnlVL2DSlidesButtons);
  sectionSettingsNormalPnl->setObjectName(QStringLiteral("sectionSettingsNormalPnl"));
  pnlVL2DSlidesButtonsLayout->addWidget(sectionSettingsNormalPnl);
  auto* sectionSettingsNormalPnlLayout = new QVBoxLayout(sectionSettingsNormalPnl);
  sectionSettingsNormalPnlLayout->setContentsMargins(0, 0, 0, 0);
  sectionSettingsNormalPnlLayout->setSpacing(2);
  label_36 = new QLabel(sectionSettingsNormalPnl);
  label_36->setObjectName(QStringLiteral("label_36"));
  sectionSettingsNormalPnlLayout->addWidget(label_36);
}

void Ui_TfrmMainFormClass::retranslate2DViewPanels() {
  lblCPRTop->setText(Tr("PANORAMA VIEW"));
  lblCrossTop->setText(Tr("2D VIEW SLIDES"));
}
