#pragma once
// A crown-and-bridge record over a row of ball-shaped merged crowns (radius 2 unless given, kind 5,
// named by their tooth) with an imported model, in a test CAD runtime whose message boxes are collected
// instead of shown.

#include "../../core/tests/CADRuntimeFixture.h"
#include "../../scene/tests/MeshLabelFixtures.h"
#include "TestSupport.h"
#include "xCrownBridgeReconstruction.h"
#include "xMeshLabel.h"

#include <QString>

#include <vtkMassProperties.h>
#include <vtkNew.h>

#include <memory>
#include <vector>

struct CrownPlace {
  const char* fdi;
  double x;
  double y = 0;
  int type = 0;  // 1 pontic
  double radius = 2.0;  // BridgeFixture::kRadius unless given
};

struct BridgeFixture {
  static constexpr double kRadius = 2.0;

  CADRuntimeFixture runtime;
  xCrownBridgeReconstruction r{"Bridge", "g", 0};
  vltest::MessageRecorder recorder;

  explicit BridgeFixture(bool withModel = true) {
    vltest::App();  // the progress dialogs
    if (withModel) {
      auto model = std::make_shared<xMeshLabel>("Model", 0, 1, BoxMesh(40, 40, 5), false);
      runtime.document->AddObject(model, false);
      r.AddObjectId(1);
    }
    runtime.document->SetNextObjectId(100);
  }

  // The texts of the message boxes, in order.
  std::vector<QString> Messages() const {
    std::vector<QString> texts;
    for (const vl::MessageRequest& request : recorder.Messages()) texts.push_back(request.text);
    return texts;
  }

  // The teeth, and for each one a merged crown (ids 10, 11, ... in the order given).
  void AddCrowns(const std::vector<CrownPlace>& places, int resolution = 24) {
    xReconstructionRecord::Teeth teeth;
    for (const CrownPlace& place : places)
      teeth.push_back(std::make_unique<xToothInfo>(QString(place.fdi), "g", place.type));
    r.AddTeeth(std::move(teeth));
    std::map<int, int> merged;
    int id = 10;
    for (const CrownPlace& place : places) {
      const double centre[3] = {place.x, place.y, 0};
      auto crown = std::make_shared<xMeshLabel>(place.fdi, 5, id, SphereMesh(place.radius, resolution, centre), false);
      runtime.document->AddObject(crown, false);
      merged[Tooth(place.fdi)->GetId()] = id++;
    }
    r.SetCrownMergedIds(merged);
  }

  xToothInfo* Tooth(const char* fdi) const {
    for (const auto& tooth : r.GetTeeth())
      if (tooth->GetFDIName() == fdi) return tooth.get();
    return nullptr;
  }
  xMeshLabel* Label(int id) const { return dynamic_cast<xMeshLabel*>(runtime.document->FindObject(id)); }
  xMeshLabel* Crown(const char* fdi) const { return Label(r.CrownMergedId.at(Tooth(fdi)->GetId())); }
  size_t ObjectCount() const { return runtime.document->GetObjects().size(); }

  static double WorldVolume(const xMeshLabel& label) {
    vtkNew<vtkPolyData> world;
    label.GetWorldMesh(world);
    vtkNew<vtkMassProperties> mass;
    mass->SetInputData(world);
    mass->Update();
    return mass->GetVolume();
  }
};
