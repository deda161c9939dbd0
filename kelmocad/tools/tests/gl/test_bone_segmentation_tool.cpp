// The bone segmentation tool (tool 60) on a small CT phantom: two balls of 1000 over 0, the
// larger one hollow.  The working grid and its cleared images, the red and green threshold
// overlay in a slice view, the Bone Segment action through the panel's hook into "Bone 0" and
// "Bone 1" (largest first, the cavity filled) in one undo group that one undo takes back, a
// quality change that rebuilds the grid and clears the history, the images taken back by a new
// start of the tool, and the reconstruction's step from segmenting to its bones.
#include "CADViewScene.h"

#include "RelabelBones.h"

#include "xBoneSegmentationReconstruction.h"
#include "xBoneSegmentationWidget.h"
#include "xMPRData.h"
#include "xMPRViewWidget.h"
#include "xObject.h"
#include "xPropertyTable.h"
#include "xReconstructionParam.h"
#include "xToolFactory.h"
#include "xUndoManager.h"
#include "xUndoStack.h"
#include "xVolumeLabel.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <vtkImageData.h>
#include <vtkImageSlice.h>
#include <vtkLookupTable.h>
#include <vtkMassProperties.h>
#include <vtkObjectFactory.h>
#include <vtkOutputWindow.h>
#include <vtkPointData.h>
#include <vtkPolyData.h>
#include <vtkRenderer.h>
#include <vtkTriangleFilter.h>
#include <vtkUnsignedCharArray.h>
#include <vtkWindowToImageFilter.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

constexpr double kBig = 6.0, kHole = 2.5, kSmall = 4.0;

// 64 x 48 x 40 voxels of 0.5 mm around the origin: a hollow ball of radius 6 at x = -7 and a
// solid ball of radius 4 at x = +8.
vtkSmartPointer<vtkImageData> Phantom() {
  auto ct = vtkSmartPointer<vtkImageData>::New();
  ct->SetDimensions(64, 48, 40);
  ct->SetSpacing(0.5, 0.5, 0.5);
  ct->SetOrigin(-16, -12, -10);
  ct->AllocateScalars(VTK_SHORT, 1);
  auto* v = static_cast<short*>(ct->GetScalarPointer());
  for (int k = 0; k < 40; ++k)
    for (int j = 0; j < 48; ++j)
      for (int i = 0; i < 64; ++i) {
        const double x = -16 + 0.5 * i, y = -12 + 0.5 * j, z = -10 + 0.5 * k;
        const double a = std::hypot(x + 7, y, z), b = std::hypot(x - 8, y, z);
        *v++ = short((a <= kBig && a > kHole) || b <= kSmall ? 1000 : 0);
      }
  return ct;
}

double Volume(xVolumeLabel* label) {
  vtkNew<vtkTriangleFilter> triangles;
  triangles->SetInputData(label->GetMesh());
  vtkNew<vtkMassProperties> mass;
  mass->SetInputConnection(triangles->GetOutputPort());
  mass->Update();
  return mass->GetVolume();
}

// VTK's output window as the program's sink would see it: every text that would become a box.
class RecordingOutputWindow : public vtkOutputWindow {
 public:
  static RecordingOutputWindow* New();
  vtkTypeMacro(RecordingOutputWindow, vtkOutputWindow)
  void DisplayText(const char* text) override { texts << QString::fromUtf8(text); }
  QStringList texts;
};
vtkStandardNewMacro(RecordingOutputWindow);

double Ball(double r) { return 4.0 / 3.0 * M_PI * r * r * r; }

struct BoneScene : CADViewScene {
  BoneScene() {
    xPropertyTable::Build();
    InstallToolFactory(runtime.mode.get());
    mpr.SetImage(ct, 2000, 500);
    *GetVolumePropSlot() = &mpr;
    params.SetProperty("Reconstruction", vl::cad::AddressParam(&reconstruction));
  }
  ~BoneScene() {
    runtime.mode->ReleaseTools();
    *GetVolumePropSlot() = nullptr;
    xPropertyTable::Release();
  }
  xBoneSegmentationWidget* Start() {
    runtime.mode->SetTool(60, nullptr, &params);
    return dynamic_cast<xBoneSegmentationWidget*>(runtime.mode->GetActiveWidget());
  }
  std::vector<xVolumeLabel*> Bones() const { return runtime.document->GetVolumeLabelsOfKind(45); }
  std::string LastGroup() const {
    const int n = runtime.undo->GetGroupCount();
    return n > 0 ? runtime.undo->GetGroup(n - 1)->GetName() : std::string();
  }

  vtkSmartPointer<vtkImageData> ct = Phantom();
  xMPRData mpr;
  xBoneSegmentationReconstruction reconstruction;
  xObject params;
};

TEST(BoneSegmentationTool, OnlyWithAReconstruction) {
  BoneScene scene;
  xObject bare;
  EXPECT_FALSE(scene.runtime.mode->SetTool(60, nullptr, &bare));
  EXPECT_EQ(scene.runtime.mode->GetToolId(), 0);
  EXPECT_NE(scene.Start(), nullptr);
}

TEST(BoneSegmentationTool, WorkingGridAndThresholdOverlay) {
  BoneScene scene;
  xBoneSegmentationWidget* tool = scene.Start();
  ASSERT_NE(tool, nullptr);
  EXPECT_NEAR(tool->GetWorkingSpacing(), 0.5 / 0.86, 1e-9);
  int dims[3], maskDims[3];
  tool->GetWorkingCT()->GetDimensions(dims);
  for (vtkImageData* image : {tool->GetMask(), tool->GetMaskSmooth(), tool->GetSeeds()}) {
    image->GetDimensions(maskDims);
    EXPECT_EQ(std::vector<int>(maskDims, maskDims + 3), std::vector<int>(dims, dims + 3));
    double range[2];
    image->GetScalarRange(range);
    EXPECT_EQ(range[1], 0.0);
  }
  EXPECT_EQ(tool->GetMask()->GetScalarType(), VTK_UNSIGNED_CHAR);
  EXPECT_EQ(tool->GetMaskSmooth()->GetScalarType(), VTK_SHORT);
  for (int v : {1, 2, 3, 5}) ASSERT_NE(tool->GetSlice(v), nullptr) << v;
  vtkLookupTable* table = tool->GetLookupTable();
  EXPECT_DOUBLE_EQ(table->GetTableRange()[0], 201);
  EXPECT_DOUBLE_EQ(table->GetTableRange()[1], 399);
  EXPECT_DOUBLE_EQ(table->GetBelowRangeColor()[3], 0.25);

  // The overlay in slice view 3 through the balls' centre plane: green over bone, red around.
  xMPRViewWidget slice(3);
  slice.resize(300, 300);
  slice.show();
  vltest::Settle();
  slice.FitCamera();
  const auto count = [&slice] {
    slice.GetRenderWindow()->Render();
    vtkNew<vtkWindowToImageFilter> grab;
    grab->SetInput(slice.GetRenderWindow());
    grab->Update();
    auto* rgb = vtkUnsignedCharArray::SafeDownCast(grab->GetOutput()->GetPointData()->GetScalars());
    int green = 0, red = 0;
    for (vtkIdType i = 0; i < rgb->GetNumberOfTuples(); ++i) {
      const double r = rgb->GetComponent(i, 0), g = rgb->GetComponent(i, 1), b = rgb->GetComponent(i, 2);
      green += g > r + 30 && g > b + 30;
      red += r > g + 30 && r > b + 30;
    }
    return std::make_pair(green, red);
  };
  // The view's update brought the overlay in already; its own green and red (the plane
  // indicators) are counted without it.
  ASSERT_NE(slice.FindRendererOfProp(tool->GetSlice(3)), nullptr);
  slice.RemoveProp(tool->GetSlice(3));
  const auto bare = count();
  tool->OnViewEvent(&slice, 2);
  ASSERT_NE(slice.FindRendererOfProp(tool->GetSlice(3)), nullptr);
  const auto on = count();
  EXPECT_GT(on.first, bare.first + 2000);
  EXPECT_GT(on.second, bare.second + 2000);
  // Off: the colours go transparent, the slices stay in the view.
  tool->GetParams()->SetViewBoneThresholds(false);
  EXPECT_DOUBLE_EQ(table->GetAboveRangeColor()[3], 0.0);
  EXPECT_TRUE(tool->GetSlice(3)->GetVisibility());
  const auto off = count();
  EXPECT_LE(off.first, bare.first + 50);
  EXPECT_LE(off.second, bare.second + 50);
  scene.runtime.mode->SetTool(0);
  slice.hide();
}

TEST(BoneSegmentationTool, BoneSegmentMakesBonesLargestFirstWithOneUndo) {
  BoneScene scene;
  QString asked;
  scene.runtime.document->ask = [&asked](const QString& text, const QString& title, const bool&) {
    asked = title + ": " + text;
    return QMessageBox::Ok;
  };
  xBoneSegmentationWidget* tool = scene.Start();
  ASSERT_NE(tool, nullptr);
  QString message;
  EXPECT_FALSE(scene.reconstruction.CanGoNext(message, 0));
  EXPECT_EQ(message, "Bones have to be segmented first.");

  tool->GetParams()->InvokeBoneSegment();
  EXPECT_TRUE(asked.isEmpty()) << asked.toStdString();
  std::vector<xVolumeLabel*> bones = scene.Bones();
  ASSERT_EQ(bones.size(), 2u);
  EXPECT_EQ(bones[0]->GetName(), "Bone 0");
  EXPECT_EQ(bones[1]->GetName(), "Bone 1");
  // The hollow ball comes back filled.
  EXPECT_NEAR(Volume(bones[0]), Ball(kBig), 0.05 * Ball(kBig));
  EXPECT_NEAR(Volume(bones[1]), Ball(kSmall), 0.05 * Ball(kSmall));
  EXPECT_EQ(scene.runtime.document->GetSelection(), (xDocument::ObjectSelection{bones[0], bones[1]}));
  EXPECT_EQ(scene.LastGroup(), "Bone segmentation");
  // The smoothed mask is 255 wherever the mask is set; the record keeps both.
  ASSERT_TRUE(scene.runtime.mode->HasToolData(60));

  // At most 1.9 objects keep one; one undo brings both back.
  const int groups = scene.runtime.undo->GetGroupCount();
  tool->GetParams()->SetMaximalNumberOfObjects(1.9f);
  tool->GetParams()->InvokeBoneSegment();
  ASSERT_EQ(scene.Bones().size(), 1u);
  EXPECT_EQ(scene.runtime.undo->GetGroupCount(), groups + 1);
  ASSERT_TRUE(scene.runtime.undo->Undo());
  EXPECT_EQ(scene.Bones().size(), 2u);

  // The reconstruction's first step now goes on, to the 3D view beside the slice views.
  EXPECT_TRUE(scene.reconstruction.CanGoNext(message, 0));
  scene.reconstruction.NextStep(0);
  EXPECT_EQ(scene.reconstruction.GetWizardStep(), 1);
  EXPECT_EQ(scene.runtime.mode->GetToolId(), 0);
  scene.reconstruction.ApplyStepVisibility(1);
  EXPECT_EQ(scene.layout->GetLayoutType(), 6);
  for (xVolumeLabel* bone : scene.Bones()) EXPECT_TRUE(bone->IsVisible());
}

// What a relabel result does to the document's bones: a failure without bones shows its texts
// and keeps them (no undo group); a successful empty result removes them in one group that one
// undo takes back.
TEST(BoneSegmentationTool, AFailedRunKeepsTheBonesAndAnEmptyRunRemovesThem) {
  BoneScene scene;
  QStringList asked;
  scene.runtime.document->ask = [&asked](const QString& text, const QString& title, const bool&) {
    asked << title + ": " + text;
    return QMessageBox::Ok;
  };
  xBoneSegmentationWidget* tool = scene.Start();
  ASSERT_NE(tool, nullptr);
  tool->GetParams()->InvokeBoneSegment();
  ASSERT_EQ(scene.Bones().size(), 2u);
  ASSERT_TRUE(asked.isEmpty());
  const int groups = scene.runtime.undo->GetGroupCount();

  BoneRelabelResult failed;
  failed.failed = true;
  failed.problem = QStringLiteral("Higher amounts of noise detected!");
  failed.advice = QStringLiteral("Try setting a higher bone threshold.");
  xBoneSegmentationWidget::ReplaceBones(*scene.runtime.document, failed, 400.f);
  EXPECT_EQ(scene.Bones().size(), 2u) << "a failed run keeps the old bones";
  EXPECT_EQ(scene.runtime.undo->GetGroupCount(), groups);
  EXPECT_EQ(asked, QStringList{"Higher amounts of noise detected!: Try setting a higher bone threshold."});

  BoneRelabelResult empty;
  xBoneSegmentationWidget::ReplaceBones(*scene.runtime.document, empty, 400.f);
  EXPECT_TRUE(scene.Bones().empty());
  EXPECT_EQ(scene.runtime.undo->GetGroupCount(), groups + 1);
  EXPECT_EQ(scene.LastGroup(), "Bone segmentation");
  ASSERT_TRUE(scene.runtime.undo->Undo());
  EXPECT_EQ(scene.Bones().size(), 2u);
  EXPECT_EQ(asked.size(), 1);
}

TEST(BoneSegmentationTool, QualityChangeRebuildsTheGridAndRestartKeepsTheImages) {
  BoneScene scene;
  xBoneSegmentationWidget* tool = scene.Start();
  ASSERT_NE(tool, nullptr);
  tool->GetParams()->InvokeBoneSegment();
  ASSERT_EQ(scene.Bones().size(), 2u);
  ASSERT_GT(scene.runtime.undo->GetGroupCount(), 0);
  // A threshold change keeps the grid and the history.
  tool->GetParams()->SetBoneThreshold(450);
  EXPECT_FALSE(tool->AreImagesDirty());
  tool->GetParams()->SetSegmentationQuality(tool->GetParams()->GetSegmentationQualityValue());
  EXPECT_FALSE(tool->AreImagesDirty());

  // A restart takes back the images of the last run.
  vtkImageData* before = tool->GetMask();
  const std::vector<unsigned char> mask(static_cast<unsigned char*>(before->GetScalarPointer()),
                                        static_cast<unsigned char*>(before->GetScalarPointer()) +
                                            before->GetNumberOfPoints());
  scene.runtime.mode->SetTool(0);
  tool = scene.Start();
  ASSERT_NE(tool, nullptr);
  ASSERT_EQ(tool->GetMask()->GetNumberOfPoints(), vtkIdType(mask.size()));
  EXPECT_TRUE(std::equal(mask.begin(), mask.end(), static_cast<unsigned char*>(tool->GetMask()->GetScalarPointer())));

  // Another quality: the next run clears the history and works on the new grid.
  tool->GetParams()->SetSegmentationQuality(40);
  EXPECT_TRUE(tool->AreImagesDirty());
  tool->GetParams()->InvokeBoneSegment();
  EXPECT_FALSE(tool->AreImagesDirty());
  EXPECT_NEAR(tool->GetWorkingSpacing(), 0.5 / (0.3 + 0.007 * 40), 1e-6);
  // The tool's mark, then the run.
  EXPECT_EQ(scene.runtime.undo->GetGroupCount(), 2);
  EXPECT_EQ(scene.LastGroup(), "Bone segmentation");
  EXPECT_EQ(scene.Bones().size(), 2u);
  EXPECT_TRUE(scene.runtime.undo->CanUndo());
  // The restarted tool on the stored record of the other grid starts with that quality.
  scene.runtime.mode->SetTool(0);
  tool = scene.Start();
  EXPECT_EQ(tool->GetParams()->GetSegmentationQualityValue(), 40.f);
}

// VTK's messages while bones are built never reach the output window's boxes: a bone whose box is
// one voxel flat (the iso-surface filter refuses it) is left out with the step's own message, and a
// run that finds no bone says so.
TEST(BoneSegmentationTool, BonesVTKCannotBuildAreToldNotBoxed) {
  BoneScene scene;
  QStringList asked;
  scene.runtime.document->ask = [&asked](const QString& text, const QString& title, const bool&) {
    asked << title + ": " + text;
    return QMessageBox::Ok;
  };
  // A CT without bone.
  auto* ct = static_cast<short*>(scene.ct->GetScalarPointer());
  std::fill(ct, ct + scene.ct->GetNumberOfPoints(), short(0));
  scene.ct->Modified();
  xBoneSegmentationWidget* tool = scene.Start();
  ASSERT_NE(tool, nullptr);
  const vtkSmartPointer<vtkOutputWindow> previous = vtkOutputWindow::GetInstance();
  const auto boxes = vtkSmartPointer<RecordingOutputWindow>::New();
  vtkOutputWindow::SetInstance(boxes);

  const auto bone = [](int nz, bool border) {
    auto image = vtkSmartPointer<vtkImageData>::New();
    image->SetDimensions(6, 6, nz);
    image->AllocateScalars(VTK_SHORT, 1);
    auto* v = static_cast<short*>(image->GetScalarPointer());
    for (int k = 0; k < nz; ++k)
      for (int j = 0; j < 6; ++j)
        for (int i = 0; i < 6; ++i) {
          const bool inner = !border || (i > 0 && i < 5 && j > 0 && j < 5 && k > 0 && k < nz - 1);
          *v++ = short(inner ? 1000 : -1000);
        }
    return image;
  };
  BoneRelabelResult result;
  result.bones = {bone(6, true), bone(1, false)};
  EXPECT_EQ(xBoneSegmentationWidget::ReplaceBones(*scene.runtime.document, result, 400.f), 1);
  EXPECT_EQ(scene.Bones().size(), 1u);
  EXPECT_EQ(asked.join('|').toStdString(),
            "Not every bone could be built!: Raise the segmentation quality or change the selected thresholds.");
  EXPECT_TRUE(boxes->texts.isEmpty()) << boxes->texts.join("\n").toStdString();

  // Nothing above the threshold: no bone, and the user is told.
  asked.clear();
  tool->GetParams()->InvokeBoneSegment();
  EXPECT_TRUE(scene.Bones().empty());
  EXPECT_EQ(asked.join('|').toStdString(),
            "No bone was found!: Lower the bone threshold or raise the segmentation quality.");
  EXPECT_TRUE(boxes->texts.isEmpty()) << boxes->texts.join("\n").toStdString();
  vtkOutputWindow::SetInstance(previous);
}

}  // namespace
