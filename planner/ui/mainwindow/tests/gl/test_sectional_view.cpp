// The sectional view of the planner's 3D view under a real X server: the viewer toolbar's "Free
// mode" entry shows the panel over the 3D window with one plane row whose plane the volume's
// mapper takes and which cuts the view as its slider goes; it ends the thin slab entry, the panel's close button
// switches it off again, and switching off takes the plane out of the mapper.
#include "../../../tests/gl/Planner3DViewTest.h"

#include "TRenderWindow.h"
#include "TClippingPlaneWidget.h"
#include "TSectionalViewWidget.h"
#include "TVLButton.h"
#include "TVLSettingsSlider.h"
#include "TVLViewerToolbar.h"
#include "TfrmMainForm.h"
#include "xClippingPlanes.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QSlider>

#include <vtkPlaneCollection.h>
#include <vtkVolumeMapper.h>

#include <vector>

namespace {

class SectionalView : public vltest::Planner3DViewTest {
 protected:
  void SetUp() override {
    OpenPlanner(host, 1000, 900);
    if (HasFatalFailure()) return;
    window = frmmainform->GetRenderWindow();
    ASSERT_NE(window, nullptr);
    bar = frmmainform->viewerToolbar;
    ASSERT_NE(bar, nullptr);
    ASSERT_NE(bar->freeModeAction, nullptr);
  }
  void TearDown() override { delete frmmainform; }

  int VolumePlanes() const {
    vtkVolumeMapper* mapper = window->GetVolumeMapper();
    vtkPlaneCollection* planes = mapper ? mapper->GetClippingPlanes() : nullptr;
    return planes ? planes->GetNumberOfItems() : 0;
  }
  // The mean grey of the 3D view's pixels.
  double MeanGrey() {
    window->RenderHighQuality(true);
    int pixels[2];
    window->GetWindowSize(pixels);
    std::vector<unsigned char> rgb(static_cast<size_t>(pixels[0]) * static_cast<size_t>(pixels[1]) * 3);
    TRenderWindow::ReadPixels(window->GetVTKRenderWindow(), rgb.data());
    double sum = 0;
    for (unsigned char c : rgb) sum += c;
    return sum / double(rgb.size());
  }

  vltest::PlannerHost host = vltest::BoneBlockHost();
  TRenderWindow* window = nullptr;
  TVLViewerToolbar* bar = nullptr;
};

TEST_F(SectionalView, FreeModeCutsThe3DViewWithOnePlaneUntilClosed) {
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_EQ(frmmainform->GetSectionalViewWidget(), nullptr);
  const double before = MeanGrey();

  bar->freeModeAction->trigger();
  QApplication::processEvents();
  TSectionalViewWidget* panel = frmmainform->GetSectionalViewWidget();
  ASSERT_NE(panel, nullptr);
  EXPECT_TRUE(panel->isVisible());
  EXPECT_EQ(panel->size(), QSize(240, 100));
  EXPECT_TRUE(panel->parentWidget()->rect().contains(panel->geometry())) << "inside the 3D window";
  xClippingPlanes* planes = frmmainform->GetSectionalPlanes();
  ASSERT_NE(planes, nullptr);
  EXPECT_EQ(panel->AttachedPlanes(), planes);
  ASSERT_EQ(planes->GetPlaneCount(), 1u);
  EXPECT_EQ(VolumePlanes(), 1) << "the volume is cut by the panel's plane";
  EXPECT_NEAR(MeanGrey(), before, 1.0) << "at the near side nothing is cut";

  // One plane row; its slider through the whole scene cuts the bone block away: darker.
  ASSERT_EQ(panel->GetRowCount(), 1);
  ASSERT_NE(panel->GetRow(0), nullptr);
  EXPECT_TRUE(panel->GetRow(0)->isVisible());
  EXPECT_FALSE(panel->GetAddButton()->isVisible()) << "one plane only";
  panel->GetRow(0)->GetPositionSlider()->setValue(1.0);
  EXPECT_LT(MeanGrey(), before - 1.0);

  // The thin slab entry ends the sectional view.
  ASSERT_NE(bar->ThinSlabAction(), nullptr);
  bar->ThinSlabAction()->trigger();
  QApplication::processEvents();
  EXPECT_EQ(frmmainform->GetSectionalViewWidget(), nullptr);
  EXPECT_EQ(VolumePlanes(), 0);

  // On again, then the panel's close button: both entries off, the plane out of the mapper.
  bar->freeModeAction->setChecked(false);
  bar->freeModeAction->trigger();
  QApplication::processEvents();
  ASSERT_NE(frmmainform->GetSectionalViewWidget(), nullptr);
  EXPECT_FALSE(bar->ThinSlabAction()->isChecked());
  frmmainform->GetSectionalViewWidget()->GetCloseButton()->click();
  QApplication::processEvents();
  EXPECT_EQ(frmmainform->GetSectionalViewWidget(), nullptr);
  EXPECT_EQ(frmmainform->GetSectionalPlanes(), nullptr);
  EXPECT_FALSE(bar->freeModeAction->isChecked());
  EXPECT_EQ(VolumePlanes(), 0);
  EXPECT_NEAR(MeanGrey(), before, 1.0);
}

}  // namespace
