#pragma once
// Tool 66 started by id on a provisional's bar (pillars 10 mm apart along x, the bar through their
// tops) in a CAD 3D view seen from above, for the tests that drive the tool with the mouse.
#include "../ProvisionalBarRecord.h"
#include "CADViewScene.h"
#include "xBarConstructionWidget.h"
#include "xILProvisionalReconstruction.h"
#include "xInputMode.h"
#include "xReconstructionParam.h"
#include "xToolFactory.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>

struct BarToolScene : ::testing::Test {
  BarToolScene() {
    InstallToolFactory(scene.runtime.mode.get());
    AddPillarsAndBar(*record);
    bag.SetProperty("Reconstruction", vl::cad::AddressParam(static_cast<xIBarReconstruction*>(record.get())));
    scene.runtime.mode->SetTool(66, nullptr, &bag);
    tool = dynamic_cast<xBarConstructionWidget*>(scene.runtime.mode->GetActiveWidget());
    scene.Frame(20);
  }
  ~BarToolScene() override { scene.runtime.mode->ReleaseTools(); }
  xIBar& Bar() const { return *record->GetBar(); }
  std::array<int, 2> PixelOf(const xIBar::Point& p) const { return scene.Pixel(p[0], p[1], p[2]); }

  CADViewScene scene;
  std::unique_ptr<xILProvisionalReconstruction> record = std::make_unique<xILProvisionalReconstruction>("IL", "", 1);
  xObject bag;
  xBarConstructionWidget* tool = nullptr;
};
