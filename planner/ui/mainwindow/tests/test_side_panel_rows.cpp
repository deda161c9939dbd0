// The floating step panels over the wizard's side panel, with the window as large as the screen:
// in the cut-data step (the opening screen) the step's explanation and the sculpting panel's rows
// do not cover each other, on the design screen and on a smaller one, and on the design screen
// the rows end above the undo row; in the implant layout no row of the add/modify panel lies
// over another or under the change-measurement line or the undo row.
#include "../../tests/PlannerHost.h"

#include "ScaleToScreen.h"
#include "TImageType.h"
#include "TItem3DCollection.h"
#include "TLayoutManager.h"
#include "TestSupport.h"
#include "Ui_TfrmMainFormClass.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QBoxLayout>
#include <QLabel>
#include <QLayout>

#include <string>
#include <vector>

namespace {

std::string Text(const QRect& r) {
  return "(" + std::to_string(r.x()) + ", " + std::to_string(r.y()) + ", " + std::to_string(r.width()) + ", " +
         std::to_string(r.height()) + ")";
}

// A widget's rectangle in its window.
QRect InWindow(const QWidget* widget) { return QRect(widget->mapTo(widget->window(), QPoint(0, 0)), widget->size()); }

// The rows a user reads in a panel: its shown buttons and its shown labels that carry text.
std::vector<QWidget*> ShownRows(QWidget* panel) {
  std::vector<QWidget*> rows;
  for (QWidget* child : panel->findChildren<QWidget*>()) {
    if (!child->isVisibleTo(panel->window()) || child->height() <= 1) continue;
    const auto* label = qobject_cast<QLabel*>(child);
    if (qobject_cast<QAbstractButton*>(child) || (label && !label->text().isEmpty())) rows.push_back(child);
  }
  return rows;
}

// The rows of a vertical box layout that show, top to bottom: a widget, or the shown widgets of
// a nested horizontal row together.
struct TRow {
  std::string name;
  QRect rect;
};
std::vector<TRow> ShownColumnRows(QLayout* layout) {
  std::vector<TRow> rows;
  if (!layout) return rows;
  for (int i = 0; i < layout->count(); ++i) {
    QLayoutItem* item = layout->itemAt(i);
    if (QWidget* widget = item->widget()) {
      if (!widget->isHidden()) rows.push_back({widget->objectName().toStdString(), InWindow(widget)});
    } else if (auto* row = qobject_cast<QHBoxLayout*>(item->layout())) {
      TRow joined;
      for (int k = 0; k < row->count(); ++k)
        if (QWidget* widget = row->itemAt(k)->widget(); widget && !widget->isHidden()) {
          joined.name += widget->objectName().toStdString() + " ";
          joined.rect |= InWindow(widget);
        }
      if (!joined.rect.isNull()) rows.push_back(joined);
    } else if (QLayout* nested = item->layout()) {
      const std::vector<TRow> inner = ShownColumnRows(nested);
      rows.insert(rows.end(), inner.begin(), inner.end());
    }
  }
  return rows;
}

class SidePanelRows : public ::testing::TestWithParam<QSize> {
 protected:
  void SetUp() override {
    vltest::App();
    SetPrimaryScreenSizeOverride(GetParam());
    ASSERT_EQ(host.Create(), 1);
    ASSERT_TRUE(vltest::ShowPlanner(GetParam().width(), GetParam().height()));
    ui = frmmainform->ui;
    manager = frmmainform->tLayoutManager;
    ASSERT_NE(manager, nullptr);
  }
  void TearDown() override {
    EXPECT_TRUE(boxes.Messages().empty());
    delete frmmainform;
    QApplication::processEvents();
    SetPrimaryScreenSizeOverride(QSize());
  }

  vltest::MessageRecorder boxes;
  vltest::PlannerHost host = vltest::RampPlannerHost();
  Ui_TfrmMainFormClass* ui = nullptr;
  TLayoutManager* manager = nullptr;
};

TEST_P(SidePanelRows, CutDataExplanationStandsClearOfTheSculptingRows) {
  // The first layout of a new plan is the cut-data step.
  ASSERT_EQ(manager->GetLayoutType(), _WIZARD_DENTAL_VOLUME);
  QApplication::processEvents();
  ASSERT_TRUE(ui->settings3DLabel->isVisible());
  ASSERT_TRUE(ui->additionalSculptingPnl->isVisible());
  const QRect explanation = InWindow(ui->settings3DLabel);
  const QRect stepLine = InWindow(ui->wizardExplanationLbl);
  const QRect undo = InWindow(ui->undoRedoWidget);
  EXPECT_GT(explanation.top(), stepLine.bottom()) << "below the step line";
  const std::vector<QWidget*> rows = ShownRows(ui->additionalSculptingPnl);
  ASSERT_GE(rows.size(), 5u) << "the sculpting panel's buttons and titles";
  for (QWidget* row : rows) {
    SCOPED_TRACE(row->objectName().toStdString() + " " + row->metaObject()->className());
    const QRect r = InWindow(row);
    EXPECT_FALSE(r.intersects(explanation)) << Text(r) << " against the explanation " << Text(explanation);
    // The sculpting rows keep their unscaled heights: on a smaller screen they run past the undo row.
    if (GetParam().height() >= 1080) {
      EXPECT_LT(r.bottom(), undo.top()) << "above the undo row";
    }
  }
}

// The implant column fits on the design screen; below it the preview reaches its floor first.
using ImplantColumnRows = SidePanelRows;

TEST_P(ImplantColumnRows, AddModifyImplantRowsDoNotOverlap) {
  vltest::DrawRampArch(frmmainform->GetSliceView(AXIAL));
  ASSERT_NE(frmmainform->GetItem3DCollection()->GetCurrentCPR(), nullptr);
  ASSERT_EQ(manager->SetLayoutType(_LAYOUT_IMPLANT_SLIDES, false), 1);
  QApplication::processEvents();
  QWidget* panel = ui->addModifyImplantPnl;
  ASSERT_TRUE(panel->isVisible());

  const QRect undo = InWindow(ui->undoRedoWidget);
  const QRect measurement = InWindow(ui->changeMeasurementPnl);
  const std::vector<TRow> rows = ShownColumnRows(panel->layout());
  ASSERT_GE(rows.size(), 8u);
  for (size_t i = 0; i < rows.size(); ++i) {
    SCOPED_TRACE(rows[i].name);
    const QRect& r = rows[i].rect;
    EXPECT_GT(r.top(), measurement.bottom()) << "below the change-measurement line";
    EXPECT_LT(r.bottom(), undo.top()) << "above the undo row";
    if (i + 1 < rows.size()) {
      EXPECT_LE(r.bottom(), rows[i + 1].rect.top()) << "over " << rows[i + 1].name;
    }
  }
  // The preview gave way, but still shows the implant.
  EXPECT_GE(ui->implantPreviewPnl->height(), 100);
  EXPECT_FALSE(ui->abutmentRotationWidget->isVisible()) << "no implant with an abutment: no empty row";
}

INSTANTIATE_TEST_SUITE_P(Screens, SidePanelRows, ::testing::Values(QSize(1920, 1080), QSize(1366, 768)));
INSTANTIATE_TEST_SUITE_P(DesignScreen, ImplantColumnRows, ::testing::Values(QSize(1920, 1080)));

}  // namespace
