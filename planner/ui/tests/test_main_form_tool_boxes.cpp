// The tool boxes the toolbars open through the main window: the panoramic view bar's export
// reaches the CPR report export with the visible curve's range in millimetres (or tells the user
// the export is not built in), the panoramic shape panel shows, the 2D item of a name is
// selected, and the tray and guide-tool panels answer what their buttons show.
#include "PlannerHost.h"

#include "ExportCPRToolBoxRunner.h"
#include "TCPRToolBox.h"
#include "TCPRToolbar.h"
#include "TCreateTrayWidget.h"
#include "TCurveSource.h"
#include "TItem2DCollection.h"
#include "TItem3DCollection.h"
#include "TLayoutType.h"
#include "TMainToolbar.h"
#include "TObjectType.h"
#include "TestSupport.h"
#include "TfrmMainForm.h"
#include "Ui_guideToolsForm.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTimer>
#include <QCheckBox>
#include <QToolButton>

#include <cmath>
#include <optional>
#include <vector>

namespace {

// Each test builds its own planner window and deletes it in TearDown. The host and the message
// recorder are members, so they exist before SetUp creates the window and outlive its deletion.
class MainFormToolBoxes : public ::testing::Test {
 protected:
  void SetUp() override {
    vltest::App();
    ASSERT_EQ(host.Create(), 1);
    ASSERT_TRUE(vltest::ShowPlannerWithAllViews(1200, 900));
  }
  void TearDown() override {
    // The runner is set through a free function, not on the window, and a test may have installed
    // a lambda that refers to its own locals. Those are gone by now, so the runner is emptied
    // before the window is torn down.
    vl::SetExportCPRToolBoxRunner({});
    delete frmmainform;
  }

  vltest::PlannerHost host = vltest::RampPlannerHost();
  vltest::MessageRecorder boxes;
};

TEST_F(MainFormToolBoxes, ThePanoramicExportOpensTheCPRReportDialog) {
  TCPRToolbar* bar = frmmainform->GetPanoramicViewBar();
  ASSERT_NE(bar, nullptr);
  QString shownTitle;
  // Queued before the export because a modal dialog blocks the call below: the zero timer fires
  // inside the dialog's own event loop, reads the title and closes it. With no modal widget the
  // title stays empty and the comparison fails instead of crashing.
  QTimer::singleShot(0, [&] {
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal) return;
    shownTitle = modal->windowTitle();
    modal->close();
  });
  bar->ExportToXML();
  EXPECT_EQ(shownTitle, "CPR Report");
  EXPECT_TRUE(boxes.Messages().empty());
}

TEST_F(MainFormToolBoxes, ThePanoramicExportGetsTheCurvesRangeOrSaysItIsNotBuiltIn) {
  TCPRToolbar* bar = frmmainform->GetPanoramicViewBar();
  ASSERT_NE(bar, nullptr);
  // The planner installs the CPR report tool box as the export.
  EXPECT_TRUE(static_cast<bool>(vl::GetExportCPRToolBoxRunner()));
  // Not built in: the user is told, and the log says why.
  vl::SetExportCPRToolBoxRunner({});
  bar->ExportToXML();
  // Fatal on a wrong count, since the next line indexes the first message.
  ASSERT_EQ(boxes.Messages().size(), 1u);
  EXPECT_EQ(boxes.Messages()[0].text, "The panoramic export is not available in this version.");

  struct Run {
    QWidget* parent;
    std::optional<std::vector<double>> range;
  };
  // Declared outside the lambda, which appends to it by reference, so one list collects the calls
  // of both exports below.
  std::vector<Run> runs;
  vl::SetExportCPRToolBoxRunner([&](QWidget* parent, const double* range) {
    // The two values are copied during the call, so the pointer need not stay valid afterwards. A
    // null range is kept as an empty optional, distinct from a range of 0 to 0.
    runs.push_back({parent, range ? std::optional<std::vector<double>>({range[0], range[1]}) : std::nullopt});
  });
  bar->ExportToXML();
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_EQ(runs[0].parent, frmmainform);
  EXPECT_FALSE(runs[0].range) << "no curve yet: the fields keep their range";

  // The arch is drawn only after the export without a curve has been recorded; drawn earlier, that
  // null range could not be observed.
  vltest::DrawRampArch(frmmainform->GetSliceView(AXIAL));
  const TCurveSource* curve = frmmainform->GetItem3DCollection()->GetCurrentCPRSource();
  ASSERT_NE(curve, nullptr);
  double length = 0;
  // Sums the straight distances between neighbouring samples, hence the start at 1. Samples
  // (0,0,0) and (3,4,0) would add 5, which the factor 0.5 below turns into 2.5 mm.
  for (int i = 1; i < curve->GetSampleCount(); ++i) {
    const auto& a = curve->GetSamplePoints()[i - 1];
    const auto& b = curve->GetSamplePoints()[i];
    length += std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) + (a[2] - b[2]) * (a[2] - b[2]));
  }
  bar->ExportToXML();
  ASSERT_EQ(runs.size(), 2u);
  ASSERT_TRUE(runs[1].range);
  EXPECT_EQ((*runs[1].range)[0], 0.0);
  EXPECT_NEAR((*runs[1].range)[1], length * 0.5, 0.5 + 1e-6) << "to one sample (0.5 mm) of the curve's length";
  // Still the single message from the export without a runner: neither recorded export added
  // another.
  EXPECT_EQ(boxes.Messages().size(), 1u);
}

TEST_F(MainFormToolBoxes, TheShapePanelShowsAndANamedItemIsSelected) {
  frmmainform->OpenCPRToolBox();
  TCPRToolBox* panel = frmmainform->findChild<TCPRToolBox*>(QString(), Qt::FindDirectChildrenOnly);
  ASSERT_NE(panel, nullptr);
  EXPECT_TRUE(panel->isVisible());
  // The search covers direct children of the window under any object name, so a second panel
  // parented there would be counted.
  EXPECT_EQ(frmmainform->findChildren<TCPRToolBox*>(QString(), Qt::FindDirectChildrenOnly).size(), 1);

  TItem2DCollection* items = frmmainform->GetItem2DCollection();
  // Both items share one type, so only the name can tell them apart. Asking for the later one also
  // catches a lookup that stops at the first item.
  TObject3D* first = items->AddObject(_DISTANCE, 0);
  TObject3D* second = items->AddObject(_DISTANCE, 0);
  ASSERT_TRUE(first && second);
  first->SetName("first");
  second->SetName("second");
  frmmainform->ChangeCollection("second", nullptr);
  EXPECT_TRUE(second->IsSelected());
  EXPECT_FALSE(first->IsSelected());
}

TEST_F(MainFormToolBoxes, TheTrayAndGuideToolPanelsAnswerWhatTheirButtonsShow) {
  TLayoutManager* manager = frmmainform->tLayoutManager;
  ASSERT_NE(manager, nullptr);
  ASSERT_NE(manager->createTrayWidget, nullptr);
  EXPECT_NE(manager->createTrayWidget->GetDrawButton(0), nullptr);
  EXPECT_EQ(manager->createTrayWidget->GetDrawButton(1), nullptr) << "the tray has one drawing button";

  // Whether the panel already exists at this point is left open. If it does not, the option must
  // read as unchecked, and preparing the panel must then create its buttons.
  if (!manager->guideToolsUi) {
    EXPECT_FALSE(manager->IsGuideToolOptionChecked()) << "no panel yet";
    manager->PrepareSleevePanel(nullptr);
  }
  ASSERT_NE(manager->guideToolsUi, nullptr);
  QCheckBox* option = manager->guideToolsUi->btnShowSleeveMeasurements;
  // Both states are tried, so an answer that ignores the check box fails in one of them.
  for (bool checked : {true, false}) {
    option->setChecked(checked);
    EXPECT_EQ(manager->IsGuideToolOptionChecked(), checked);
  }
}

TEST_F(MainFormToolBoxes, ABrowsedButtonShowsItsInformationInTheStatusLine) {
  TMainToolbar* bar = frmmainform->mainToolbar;
  ASSERT_NE(bar, nullptr);
  ASSERT_NE(bar->btnMeasureDistance, nullptr);
  const QString before = frmmainform->StatusText();
  // The order of the rows matters: the third expects the "Angle" that the second left in the
  // status line.
  const struct {
    TButton* button;
    QString tip, caption, shown;
  } cases[] = {
      {bar->btnMeasureDistance, "Measure a distance", "Distance", "Measure a distance"},
      {bar->btnMeasureAngle, "", "Angle", "Angle"},       // no tool tip: the caption
      {bar->btnMeasureSurface, "", "", "Angle"},          // nothing to tell: the line stays
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.shown.toStdString());
    c.button->setToolTip(c.tip);
    c.button->setText(c.caption);
    // The signal is emitted directly, so no pointer movement is needed; tip and caption are set
    // first so that they are in place when it arrives.
    emit c.button->buttonEnterSignal();
    EXPECT_EQ(frmmainform->StatusText(), c.shown);
  }
  // The line now holds "Angle", so this shows that it began with something else and that the loop
  // really changed it.
  EXPECT_NE(before, frmmainform->StatusText());
}

}  // namespace
