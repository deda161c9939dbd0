/*
 * Arch's constructor builds document and record together, each step using what earlier ones made:
 * teeth, then labels with their ids, then the bottoms that tie both together. While an Arch lives,
 * messages go to its counter and last text; its destructor puts the previous sink back, so nested
 * ones must end in reverse order.
 */
#pragma once
// Two shelled teeth, 11 and 12, 12 mm apart along x: each a frustum abutment under a dome crown
// (the shell fixture's pair), with a model, an antagonist and a blockout model, in a kind 13
// record at its modelation whose merged crowns are the domes.

#include "ShellFixture.h"
#include "xCrownBridgeShellReconstruction.h"

#include <QMessageBox>

#include <set>

namespace shellarch {

// The domes have radius 5, so their rims end at x = 5 and x = 7, a gap of 2.
constexpr double kToothX[2] = {0.0, 12.0};

// Shifts a deep copy, so mesh keeps its points and the triangles stay the same.
inline vtkSmartPointer<vtkPolyData> Moved(vtkPolyData* mesh, double dx) {
  auto moved = vtkSmartPointer<vtkPolyData>::New();
  moved->DeepCopy(mesh);
  for (vtkIdType i = 0; i < moved->GetNumberOfPoints(); ++i) {
    double p[3];
    moved->GetPoint(i, p);
    moved->GetPoints()->SetPoint(i, p[0] + dx, p[1], p[2]);
  }
  return moved;
}

// The runtime is declared before the record and labels, so it is destroyed after them. The sink
// holds this, so an Arch must stay where it was built.
struct Arch {
  QApplication* app = vltest::App();
  CADRuntimeFixture runtime;
  xCrownBridgeShellReconstruction record{"Egg shell", "{lib}", 13};
  std::shared_ptr<xMeshLabel> crowns[2], abutments[2];
  int messages = 0;
  QString lastMessage;
  vl::MessageSink previous;

  explicit Arch(int resolution = 80) {
    previous = vl::SetMessageSink([this](const vl::MessageRequest& request) {
      ++messages;
      lastMessage = request.text;
      return 0;
    });
    runtime.document->ask = [](const QString&, const QString&, const bool&) { return QMessageBox::Yes; };
    xReconstructionRecord::Teeth teeth;
    teeth.push_back(std::make_unique<xToothInfo>(QString("11"), "{lib}", 0));
    teeth.push_back(std::make_unique<xToothInfo>(QString("12"), "{lib}", 0));
    // The loop below finds the teeth as 0 and 1, so they must be in the record first.
    record.AddTeeth(std::move(teeth));
    record.AddObjectId(Add("Model", 0, shrinkfixture::Gum())->GetId());
    record.AddObjectId(Add("Antagonist", 1, shrinkfixture::Ball(6, 12, 4))->GetId());
    record.AddObjectId(Add("Blockout Model", 57, shrinkfixture::Gum())->GetId());
    xShellReconstruction::ShellBottoms bottoms;
    for (int tooth = 0; tooth < 2; ++tooth) {
      abutments[tooth] = Add("Abutment", 2, Moved(shellfixture::Abutment(), kToothX[tooth]));
      crowns[tooth] = Add(record.FindToothById(tooth)->GetFDIName(), 5, Moved(shellfixture::Crown(), kToothX[tooth]));
      auto bottom = std::make_unique<xShellBottom>(abutments[tooth]->GetId(), abutments[tooth]->GetMesh(),
                                                   record.FindToothById(tooth));
      bottom->MergedId = crowns[tooth]->GetId();
      bottom->SetDistanceMapResolution(resolution);
      bottoms[tooth] = std::move(bottom);
      // The bottom and the record must name the same merged crown, hence one id in both.
      record.CrownMergedId[tooth] = crowns[tooth]->GetId();
    }
    record.SetShellBottoms(bottoms);
  }
  ~Arch() { vl::SetMessageSink(previous); }

  std::shared_ptr<xMeshLabel> Add(const QString& name, int kind, vtkPolyData* mesh) {
    return shrinkfixture::AddUpperLabel(*runtime.document, name, kind, mesh);
  }
  std::set<int> Ids() const { return shrinkfixture::ObjectIds(*runtime.document); }
  // The crown still the dome it was made as.
  bool IsDome(int tooth) const {
    // Compares polygon counts only, which the shift along x leaves unchanged.
    return crowns[tooth]->GetMesh()->GetNumberOfPolys() == shellfixture::Crown()->GetNumberOfPolys();
  }
};

}  // namespace shellarch
