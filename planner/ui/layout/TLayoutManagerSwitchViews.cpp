// TLayoutManager: the views a layout builds when it is entered: the cross-section strip, the
// maximised and enlarged window, the TMJ window group and the trimming set-up.
#include "TLayoutManager.h"

#include "TWidget2D.h"

#include "TfrmMainForm.h"
#include "TLayoutType.h"
#include "Ui_TfrmMainFormClass.h"

#include "GlobalSettings.h"

#include "TControl3DCollection.h"
#include "TCoordinateSystem.h"
#include "TCrossSectionSeries.h"
#include "TImageType.h"
#include "TItem3DCollection.h"
#include "TObjectType.h"
#include "TPresenter3D.h"
#include "TPresenterWindow2D.h"
#include "TPresenterWindow3D.h"
#include "TWidget3D.h"

#include <QGuiApplication>
#include <QLabel>
#include <QScreen>

#include <algorithm>
#include <cmath>

namespace {

// Size of each cross-section view and the distance between neighbouring sections (mm).
double CrossSectionSize() { return ReadSettingDouble(QString(), QStringLiteral("CrossSectionSize"), 40.0); }
double CrossSectionSpacing() { return ReadSettingDouble(QString(), QStringLiteral("CrossSectionSpacing"), 1.0); }

// A height designed for a 1080-pixel-high screen, scaled to the primary screen's height and
// rounded half away from zero.
int ScaleHeightToScreen(int height) {
  const QScreen* screen = QGuiApplication::primaryScreen();
  const int screenHeight = screen ? screen->geometry().height() : 1080;
  return static_cast<int>(std::lround(height * static_cast<double>(screenHeight) / 1080.0));
}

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
  // Along the panoramic curve the views are cross sections: each takes its section's whole frame,
  // not only its point.  With the point alone they kept the plane they were made with (coronal,
  // or a project's stored one) and an implant placed there landed far from the curve.
  if (cprPane && pane->GetStrip()->IsFollowingCurve()) pane->PlaceCrossSections(0.0, 0.0, nullptr, nullptr, 0, true);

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
  // The views recompute their pictures for the new window sizes on the next draw; a view with a
  // display mode goes through the plain mode and back, so the mode is worked out anew.
  for (TPresenterWindow* window : presenterWindows) {
    if (!window->isVisible() || WindowImageType(window) == IMAGE_3D) continue;
    if (TWidget2D* view = window->GetWidget2D(); view && view->GetDisplayMode() != 0) {
      const int mode = view->GetDisplayMode();
      const double value = view->GetDisplayValue();
      view->SetDisplayMode(0, 0.0);
      view->SetDisplayMode(mode, value);
    }
    window->RefreshViews();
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
  // The group's panes show the navigation columns as the others do.
  const bool zappers = !presenterWindows.empty() && presenterWindows.front()->GetShowZappers();
  for (int imageType : {AXIAL, CORONAL, SAGITTAL}) {
    auto* pane = new TPresenterWindow2D(parentWidget);
    pane->SetShowZappers(zappers);
    pane->InitPane(imageType, volume);
    presenterWindows.push_back(pane);
  }
  auto* pane3D = new TPresenterWindow3D(parentWidget);
  pane3D->SetShowZappers(zappers);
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
  for (int imageType : {AXIAL, SAGITTAL, CORONAL})
    if (TWidget2D* view = GetWidget2D(imageType)) view->SetDisplayMode(4, 0.0);
}

void TLayoutManager::ArrangeOrthoViews(bool stacked) {
  if (presenterWindows.size() < 3) return;
  // The three plane views share the coronal pane's place, stretched over the slides panel.
  QRect area = presenterWindows[1]->geometry();
  Ui_TfrmMainFormClass* ui = frmmainform ? frmmainform->ui : nullptr;
  if (ui && ui->pnlVL2DSlides) {
    const QRect slides = ui->pnlVL2DSlides->geometry();
    if (stacked) {
      // The views end above the column's button rows (and 6 pixels of their frame).
      const int reserve =
          std::max(ScaleHeightToScreen(55), ui->pnlVL2DSlidesButtons ? ui->pnlVL2DSlidesButtons->height() + 6 : 0);
      area.setHeight(slides.y() + slides.height() - reserve - area.y());
    } else {
      area.setWidth(slides.x() + slides.width() - area.x());
    }
  }
  const int third = (stacked ? area.height() : area.width()) / 3;
  TPresenterWindow* order[3] = {presenterWindows[2], presenterWindows[1], presenterWindows[0]};
  for (int i = 0; i < 3; ++i) {
    if (stacked) {
      order[i]->setGeometry(area.x(), area.y() + i * third, area.width(), third);
    } else {
      order[i]->setGeometry(area.x() + i * third, area.y(), third, area.height());
    }
  }
  const QString line = stacked
      ? QStringLiteral("QLabel { color: transparent; background-color: transparent; border-bottom: 1px solid white; }")
      : QStringLiteral("QLabel { color: transparent; background-color: transparent; border-left: 1px solid white; }");
  for (int i = 0; i < 2; ++i) {
    QLabel* label = crossSectionLabels[size_t(i)];
    if (!label) continue;
    label->setStyleSheet(line);
    if (stacked) {
      label->setGeometry(area.x(), area.y() + (i + 1) * third - 1, area.width(), 1);
    } else {
      label->setGeometry(area.x() + (i + 1) * third, area.y(), 1, area.height());
    }
    label->show();
    label->raise();
  }
  if (!stacked && crossSectionLabels[2]) crossSectionLabels[2]->hide();
  presenterWindows[0]->show();
  presenterWindows[0]->raise();
  for (TPresenterWindow* window : order) {
    if (auto* pane = dynamic_cast<TPresenterWindow2D*>(window)) pane->ZoomToMillimetres(CrossSectionSize());
    window->RefreshViews();
  }
}
