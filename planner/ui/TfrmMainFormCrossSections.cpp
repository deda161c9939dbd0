// The main window's cross-section grid: the "Cross Sections" choice turns the cross-section pane
// into a grid of sections along the current panoramic curve, centred on the curve's middle.

#include "TfrmMainForm.h"

#include "GlobalSettings.h"
#include "TControl3D.h"
#include "TControl3DCollection.h"
#include "TObjectType.h"
#include "TCrossSectionSeries.h"
#include "TCurveSource.h"
#include "TItem3DCollection.h"
#include "TLayoutManager.h"
#include "TPresenterWindow2D.h"
#include "TRawData.h"
#include "TWidget2D.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>
#include <QToolBar>
#include <QToolButton>

#include <algorithm>
#include <cmath>

namespace {

struct GridChoice {
  const char* text;
  int columns;
  int rows;
};

constexpr GridChoice kGridChoices[] = {{"Off", 0, 0}, {"1x1", 1, 1}, {"3x1", 3, 1},
                                       {"5x1", 5, 1}, {"3x2", 3, 2}, {"5x2", 5, 2}};

// The spacing the user set last (millimetres); the planner's default is 30 mm.
constexpr double kDefaultSpacingMm = 30.0;

}  // namespace

void TfrmMainForm::BuildCrossSectionChoice() {
  crossSectionBar_ = addToolBar(tr("Cross Sections"));
  crossSectionBar_->setObjectName("crossSectionToolbar");
  auto* button = new QToolButton(crossSectionBar_);
  button->setText(tr("Cross Sections"));
  button->setPopupMode(QToolButton::InstantPopup);
  auto* menu = new QMenu(button);
  auto* group = new QActionGroup(menu);
  for (const GridChoice& choice : kGridChoices) {
    QAction* action = menu->addAction(tr(choice.text));
    action->setData(QString::fromLatin1(choice.text));
    action->setCheckable(true);
    action->setChecked(choice.columns == 0);
    group->addAction(action);
    const int columns = choice.columns;
    const int rows = choice.rows;
    connect(action, &QAction::triggered, this, [this, columns, rows] { ShowCrossSections(columns, rows); });
    crossSectionActions_.push_back(action);
  }
  button->setMenu(menu);
  crossSectionBar_->addWidget(button);
}

QAction* TfrmMainForm::GetCrossSectionAction(const QString& text) const {
  for (QAction* action : crossSectionActions_)
    if (action->data().toString() == text) return action;
  return nullptr;
}

void TfrmMainForm::ShowCrossSections(int columns, int rows) {
  if (!crossSectionPane_) return;
  if (columns < 1 || rows < 1) {
    crossSectionPane_->ClearCrossSections();
    crossSectionPane_->hide();
    ShowCrossSectionMarks();
    if (tLayoutManager) tLayoutManager->ArrangeWindows();
    return;
  }
  // The grid first (a refused size keeps the old one), then the places of its sections.
  if (columns * rows == 1) crossSectionPane_->ClearCrossSections();
  else crossSectionPane_->CreateCrossSection(columns, rows);
  crossSectionPane_->show();
  // The pane takes its place among the layout's windows before its sections are placed.
  if (tLayoutManager) tLayoutManager->ArrangeWindows();
  PlaceCrossSectionsOnCurve();
  crossSectionPane_->FitViews();
  crossSectionPane_->UpdateViews(0, nullptr);
  ShowCrossSectionMarks();
}

void TfrmMainForm::ShowCrossSectionMarks() {
  if (!tControl3DCollection || !crossSectionPane_) return;
  // The slice views mark where the sections of a row lie: along the panoramic curve the
  // panoramic indicator, else the plain one; a single view is no row.
  for (int type : {_CROSS_SECTION_INDICATOR, _CPR_CROSS_SECTION_INDICATOR})
    if (TControl3D* indicator = tControl3DCollection->GetControl(type)) indicator->AddView(crossSectionPane_);
  const bool row = crossSectionPane_->isVisible() && crossSectionPane_->GetWidgetCount() > 1;
  const bool onCurve = crossSectionPane_->GetStrip()->IsFollowingCurve();
  tControl3DCollection->EnableCrossSectionIndicator(row && !onCurve);
  tControl3DCollection->EnableCPRCrossSectionIndicator(row && onCurve);
  RedrawAllViews();
}

void TfrmMainForm::PlaceCrossSectionsOnCurve() {
  TPresenterWindow2D* pane = crossSectionPane_;
  TWidget2D* main = pane ? pane->GetWidget2DAt(0) : nullptr;
  if (!main || !rawData_) return;
  TCrossSectionSeries* strip = pane->GetStrip();
  strip->SetModelUnitsPerMm(rawData_->MmToModel(1.0));
  const int count = pane->GetWidgetCount();
  const double setting = ReadSettingDouble(QString(), QStringLiteral("CrossSectionSpacing"), kDefaultSpacingMm);
  double spacing = setting > 0 && std::isfinite(setting) ? setting : kDefaultSpacingMm;

  const TCurveSource* curve = tItem3DCollection ? tItem3DCollection->GetCurrentCPRSource() : nullptr;
  if (curve && curve->GetSampleCount() > 1) {
    // The whole grid fits on the curve: no two sections on the same end sample.
    const double lengthMm = rawData_->ModelToMm(curve->GetSampleCount() - 1);
    spacing = std::min(spacing, lengthMm / std::max(count, 1));
    if (spacing > 0) strip->SetSpacing(spacing);
    // The panoramic frame, when it is the coordinate system, keeps the sections at its position.
    if (DriveCrossSectionsWithDentalFrame()) return;
    double middle[3], tangent[3];
    curve->GetSampleFrame(middle, nullptr, nullptr, tangent, curve->GetSampleCount() / 2);
    pane->SetStripCurve(curve);
    pane->SetCurrentPoint(middle);
    pane->PlaceCrossSections(0.0, 0.0, middle, tangent, 0, true);
    return;
  }
  // Without a curve the sections stand side by side along the coronal normal through the
  // volume's centre, the whole grid within the volume.
  double extent[3];
  rawData_->GetModelExtent(extent);
  spacing = std::min(spacing, rawData_->ModelToMm(extent[1]) / std::max(count, 1));
  if (spacing > 0) strip->SetSpacing(spacing);
  pane->SetStripCurve(nullptr);
  pane->PlaceCrossSections(0.0, 0.0, nullptr, nullptr, 0, true);
}
