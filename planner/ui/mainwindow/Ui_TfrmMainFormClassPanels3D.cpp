#include "Ui_TfrmMainFormClass.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QMainWindow>
#include <QVBoxLayout>

namespace {

[[maybe_unused]] QString Tr(const char* text) { return QCoreApplication::translate("TfrmMainFormClass", text); }

}  // namespace

void Ui_TfrmMainFormClass::setup3DViewPanels(QMainWindow* window) {
  (void)window;
  vl3DPnl = new QWidget(pnlParent);
  vl3DPnl->setObjectName(QStringLiteral("vl3DPnl"));
  auto* vl3DPnlLayout = new QVBoxLayout(vl3DPnl);
  vl3DPnlLayout->setContentsMargins(0, 0, 0, 0);
  vl3DPnlLayout->setSpacing(2);
  lbl3DTop = new TClickLabel(vl3DPnl);
  lbl3DTop->setObjectName(QStringLiteral("lbl3DTop"));
  vl3DPnlLayout->addWidget(lbl3DTop);
  vl3DPnlInner = new QWidget(vl3DPnl);
  vl3DPnlInner->setObjectName(QStringLiteral("vl3DPnlInner"));
  // The view's frame takes the panel's free height; the title and the button row keep theirs.
  vl3DPnlLayout->addWidget(vl3DPnlInner, 1);
  vl3DPnlButtons = new QWidget(vl3DPnl);
  vl3DPnlButtons->setObjectName(QStringLiteral("vl3DPnlButtons"));
  vl3DPnlLayout->addWidget(vl3DPnlButtons);
  auto* vl3DPnlButtonsLayout = new QHBoxLayout(vl3DPnlButtons);
  vl3DPnlButtonsLayout->setContentsMargins(0, 0, 0, 0);
  vl3DPnlButtonsLayout->setSpacing(2);
  headFrontBtn = new TVLButton(vl3DPnlButtons);
  headFrontBtn->setObjectName(QStringLiteral("headFrontBtn"));
  vl3DPnlButtonsLayout->addWidget(headFrontBtn);
  headBackBtn = new TVLButton(vl3DPnlButtons);
  headBackBtn->setObjectName(QStringLiteral("headBackBtn"));
  vl3DPnlButtonsLayout->addWidget(headBackBtn);
  headLeftBtn = new TVLButton(vl3DPnlButtons);
  headLeftBtn->setObjectName(QStringLiteral("headLeftBtn"));
  vl3DPnlButtonsLayout->addWidget(headLeftBtn);
  headRightBtn = new TVLButton(vl3DPnlButtons);
  headRightBtn->setObjectName(QStringLiteral("headRightBtn"));
  vl3DPnlButtonsLayout->addWidget(headRightBtn);
  headTopBtn = new TVLButton(vl3DPnlButtons);
  headTopBtn->setObjectName(QStringLiteral("headTopBtn"));
  vl3DPnlButtonsLayout->addWidget(headTopBtn);
  headBottomBtn = new TVLButton(vl3DPnlButtons);
  headBottomBtn->setObjectName(QStringLiteral("headBottomBtn"));
  vl3DPnlButtonsLayout->addWidget(headBottomBtn);
  xRayBtn = new TVLButton(vl3DPnlButtons);
  xRayBtn->setObjectName(QStringLiteral("xRayBtn"));
  xRayBtn->setCheckable(true);
  vl3DPnlButtonsLayout->addWidget(xRayBtn);
  bonesBtn = new TVLButton(vl3DPnlButtons);
  bonesBtn->setObjectName(QStringLiteral("bonesBtn"));
  bonesBtn->setCheckable(true);
  vl3DPnlButtonsLayout->addWidget(bonesBtn);
  softTissueBtn = new TVLButton(vl3DPnlButtons);
  softTissueBtn->setObjectName(QStringLiteral("softTissueBtn"));
  softTissueBtn->setCheckable(true);
  vl3DPnlButtonsLayout->addWidget(softTissueBtn);
  teethBtn = new TVLButton(vl3DPnlButtons);
  teethBtn->setObjectName(QStringLiteral("teethBtn"));
  teethBtn->setCheckable(true);
  vl3DPnlButtonsLayout->addWidget(teethBtn);
  scout3DBtn = new TVLButton(vl3DPnlButtons);
  scout3DBtn->setObjectName(QStringLiteral("scout3DBtn"));
  scout3DBtn->setCheckable(true);
  vl3DPnlButtonsLayout->addWidget(scout3DBtn);
  scout3DBtnPlane = new TVLButton(vl3DPnlButtons);
  scout3DBtnPlane->setObjectName(QStringLiteral("scout3DBtnPlane"));
  scout3DBtnPlane->setCheckable(true);
  vl3DPnlButtonsLayout->addWidget(scout3DBtnPlane);
  sculptingBtn = new TVLButton(vl3DPnlButtons);
  sculptingBtn->setObjectName(QStringLiteral("sculptingBtn"));
  sculptingBtn->setCheckable(true);
  vl3DPnlButtonsLayout->addWidget(sculptingBtn);
  showHideVolume3DWidget = new QWidget(vl3DPnlButtons);
  showHideVolume3DWidget->setObjectName(QStringLiteral("showHideVolume3DWidget"));
  vl3DPnlButtonsLayout->addWidget(showHideVolume3DWidget);
  auto* showHideVolume3DWidgetLayout = new QVBoxLayout(showHideVolume3DWidget);
  showHideVolume3DWidgetLayout->setContentsMargins(0, 0, 0, 0);
  showHideVolume3DWidgetLayout->setSpacing(2);
  showHideVolume3D = new TVLButton(showHideVolume3DWidget);
  showHideVolume3D->setObjectName(QStringLiteral("showHideVolume3D"));
  showHideVolume3D->setCheckable(true);
  showHideVolume3DWidgetLayout->addWidget(showHideVolume3D);
  vl3DPnl->hide();
  refAndMatchingScan3DPnl = new QWidget(pnlParent);
  refAndMatchingScan3DPnl->setObjectName(QStringLiteral("refAndMatchingScan3DPnl"));
  auto* refAndMatchingScan3DPnlLayout = new QVBoxLayout(refAndMatchingScan3DPnl);
  refAndMatchingScan3DPnlLayout->setContentsMargins(0, 0, 0, 0);
  refAndMatchingScan3DPnlLayout->setSpacing(2);
  refAndMatchLbl = new QLabel(refAndMatchingScan3DPnl);
  refAndMatchLbl->setObjectName(QStringLiteral("refAndMatchLbl"));
  refAndMatchingScan3DPnlLayout->addWidget(refAndMatchLbl);
  refAndMatchingScan3DPnl->hide();
}

void Ui_TfrmMainFormClass::retranslate3DViewPanels() {
  lbl3DTop->setText(Tr("3D VIEW"));
}
