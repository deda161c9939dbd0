// The bone segmentation page on a planner CT holding a block of bone (6 x 10 x 10 mm of 1800 in
// air).  The CAD menu's entry shows the slice views with the threshold overlay beside the 3D
// view; the bone threshold set there reaches the surface page's threshold row; "Bone Segment"
// makes "Bone 0" of the block's size; Next shows the bone; leaving the page
// saves the ".bspr" pair and the entry chosen again brings the step and the bone back.  With
// VL_LAYOUT_SHOTS set to a folder the pictures are saved there for a person to look at
// (bone_overlay.png, bone_segmented.png, bone_reopened.png).  Opening the page shows the CT's
// resampling behind a progress dialog; the bone read back lies wholly in the 3D view's sight.
#include "../LayoutSwitchHost.h"

#include "xArchivedMeshes.h"
#include "TLayoutType.h"
#include "TVLSettingsSlider.h"
#include "TVLViewerToolbar.h"
#include "TfrmMainForm.h"
#include "xBoneSegmentationReconstruction.h"
#include "xBoneSegmentationWidget.h"
#include "xCADRuntime.h"
#include "xDocument.h"
#include "xKelmoCAD.h"
#include "x3DViewWidget.h"
#include "xProgressBar.h"
#include "xViewLayout.h"
#include "xVolumeLabel.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QStringList>
#include <QMessageBox>
#include <QTemporaryDir>

#include <vtkImageSlice.h>
#include <vtkPolyData.h>
#include <vtkRenderer.h>
#include <vtkActor.h>
#include <vtkMapper.h>
#include <vtkProperty.h>
#include <vtkRenderWindow.h>

#include <cmath>

namespace {

class BoneSegmentationPage : public vltest::ShownPlannerTest {
 protected:
  BoneSegmentationPage() : ShownPlannerTest(vltest::BoneBlockHost()) {}
  void TearDown() override {
    xKelmoCAD::Instance().SetProjectPath(QString(), QString());
    ShownPlannerTest::TearDown();
  }
};

void SaveShot(const char* name) {
  QApplication::processEvents();
  const QByteArray folder = qgetenv("VL_LAYOUT_SHOTS");
  if (!folder.isEmpty()) frmmainform->grab().toImage().save(QDir(QString::fromLocal8Bit(folder)).filePath(name));
}

// The volume inside a bone's surface (the flying-edges surface is triangles already).
double Volume(xVolumeLabel* label) { return vltest::MeasureMesh(label->GetMesh()).volume; }

// The texts of the progress dialogs shown while it lives.
class ProgressWatch : public QObject {
 public:
  ProgressWatch() { qApp->installEventFilter(this); }
  ~ProgressWatch() override { qApp->removeEventFilter(this); }
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Show)
      if (auto* dialog = qobject_cast<xProgressBar*>(watched))
        if (auto* label = dialog->findChild<QLabel*>(QStringLiteral("lblLabel"))) texts << label->text();
    return false;
  }
  QStringList texts;
};

// Whether the box's corners all project into the renderer's viewport and its centre is drawn
// in something other than the background.
bool InSightAndDrawn(vtkRenderer* renderer, const double bounds[6]) {
  const int* size = renderer->GetSize();
  const int* origin = renderer->GetOrigin();
  for (int corner = 0; corner < 8; ++corner) {
    renderer->SetWorldPoint(bounds[corner & 1], bounds[2 + ((corner >> 1) & 1)], bounds[4 + ((corner >> 2) & 1)], 1);
    renderer->WorldToDisplay();
    const double* d = renderer->GetDisplayPoint();
    if (d[0] < origin[0] || d[0] > origin[0] + size[0] || d[1] < origin[1] || d[1] > origin[1] + size[1]) return false;
  }
  renderer->SetWorldPoint((bounds[0] + bounds[1]) / 2, (bounds[2] + bounds[3]) / 2, (bounds[4] + bounds[5]) / 2, 1);
  renderer->WorldToDisplay();
  const double* d = renderer->GetDisplayPoint();
  vtkRenderWindow* window = renderer->GetRenderWindow();
  window->Render();
  unsigned char* pixel = window->GetPixelData(int(d[0]), int(d[1]), int(d[0]), int(d[1]), 0);
  double background[3];
  renderer->GetBackground(background);
  bool differs = false;
  for (int i = 0; i < 3; ++i) differs = differs || std::abs(pixel[i] - 255.0 * background[i]) > 40.0;
  double top[3];
  renderer->GetBackground2(top);
  bool differsTop = false;
  for (int i = 0; i < 3; ++i) differsTop = differsTop || std::abs(pixel[i] - 255.0 * top[i]) > 40.0;
  delete[] pixel;
  return differs && differsTop;
}

void ChooseTheMenuEntry() {
  TVLViewerToolbar* bar = frmmainform->viewerToolbar;
  ASSERT_NE(bar, nullptr);
  ASSERT_EQ(bar->cadActions[3]->text(), "Bone Segmentation");
  bar->cadActions[3]->trigger();
}

}  // namespace

TEST_F(BoneSegmentationPage, OverlayBonesNextAndReopen) {
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  xKelmoCAD& cad = xKelmoCAD::Instance();
  cad.SetProjectPath(folder.path(), QStringLiteral("block"));
  vltest::MessageRecorder boxes(QMessageBox::Yes);

  ProgressWatch progress;
  ChooseTheMenuEntry();
  EXPECT_TRUE(progress.texts.contains("Image Resampling")) << "the resampling shows its progress";
  EXPECT_EQ(manager->currentLayoutType, _CAD_BONE_SEGMENTATION);
  auto* tool = dynamic_cast<xBoneSegmentationWidget*>(cad.GetActiveToolWidget());
  ASSERT_NE(tool, nullptr);
  ASSERT_NE(tool->GetWorkingCT(), nullptr) << "the planner's CT reaches the tool";
  for (int view : {1, 2, 3}) {
    SCOPED_TRACE(view);
    ASSERT_NE(tool->GetSlice(view), nullptr);
    EXPECT_TRUE(tool->GetSlice(view)->GetVisibility());
  }
  ASSERT_NE(GetViewLayout(), nullptr);
  EXPECT_EQ(GetViewLayout()->GetLayoutType(), 6);
  SaveShot("bone_overlay.png");

  // The bone threshold set here becomes the surface page's starting threshold.
  tool->GetParams()->SetBoneThreshold(450.f);
  ASSERT_NE(frmmainform->GetSurfaceThresholdSlider(), nullptr);
  EXPECT_EQ(frmmainform->GetSurfaceThresholdSlider()->value(), 450.0);
  tool->GetParams()->SetBoneThreshold(400.f);
  tool->GetParams()->InvokeBoneSegment();
  std::vector<xVolumeLabel*> bones = GetDocument()->GetVolumeLabelsOfKind(45);
  ASSERT_EQ(bones.size(), 1u);
  EXPECT_EQ(bones[0]->GetName(), "Bone 0");
  EXPECT_TRUE(bones[0]->IsVisible());
  EXPECT_NEAR(Volume(bones[0]), 600.0, 0.15 * 600.0);
  SaveShot("bone_segmented.png");

  manager->WizardNext();
  xBoneSegmentationReconstruction* workflow = cad.GetBoneSegmentation();
  ASSERT_NE(workflow, nullptr);
  EXPECT_EQ(workflow->GetWizardStep(), 1);
  EXPECT_EQ(cad.GetCurrentToolId(), 0);
  EXPECT_TRUE(bones[0]->IsVisible());
  SaveShot("bone_next.png");

  // Leaving the page: the module asks and saves the pair.
  boxes.Clear();
  manager->SetLayoutType(manager->GetDefaultLayoutType());
  ASSERT_EQ(boxes.Messages().size(), 1u);
  EXPECT_EQ(boxes.Messages()[0].title, "Save CAD Project?");
  EXPECT_TRUE(QFileInfo::exists(QDir(folder.path()).filePath("block.bspr")));

  ChooseTheMenuEntry();
  workflow = cad.GetBoneSegmentation();
  ASSERT_NE(workflow, nullptr);
  EXPECT_EQ(workflow->GetWizardStep(), 1);
  bones = GetDocument()->GetVolumeLabelsOfKind(45);
  ASSERT_EQ(bones.size(), 1u);
  EXPECT_EQ(bones[0]->GetName(), "Bone 0");
  EXPECT_TRUE(bones[0]->IsVisible());
  EXPECT_NEAR(Volume(bones[0]), 600.0, 0.15 * 600.0);
  // The 3D view holds the bone read back, drawn from its surface.
  ASSERT_NE(GetViewLayout()->Get3DView(), nullptr);
  vtkRenderer* renderer = GetViewLayout()->Get3DView()->GetRenderer();
  ASSERT_NE(bones[0]->GetActor(), nullptr);
  EXPECT_TRUE(renderer->HasViewProp(bones[0]->GetActor()));
  EXPECT_TRUE(bones[0]->GetActor()->GetVisibility());
  vtkMapper* drawn = bones[0]->GetActor()->GetMapper();
  ASSERT_NE(drawn, nullptr);
  drawn->Update();
  ASSERT_NE(drawn->GetInput(), nullptr);
  EXPECT_GT(drawn->GetInput()->GetNumberOfPoints(), 0);
  EXPECT_TRUE(InSightAndDrawn(renderer, bones[0]->GetActor()->GetBounds())) << "the 3D view shows the bone read back";
  SaveShot("bone_reopened.png");
}
