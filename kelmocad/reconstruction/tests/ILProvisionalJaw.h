#pragma once
// A small jaw for the implant-borne provisional: a model block, a waxup block over it, lower
// teeth 33-35 with margin lines 6 apart along x, the record in the document; messages are
// collected instead of shown, and the document's question gets `answer`.

#include "../../core/tests/BlockoutVoxelSize.h"
#include "../../core/tests/CADRuntimeFixture.h"
#include "../../scene/tests/MeshLabelFixtures.h"
#include "MessageSink.h"
#include "RecordProjectIO.h"
#include "TestSupport.h"
#include "xILProvisionalReconstruction.h"
#include "xMeshLabel.h"

#include <QMessageBox>

#include <vtkCleanPolyData.h>
#include <vtkPolyData.h>
#include <vtkTransform.h>
#include <vtkTransformPolyDataFilter.h>

#include <memory>
#include <set>
#include <vector>

namespace ilprovisional_test {

inline vtkSmartPointer<vtkPolyData> Box(double x, double y, double z, double cz) {
  vtkSmartPointer<vtkPolyData> box = BoxMesh(x, y, z);
  vtkNew<vtkTransform> move;
  move->Translate(0, 0, cz);
  vtkNew<vtkTransformPolyDataFilter> filter;
  filter->SetInputData(box);
  filter->SetTransform(move);
  // One point per corner: a closed surface the booleans accept.
  vtkNew<vtkCleanPolyData> clean;
  clean->SetInputConnection(filter->GetOutputPort());
  clean->Update();
  auto out = vtkSmartPointer<vtkPolyData>::New();
  out->DeepCopy(clean->GetOutput());
  return out;
}

// Collects what the record shows the user instead of showing it.
struct Messages {
  std::vector<QString> texts;
  vl::MessageSink previous;
  Messages() {
    previous = vl::SetMessageSink([this](const vl::MessageRequest& r) {
      texts.push_back(r.text);
      return int(QMessageBox::Ok);
    });
  }
  ~Messages() { vl::SetMessageSink(previous); }
};

// Lower teeth 33, 34, 35 on the top of a model block (z 0), 6 apart along x, a waxup block over
// them reaching to z 9.5, the record in the document.
struct Jaw {
  // The blocks' faces are flat, and what the tests measure (the 0.2 mm tube wall, the channels,
  // the spacers) is cut by booleans, not sampled on the blockout grid: a 0.16 mm blockout voxel
  // keeps each of them, and the program's finer one only makes every blockout step slower.
  static constexpr double kBlockoutVoxel = 0.16;
  BlockoutVoxelSize coarse{kBlockoutVoxel};
  CADRuntimeFixture runtime;
  Messages messages;
  xILProvisionalReconstruction* r = nullptr;
  int model = -1, waxup = -1;
  QMessageBox::StandardButton answer = QMessageBox::Yes;

  explicit Jaw(bool withWaxup = true, bool withModel = true) {
    vltest::App();
    runtime.document->ask = [this](const QString&, const QString&, const bool&) { return answer; };
    auto record = std::make_unique<xILProvisionalReconstruction>("IL", "", 1);
    r = record.get();
    if (withModel) model = Add(0, Box(30, 16, 4, -2));
    if (withWaxup) waxup = Add(12, Box(24, 12, 10, 4.5));
    for (int id : {model, waxup})
      if (id >= 0) r->AddObjectId(id);
    xReconstructionRecord::Teeth teeth;
    for (int n : {3, 4, 5}) teeth.push_back(std::make_unique<xToothInfo>(3, n, "", 0));
    r->AddTeeth(std::move(teeth));
    for (const auto& tooth : r->GetTeeth()) {
      const float x = 6.0f * (tooth->GetNumber() - 4);
      xMarginLine* line = tooth->GetMarginLine(0);
      line->SetLinePoints({{x - 1, 0, 0}, {x + 1, 0, 0}, {x, 1, 0}, {x, -1, 0}});
      line->SetMarginMeshPoints(line->GetLinePoints());
    }
    runtime.document->GetReconstructions().push_back(std::move(record));
  }
  int Add(int kind, vtkPolyData* mesh) {
    const int id = runtime.document->NextObjectId();
    runtime.document->GetObjects().push_back(std::make_shared<xMeshLabel>(QString("scan %1").arg(id), kind, id, mesh, false));
    return id;
  }
  xMeshLabel* Label(int id) const { return dynamic_cast<xMeshLabel*>(runtime.document->FindObject(id)); }
  std::set<int> Ids() const {
    std::set<int> ids;
    for (const auto& object : runtime.document->GetObjects()) ids.insert(object->GetId());
    return ids;
  }
  void Next(int option = 0) {
    QString message;
    ASSERT_TRUE(r->CanGoNext(message, option)) << message.toStdString() << " at step " << r->GetWizardStep();
    r->NextStep(option);
  }
  // The step-4 tool's generate action, then the step-5 tool's.
  void MakeBlockoutSurface() { r->AddBlockoutSurface(xBlockoutParameters()); }
  void MakeWaxupVolume() { ASSERT_TRUE(r->CreateWaxupVolume()); }
  // Workflow 2 from the start to step 6, the waxup reconstruction.
  void WalkToWaxupReconstruction() {
    Next(2);
    Next();
    MakeBlockoutSurface();
    Next();
    MakeWaxupVolume();
    Next();
  }
};

inline xILProvisionalReconstruction* ReadBack(const SavedRecord& saved, const QString& folder) {
  static std::unique_ptr<xILProvisionalReconstruction> holder;
  holder = std::make_unique<xILProvisionalReconstruction>();
  return LoadRecord(saved, folder, *holder) ? holder.get() : nullptr;
}

}  // namespace ilprovisional_test
