// The implant layouts' commands of the main window: the change-measurement connections and the
// arrows of the panoramic and cross-section strips.
#include "ResourcePaths.h"
#include "TfrmMainForm.h"

#include "DataFolder.h"
#include "TClickLabel.h"
#include "TImplantPreview.h"
#include "TLayoutManager.h"
#include "Ui_TfrmMainFormClass.h"

#include <QPixmap>

namespace {

// The strip slots share one pattern: flip the layout manager's flag, match the arrow to it, then
// arrange the panel. The flag is read again after its setter, so the setter must come first.
QPixmap StripArrow(bool open) {
  return QPixmap(ResourceVLFolder() +
                 (open ? QStringLiteral("treeview-arrow-down.png") : QStringLiteral("treeview-arrow.png")));
}

}  // namespace

void TfrmMainForm::ConnectChangeMeasurement(bool enable) {
  // In an implant layout the layout manager's own flag replaces the caller's argument.
  if (tLayoutManager && tLayoutManager->IsImplantLayout()) enable = tLayoutManager->measurementChangeEnabled == 1;
  SetChangeMeasurementEnabled(enable);
}

void TfrmMainForm::hideCPRSlot() {
  if (!tLayoutManager || !ui) return;
  TLayoutManager& m = *tLayoutManager;
  m.SetPanoramicPanelShown(!m.panoramicPanelShown);
  if (ui->hideCPRBtn) ui->hideCPRBtn->setPixmap(StripArrow(m.panoramicPanelShown));
  m.ArrangePanoramicPanel(m.panoramicPanelShown);
  // A strip just hidden needs no quick draw; one just opened does.
  if (m.panoramicPanelShown) m.QuickDraw();
}

void TfrmMainForm::hideCSSlot() {
  if (!tLayoutManager || !ui) return;
  TLayoutManager& m = *tLayoutManager;
  m.SetCrossSectionPanelShown(!m.crossSectionPanelShown);
  if (ui->showCSBtn) ui->showCSBtn->setVisible(m.crossSectionPanelShown);
  // The cross-section strip has three arrangements: 0 hidden, 1 normal, 2 expanded. This slot
  // moves between 0 and 1.
  m.ArrangeCrossSectionPanel(m.crossSectionPanelShown ? 1 : 0);
  if (m.crossSectionPanelShown) m.QuickDraw();
}

void TfrmMainForm::showCSSlot() {
  if (!tLayoutManager || !ui) return;
  TLayoutManager& m = *tLayoutManager;
  m.SetCrossSectionPanelExpanded(!m.crossSectionPanelExpanded);
  if (ui->hideCSBtn) ui->hideCSBtn->setVisible(!m.crossSectionPanelExpanded);
  // Switches between 2 and 1, never 0, so the strip stays shown and is drawn either way.
  m.ArrangeCrossSectionPanel(m.crossSectionPanelExpanded ? 2 : 1);
  m.QuickDraw();
}
