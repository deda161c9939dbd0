// TLayoutManager: the implant layouts' view windows following the cross-section strip.  While the
// strip is open the maximised cross sections (or, in the orthogonal layout, the three plane views)
// show over it with the implant panels above them; a collapsed strip hides them, so the 3D view
// behind is not covered by sections the user folded away.
#include "TLayoutManager.h"

#include "TArrangePass.h"
#include "TImageType.h"
#include "TPresenterWindow.h"
#include "TPresenterWindow2D.h"
#include "TfrmMainForm.h"
#include "Ui_TfrmMainFormClass.h"

#include <QLabel>

#include <initializer_list>

using namespace vl::layout;

namespace {

TPresenterWindow* WindowAtIndex(const TLayoutManager& manager, size_t index) {
  return index < manager.presenterWindows.size() ? manager.presenterWindows[index] : nullptr;
}

}  // namespace

void TLayoutManager::ShowImplantViewWindows(bool show) {
  Ui_TfrmMainFormClass* ui = frmmainform ? frmmainform->ui : nullptr;
  // The layout manager keeps no separate active window: the maximised one is the window the
  // strip shows.
  TPresenterWindow* active = fullScreenWindow;
  // The strip's own window comes back with the strip (the orthogonal layout shows its three
  // views below).
  if (show && currentLayoutType != _LAYOUT_IMPLANT_ORTHO) SetShown(WindowAtIndex(*this, 1), true);
  if (show && active && WindowImageType(active) == CORONAL) {
    if (currentLayoutType == _LAYOUT_IMPLANT_SLIDES) {
      active->show();
      if (auto* pane = dynamic_cast<TPresenterWindow2D*>(WindowAtIndex(*this, 1)))
        ShowCrossSections(pane, crossSectionCount > 0 ? crossSectionCount : 3, 1);
    } else if (currentLayoutType == _LAYOUT_IMPLANT_ORTHO) {
      ArrangeOrthoViews(false);
    }
  }
  if (!show)
    for (QLabel* label : crossSectionLabels)
      if (label) label->hide();
  if (ui)
    for (QWidget* panel : std::initializer_list<QWidget*>{
             ui->pnlVLToolbar, ui->pnlVLWizardToolbar, ui->addModifyImplantPnl, ui->implantPreviewOuterPnl,
             ui->changeMeasurementPnl, ui->pnlVL2DSlides, ui->vl2DPnl, ui->pnlVL2DSlidesInner,
             ui->pnlVL2DSlidesButtons, ui->redoBtn, ui->undoBtn})
      if (panel) panel->raise();
  if (show) {
    for (size_t index : {size_t(1), size_t(4)})
      if (TPresenterWindow* window = WindowAtIndex(*this, index)) window->raise();
    if (currentLayoutType == _LAYOUT_IMPLANT_ORTHO)
      for (size_t index : {size_t(0), size_t(1), size_t(2)}) ShowRaise(WindowAtIndex(*this, index));
  } else {
    for (size_t index : {size_t(0), size_t(1), size_t(2), size_t(4)}) SetShown(WindowAtIndex(*this, index), false);
  }
  if (ui && ui->superpositionControlViewPnl && ui->superpositionControlViewPnl->isVisible())
    for (QWidget* button : std::initializer_list<QWidget*>{ui->switchViewBtn, ui->switchView2Btn, ui->switchView3Btn})
      SetShown(button, true);
}
