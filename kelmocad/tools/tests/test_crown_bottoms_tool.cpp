// The crown-bottoms tool on a reconstruction of its own: one bottom on a frustum stump of the
// crown-bottom arch (its surface is the stump inside a square rim); and on an inlay/onlay at its
// "Inside Parts", whose cavity bottom (the prepared tooth of the cavity tests) it builds instead.
#include "../../core/tests/CADRuntimeFixture.h"
#include "../../reconstruction/cavity/tests/CavityToothFixture.h"
#include "../../reconstruction/tests/CrownBottomFixtures.h"
#include "TestSupport.h"
#include "x3DMeshRepresentation.h"
#include "xColor.h"
#include "xCrownBottom.h"
#include "xCrownBottomParameters.h"
#include "xCrownBridgeCrownBottomsWidget.h"
#include "xCavityBottom.h"
#include "xCrownBridgeReconstruction.h"
#include "xInlayOnlayReconstruction.h"
#include "xReconstructionParam.h"

#include <gtest/gtest.h>

#include <vtkActor.h>
#include <vtkMapper.h>
#include <vtkPolyData.h>
#include <vtkProperty.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

std::vector<double> Coordinates(vtkPolyData* mesh) {
  std::vector<double> out;
  for (vtkIdType i = 0; i < mesh->GetNumberOfPoints(); ++i)
    for (int k = 0; k < 3; ++k) out.push_back(mesh->GetPoint(i)[k]);
  return out;
}

template <class P>
P* Group(const xCrownBridgeCrownBottomsWidget& tool, size_t index) {
  return qobject_cast<P*>(tool.GetParameterObjects().at(index).second);
}

}  // namespace

TEST(CrownBottomsTool, CreateBuildsTheBottomsAndTheBorderSlidersOnlyTheBands) {
  vltest::App();
  CADRuntimeFixture runtime;
  xCrownBridgeReconstruction r("Bottoms", "g", 0);
  auto bottom =
      std::make_shared<xCrownBottom>(stumpfixture::StumpArch({{0, 0}}, -3.8, 3.8, -3.8, 3.8, 0.1), nullptr, 0.05f);
  bottom->BuildInitialBottom();
  r.CrownBottoms[0] = bottom;
  r.SetMinimalThickness(0.9f);
  xObject bag;
  bag.SetProperty("Reconstruction", vl::cad::AddressParam(static_cast<xReconstruction*>(&r)));
  xCrownBridgeCrownBottomsWidget tool(&bag);
  EXPECT_FLOAT_EQ(r.MinimalThickness, 0.3f) << "opening the tool resets it";
  EXPECT_EQ(tool.GetTitle(), "Crown Bottoms");
  // One half-transparent view per bottom surface (the bottoms' colour) and per band (green).
  ASSERT_EQ(tool.GetBottomViews().size(), 1u);
  ASSERT_EQ(tool.GetBorderViews().size(), 1u);
  vtkActor* surfaceView = tool.GetBottomViews()[0]->GetActor();
  vtkActor* bandView = tool.GetBorderViews()[0]->GetActor();
  EXPECT_DOUBLE_EQ(surfaceView->GetProperty()->GetOpacity(), 0.5);
  EXPECT_DOUBLE_EQ(bandView->GetProperty()->GetOpacity(), 0.5);
  const xColor kind3 = GetDefaultObjectColor(3);
  EXPECT_NEAR(surfaceView->GetProperty()->GetColor()[2], kind3.b, 1e-6);
  EXPECT_DOUBLE_EQ(bandView->GetProperty()->GetColor()[1], 1.0);
  EXPECT_DOUBLE_EQ(bandView->GetProperty()->GetColor()[0], 0.0);

  // The record from the panel: percentages and degrees converted.
  auto* milling = Group<xCrownBridgeCrownBottomsMillingParams>(tool, 2);
  auto* border = Group<xCrownBridgeCrownBottomsBorderParams>(tool, 3);
  auto* thickness = Group<xCrownBridgeCrownBottomMinimalThicknessParams>(tool, 4);
  ASSERT_TRUE(milling && border && thickness);
  milling->SetFlatPercentage(100.0f);
  EXPECT_FLOAT_EQ(tool.GetSettings().ToolRoundness, 0.0f);
  milling->SetFlatPercentage(1.0f);
  EXPECT_NEAR(tool.GetSettings().ToolRoundness, 0.99f, 1e-6);
  EXPECT_NEAR(tool.GetSettings().Angle, 60.0f * 0.017453292f, 1e-6);
  milling->SetAnticipateMilling(false);  // the gap alone keeps this test short

  thickness->InvokeCreateCrownBottoms();
  ASSERT_TRUE(bottom->IsBuilt());
  EXPECT_TRUE(tool.AreCrownBottomsBuilt());
  EXPECT_EQ(surfaceView->GetMapper()->GetInput(), bottom->GetCrownBottomMesh()) << "drawn again after the build";
  EXPECT_EQ(bandView->GetMapper()->GetInput(), bottom->GetMarginBorderMesh());
  double top = -1e9;
  for (vtkIdType i = 0; i < bottom->GetCrownBottomMesh()->GetNumberOfPoints(); ++i)
    top = std::max(top, bottom->GetCrownBottomMesh()->GetPoint(i)[2]);
  EXPECT_NEAR(top, stumpfixture::kHeight + 0.03, 0.06) << "the default gap over the stump's top";

  const std::vector<double> surface = Coordinates(bottom->GetCrownBottomMesh());
  const std::vector<double> band = Coordinates(bottom->GetMarginBorderMesh());
  border->SetAngle(80.0f);
  EXPECT_EQ(Coordinates(bottom->GetCrownBottomMesh()), surface);
  EXPECT_NE(Coordinates(bottom->GetMarginBorderMesh()), band);
  EXPECT_NEAR(bottom->GetSettings().Angle, 80.0f * 0.017453292f, 1e-6);

  thickness->SetMinimalThickness(0.45f);
  EXPECT_FLOAT_EQ(r.MinimalThickness, 0.45f);
}

TEST(CrownBottomsTool, BorderSlidersWaitForBuiltBottoms) {
  vltest::App();
  CADRuntimeFixture runtime;
  xCrownBridgeReconstruction r("Bottoms", "g", 0);
  r.CrownBottoms[0] = std::make_shared<xCrownBottom>(nullptr, 0.05f);  // read, never built
  xObject bag;
  bag.SetProperty("Reconstruction", vl::cad::AddressParam(static_cast<xReconstruction*>(&r)));
  xCrownBridgeCrownBottomsWidget tool(&bag);
  Group<xCrownBridgeCrownBottomsBorderParams>(tool, 3)->SetAngle(30.0f);
  EXPECT_NEAR(r.CrownBottoms[0]->GetSettings().Angle, xCrownBottomParameters().Angle, 1e-6);
  // Without the reconstruction the tool only shows its values.
  xCrownBridgeCrownBottomsWidget bare(nullptr);
  Group<xCrownBridgeCrownBottomMinimalThicknessParams>(bare, 4)->InvokeCreateCrownBottoms();
}

TEST(CrownBottomsTool, OnAnInlayOnlayItBuildsTheCavityBottoms) {
  cavitytest::CavityToothFixture f;
  xInlayOnlayReconstruction r;
  xReconstructionRecord::Teeth teeth;
  teeth.push_back(std::make_unique<xToothInfo>(3, 6, QString(), 0));
  xMarginLine* margin = teeth.front()->GetMarginLine(0);
  margin->GetMarginMesh()->DeepCopy(cavitytest::CavitySurface());
  margin->SetLinePoints(cavitytest::RimOf(margin->GetMarginMesh()));
  r.AddTeeth(std::move(teeth));
  r.AddObjectId(f.model->GetId());
  r.NextStep(0);
  r.NextStep(0);  // "Inside Parts": the cavity prepared
  ASSERT_EQ(r.GetWizardStep(), 2);
  xCavityBottom* bottom = r.GetCavityBottoms().begin()->second.get();

  // The step panel hands the tool the reconstruction alone.
  xObject bag;
  bag.SetProperty("Reconstruction", vl::cad::AddressParam(static_cast<xReconstruction*>(&r)));
  xCrownBridgeCrownBottomsWidget tool(&bag);
  ASSERT_EQ(tool.GetBottomViews().size(), 1u) << "one view per cavity bottom";
  ASSERT_EQ(tool.GetBorderViews().size(), 1u);
  EXPECT_FALSE(tool.AreCrownBottomsBuilt());
  // A border value before the bottom is built changes nothing.
  auto* border = Group<xCrownBridgeCrownBottomsBorderParams>(tool, 3);
  auto* milling = Group<xCrownBridgeCrownBottomsMillingParams>(tool, 2);
  auto* gap = Group<xCrownBridgeCrownBottomsGapParams>(tool, 0);
  auto* thickness = Group<xCrownBridgeCrownBottomMinimalThicknessParams>(tool, 4);
  ASSERT_TRUE(border && milling && gap && thickness);
  border->SetAngle(45.0f);
  EXPECT_EQ(bottom->GetBorderBandMesh()->GetNumberOfPolys(), 0);

  milling->SetAnticipateMilling(false);  // the gap alone keeps this test short
  thickness->InvokeCreateCrownBottoms();
  ASSERT_TRUE(bottom->HasBottomMeshes());
  EXPECT_TRUE(tool.AreCrownBottomsBuilt());
  QString message;
  EXPECT_TRUE(r.CanGoNext(message, 0)) << message.toStdString();
  EXPECT_EQ(tool.GetBottomViews()[0]->GetActor()->GetMapper()->GetInput(), bottom->GetBottomCoreMesh());
  EXPECT_EQ(tool.GetBorderViews()[0]->GetActor()->GetMapper()->GetInput(), bottom->GetBorderBandMesh());

  // The border sliders rebuild only the band, live; the surface waits for the next build.
  const std::vector<double> surface = Coordinates(bottom->GetBottomCoreMesh());
  const std::vector<double> band = Coordinates(bottom->GetBorderBandMesh());
  border->SetHorizontal(0.4f);
  EXPECT_EQ(Coordinates(bottom->GetBottomCoreMesh()), surface);
  EXPECT_NE(Coordinates(bottom->GetBorderBandMesh()), band);
  gap->SetGap(0.09f);
  EXPECT_EQ(Coordinates(bottom->GetBottomCoreMesh()), surface) << "a gap change waits for the build";
  thickness->InvokeCreateCrownBottoms();
  EXPECT_NE(Coordinates(bottom->GetBottomCoreMesh()), surface);
  EXPECT_TRUE(bottom->HasBottomMeshes()) << "the band follows the new surface";

  // A build that finds no prepared cavity leaves no band on the border of the build before.
  bottom->ClearUndercut();
  thickness->InvokeCreateCrownBottoms();
  EXPECT_EQ(bottom->GetBottomCoreMesh()->GetNumberOfPolys(), 0);
  EXPECT_EQ(bottom->GetBorderBandMesh()->GetNumberOfPolys(), 0);
  EXPECT_FALSE(tool.AreCrownBottomsBuilt());
  border->SetAngle(70.0f);
  EXPECT_EQ(bottom->GetBorderBandMesh()->GetNumberOfPolys(), 0);
  EXPECT_FALSE(r.CanGoNext(message, 0));

  // "Minimal Thickness" is the thickness the minimal-thickness object is made with on leaving.
  thickness->SetMinimalThickness(0.45f);
  EXPECT_FLOAT_EQ(r.MinimalThickness, 0.45f);
}
