// The abutments tool: the parameter object follows the first abutment's kind, selecting loads an
// abutment's values without clamping and without regenerating, the two actions regenerate in
// tooth order with the values shown, and abutments of the other kind are skipped; the tooth's
// number shows only over an abutment that has a mesh.
#include "AbutmentToolFixtures.h"
#include "../../reconstruction/tests/ParametricAbutmentFixture.h"

#include "TestSupport.h"
#include "xAbutmentParametricsWidget.h"
#include "xCrownBridgeAbutmentsWidget.h"
#include "xInputMode.h"
#include "xToolFactory.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

#include <algorithm>
#include <cmath>

#include <vtkMath.h>
#include <vtkParametricFunctionSource.h>
#include <vtkPolyData.h>
#include <vtkTextActor.h>

namespace {

QStringList Titles(const xWidget::ParameterList& list) {
  QStringList titles;
  for (const auto& pair : list) titles << pair.first;
  return titles;
}

TEST(CrownBridgeAbutments, TheFirstAbutmentChoosesTheParameterObject) {
  vltest::App();
  const struct {
    char kind14, kind16;
    QStringList titles;
  } cases[] = {
      {'w', 'w', {"Waxup Abutments", "Movement Constraints"}},
      {'t', 't', {"Telescopic Abutments", "Movement Constraints"}},
      {'t', 'w', {"Telescopic Abutments", "Movement Constraints"}},
      {'-', '-', {"Movement Constraints"}},
  };
  for (const auto& c : cases) {
    CrownBridgeAbutmentFixture f(c.kind14, c.kind16);
    auto bag = f.Bag();
    xCrownBridgeAbutmentsWidget tool(bag.get());
    EXPECT_EQ(Titles(tool.GetParameterObjects()), c.titles) << c.kind14 << c.kind16;
    EXPECT_EQ(tool.GetTitle(), "Abutments");
    // The tool's own "Widget" group scopes undo, so the editor's drags above it can be undone.
    EXPECT_EQ(tool.GetUndoOwner(), &tool);
    EXPECT_TRUE(f.regenerated.empty());
  }
}

TEST(CrownBridgeAbutments, SelectingLoadsTheValuesUnclampedWithoutRegenerating) {
  vltest::App();
  CrownBridgeAbutmentFixture f('t', 't');
  auto bag = f.Bag();
  xCrownBridgeAbutmentsWidget tool(bag.get());
  xTelescopicAbutmentsParams* p = tool.GetTelescopicParams();
  ASSERT_NE(p, nullptr);
  QSignalSpy angle(p, &xTelescopicAbutmentsParams::NotifyAngleChanged);
  QSignalSpy diameter(p, &xTelescopicAbutmentsParams::NotifyDiameterChanged);
  QSignalSpy tube(p, &xTelescopicAbutmentsParams::NotifyTubeThicknessChanged);

  tool.SelectTooth(f.Tooth(14));
  EXPECT_EQ(tool.GetSelectedAbutment(), f.Abutment(14));
  EXPECT_EQ(tool.GetParametricsTool()->GetSelectedAbutment(), f.Abutment(14));
  EXPECT_EQ(tool.GetParametricsTool()->GetToothName(), "14");
  EXPECT_FLOAT_EQ(p->GetDiameterValue(), 1.1f);
  EXPECT_FLOAT_EQ(p->GetAngleValue(), 5.0f) << "above the maximum 3 and kept as it is";
  EXPECT_GT(p->GetAngleValue(), p->GetAngleMax());
  EXPECT_EQ(angle.count(), 1);
  EXPECT_EQ(diameter.count(), 1);
  EXPECT_EQ(tube.count(), 0) << "the tube thickness was already 0.2";
  EXPECT_TRUE(f.regenerated.empty());
  auto* abutment = static_cast<xAbutmentTelescopic*>(f.Abutment(14));
  EXPECT_FLOAT_EQ(abutment->GetAngle(), 5.0f) << "loading never writes back";

  // A pontic has no abutment: nothing is selected, the values stay.
  tool.SelectTooth(f.Tooth(15));
  EXPECT_EQ(tool.GetSelectedAbutment(), nullptr);
  EXPECT_EQ(tool.GetParametricsTool()->GetSelectedAbutment(), nullptr);
  EXPECT_FLOAT_EQ(p->GetDiameterValue(), 1.1f);
  tool.SelectTooth(nullptr);
  EXPECT_EQ(tool.GetSelectedAbutment(), nullptr);
  EXPECT_TRUE(f.regenerated.empty());
}

TEST(CrownBridgeAbutments, ActionsRegenerateWithTheValuesShownInToothOrder) {
  vltest::App();
  CrownBridgeAbutmentFixture f('w', 'w');
  auto bag = f.Bag();
  xCrownBridgeAbutmentsWidget tool(bag.get());
  xWaxupAbutmentsParams* p = tool.GetWaxupParams();
  ASSERT_NE(p, nullptr);

  // Nothing selected: Apply To Selected regenerates nothing.
  p->InvokeApplyToSelected();
  EXPECT_TRUE(f.regenerated.empty());

  tool.SelectTooth(f.Tooth(16));
  p->SetShrinkValue(1.5f);
  p->SetAngle(12.f);
  p->SetTubeThickness(0.35f);
  EXPECT_TRUE(f.regenerated.empty()) << "changing a value regenerates nothing by itself";
  p->InvokeApplyToSelected();
  EXPECT_EQ(f.regenerated, (std::vector<int>{16}));
  auto* sixteen = static_cast<xAbutmentWaxup*>(f.Abutment(16));
  EXPECT_FLOAT_EQ(sixteen->GetShrinkValue(), 1.5f);
  EXPECT_FLOAT_EQ(sixteen->GetAngle(), 12.f);
  EXPECT_FLOAT_EQ(sixteen->GetTubeThickness(), 0.35f);
  EXPECT_FLOAT_EQ(static_cast<xAbutmentWaxup*>(f.Abutment(14))->GetShrinkValue(), 0.75f);

  f.regenerated.clear();
  p->InvokeApplyToAll();
  EXPECT_EQ(f.regenerated, (std::vector<int>{14, 16})) << "each once, in tooth order";
  EXPECT_FLOAT_EQ(static_cast<xAbutmentWaxup*>(f.Abutment(14))->GetAngle(), 12.f);
}

TEST(CrownBridgeAbutments, AbutmentsOfTheOtherKindAreSkipped) {
  vltest::App();
  CrownBridgeAbutmentFixture f('w', 't');
  auto bag = f.Bag();
  xCrownBridgeAbutmentsWidget tool(bag.get());
  ASSERT_NE(tool.GetWaxupParams(), nullptr);
  ASSERT_EQ(tool.GetTelescopicParams(), nullptr);
  tool.GetWaxupParams()->SetShrinkValue(1.2f);

  tool.SelectTooth(f.Tooth(16));
  EXPECT_EQ(tool.GetSelectedAbutment(), f.Abutment(16)) << "still shown in the sub-tool";
  EXPECT_FLOAT_EQ(tool.GetWaxupParams()->GetShrinkValueValue(), 1.2f) << "nothing loaded from a telescopic abutment";
  tool.GetWaxupParams()->InvokeApplyToSelected();
  EXPECT_TRUE(f.regenerated.empty());
  const auto* telescopic = static_cast<xAbutmentTelescopic*>(f.Abutment(16));
  EXPECT_FLOAT_EQ(telescopic->GetDiameter(), 1.1f);

  tool.GetWaxupParams()->InvokeApplyToAll();
  EXPECT_EQ(f.regenerated, (std::vector<int>{14}));
}

TEST(CrownBridgeAbutments, AppliedValuesAndDraggedPointsRebuildTheRealShapeAndItsObject) {
  vltest::App();
  abutmentfixture::Fixture f(3.0);
  xCrownBridgeReconstruction r{"Bridge", "g", 0};
  r.AddTeeth(ThreeTeeth());
  auto made = std::make_unique<xAbutmentTelescopic>(&f.bottom, -1, -1);
  made->InitializeShape();
  xAbutmentTelescopic* abutment = made.get();
  std::shared_ptr<xMeshLabel> object = abutment->CreateMeshObject();
  ASSERT_NE(object, nullptr);
  f.runtime.document->AddObject(object, false);
  abutment->SetObjectId(object->GetId());
  r.Abutments[r.GetTeeth().front()->GetId()] = std::move(made);
  auto bag = std::make_unique<xObject>();
  bag->SetProperty("Reconstruction", vl::cad::AddressParam(static_cast<xReconstruction*>(&r)));
  xCrownBridgeAbutmentsWidget tool(bag.get());
  tool.SelectTooth(r.GetTeeth().front().get());
  xAbutmentParametricsWidget* points = tool.GetParametricsTool();
  ASSERT_EQ(points->GetSelectedAbutment(), abutment);
  EXPECT_EQ(points->GetControlPoints()->GetNumberOfPoints(), 30) << "rings 1-3, ten points each";

  // Apply: the wider rounding narrows the top edge.
  auto topEdgeRadius = [&] {
    const double* p = object->GetMesh()->GetPoint(44);
    return std::hypot(p[0], p[1]);
  };
  const double before = topEdgeRadius();
  tool.GetTelescopicParams()->SetDiameter(2.0f);
  tool.GetTelescopicParams()->InvokeApplyToSelected();
  EXPECT_EQ(abutment->GetDiameter(), 2.0f);
  EXPECT_EQ(object->GetMesh()->GetNumberOfPoints(), 9801);
  EXPECT_LT(topEdgeRadius(), before - 0.3);

  // A top-edge point dragged outward: the abutment and its object follow.
  double edge[3];
  abutment->GetRing(3)->GetPoint(0, edge);
  const double applied = topEdgeRadius();
  ASSERT_TRUE(points->MoveControlPoint(3, 0, 0.2, true));
  EXPECT_NEAR(std::hypot(abutment->GetRing(3)->GetPoint(0)[0], abutment->GetRing(3)->GetPoint(0)[1]),
              std::hypot(edge[0], edge[1]) + 0.2, 1e-3);
  // Meridian 0 runs through that point; its top edge's last point lies 4/5 of the way up.
  EXPECT_NEAR(topEdgeRadius(), applied + 0.8 * 0.2, 0.01);
  EXPECT_EQ(points->GetControlPoints()->GetPoint(20)[0], abutment->GetRing(3)->GetPoint(0)[0]);
  EXPECT_FALSE(points->MoveControlPoint(0, 0, 0.2, true)) << "the rim stays";
  EXPECT_FALSE(points->MoveControlPoint(3, 10, 0.2, true));

  // The tooth's number over it, and a curve per edited ring through that ring's points, the moved
  // one included.
  EXPECT_TRUE(points->GetLabel().IsVisible());
  EXPECT_STREQ(points->GetLabel().GetActor()->GetInput(), "14");
  ASSERT_EQ(points->GetRingSourceCount(), 3);
  vtkPolyData* curve = points->GetRingSource(2)->GetOutput();
  ASSERT_GT(curve->GetNumberOfPoints(), 100);
  double nearest = 1e9;
  for (vtkIdType i = 0; i < curve->GetNumberOfPoints(); ++i)
    nearest = std::min(nearest, std::sqrt(vtkMath::Distance2BetweenPoints(curve->GetPoint(i),
                                                                          abutment->GetRing(3)->GetPoint(0))));
  EXPECT_LT(nearest, 1e-3) << "the curve follows the moved point";
  tool.SelectTooth(nullptr);
  EXPECT_FALSE(points->GetLabel().IsVisible());
  EXPECT_EQ(points->GetRingSourceCount(), 0);
}

// The tooth's number stands over its abutment: at the document object's centre, else at the
// centre of the shape the tool draws.  An abutment with neither keeps it hidden: a label never
// placed would sit at the view's corner, half of it cut off.
TEST(CrownBridgeAbutments, TheToothNumberShowsOnlyOverItsAbutment) {
  vltest::App();
  abutmentfixture::Fixture f(3.0);
  xCrownBridgeReconstruction r{"Bridge", "g", 0};
  r.AddTeeth(ThreeTeeth());
  xToothInfo* first = r.GetTeeth()[0].get();
  xToothInfo* last = r.GetTeeth()[2].get();
  // 14: the shape only, no object in the document; 16: nothing at all.
  r.Abutments[first->GetId()] = f.Make<xAbutmentTelescopic>();
  r.Abutments[last->GetId()] = std::make_unique<xAbutmentTelescopic>(&f.bottom, -1, -1);
  auto bag = std::make_unique<xObject>();
  bag->SetProperty("Reconstruction", vl::cad::AddressParam(static_cast<xReconstruction*>(&r)));
  xCrownBridgeAbutmentsWidget tool(bag.get());
  xAbutmentParametricsWidget* points = tool.GetParametricsTool();
  xAbutmentParametric* shaped = r.GetAbutmentOfTooth(first);
  ASSERT_TRUE(shaped->HasTempMesh());
  ASSERT_EQ(shaped->GetAbutmentMesh(), nullptr);
  ASSERT_FALSE(r.GetAbutmentOfTooth(last)->HasTempMesh());

  tool.SelectTooth(first);
  EXPECT_TRUE(points->GetLabel().IsVisible());
  EXPECT_STREQ(points->GetLabel().GetActor()->GetInput(), "14");
  double bounds[6];
  shaped->GetTempMesh()->GetBounds(bounds);
  for (int k = 0; k < 3; ++k)
    EXPECT_NEAR(points->GetLabel().GetAnchor()[k], 0.5 * (bounds[2 * k] + bounds[2 * k + 1]), 1e-9) << k;

  tool.SelectTooth(last);
  EXPECT_EQ(points->GetSelectedAbutment(), r.GetAbutmentOfTooth(last));
  EXPECT_FALSE(points->GetLabel().IsVisible()) << "no mesh to stand over";
  tool.SelectTooth(first);
  EXPECT_TRUE(points->GetLabel().IsVisible());
}

TEST(CrownBridgeAbutments, WithoutAReconstructionNothingIsOffered) {
  vltest::App();
  CADRuntimeFixture runtime;
  // A bag without the address, or with something that only converts to a number, names nothing.
  const QVariant values[] = {QVariant(), QVariant(true), QVariant(QStringLiteral("4096")), QVariant(2.5)};
  for (const QVariant& value : values) {
    xObject bag;
    if (value.isValid()) bag.SetProperty("Reconstruction", value);
    xCrownBridgeAbutmentsWidget tool(&bag);
    EXPECT_TRUE(tool.GetParameterObjects().empty()) << value.typeName();
    tool.SelectTooth(nullptr);
    tool.ApplyToAll();
    tool.ApplyToSelected();
    EXPECT_EQ(tool.GetSelectedAbutment(), nullptr);
  }
}

// The three abutment tools need the reconstruction: without it the input mode stays at tool 0.
// The bottom-margin tool is also handed the crown-and-bridge record here: of the wrong kind, it
// names nothing to that tool (it must not be taken for a scan-abutment one).
TEST(CrownBridgeAbutments, TheToolsAreMadeOnlyWithAReconstruction) {
  vltest::App();
  CrownBridgeAbutmentFixture f;
  InstallToolFactory(f.runtime.mode.get());
  for (int id : {72, 74, 75}) {
    xObject without;
    f.runtime.mode->SetTool(id, nullptr, &without);
    EXPECT_EQ(f.runtime.mode->GetToolId(), 0) << id;
    auto bag = f.Bag();
    f.runtime.mode->SetTool(id, nullptr, bag.get());
    EXPECT_EQ(f.runtime.mode->GetToolId(), id);
    f.runtime.mode->SetTool(0);
  }
}

}  // namespace
