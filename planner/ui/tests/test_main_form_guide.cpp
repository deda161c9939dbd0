// The main window's guide command on a real planner window: the shell generated on the scan's
// mesh with the lengths converted to model units, the three lengths stored only after success,
// the sleeve supports and openings written at the implants' guide parts.

#include "GlobalSettings.h"
#include "PlannerHost.h"
#include "TGuideVTK.h"
#include "TImplant.h"
#include "TItem3DCollection.h"
#include "TPolyObjectVTK.h"
#include "TRawData.h"
#include "TestSupport.h"
#include "TfrmMainForm.h"

#include <gtest/gtest.h>

#include <vtkActor.h>
#include <vtkDataArray.h>
#include <vtkImageData.h>
#include <vtkNew.h>
#include <vtkPointData.h>
#include <vtkPolyData.h>
#include <vtkSphereSource.h>

namespace {

class MainFormGuide : public ::testing::Test {
 protected:
  void SetUp() override {
    vltest::App();
    ASSERT_EQ(host.Create(), 1);
    ASSERT_NE(frmmainform, nullptr);
    vtkNew<vtkSphereSource> sphere;
    sphere->SetRadius(8);
    sphere->SetThetaResolution(48);
    sphere->SetPhiResolution(48);
    sphere->Update();
    scan = frmmainform->AddPolyDataObject(sphere->GetOutput(), "scan", QColor(200, 200, 200), nullptr,
                                          QString(), true);
    ASSERT_NE(scan, nullptr);
    for (const char* key : {"Guide_Offset", "Guide_Perimeter", "Guide_Occlusion"})
      WriteSettingDouble("MainSettings", key, -1);
  }
  void TearDown() override { delete frmmainform; }

  vltest::PlannerHost host = vltest::RampPlannerHost();
  TPolyObjectVTK* scan = nullptr;
};

}  // namespace

TEST_F(MainFormGuide, GeneratesTheShellInModelUnitsAndStoresTheLengths) {
  vltest::MessageRecorder recorder;
  ASSERT_TRUE(frmmainform->GenerateGuide(scan, 0.5, 1.5, 2.0));
  // One model unit is the smallest spacing (0.5 mm).
  EXPECT_DOUBLE_EQ(scan->innerOffset, 1.0);
  EXPECT_DOUBLE_EQ(scan->outerOffset, 5.0);
  ASSERT_NE(scan->GetShellVolume(), nullptr);
  EXPECT_EQ(frmmainform->GetShellVolumeObject(), scan);
  EXPECT_TRUE(frmmainform->IsGuideLocked());
  EXPECT_DOUBLE_EQ(ReadSettingDouble("MainSettings", "Guide_Offset", 0), 0.5);
  EXPECT_DOUBLE_EQ(ReadSettingDouble("MainSettings", "Guide_Occlusion", 0), 1.5);
  EXPECT_DOUBLE_EQ(ReadSettingDouble("MainSettings", "Guide_Perimeter", 0), 2.0);
}

TEST_F(MainFormGuide, FailureStoresNothing) {
  struct Case {
    const char* name;
    bool withScan;
    double occlusion;
  };
  for (const Case& c : {Case{"no scan", false, 1.5}, Case{"zero occlusion", true, 0.0}}) {
    SCOPED_TRACE(c.name);
    vltest::MessageRecorder recorder;
    EXPECT_FALSE(frmmainform->GenerateGuide(c.withScan ? scan : nullptr, 0.5, c.occlusion, 2.0));
    EXPECT_EQ(recorder.Messages().size(), 1u);
    EXPECT_EQ(scan->GetShellVolume(), nullptr);
    EXPECT_EQ(frmmainform->GetShellVolumeObject(), nullptr);
    EXPECT_DOUBLE_EQ(ReadSettingDouble("MainSettings", "Guide_Offset", 0), -1);
    EXPECT_DOUBLE_EQ(ReadSettingDouble("MainSettings", "Guide_Perimeter", 0), -1);
  }
}

TEST_F(MainFormGuide, TheSlotTakesTheShellVolumeObjectAsScan) {
  vltest::MessageRecorder recorder;
  frmmainform->SetShellVolumeObject(scan);
  ASSERT_TRUE(frmmainform->GenerateGuide(0, 1, 1));
  EXPECT_DOUBLE_EQ(scan->outerOffset, 2.0);
  EXPECT_DOUBLE_EQ(ReadSettingDouble("MainSettings", "Guide_Perimeter", 0), 1.0);
}

// The sleeve supports go into the shell at each implant's guide part, whose outer end is kept in
// the shell's own space (the scan stands moved in the world); the openings then cut them again.
TEST_F(MainFormGuide, SleeveSupportsStandAtTheGuidePartsAndKeepTheirEndInShellSpace) {
  vltest::MessageRecorder recorder;
  const double shift[3] = {3, -2, 1};
  scan->GetActor()->SetPosition(shift[0], shift[1], shift[2]);
  ASSERT_TRUE(frmmainform->GenerateGuide(scan, 0.5, 2.0, 2.0));
  TItem3DCollection* items = frmmainform->GetItem3DCollection();
  const double top[3] = {shift[0], shift[1], shift[2] + 8};
  const double up[3] = {0, 0, 1};
  TImplant* implant = items->AddImplantAtPoint(top, up);
  ASSERT_NE(implant, nullptr);
  implant->UpdateGuidePart(1, 0, nullptr);
  auto* guide = dynamic_cast<TGuideVTK*>(implant->GetGuideObject());
  ASSERT_NE(guide, nullptr);
  double end[3], axis[3], height = 0, radius = 0, stored[3];
  ASSERT_TRUE(guide->GetSupport(end, axis, height, radius));
  EXPECT_FALSE(guide->GetShellEndPoint(stored));

  // Material is what lies at or below the outer offset.
  auto material = [this] {
    vtkDataArray* values = scan->GetShellVolume()->GetPointData()->GetScalars();
    int count = 0;
    for (vtkIdType i = 0; i < values->GetNumberOfTuples(); ++i) count += values->GetTuple1(i) <= scan->outerOffset;
    return count;
  };
  const int before = material();
  frmmainform->MergeGuides(scan);
  const int supported = material();
  EXPECT_GT(supported, before) << "the support adds material";
  // Showing the guide parts builds them anew.
  guide = dynamic_cast<TGuideVTK*>(implant->GetGuideObject());
  ASSERT_NE(guide, nullptr);
  ASSERT_TRUE(guide->GetShellEndPoint(stored));
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(stored[i], end[i] - shift[i], 1e-9) << i;

  frmmainform->ExtrudeGuideTops(scan);
  EXPECT_LT(material(), supported) << "the opening cuts into the support";
}
