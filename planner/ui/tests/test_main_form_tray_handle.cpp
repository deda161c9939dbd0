// The main window's tray-handle merge on a real planner window: the handle item is fused into the
// shell volume inside one undo step and then deleted; without a shell or a handle a message says
// so and nothing changes.

#include "PlannerHost.h"
#include "TPolyObjectVTK.h"
#include "TestSupport.h"
#include "TfrmMainForm.h"

#include <gtest/gtest.h>

#include <vtkCleanPolyData.h>
#include <vtkCubeSource.h>
#include <vtkImageData.h>
#include <vtkNew.h>
#include <vtkPolyData.h>
#include <vtkTriangleFilter.h>

#include <vector>

namespace {

constexpr int kN = 16;
constexpr double kEmpty = 8;  // every voxel empty space, far from the scan

class MainFormTrayHandle : public ::testing::Test {
 protected:
  void SetUp() override {
    vltest::App();
    ASSERT_EQ(host.Create(), 1);
    ASSERT_NE(frmmainform, nullptr);
  }
  void TearDown() override { delete frmmainform; }

  // A closed cube of the edge centred at c.
  static vtkSmartPointer<vtkPolyData> Cube(double edge, double c) {
    vtkNew<vtkCubeSource> cube;
    cube->SetXLength(edge);
    cube->SetYLength(edge);
    cube->SetZLength(edge);
    cube->SetCenter(c, c, c);
    vtkNew<vtkCleanPolyData> merge;
    merge->SetInputConnection(cube->GetOutputPort());
    vtkNew<vtkTriangleFilter> triangles;
    triangles->SetInputConnection(merge->GetOutputPort());
    triangles->Update();
    auto mesh = vtkSmartPointer<vtkPolyData>::New();
    mesh->DeepCopy(triangles->GetOutput());
    return mesh;
  }

  // The scan item carrying an all-empty shell volume (one unit per voxel) as the shell object.
  TPolyObjectVTK* MakeShell() {
    TPolyObjectVTK* scan =
        frmmainform->AddPolyDataObject(Cube(2, 1), "scan", QColor(200, 200, 200), nullptr, QString(), true);
    if (!scan) return nullptr;
    volume = vtkSmartPointer<vtkImageData>::New();
    volume->SetDimensions(kN, kN, kN);
    const double spacing = static_cast<double>(kN) / (kN - 1);
    volume->SetSpacing(spacing, spacing, spacing);
    volume->AllocateScalars(VTK_DOUBLE, 1);
    for (double* v = Values(); v != Values() + kN * kN * kN; ++v) *v = kEmpty;
    scan->innerOffset = 1;
    scan->outerOffset = 4;
    scan->capDistance = kEmpty;
    scan->SetShellVolume(volume);
    frmmainform->SetShellVolumeObject(scan);
    return scan;
  }
  double* Values() { return static_cast<double*>(volume->GetScalarPointer()); }
  std::vector<double> Snapshot() { return {Values(), Values() + kN * kN * kN}; }

  vltest::PlannerHost host = vltest::RampPlannerHost();
  vtkSmartPointer<vtkImageData> volume;
};

TEST_F(MainFormTrayHandle, HandleBecomesShellInOneUndoStepAndGoes) {
  TPolyObjectVTK* shell = MakeShell();
  ASSERT_NE(shell, nullptr);
  ASSERT_NE(frmmainform->AddPolyDataObject(Cube(4, 8), "tray_handle", QColor(0, 0, 255), nullptr, QString(), true),
            nullptr);
  const int opened = frmmainform->OpenedUndoSteps(), closed = frmmainform->ClosedUndoSteps();
  vltest::MessageRecorder messages;

  frmmainform->MergeTrayHandle();

  EXPECT_TRUE(messages.Messages().empty());
  EXPECT_EQ(frmmainform->OpenedUndoSteps(), opened + 1);
  EXPECT_EQ(frmmainform->ClosedUndoSteps(), closed + 1);
  EXPECT_EQ(frmmainform->FindObjectMesh("tray_handle"), nullptr);
  // Inside the handle (6 .. 10 on every axis) the shell is material now; far away still empty.
  const double* v = Values();
  EXPECT_LE(v[8 + kN * (8 + kN * 8)], shell->outerOffset);
  EXPECT_LE(v[7 + kN * (9 + kN * 6)], shell->outerOffset);
  EXPECT_EQ(v[0], kEmpty);
  EXPECT_EQ(v[15 + kN * (15 + kN * 15)], kEmpty);
}

TEST_F(MainFormTrayHandle, WithoutShellOrHandleNothingChanges) {
  struct Case {
    const char* what;
    bool shell;
    bool handle;
  };
  const Case cases[] = {{"no shell", false, true}, {"no handle", true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    frmmainform->DeleteObjectsByName("tray_handle", -1);
    if (c.shell) {
      ASSERT_NE(MakeShell(), nullptr);
    }
    if (c.handle) {
      ASSERT_NE(frmmainform->AddPolyDataObject(Cube(4, 8), "tray_handle", QColor(0, 0, 255), nullptr, QString(),
                                               true),
                nullptr);
    }
    const std::vector<double> before = volume ? Snapshot() : std::vector<double>();
    const int opened = frmmainform->OpenedUndoSteps();
    vltest::MessageRecorder messages;

    frmmainform->MergeTrayHandle();

    EXPECT_EQ(messages.Messages().size(), 1u);
    EXPECT_EQ(frmmainform->OpenedUndoSteps(), opened);
    EXPECT_EQ(frmmainform->FindObjectMesh("tray_handle") != nullptr, c.handle);
    if (volume) {
      EXPECT_EQ(Snapshot(), before);
    }
  }
}

}  // namespace
