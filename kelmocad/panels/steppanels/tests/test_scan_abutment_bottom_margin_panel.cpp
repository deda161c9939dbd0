// The bottom-margin panel of the scan-abutment workflows in a running CAD module, on teeth 14,
// 15 (a pontic) and 16, 14 and 16 on support bottoms that log every reshape:
// the pontic is not listed, the selected row is the bottom-margin tool's active tooth (its stored
// settings reach the tool and the active-tool panel) and carries the selected icon, and "Apply To
// All Teeth" reshapes every listed tooth's bottom in row order while the tool runs, nothing
// under another tool.
#include "ITToolSlider.h"
#include "StepPanelTestSupport.h"
#include "TActiveToolWidget.h"
#include "TScanAbutmentBottomMarginLinesWidget.h"
#include "TestSupport.h"
#include "xInputMode.h"
#include "xScanAbutmentBottomMarginLinesWidget.h"
#include "xScanAbutmentReconstruction.h"
#include "xSupportBottom.h"
#include "xToothInfo.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QListWidget>

#include <array>
#include <cmath>
#include <memory>
#include <vector>

namespace {

using steptest::Child;
using steptest::Names;
using steptest::ShowsPicture;

struct LoggingSupportBottom : xSupportBottom {
  LoggingSupportBottom(std::vector<int>* log, xToothInfo* tooth, int fdi, const double origin[3])
      : xSupportBottom(tooth, -1, origin, Ring(origin)), log(log), fdi(fdi) {}
  static std::vector<std::array<double, 3>> Ring(const double origin[3]) {
    std::vector<std::array<double, 3>> ring;
    for (int i = 0; i < 8; ++i) ring.push_back({origin[0] + 2 * std::cos(i * 0.785398), 2 * std::sin(i * 0.785398), 0.0});
    return ring;
  }
  void Apply(const xSupportBottomParameters& record) override {
    log->push_back(fdi);
    xSupportBottom::Apply(record);
  }
  std::vector<int>* log;
  int fdi;
};

struct RunningScanAbutments : steptest::RunningModule {
  RunningScanAbutments() : RunningModule(38) {
    auto owned = std::make_unique<xScanAbutmentReconstruction>();
    owned->AddObjectId(domeId);
    xReconstructionRecord::Teeth teeth;
    for (int number : {4, 5, 6}) {
      teeth.push_back(std::make_unique<xToothInfo>(1, number, "", number == 5 ? 1 : 0));
      teeth.back()->SetId(number);
    }
    owned->AddTeeth(std::move(teeth));
    record = owned.get();
    for (int index : {0, 2}) {
      xToothInfo* tooth = Tooth(index);
      const double origin[3] = {index * 10.0, 0, 0};
      record->SupportBottoms[tooth->GetId()] =
          std::make_unique<LoggingSupportBottom>(&reshaped, tooth, tooth->GetFDIName().toInt(), origin);
    }
    document->GetReconstructions().push_back(std::move(owned));
    document->GetReconstructionSelection() = {record};
  }
  xToothInfo* Tooth(int index) const { return record->GetTeeth()[size_t(index)].get(); }
  xSupportBottom* Bottom(int index) const { return record->GetSupportBottom(Tooth(index)); }
  xScanAbutmentBottomMarginLinesWidget* Tool() const {
    return dynamic_cast<xScanAbutmentBottomMarginLinesWidget*>(GetInputMode()->GetActiveWidget());
  }

  xScanAbutmentReconstruction* record = nullptr;
  std::vector<int> reshaped;
};

// The value the active-tool panel's slider of that caption shows; NaN without one.
double SliderValue(const TActiveToolWidget& tools, const QString& caption) {
  for (const ITToolSlider* slider : tools.findChildren<ITToolSlider*>())
    if (slider->GetLabel() == caption) return slider->value();
  return std::nan("");
}

}  // namespace

TEST(ScanAbutmentBottomMarginPanel, TheSelectedCrownIsTheToolsActiveTooth) {
  RunningScanAbutments f;
  xSupportBottomParameters stored = f.Bottom(2)->GetParameters();
  stored.HorizontalOffset = 0.35f;
  f.Bottom(2)->xSupportBottom::Apply(stored);  // 16's own settings, not logged
  TScanAbutmentBottomMarginLinesWidget panel(f.record, &f.window);
  auto* list = Child<QListWidget>(panel, "lstTeethList");
  auto* tools = Child<TActiveToolWidget>(panel, "activeToolWidget");
  ASSERT_TRUE(list && tools);
  EXPECT_EQ(Names(*list), QStringList({"14", "16"})) << "in the reconstruction's order, the pontic left out";
  EXPECT_EQ(Child<QAbstractButton>(panel, "btnApplyToAll")->text(), "Apply To All Teeth");

  f.window.show();
  panel.show();
  vltest::Settle();
  ASSERT_EQ(GetInputMode()->GetToolId(), 74);
  ASSERT_NE(f.Tool(), nullptr);
  EXPECT_EQ(list->currentRow(), 0) << "the tool's start makes the first crown current";
  EXPECT_EQ(f.Tool()->GetSelectedSupport(), f.Bottom(0));
  EXPECT_TRUE(ShowsPicture(list->item(0), "state1_icon_list.png"));
  EXPECT_TRUE(ShowsPicture(list->item(1), "state0_icon_list.png"));

  list->setCurrentRow(1);
  vltest::Settle();
  EXPECT_EQ(f.Tool()->GetSelectedSupport(), f.Bottom(2));
  EXPECT_FLOAT_EQ(f.Tool()->GetBorderParams()->GetHorizontalValue(), 0.35f) << "16's stored settings are loaded";
  EXPECT_NEAR(SliderValue(*tools, "Horizontal"), 0.35, 1e-6) << "and shown";
  EXPECT_TRUE(ShowsPicture(list->item(0), "state0_icon_list.png"));
  EXPECT_TRUE(ShowsPicture(list->item(1), "state1_icon_list.png"));
  EXPECT_TRUE(f.reshaped.empty()) << "selecting a tooth reshapes nothing";

  // Under another tool a selection only moves the icons.
  GetInputMode()->SetTool(0);
  list->setCurrentRow(0);
  EXPECT_TRUE(ShowsPicture(list->item(0), "state1_icon_list.png"));
  EXPECT_TRUE(f.reshaped.empty());
}

TEST(ScanAbutmentBottomMarginPanel, ApplyToAllTeethReshapesTheListedTeethInRowOrderUnderItsToolOnly) {
  const struct {
    bool otherTool;
    std::vector<int> reshaped;
  } cases[] = {{false, {14, 16}}, {true, {}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.otherTool ? "another tool" : "tool 74");
    RunningScanAbutments f;
    TScanAbutmentBottomMarginLinesWidget panel(f.record, &f.window);
    f.window.show();
    panel.show();
    vltest::Settle();
    ASSERT_NE(f.Tool(), nullptr);
    f.Tool()->GetBorderParams()->SetHorizontal(0.4f);
    f.reshaped.clear();  // the edit reshaped the current tooth's bottom
    if (c.otherTool) GetInputMode()->SetTool(0);
    Child<QAbstractButton>(panel, "btnApplyToAll")->click();
    EXPECT_EQ(f.reshaped, c.reshaped);
    for (int index : {0, 2})
      EXPECT_EQ(f.Bottom(index)->GetParameters().HorizontalOffset == 0.4f, !c.otherTool || index == 0) << index;
  }
}

TEST(ScanAbutmentBottomMarginPanel, WithoutTeethTheToolStillStartsAndApplyDoesNothing) {
  RunningScanAbutments f;
  xScanAbutmentReconstruction empty;
  TScanAbutmentBottomMarginLinesWidget panel(&empty, &f.window);
  f.window.show();
  panel.show();
  vltest::Settle();
  EXPECT_EQ(GetInputMode()->GetToolId(), 74);
  EXPECT_EQ(Child<QListWidget>(panel, "lstTeethList")->count(), 0);
  Child<QAbstractButton>(panel, "btnApplyToAll")->click();
  EXPECT_TRUE(f.reshaped.empty());
}
