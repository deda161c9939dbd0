// The planner window's 3D view under a real X server: the volume handed to the create entry is
// ray cast below the slices, bone where it lies and the background elsewhere, and the window
// made the slab engine its views share.
#include "../PlannerHost.h"
#include "PlannerGlobals.h"
#include "PlannerModule.h"
#include "QVTKWidget3.h"
#include "TLayoutManager.h"
#include "TRenderWindow.h"
#include "TScoutPlane.h"
#include "TestSupport.h"
#include "TRawData.h"
#include "TfrmMainForm.h"
#include "x3DEngine.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QSettings>
#include <QTest>

#include <vtkDataArray.h>
#include <vtkFixedPointVolumeRayCastMapper.h>
#include <vtkImageData.h>
#include <vtkPointData.h>
#include <vtkRenderWindow.h>
#include <vtkVolumeMapper.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

// Grey of the rendered pixel under a world point (model coordinates).
int GreyAt(TRenderWindow& view, const std::vector<unsigned char>& rgb, int width,
           const double world[3]) {
  double display[3];
  view.WorldPointToDisplay(world, display);
  const int x = int(std::lround(display[0])), y = int(std::lround(display[1]));
  const size_t at = (size_t(y) * size_t(width) + size_t(x)) * 3;
  return (rgb[at] + rgb[at + 1] + rgb[at + 2]) / 3;
}

// The frame read back (rows bottom up) into <VL_SHOT_DIR>/<name> when that folder is set.
void SaveShot(const std::vector<unsigned char>& rgb, int width, int height, const QString& name) {
  const QString folder = qEnvironmentVariable("VL_SHOT_DIR");
  if (folder.isEmpty()) return;
  QImage image(rgb.data(), width, height, width * 3, QImage::Format_RGB888);
  image.mirrored().save(folder + "/" + name);
}

}  // namespace

TEST(MainForm3DView, ShowsTheBoneOfTheLoadedVolume) {
  vltest::App();
  vltest::PlannerHost host = vltest::BoneBlockHost();
  // No volume templates in the fresh data folder: the 3D view renders with its built-in ramp,
  // without a box that would stop an unattended start.
  vltest::MessageRecorder messages;
  // The slices' planes show as outlines in the 3D view.
  {
    QSettings options(AppDataFolder() + "options.ini", QSettings::IniFormat);
    options.setValue("Volume/ScoutMode", 1);
  }
  ASSERT_EQ(host.Create(), 1);
  EXPECT_TRUE(messages.Messages().empty());
  ASSERT_TRUE(vltest::ShowPlanner(1000, 900));
  // The first layout (the dental wizard's volume step) hides the scouts; the 3D layout shows
  // them as the setting says.
  ASSERT_NE(frmmainform->tLayoutManager, nullptr);
  frmmainform->tLayoutManager->SetLayoutType(_LAYOUT_3D);

  // The window made the engine the slices' thick slabs and the 3D view share.
  ASSERT_NE(x3DEngine::Global(), nullptr);
  TRenderWindow* view = frmmainform->GetRenderWindow();
  ASSERT_NE(view, nullptr);
  ASSERT_NE(frmmainform->Get3DViewWidget(), nullptr);
  ASSERT_TRUE(view->IsVolumeVisible());
  EXPECT_EQ(view->GetScoutMode(), 1);
  for (int i = 0; i < 3; ++i) EXPECT_NE(view->GetScoutObject(i), nullptr) << "scout plane " << i;

  view->RenderHighQuality(true);
  int pixels[2];
  view->GetWindowSize(pixels);
  ASSERT_GT(pixels[0], 50);
  ASSERT_GT(pixels[1], 50);
  std::vector<unsigned char> rgb(static_cast<size_t>(pixels[0]) * static_cast<size_t>(pixels[1]) * 3);
  TRenderWindow::ReadPixels(view->GetVTKRenderWindow(), rgb.data());

  // Seen from the front with the head up (the camera on the -y side): the bone block's middle
  // is bright; the air beside it shows the background, a gradient from black at the bottom
  // that changes only from row to row, as at the left edge of the view on the same row; the
  // bottom corner is dark.
  double focal[3], position[3];
  view->GetCameraFocalPoint(focal);
  view->GetCameraPosition(position);
  EXPECT_LT(position[1], focal[1]);
  const double bone[3] = {10, 20, 15}, air[3] = {30, 20, 15};  // off the scout lines
  double display[3];
  view->WorldPointToDisplay(air, display);
  const size_t edge = size_t(std::lround(display[1])) * size_t(pixels[0]) * 3;
  const int background = (rgb[edge] + rgb[edge + 1] + rgb[edge + 2]) / 3;
  EXPECT_GT(GreyAt(*view, rgb, pixels[0], bone), background + 60);
  EXPECT_NEAR(GreyAt(*view, rgb, pixels[0], air), background, 8);
  EXPECT_LT((rgb[0] + rgb[1] + rgb[2]) / 3, 20);

  delete frmmainform;
  EXPECT_EQ(x3DEngineGlobal, nullptr);
}

// The caster the 3D view ray casts with: the GPU one unless "Volume/VOLUME_MAPPER" is 2; either
// reads the planner's own voxels, and the bone shows bright whichever casts it. The slices'
// outlines in the scene change nothing on the bone: they share the still frame's time with the
// volume, and the CPU caster once took its coarse interactive ray step for it and drew the shaded
// block black.
TEST(MainForm3DView, RayCastsOnTheCpuOnlyWhenTheSettingSaysSo) {
  vltest::App();
  struct Case {
    QVariant setting;  // null: not in options.ini
    bool gpu;
    bool scouts;  // "Volume/ScoutMode" 1: the slices' outlines over the volume
  };
  const Case cases[] = {{QVariant(), true, false}, {QVariant(1), true, false},
                        {QVariant(2), false, false}, {QVariant(), true, true},
                        {QVariant(2), false, true}};
  int plainBone[2] = {-1, -1};  // the bone's grey without outlines: CPU, GPU
  for (const Case& c : cases) {
    SCOPED_TRACE((c.setting.isNull() ? std::string("no setting") : "VOLUME_MAPPER=" + c.setting.toString().toStdString()) +
                 (c.scouts ? ", outlines shown" : ", no outlines"));
    {
      QSettings options(AppDataFolder() + "options.ini", QSettings::IniFormat);
      if (c.scouts) {
        options.setValue("Volume/ScoutMode", 1);
      } else {
        options.remove("Volume/ScoutMode");
      }
      if (c.setting.isNull()) {
        options.remove("Volume/VOLUME_MAPPER");
      } else {
        options.setValue("Volume/VOLUME_MAPPER", c.setting);
      }
    }
    vltest::PlannerHost host = vltest::BoneBlockHost();
    vltest::MessageRecorder messages;
    ASSERT_EQ(host.Create(), 1);
    ASSERT_TRUE(vltest::ShowPlanner(1000, 900));
    frmmainform->tLayoutManager->SetLayoutType(_LAYOUT_3D);
    TRenderWindow* view = frmmainform->GetRenderWindow();
    ASSERT_NE(view, nullptr);
    view->RenderHighQuality(true);
    EXPECT_EQ(view->IsGpuMapper(), c.gpu);
    EXPECT_EQ(x3DEngine::Global()->GetVolumeRenderingMode(), c.gpu ? 1 : 0);
    // The caster's input is the planner's volume itself, not a copy of it.
    vtkImageData* input = vtkImageData::SafeDownCast(view->GetVolumeMapper()->GetInputDataObject(0, 0));
    ASSERT_NE(input, nullptr);
    ASSERT_NE(xRawDataGlobal, nullptr);
    EXPECT_EQ(input->GetPointData()->GetScalars()->GetVoidPointer(0),
              xRawDataGlobal->GetImageData()->GetPointData()->GetScalars()->GetVoidPointer(0));

    int pixels[2];
    view->GetWindowSize(pixels);
    std::vector<unsigned char> rgb(static_cast<size_t>(pixels[0]) * static_cast<size_t>(pixels[1]) * 3);
    TRenderWindow::ReadPixels(view->GetVTKRenderWindow(), rgb.data());
    const double bone[3] = {10, 20, 15}, air[3] = {30, 20, 15};
    EXPECT_EQ(view->GetScoutMode(), c.scouts ? 1 : 0);
    if (c.scouts) {
      ASSERT_NE(view->GetScoutObject(0), nullptr);
      EXPECT_TRUE(view->GetScoutObject(0)->IsOutlineVisible());
    }
    SaveShot(rgb, pixels[0], pixels[1],
             QString("caster_%1_%2_%3.png")
                 .arg(c.setting.isNull() ? QString("none") : c.setting.toString())
                 .arg(c.gpu ? "gpu" : "cpu")
                 .arg(c.scouts ? "outlines" : "plain"));
    const int boneGrey = GreyAt(*view, rgb, pixels[0], bone);
    EXPECT_GT(boneGrey, GreyAt(*view, rgb, pixels[0], air) + 60);
    int& plain = plainBone[c.gpu ? 1 : 0];
    if (!c.scouts) {
      plain = boneGrey;
    } else {
      ASSERT_GE(plain, 0);
      EXPECT_NEAR(boneGrey, plain, 8);
    }
    if (auto* cpu = vtkFixedPointVolumeRayCastMapper::SafeDownCast(view->GetVolumeMapper())) {
      // The still frame's fine step is its own: the interactive frames keep the coarse one.
      EXPECT_GT(cpu->GetInteractiveSampleDistance(), cpu->GetSampleDistance());
    }
    EXPECT_TRUE(messages.Messages().empty());
    delete frmmainform;
  }
  QSettings options(AppDataFolder() + "options.ini", QSettings::IniFormat);
  options.remove("Volume/VOLUME_MAPPER");
  options.remove("Volume/ScoutMode");
}
