// TfrmMainForm: the branded guide-marker workflow's side of the window: its start, the marker
// step's page (add, search, best fit) and the navigation panel of the pins step, bound to the
// implant made at a marker, whose steps rebuild that implant's guide parts.

#include "TfrmMainForm.h"

#include "CPRPanels.h"
#include "TImplant.h"
#include "TLayoutManager.h"
#include "TLayoutType.h"
#include "TMainToolbar.h"
#include "TSorbNavi.h"

#include <QDockWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const char* const kMarkerPageDock = "guideMarkerPageDock";

QDockWidget* MarkerPage(TfrmMainForm& window) { return window.findChild<QDockWidget*>(kMarkerPageDock); }

QDockWidget* NavigationDock(TfrmMainForm& window) {
  TSorbNavi* panel = FindGuideMarkerPanel(window);
  return panel ? qobject_cast<QDockWidget*>(panel->parentWidget()) : nullptr;
}

// The workflow's page, made on first use: the marker step's three commands, and the wizard's
// own steps (certify and go on, back, exit), since these layouts show no wizard panel.  A floating
// tool window, so the views keep their room.
QDockWidget* EnsureMarkerPage(TfrmMainForm& window) {
  if (QDockWidget* dock = MarkerPage(window)) return dock;
  auto* dock = new QDockWidget(TfrmMainForm::tr("Guide markers"), &window);
  dock->setObjectName(kMarkerPageDock);
  auto* page = new QWidget(dock);
  auto* column = new QVBoxLayout(page);
  struct Entry {
    const char* name;
    const char* text;
    void (TfrmMainForm::*slot)();
  } const entries[] = {
      {"btnSorbelixAdd", QT_TRANSLATE_NOOP("TfrmMainForm", "Add marker at cross section"), &TfrmMainForm::SorbelixAddSlot},
      {"btnSorbelixSearch", QT_TRANSLATE_NOOP("TfrmMainForm", "Search markers in volume"),
       &TfrmMainForm::SorbelixRegistrationSlot},
      {"btnSorbelixBestFit", QT_TRANSLATE_NOOP("TfrmMainForm", "Best fit selected marker"),
       &TfrmMainForm::SorbelixBestFitSlot},
      {"btnSorbelixNext", QT_TRANSLATE_NOOP("TfrmMainForm", "Next"), &TfrmMainForm::WizardNext},
      {"btnSorbelixBack", QT_TRANSLATE_NOOP("TfrmMainForm", "Back"), &TfrmMainForm::WizardBack},
      {"btnSorbelixExit", QT_TRANSLATE_NOOP("TfrmMainForm", "Exit"), &TfrmMainForm::WizardExit},
  };
  for (const Entry& e : entries) {
    auto* button = new QPushButton(TfrmMainForm::tr(e.text), page);
    button->setObjectName(QLatin1String(e.name));
    QObject::connect(button, &QPushButton::clicked, &window, e.slot);
    column->addWidget(button);
  }
  column->addStretch(1);
  dock->setWidget(page);
  window.addDockWidget(Qt::RightDockWidgetArea, dock);
  dock->setFloating(true);
  dock->move(window.mapToGlobal(QPoint(window.width() - 280, 160)));
  dock->hide();
  return dock;
}

}  // namespace

void TfrmMainForm::startSorbelixRegistrationWizard() {
  // The markers are named after the workflow.
  registrationObjectName = QStringLiteral("Sorbelix");
  EnsureMarkerPage(*this);
  if (tLayoutManager) tLayoutManager->StartSideWizard(_WIZARD_SORBELIX_MARKERS);
  UpdateGuideMarkerPages();
}

void TfrmMainForm::SorbelixAddSlot() {
  if (tLayoutManager) tLayoutManager->AddSorbelixMarker();
}

void TfrmMainForm::SorbelixRegistrationSlot() {
  if (tLayoutManager) tLayoutManager->SearchSorbelixMarkers();
}

void TfrmMainForm::SorbelixBestFitSlot() {
  if (tLayoutManager) tLayoutManager->FitSorbelixMarker();
}

void TfrmMainForm::SorbShow3DTemplates() {
  if (mainToolbar) mainToolbar->UpdateTemplateButtons();
}

void TfrmMainForm::SorbShowObject() {
  if (tLayoutManager) tLayoutManager->Draw();
}

void TfrmMainForm::ShowGuideMarkerPanel(TImplant* implant) {
  TSorbNavi* panel = FindGuideMarkerPanel(*this);
  if (!panel) return;
  panel->AttachImplant(implant);
  if (QDockWidget* dock = NavigationDock(*this)) {
    if (implant && !dock->isFloating()) {
      dock->setFloating(true);
      dock->move(mapToGlobal(QPoint(width() - 280 - dock->width(), 160)));
    }
    dock->setVisible(implant != nullptr);
  }
}

void TfrmMainForm::UpdateGuideMarkerPages() {
  const int type = tLayoutManager ? tLayoutManager->GetLayoutType() : _LAYOUT_NONE;
  const bool markerStep = type == _WIZARD_SORBELIX_MARKERS;
  if (QDockWidget* page = MarkerPage(*this)) {
    page->setVisible(markerStep || type == _WIZARD_SORBELIX_PINS);
    // The marker commands belong to the marker step; certifying leads on from it only.
    for (const char* name : {"btnSorbelixAdd", "btnSorbelixSearch", "btnSorbelixBestFit", "btnSorbelixNext"})
      if (auto* button = page->findChild<QPushButton*>(QLatin1String(name))) button->setEnabled(markerStep);
  }
  if (type != _WIZARD_SORBELIX_PINS) {
    if (QDockWidget* dock = NavigationDock(*this); dock && dock->isVisible()) dock->hide();
  }
}
