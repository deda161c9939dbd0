// The main window's guide region cut with an empty 3D selection: the last region from the
// settings is used only on the scan it was picked on, and bad stored selections cut nothing.

#include "GlobalSettings.h"
#include "PlannerHost.h"
#include "TPolyObjectVTK.h"
#include "TestSupport.h"
#include "TfrmMainForm.h"

#include <gtest/gtest.h>

#include <QSettings>

#include <vtkKdTreePointLocator.h>
#include <vtkMath.h>
#include <vtkNew.h>
#include <vtkPolyData.h>
#include <vtkSphereSource.h>
#include <vtkTriangleFilter.h>

#include <cmath>
#include <vector>

namespace {

constexpr double kRadius = 60.0;  // model units (0.5 mm voxels: the 10 mm margin is 20 units)

// Builds the upper half of a sphere, left open at its rim in the plane z = 0. The phi resolution
// follows from the argument, 64 giving 33 and 32 giving 17, so the two scans made here differ in
// their point counts.
vtkSmartPointer<vtkPolyData> Dome(int resolution) {
  vtkNew<vtkSphereSource> dome;
  dome->SetRadius(kRadius);
  dome->SetThetaResolution(resolution);
  dome->SetPhiResolution(resolution / 2 + 1);
  dome->SetEndPhi(90);
  vtkNew<vtkTriangleFilter> triangles;
  triangles->SetInputConnection(dome->GetOutputPort());
  triangles->Update();
  auto mesh = vtkSmartPointer<vtkPolyData>::New();
  // The deep copy gives the caller a mesh of its own, independent of the filters that end with
  // this function.
  mesh->DeepCopy(triangles->GetOutput());
  return mesh;
}

// Eight mesh points around the dome at 30 degrees from the top.
std::vector<int> Ring(vtkPolyData* mesh) {
  vtkNew<vtkKdTreePointLocator> locator;
  locator->SetDataSet(mesh);
  locator->BuildLocator();
  std::vector<int> ids;
  // The targets stand 45 degrees apart on a circle of radius 60 * sin 30 = 30 at height 60 * cos
  // 30, about 52. Mesh points of the 64-step dome lie about 3 units apart there and the targets
  // about 23, so the eight ids are distinct.
  for (int i = 0; i < 8; ++i) {
    const double a = 2 * vtkMath::Pi() * i / 8 + 0.1, polar = vtkMath::Pi() / 6;
    const double p[3] = {kRadius * std::sin(polar) * std::cos(a), kRadius * std::sin(polar) * std::sin(a),
                         kRadius * std::cos(polar)};
    // The ids index this mesh alone; on another mesh the same numbers mean other points or none.
    ids.push_back(static_cast<int>(locator->FindClosestPoint(p)));
  }
  return ids;
}

class MainFormGuideRegion : public ::testing::Test {
 protected:
  void SetUp() override {
    vltest::App();
    ASSERT_EQ(host.Create(), 1);
    ASSERT_NE(frmmainform, nullptr);
    scanA = frmmainform->AddPolyDataObject(Dome(64), "Scan A", QColor(200, 200, 200), nullptr, QString(), true);
    scanB = frmmainform->AddPolyDataObject(Dome(32), "Scan B", QColor(200, 200, 200), nullptr, QString(), true);
    ASSERT_NE(scanA, nullptr);
    ASSERT_NE(scanB, nullptr);
  }
  void TearDown() override { delete frmmainform; }

  // Stores a last region as an earlier run would have (scanName empty: none stored).
  static void StoreRegion(const std::vector<int>& ids, const QString& scanName, int scanPoints) {
    // The whole group goes first, because a shorter region overwrites only its own keys: after
    // eight points, a region of two would leave PointID2 to PointID7 behind, and a region without
    // a scan would keep the previous ScanName.
    if (QSettings* settings = GlobalSettings()) settings->remove("LastRegion");
    WriteSettingInt("LastRegion", "PointCount", static_cast<int>(ids.size()));
    for (size_t i = 0; i < ids.size(); ++i) {
      WriteSettingInt("LastRegion", QString("PointID%1").arg(i), ids[i]);
      WriteSettingInt("LastRegion", QString("cellIDs%1").arg(i), 0);
    }
    // Without a name both scan keys stay absent, rather than being written as empty or 0.
    if (!scanName.isEmpty()) {
      WriteSettingString("LastRegion", "ScanName", scanName);
      WriteSettingInt("LastRegion", "ScanPointCount", scanPoints);
    }
  }

  vltest::PlannerHost host = vltest::RampPlannerHost();
  TPolyObjectVTK* scanA = nullptr;
  TPolyObjectVTK* scanB = nullptr;
};

TEST_F(MainFormGuideRegion, LastRegionOnlyOnItsOwnScan) {
  ASSERT_NE(GlobalSettings(), nullptr);
  const int pointsA = static_cast<int>(scanA->GetPolyData()->GetNumberOfPoints());
  const int pointsB = static_cast<int>(scanB->GetPolyData()->GetNumberOfPoints());
  const std::vector<int> ring = Ring(scanA->GetPolyData());
  std::vector<int> offMesh = ring;
  // Valid ids run from 0 to pointsA - 1, so this one is the first past the end; the other seven
  // stay good.
  offMesh[3] = pointsA;
  struct Case {
    const char* name;
    std::vector<int> ids;
    QString scan;
    int scanPoints;
  };
  // The last three rows name the right scan and spoil one thing each: the point count, a single
  // id, or the number of points, since two cannot enclose an area.
  const Case refused[] = {
      {"no scan stored (an older run)", ring, QString(), 0},
      {"another scan's name", ring, "Scan B", pointsB},
      {"the scan changed since", ring, "Scan A", pointsA + 1},
      {"an id off the scan", offMesh, "Scan A", pointsA},
      {"two points", {ring[0], ring[1]}, "Scan A", pointsA},
  };
  for (const Case& c : refused) {
    SCOPED_TRACE(c.name);
    vltest::MessageRecorder messages;
    StoreRegion(c.ids, c.scan, c.scanPoints);
    EXPECT_EQ(frmmainform->CutSelectedRegion(2.0, 0.5), 0);
    EXPECT_EQ(messages.Messages().size(), 1u);
    EXPECT_EQ(frmmainform->FindObjectMesh("border"), nullptr);
    EXPECT_EQ(scanA->GetGuideFootprint(), nullptr);
    EXPECT_EQ(scanB->GetGuideFootprint(), nullptr);
  }

  vltest::MessageRecorder messages;
  // The accepted region comes last because a successful cut leaves a border and a footprint, which
  // would break the null checks of the refused cases. It differs from "the scan changed since"
  // only in the point count.
  StoreRegion(ring, "Scan A", pointsA);
  EXPECT_EQ(frmmainform->CutSelectedRegion(2.0, 0.5), 1);
  EXPECT_TRUE(messages.Messages().empty());
  ASSERT_NE(scanA->GetGuideFootprint(), nullptr);
  EXPECT_GT(scanA->GetGuideFootprint()->GetNumberOfCells(), 0);
  EXPECT_EQ(scanB->GetGuideFootprint(), nullptr);
  TPolyObjectVTK* border = frmmainform->FindObjectMesh("border");
  ASSERT_NE(border, nullptr);
  // The border object exists after the cut but is not shown.
  EXPECT_FALSE(border->IsVisible());
  EXPECT_NE(frmmainform->FindObjectMesh("insertion_border"), nullptr);
  // The cut stored the region again, with its scan.
  EXPECT_EQ(ReadSettingInt("LastRegion", "PointCount", 0), 8);
  EXPECT_EQ(ReadSettingString("LastRegion", "ScanName", QString()), QString("Scan A"));
  EXPECT_EQ(ReadSettingInt("LastRegion", "ScanPointCount", 0), pointsA);
}

}  // namespace
