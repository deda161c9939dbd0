// Sculpting in the planner window under a real X server: the "Sculpting" and "Sculpting Brush"
// tools lay the picture of the 3D view over the 3D pane, the outline or the brush is drawn on it
// with the mouse, and the finish toolbar (or a middle click) cuts the bone under it through the
// whole depth of the volume and takes the picture away again; "Cancel" cuts nothing.

#include "../PlannerHost.h"
#include "PlannerGlobals.h"
#include "PlannerModule.h"
#include "TButton.h"
#include "TCubeIndicator.h"
#include "TFinishToolbar.h"
#include "TItem2DCollection.h"
#include "TObjectType.h"
#include "TPolygon.h"
#include "TPresenter3D.h"
#include "TPresenterWindow3D.h"
#include "TRawData.h"
#include "TWidget2D.h"
#include "TWidget3D.h"
#include "TestSupport.h"
#include "TfrmMainForm.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QTest>
#include <QToolButton>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr int kSize = 40;
constexpr short kAir = -1000;
constexpr short kBone = 1800;

// Bone in the block i 4..15, j 10..29, k 4..35; air elsewhere.  Isotropic voxels: model
// coordinates are voxel indices.
bool IsBone(int i, int j, int k) { return i >= 4 && i < 16 && j >= 10 && j < 30 && k >= 4 && k < 36; }

vltest::PlannerHost BoneBlockHost() {
  return vltest::PlannerHost(kSize, kSize, kSize, 0.5, [](int i, int j, int k) {
    return IsBone(i, j, k) ? kBone : kAir;
  });
}

// The pixel of the picture (the render window's pixel, y down) that shows a model point.
QPoint PixelOf(TPresenter3D& view, double x, double y, double z) {
  const double world[3] = {x, y, z};
  double display[3];
  view.WorldPointToDisplay(world, display);
  int size[2];
  view.GetWindowSize(size);
  return QPoint(int(std::lround(display[0])), size[1] - 1 - int(std::lround(display[1])));
}

enum class Ending { kFinishButton, kMiddleClick, kCancelButton };

}  // namespace

TEST(MainFormSculpting, TheOutlineOrBrushCutsTheBoneBehindIt) {
  vltest::App();
  vltest::PlannerHost host = BoneBlockHost();
  vltest::MessageRecorder messages;
  ASSERT_EQ(host.Create(), 1);
  ASSERT_TRUE(vltest::ShowPlanner(1000, 900));
  TPresenterWindow3D* pane = frmmainform->Get3DPane();
  ASSERT_NE(pane, nullptr);
  ASSERT_EQ(frmmainform->Get3DPresenterWindow(), pane);
  TPresenter3D* view = pane->GetPresenter3D();
  ASSERT_NE(view, nullptr);
  TCubeIndicator* cube = pane->GetCubeIndicator();
  ASSERT_NE(cube, nullptr);
  TRawData* volume = frmmainform->RawData();
  TItem2DCollection* items = frmmainform->GetItem2DCollection();
  const short cut = short(volume->GetScalarLow());
  ASSERT_NE(cut, kBone);

  // Seen from the front (along +y), x runs across the picture and z up it; each case works on
  // its own band of the block's height.
  struct Case {
    const char* name;
    const char* tool;
    Ending ending;
    double z;    // the band's middle
    int margin;  // bone this far above the middle is out of reach
    bool cuts;
  };
  const Case cases[] = {
      {"outline, cancelled", "Sculpting", Ending::kCancelButton, 8, 4, false},
      {"outline, finish button", "Sculpting", Ending::kFinishButton, 15, 4, true},
      {"outline, middle click", "Sculpting", Ending::kMiddleClick, 22, 4, true},
      {"brush, finish button", "Sculpting Brush", Ending::kFinishButton, 29, 6, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    view->RenderHighQuality(true);
    const int stepsBefore = frmmainform->OpenedUndoSteps();
    QAction* tool = frmmainform->GetSculptAction(c.tool);
    ASSERT_NE(tool, nullptr);
    tool->trigger();
    ASSERT_TRUE(tool->isChecked());
    ASSERT_TRUE(frmmainform->IsSculpting());
    TWidget2D* picture = pane->GetOverlayWidget();
    ASSERT_NE(picture, nullptr);
    ASSERT_TRUE(picture->isVisible());
    EXPECT_TRUE(cube->isHidden());
    TFinishToolbar* finish = pane->GetFinishToolbar();
    ASSERT_NE(finish, nullptr);
    EXPECT_EQ(finish->GetText(), "Finish Polygon");
    EXPECT_TRUE(finish->isVisible());
    EXPECT_EQ(frmmainform->GetDrawingItemKind(), _POLYGON);
    // The pane's own toolbar update asks the window and keeps the finish toolbar.
    pane->UpdateViews(0, nullptr);
    EXPECT_EQ(pane->GetFinishToolbar(), finish);

    const QPoint centre = PixelOf(*view, 10, 20, c.z);
    if (std::string(c.tool) == "Sculpting") {
      // A square of 4 model units about x 10 (bone from x 4 to 15).
      for (const auto& corner : {std::pair{8.0, -2.0}, {12.0, -2.0}, {12.0, 2.0}, {8.0, 2.0}})
        QTest::mouseClick(picture, Qt::LeftButton, Qt::NoModifier,
                          PixelOf(*view, corner.first, 20, c.z + corner.second), 300);
    } else {
      // One dab of the brush (30 pixels across) at the centre.
      QTest::mousePress(picture, Qt::LeftButton, Qt::NoModifier, centre);
      QTest::mouseMove(picture, centre + QPoint(1, 0));
      QTest::mouseRelease(picture, Qt::LeftButton, Qt::NoModifier, centre + QPoint(1, 0));
    }
    ASSERT_NE(items->FindItemOfType(_SCULPTING_POLYGON), nullptr);

    switch (c.ending) {
      case Ending::kFinishButton:
        QTest::mouseClick(finish->GetFinishButton(), Qt::LeftButton);
        break;
      case Ending::kCancelButton:
        QTest::mouseClick(finish->GetCancelButton(), Qt::LeftButton);
        break;
      case Ending::kMiddleClick:
        QTest::mouseClick(picture, Qt::MiddleButton, Qt::NoModifier, centre + QPoint(0, 40), 300);
        break;
    }
    QApplication::processEvents();

    // The voxels under the middle of the outline are cut through the whole depth of the block;
    // bone beside it and above the band stays.
    for (int j : {10, 20, 29}) {
      EXPECT_EQ(volume->GetVoxel(10, j, int(c.z)), c.cuts ? cut : kBone) << "j " << j;
    }
    EXPECT_EQ(volume->GetVoxel(5, 20, int(c.z)), kBone);
    EXPECT_EQ(volume->GetVoxel(14, 20, int(c.z)), kBone);
    EXPECT_EQ(volume->GetVoxel(10, 20, int(c.z) + c.margin), kBone);
    EXPECT_EQ(frmmainform->OpenedUndoSteps() - stepsBefore, c.cuts ? 1 : 0);

    // Sculpting is over: the picture, the finish toolbar, the item and the tool are gone.
    EXPECT_FALSE(frmmainform->IsSculpting());
    EXPECT_FALSE(pane->HasOverlayWidget());
    EXPECT_TRUE(picture->isHidden());
    EXPECT_EQ(pane->GetFinishToolbar(), nullptr);
    EXPECT_FALSE(pane->GetView3D()->isHidden());
    EXPECT_FALSE(cube->isHidden());
    EXPECT_LT(pane->GetView3D()->x(), TPresenterWindow3D::kParkedPosition);
    EXPECT_EQ(items->FindItemOfType(_SCULPTING_POLYGON), nullptr);
    EXPECT_EQ(items->GetMode(), 0);
    EXPECT_FALSE(tool->isChecked());
  }

  // One tool takes over from the other; releasing it ends sculpting.
  QAction* outline = frmmainform->GetSculptAction("Sculpting");
  QAction* brush = frmmainform->GetSculptAction("Sculpting Brush");
  outline->trigger();
  brush->trigger();
  EXPECT_FALSE(outline->isChecked());
  EXPECT_TRUE(brush->isChecked());
  EXPECT_TRUE(frmmainform->IsSculpting());
  EXPECT_EQ(items->GetMode(), TObject3DCollection::kModeSculptingBrush);
  brush->trigger();
  EXPECT_FALSE(frmmainform->IsSculpting());
  EXPECT_FALSE(pane->HasOverlayWidget());
  EXPECT_EQ(pane->GetFinishToolbar(), nullptr);

  EXPECT_TRUE(messages.Messages().empty());
  delete frmmainform;
}
