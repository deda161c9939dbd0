#include "Ui_TfrmMainFormClass.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QMainWindow>
#include <QVBoxLayout>

namespace {

[[maybe_unused]] QString Tr(const char* text) { return QCoreApplication::translate("TfrmMainFormClass", text); }

}  // namespace

void Ui_TfrmMainFormClass::setupUi(QMainWindow* window) {
  if (window->objectName().isEmpty()) window->setObjectName(QStringLiteral("TfrmMainFormClass"));
  centralWidget = new QWidget(window);
  centralWidget->setObjectName(QStringLiteral("centralWidget"));
  verticalLayout = new QVBoxLayout(centralWidget);
  verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
  verticalLayout->setContentsMargins(0, 0, 0, 0);
  verticalLayout->setSpacing(0);
  pnlParent = new QWidget(centralWidget);
  pnlParent->setObjectName(QStringLiteral("pnlParent"));
  verticalLayout->addWidget(pnlParent, 1);
  pnlParentLayout = new QVBoxLayout(pnlParent);
  pnlParentLayout->setObjectName(QStringLiteral("pnlParentLayout"));
  pnlParentLayout->setContentsMargins(0, 0, 0, 0);

  pnlVLToolbar = new QWidget(pnlParent);
  pnlVLToolbar->setObjectName(QStringLiteral("pnlVLToolbar"));
  pnlVLToolbar->hide();

  // Each panel group is built in a file of its own, in this order.
  setup3DViewPanels(window);
  setupWizardToolbar(window);
  setup2DViewPanels(window);
  setupStepPanels(window);
  setupNervePanoPanels(window);
  setupOtherPanels(window);
  setupFinishPanel(window);
  setupImplantPanels(window);
  finishWizardToolbar(window);

  window->setCentralWidget(centralWidget);
  retranslateUi(window);
}

void Ui_TfrmMainFormClass::retranslateUi(QMainWindow* window) {
  window->setWindowTitle(Tr("Planner"));
  retranslate3DViewPanels();
  retranslate2DViewPanels();
  retranslateWizardToolbar();
  retranslateStepPanels();
  retranslateNervePanoPanels();
  retranslateImplantPanels();
  retranslateFinishPanel();
  retranslateOtherPanels();
}

QList<QWidget*> Ui_TfrmMainFormClass::LayoutPanels() const {
  return {vl3DPnl,      vl2DPnl,          pnlVL2DSlides, superpositionControlViewPnl, refAndMatchingScan3DPnl,
          pnlVLToolbar, pnlObjectToolbar, pnlVLWizardToolbar};
}
