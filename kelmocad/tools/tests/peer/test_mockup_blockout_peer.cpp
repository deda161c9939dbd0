// The mock-up on the blockout model it is built on, judged by vtkImplicitPolyDataDistance (signed:
// negative inside the blockout model).  The landmark fit stands each library tooth's centre on its
// landmark, so the placed pontics sink into the blockout model by half their height; the way the
// workflow lays them onto it is "Cut Pontic" at "Modelation", whose area is the blockout model when
// the reconstruction has no gingiva.  After that cut, Next's bridge keeps at least the cut's Offset
// off the blockout model everywhere; without it the bridge keeps the sunk half.
#include "../../../core/tests/CADRuntimeFixture.h"
#include "MeshFixtures.h"
#include "TestSupport.h"
#include "xBlockoutParameters.h"
#include "xCrownBridgeCutIntersectionsWidget.h"
#include "xCrownBridgeMockupReconstruction.h"
#include "xLandmarkBlockout.h"
#include "xMarginLine.h"
#include "xMeshLabel.h"
#include "xObject.h"
#include "xReconstructionParam.h"
#include "xToolFactory.h"
#include "xToothInfo.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

#include <vtkImplicitPolyDataDistance.h>
#include <vtkNew.h>
#include <vtkPolyData.h>
#include <vtkSphereSource.h>

#include <algorithm>
#include <limits>
#include <memory>

namespace {

constexpr double kRadius = 2.0;

// An upper jaw's model as a scan would give it: a slab whose top is z = 0, split finely.
vtkSmartPointer<vtkPolyData> Slab() {
  const double bounds[6] = {-12, 12, -8, 8, -3, 0};
  return vltest::FineBoxMesh(bounds, 4);
}

vtkSmartPointer<vtkPolyData> Ball(const double centre[3]) {
  vtkNew<vtkSphereSource> sphere;
  sphere->SetRadius(kRadius);
  sphere->SetCenter(centre[0], centre[1], centre[2]);
  sphere->SetThetaResolution(32);
  sphere->SetPhiResolution(32);
  sphere->Update();
  vtkSmartPointer<vtkPolyData> mesh = sphere->GetOutput();
  return mesh;
}

// The least signed distance of the object's points to the surface (negative: inside it).
double Deepest(const xMeshLabel& object, vtkPolyData* surface) {
  vtkNew<vtkPolyData> world;
  object.GetWorldMesh(world);
  vtkNew<vtkImplicitPolyDataDistance> distance;
  distance->SetInput(surface);
  double least = std::numeric_limits<double>::max();
  for (vtkIdType i = 0; i < world->GetNumberOfPoints(); ++i)
    least = std::min(least, distance->EvaluateFunction(world->GetPoint(i)));
  return least;
}

// A mock-up over 11 and 21 (pontics) on the slab: its blockout model made by leaving "Blockout",
// and at "Teeth Placement" one ball per tooth centred on its landmark on the blockout model's top,
// where the landmark fit stands a library tooth.
struct MockupOnBlockout {
  MockupOnBlockout() {
    vltest::App();
    InstallToolFactory(runtime.mode.get());
    auto model = std::make_shared<xMeshLabel>(QStringLiteral("Model"), 0, runtime.document->NextObjectId(), Slab(), false);
    model->SetMaxilla(true);
    runtime.document->AddObject(model, false);
    record.SetIdentity("m", "g", 11);
    record.AddObjectId(model->GetId());
    xReconstructionRecord::Teeth teeth;
    for (const char* fdi : {"11", "21"}) teeth.push_back(std::make_unique<xToothInfo>(QString(fdi), "g", 1));
    record.AddTeeth(std::move(teeth));
    xBlockoutParameters quick;
    quick.ApplyTool = false;
    record.AddBlockoutSurface(quick);
    record.NextStep(0);
    blockout = FindBlockoutModel(record);
    if (!blockout) return;
    blockout->GetWorldMesh(surface);
    double x = -3.0;
    for (const auto& tooth : record.GetTeeth()) {
      const double landmark[3] = {x, 0.0, quick.Offset};
      x += 3.5;
      auto crown = std::make_shared<xMeshLabel>(QStringLiteral("Crown"), 2, runtime.document->NextObjectId(),
                                                Ball(landmark), false);
      crown->SetPontic(true);
      crown->SetMaxilla(true);
      runtime.document->AddObject(crown, false);
      record.SetToothMesh(*tooth, crown->GetId());
      tooth->GetMarginLine(0)->SetLinePoints({{float(landmark[0]), float(landmark[1]), float(landmark[2])}});
    }
    record.SetWizardStep(2);
  }
  ~MockupOnBlockout() { runtime.mode->ReleaseTools(); }

  // "Cut Pontic" as the modelation panel starts it, cut with the given Offset.
  bool CutPontic(float offset) {
    xObject bag;
    bag.SetProperty("Reconstruction", vl::cad::AddressParam(static_cast<xReconstruction*>(&record)));
    bag.SetProperty("Label", QStringLiteral("Cut Pontic"));
    bag.SetProperty("AreaDefined", false);
    runtime.mode->SetTool(52, nullptr, &bag);
    auto* tool = dynamic_cast<xCrownBridgeCutIntersectionsWidget*>(runtime.mode->GetActiveWidget());
    if (!tool) return false;
    tool->GetParams()->SetOffset(offset);
    tool->GetParams()->InvokeCut();
    // The tool ends itself once the cut's hook has returned.
    QCoreApplication::processEvents();
    return runtime.mode->GetToolId() == 0;
  }

  CADRuntimeFixture runtime;
  vltest::MessageRecorder messages;
  xCrownBridgeMockupReconstruction record;
  xMeshLabel* blockout = nullptr;
  vtkNew<vtkPolyData> surface;
};

}  // namespace

TEST(MockupBlockoutPeer, CutPonticLaysTheFinishedMockupTheOffsetOffItsBlockoutModel) {
  struct Case {
    bool cut;
    float offset;
  };
  for (const Case& c : {Case{true, 0.1f}, Case{true, 0.3f}, Case{false, 0.0f}}) {
    SCOPED_TRACE(c.cut ? "Cut Pontic with Offset " + std::to_string(c.offset) : std::string("no cut"));
    MockupOnBlockout f;
    ASSERT_NE(f.blockout, nullptr) << "leaving Blockout made the blockout model";
    ASSERT_EQ(f.record.GetAreaObject("PonticArea"), f.blockout) << "no gingiva: the pontics are cut by the blockout model";
    f.record.NextStep(0);
    ASSERT_EQ(f.record.GetWizardStep(), 3);
    ASSERT_EQ(f.record.CrownMergedId.size(), 2u);
    for (const auto& entry : f.record.CrownMergedId)
      EXPECT_NEAR(Deepest(*f.runtime.document->FindMeshLabelById(entry.second), f.surface), -kRadius, 0.05)
          << "placed on their landmarks, the teeth sink in by half their height";
    if (c.cut) {
      ASSERT_TRUE(f.CutPontic(c.offset));
    }

    f.record.NextStep(0);
    ASSERT_EQ(f.record.GetWizardStep(), 4);
    ASSERT_EQ(f.record.BridgeMergedIds.size(), 1u);
    const xMeshLabel* bridge = f.runtime.document->FindMeshLabelById(f.record.BridgeMergedIds.front());
    ASSERT_NE(bridge, nullptr);
    const double deepest = Deepest(*bridge, f.surface);
    if (c.cut) {
      EXPECT_GT(deepest, c.offset - 0.02) << "the finished mock-up keeps the Offset off the blockout model";
    } else {
      EXPECT_NEAR(deepest, -kRadius, 0.05) << "Next alone cuts nothing";
    }
    EXPECT_TRUE(f.messages.Messages().empty());
  }
}
