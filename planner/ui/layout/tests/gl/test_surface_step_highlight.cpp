// The surface step's threshold tint: the "Surface Threshold" row tints the slices from its value
// up to the volume's top, and the tint ends with the step, whether it is applied or left; the
// window's highlight calls of the volume tools set and end the same tint.
#include "../LayoutSwitchHost.h"

#include "T2DProvider.h"
#include "TImageType.h"
#include "TImplant.h"
#include "TItem3DCollection.h"
#include "TLayoutType.h"
#include "TRawData.h"
#include "TVLSettingsSlider.h"
#include "TWidget2D.h"

#include <gtest/gtest.h>

#include <QPointer>

namespace {

using SurfaceStepHighlight = vltest::LayoutSwitchTest;

T2DProvider* AxialProvider() {
  TWidget2D* view = frmmainform->GetSliceView(AXIAL);
  return view ? view->GetProvider() : nullptr;
}

TEST_F(SurfaceStepHighlight, TheRowTintsTheSlicesUntilTheStepEnds) {
  const int top = frmmainform->RawData()->GetScalarHigh();
  for (const bool apply : {true, false}) {
    SCOPED_TRACE(apply ? "applied" : "left");
    if (manager->GetLayoutType() != _LAYOUT_IMPLANT_SLIDES) {
      ASSERT_EQ(manager->SetLayoutType(_LAYOUT_IMPLANT_SLIDES, false), 1);
    }
    manager->StartSideWizard(_WIZARD_GENERATE_SURFACE);
    ASSERT_EQ(manager->GetLayoutType(), _WIZARD_GENERATE_SURFACE);
    TVLSettingsSlider* row = frmmainform->surfaceThresholdSlider_;
    ASSERT_NE(row, nullptr);
    row->setValue(row->value() == 700 ? 800 : 700);
    T2DProvider* provider = AxialProvider();
    ASSERT_NE(provider, nullptr);
    EXPECT_EQ(provider->GetThresholdOverlayMode(), 1);
    EXPECT_EQ(provider->GetThresholdOverlayLow(), int(row->value()));
    EXPECT_EQ(provider->GetThresholdOverlayHigh(), top);
    // The volume tools' highlight replaces the tint; Clear ends it.
    frmmainform->SetThresholdHighlight(100, 200);
    EXPECT_EQ(provider->GetThresholdOverlayMode(), 1);
    EXPECT_EQ(provider->GetThresholdOverlayLow(), 100);
    EXPECT_EQ(provider->GetThresholdOverlayHigh(), 200);
    if (!apply) {
      frmmainform->ClearThresholdHighlight();
      EXPECT_EQ(provider->GetThresholdOverlayMode(), 0);
      frmmainform->SetThresholdHighlight(100, 200);
    }
    if (apply) {
      // Apply keeps what the step made: it wants a surface.
      ASSERT_NE(frmmainform->GenerateSurface(row->value(), 1, QStringLiteral("Bone")), nullptr);
      frmmainform->SetThresholdHighlight(100, 200);
      manager->WizardNext();
    } else {
      manager->WizardExit();
    }
    EXPECT_NE(manager->GetLayoutType(), _WIZARD_GENERATE_SURFACE);
    EXPECT_EQ(provider->GetThresholdOverlayMode(), 0);
  }
}

// The surfaces generated while the step is shown are its work: Exit deletes them, Next keeps
// them; a surface made before the step stays either way.
TEST_F(SurfaceStepHighlight, TheStepsSurfacesGoWithExitAndStayWithNext) {
  vltest::MessageRecorder boxes;
  TItem3DCollection* items = frmmainform->GetItem3DCollection();
  const TRawData* volume = frmmainform->RawData();
  const double threshold = 0.5 * (volume->GetScalarLow() + volume->GetScalarHigh());
  if (manager->GetLayoutType() != _LAYOUT_IMPLANT_SLIDES) {
    ASSERT_EQ(manager->SetLayoutType(_LAYOUT_IMPLANT_SLIDES, false), 1);
  }
  QPointer<TImplant> earlier = frmmainform->GenerateSurface(threshold, 1, QStringLiteral("Earlier"));
  ASSERT_FALSE(earlier.isNull());
  for (const bool exit : {true, false}) {
    SCOPED_TRACE(exit ? "Exit" : "Next");
    manager->StartSideWizard(_WIZARD_GENERATE_SURFACE);
    ASSERT_EQ(manager->GetLayoutType(), _WIZARD_GENERATE_SURFACE);
    EXPECT_EQ(frmmainform->SurfacesMadeInStepCount(), 0);
    QPointer<TImplant> made = frmmainform->GenerateSurface(threshold, 1, QStringLiteral("Bone"));
    ASSERT_FALSE(made.isNull());
    EXPECT_EQ(frmmainform->SurfacesMadeInStepCount(), 1);
    if (exit)
      manager->WizardExit();
    else
      manager->WizardNext();
    EXPECT_NE(manager->GetLayoutType(), _WIZARD_GENERATE_SURFACE);
    if (exit)
      EXPECT_TRUE(made.isNull() || items->IndexOf(made.data()) < 0);
    else
      EXPECT_GE(items->IndexOf(made.data()), 0);
    EXPECT_EQ(frmmainform->SurfacesMadeInStepCount(), 0);
    ASSERT_FALSE(earlier.isNull());
    EXPECT_GE(items->IndexOf(earlier.data()), 0);
  }
  EXPECT_TRUE(boxes.Messages().empty());
}

}  // namespace
