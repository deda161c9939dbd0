// The frame of the main window's form: the window, the central widget, the view host pnlParent
// with its toolbar strip, then the 26 panels in their fixed order, their stacking order and the
// closing steps.  The panels themselves are built by the group files.
#include "Ui_TfrmMainFormClass.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QMainWindow>
#include <QMetaObject>
#include <QVBoxLayout>

// Builds the tree from the outside in, because the group builders create their panels inside
// pnlParent, which must exist before they run. FormPanels then drives the column order and
// RaiseOrder the stacking, two separate sequences over the same member pointers. Texts and slot
// connections come last, since both work on finished widgets. RaiseOrder's entries are raised
// without a null check, so each must have been created by its builder before that loop.
void Ui_TfrmMainFormClass::setupUi(QMainWindow* window) {
  // 1. The form object.
  if (window->objectName().isEmpty()) window->setObjectName(QStringLiteral("TfrmMainFormClass"));
  window->resize(1050, 4095);
  QSizePolicy windowPolicy(QSizePolicy::Expanding, QSizePolicy::Maximum);
  windowPolicy.setHorizontalStretch(0);
  windowPolicy.setVerticalStretch(0);
  // A new QSizePolicy has this flag off, so the window's present setting is copied over before the
  // policy is replaced.
  windowPolicy.setHeightForWidth(window->sizePolicy().hasHeightForWidth());
  window->setSizePolicy(windowPolicy);

  // 2. The central widget and the view host.
  centralWidget = new QWidget(window);
  centralWidget->setObjectName(QStringLiteral("centralWidget"));
  verticalLayout = new QVBoxLayout(centralWidget);
  verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
  verticalLayout->setSpacing(0);
  verticalLayout->setContentsMargins(0, 0, 0, 0);
  pnlParent = new QWidget(centralWidget);
  pnlParent->setObjectName(QStringLiteral("pnlParent"));
  pnlParent->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
  pnlParentLayout = new QVBoxLayout(pnlParent);
  pnlParentLayout->setObjectName(QStringLiteral("pnlParentLayout"));
  pnlParentLayout->setSpacing(5);
  pnlParentLayout->setContentsMargins(10, 10, 10, 33);

  // 3. The panels, in creation order.  Panel 1: the strip above the panels, empty in the form.
  pnlVLToolbar = new QWidget(pnlParent);
  pnlVLToolbar->setObjectName(QStringLiteral("pnlVLToolbar"));
  pnlVLToolbar->setMinimumSize(QSize(0, 20));
  pnlVLToolbar->setStyleSheet(QStringLiteral("border: 1px solid transparent;"));
  auto* toolbarBox = new QVBoxLayout(pnlVLToolbar);
  toolbarBox->setSpacing(0);
  toolbarBox->setContentsMargins(0, 0, 0, 0);
  // Created without a parent; addLayout below hands it to toolbarBox, which then owns it.
  pnlVLToolbarLayout = new QVBoxLayout();
  pnlVLToolbarLayout->setSpacing(6);
  toolbarBox->addLayout(pnlVLToolbarLayout);
  pnlParentLayout->addWidget(pnlVLToolbar);

  setupOtherPanels(window);     // 2 to 5
  setup3DViewPanels(window);    // 6 to 8
  setup2DViewPanels(window);    // 9, 10
  setupWizardToolbar(window);   // 11
  finishWizardToolbar(window);
  setupImplantPanels(window);   // 12, 13 and 17 to 19
  setupFinishPanel(window);     // 14
  setupStepPanels(window);      // 15, 16
  setupNervePanoPanels(window); // 20, 21
  setupSurfacePanels(window);   // 22 to 26
  // The builders run out of panel order (17 to 19 come before 14), so the column is sorted here.
  // It must precede the raise loop: a reparented panel lands on top of its new siblings, which
  // would upset the stacking.
  columnInCreationOrder();

  // 4. The stacking order: each panel raised once, so the list runs from bottom to top.
  for (QWidget* panel : RaiseOrder()) panel->raise();

  // 5. to 8.
  verticalLayout->addWidget(pnlParent);
  window->setCentralWidget(centralWidget);
  retranslateUi(window);
  // Matches slots named on_<object name>_<signal> to child widgets by object name, so it has to
  // follow the creation and naming of the whole tree.
  QMetaObject::connectSlotsByName(window);
}

void Ui_TfrmMainFormClass::columnInCreationOrder() {
  for (QWidget* panel : FormPanels()) {
    if (!panel) continue;
    // A panel without a parent also enters this branch; it has no old layout to leave and is
    // simply adopted.
    if (QWidget* parent = panel->parentWidget(); parent != pnlParent) {
      if (parent && parent->layout()) parent->layout()->removeWidget(panel);
      panel->setParent(pnlParent);
    }
    // Taking each panel out and appending it sorts the column and avoids a double entry. With the
    // list A, B, C and a column A, C, B, the passes give C, B, A, then C, A, B, then A, B, C.
    pnlParentLayout->removeWidget(panel);
    pnlParentLayout->addWidget(panel);
  }
}

// Sets texts only, so the widgets must already exist. The context string is the lookup key of the
// translations; a changed key would leave the source texts showing.
void Ui_TfrmMainFormClass::retranslateUi(QMainWindow* window) {
  window->setWindowTitle(QCoreApplication::translate("TfrmMainFormClass", "3D View"));
  retranslateOtherPanels();
  retranslate3DViewPanels();
  retranslate2DViewPanels();
  retranslateWizardToolbar();
  retranslateImplantPanels();
  retranslateFinishPanel();
  retranslateStepPanels();
  retranslateNervePanoPanels();
}

// The list is made afresh from the members on each call, so an entry is null until its builder has
// run. Index plus one is the panel number: finishPnl at index 13 is panel 14.
QList<QWidget*> Ui_TfrmMainFormClass::FormPanels() const {
  return {pnlVLToolbar,
          freeModellationPnl,
          generateSrfcPnl,
          specialModePnl,
          superpositionControlViewPnl,
          refAndMatchingScan3DPnl,
          vl3DPnl,
          vl3DPnlButtons,
          vl2DPnl,
          pnlVL2DSlides,
          pnlVLWizardToolbar,
          implantPreviewOuterPnl,
          changeMeasurementPnl,
          finishPnl,
          settings3DLabel,
          selectPanoLbl,
          addModifyImplantPnl,
          additionalSculptingPnl,
          pnlObjectToolbar,
          pnlWizardDrawNervesOuter,
          pnlWizardDrawCPR,
          widgetVolumeOptions,
          label1STLRegistration,
          label2STLRegistration,
          label3STLRegistration,
          pnlGenerateSurface};
}

// Follows FormPanels except that generateSrfcPnl, freeModellationPnl and changeMeasurementPnl move
// to the end, so they lie above the others where panels overlap. A new panel has to be entered in
// both lists.
QList<QWidget*> Ui_TfrmMainFormClass::RaiseOrder() const {
  return {pnlVLToolbar,
          specialModePnl,
          superpositionControlViewPnl,
          refAndMatchingScan3DPnl,
          vl3DPnl,
          vl3DPnlButtons,
          vl2DPnl,
          pnlVL2DSlides,
          pnlVLWizardToolbar,
          implantPreviewOuterPnl,
          finishPnl,
          settings3DLabel,
          selectPanoLbl,
          addModifyImplantPnl,
          additionalSculptingPnl,
          pnlObjectToolbar,
          pnlWizardDrawNervesOuter,
          pnlWizardDrawCPR,
          widgetVolumeOptions,
          label1STLRegistration,
          label2STLRegistration,
          label3STLRegistration,
          pnlGenerateSurface,
          generateSrfcPnl,
          freeModellationPnl,
          changeMeasurementPnl};
}

// A subset of FormPanels in the same relative order; vl3DPnlButtons, for one, is not in it.
QList<QWidget*> Ui_TfrmMainFormClass::LayoutPanels() const {
  return {pnlVLToolbar,  superpositionControlViewPnl, refAndMatchingScan3DPnl, vl3DPnl, vl2DPnl,
          pnlVL2DSlides, pnlVLWizardToolbar,          pnlObjectToolbar};
}
