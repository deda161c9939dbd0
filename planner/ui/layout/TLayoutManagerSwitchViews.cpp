// TLayoutManager: the views a layout builds when it is entered: the cross-section strip, the
// maximised and enlarged window, the TMJ window group and the trimming set-up.
#include "TLayoutManager.h"

#include "TfrmMainForm.h"
#include "TLayoutType.h"

#include "GlobalSettings.h"

#include "TControl3DCollection.h"
#include "TCoordinateSystem.h"
#include "TImageType.h"
#include "TItem3DCollection.h"
#include "TObjectType.h"
#include "TPresenter3D.h"
#include "TPresenterWindow2D.h"
#include "TPresenterWindow3D.h"
#include "TWidget3D.h"

#include <algorithm>

namespace {

// Size of each cross-section view and the distance between neighbouring sections (mm).
double CrossSectionSize() { return ReadSettingDouble(QString(), QStringLiteral("CrossSectionSize"), 40.0); }
double CrossSectionSpacing() { return ReadSettingDouble(QString(), QStringLiteral("CrossSectionSpacing"), 1.0); }

}  // namespace

void TLayoutManager::ShowCrossSections(TPresenterWindow2D* window, int columns, int rows) {
  if (!window) return;
  TItem3DCollection* items = frmmainform->GetItem3DCollection();
  TPresenterWindow2D* pane = window;
  const bool cprLayout = vl::layout::HasCPRView(currentLayoutType);
  if (cprLayout && WindowImageType(window) == CORONAL) {
    if (auto* found = dynamic_cast<TPresenterWindow2D*>(GetPresenterWindow(CORONAL, true))) pane = found;
  }
  pane->ClearCrossSections();
  if (columns * rows > 1 && columns * rows <= TPresenterWindow::kMaxGridWidgets) {
    pane->CreateCrossSections(columns, rows);
  }
  const bool cprPane = cprLayout && WindowImageType(pane) == CORONAL;
  if (cprPane && items) pane->SetStripCurve(items->GetCurrentCPRSource());
  pane->ZoomToMillimetres(CrossSectionSize());
  if (pane->GetWidgetCount() > 1) pane->SetSpacing(CrossSectionSpacing());
  pane->PlaceSections();

  TControl3DCollection* controls = frmmainform->GetControl3DCollection();
  if (controls) {
    if (cprPane && items && items->GetCurrentCPR()) {
      controls->EnableCPRCrossSectionIndicator(true);
    } else {
      controls->EnableCrossSectionIndicator(true);
    }
  }
  pane->RefreshViews();
}

void TLayoutManager::ShowCrossSectionsForCurrentLayout() {
  if (currentLayoutType != _LAYOUT_IMPLANT_SLIDES) {
    SetLayoutType(_LAYOUT_IMPLANT_SLIDES, true);
    return;
  }
  auto* pane = dynamic_cast<TPresenterWindow2D*>(GetPresenterWindow(CORONAL, true));
  if (!pane) return;
  const bool maximised = fullScreenWindow == pane;
  ShowCrossSections(pane, maximised ? crossSectionCount : 1, maximised ? 1 : crossSectionCount);
  Draw();
}

void TLayoutManager::ApplyCrossSectionSize() {
  const double size = CrossSectionSize();
  for (TPresenterWindow* window : presenterWindows) {
    auto* pane = dynamic_cast<TPresenterWindow2D*>(window);
    if (!pane || !pane->isVisible()) continue;
    if (currentLayoutType == _LAYOUT_IMPLANT_ORTHO) {
      pane->ZoomToMillimetres(size);
    } else {
      pane->FitViews();
    }
    pane->RenderAll();
  }
}

void TLayoutManager::ReapplyDisplayModes() {
  // The views recompute their pictures for the new window sizes on the next draw.
  for (TPresenterWindow* window : presenterWindows) {
    if (window->isVisible() && WindowImageType(window) != IMAGE_3D) window->RefreshViews();
  }
}

void TLayoutManager::ToggleFullScreen(TPresenterWindow* window) {
  fullScreenWindow = fullScreenWindow == window ? nullptr : window;
  RearrangeAfterWindowChange(true);
}

void TLayoutManager::SetEnlargedWindow(TPresenterWindow* window) {
  fullScreenWindow = nullptr;
  if (window) {
    enlargedArrangement = true;
    auto found = std::find(presenterWindows.begin(), presenterWindows.end(), window);
    if (found != presenterWindows.end() && found != presenterWindows.begin()) {
      std::iter_swap(presenterWindows.begin(), found);
    }
  } else {
    enlargedArrangement = false;
    RestoreWindowOrder();
  }
  RearrangeAfterWindowChange(false);
}

void TLayoutManager::RearrangeAfterWindowChange(bool followUp) {
  SetPanelsVisible(false);
  ArrangeWindows();
  ReapplyDisplayModes();
  Draw();
  if (followUp) frmmainform->AfterLayoutChange();
}

void TLayoutManager::CreateTMJGroup() {
  if (layoutGroupStart >= 0 || !parentWidget) return;
  layoutGroupStart = static_cast<int>(presenterWindows.size());
  TRawData* volume = frmmainform->RawData();
  for (int imageType : {AXIAL, CORONAL, SAGITTAL}) {
    auto* pane = new TPresenterWindow2D(parentWidget);
    pane->InitPane(imageType, volume);
    presenterWindows.push_back(pane);
  }
  auto* pane3D = new TPresenterWindow3D(parentWidget);
  pane3D->InitPane(IMAGE_3D, volume);
  presenterWindows.push_back(pane3D);
  // The group's 3D view shows the volume as the main one does.
  auto* main3D = dynamic_cast<TPresenterWindow3D*>(GetPresenterWindow(IMAGE_3D, true));
  TPresenter3D* mainPresenter = main3D ? main3D->GetPresenter3D() : nullptr;
  TPresenter3D* groupPresenter = pane3D->GetPresenter3D();
  if (mainPresenter && groupPresenter && !mainPresenter->GetTemplatePath().isEmpty()) {
    groupPresenter->LoadVolumeTemplate(mainPresenter->GetTemplatePath());
  }
  for (int i = 0; i < 3; ++i) presenterWindows[layoutGroupStart + i]->RefreshViews();
}

void TLayoutManager::SetTrimMode() {
  TControl3DCollection* controls = frmmainform->GetControl3DCollection();
  if (controls) {
    controls->EnableClippingPlanes(true);
    if (auto* cross = dynamic_cast<TCoordinateSystem*>(controls->GetControl(_CURSOR_CROSS))) cross->RefreshReceivers();
  }
  for (TPresenterWindow* window : presenterWindows) {
    auto* pane = dynamic_cast<TPresenterWindow2D*>(window);
    if (pane && pane->isVisible()) pane->FitToWindowLarger();
  }
}
