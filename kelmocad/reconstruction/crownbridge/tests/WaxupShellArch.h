#pragma once
// A waxup bridge over two abutments, teeth 11 and 12: the merged waxup an elongated dome (half
// axes 9, 5, 5 about the origin, open at its rim in z = 0), the abutments two frustums at x = -3.5
// and 3.5 (from z = -1, radius 2.6, to their closed tops at z = 3.7, radius 1.8, insertion +z)
// whose top edges reach into a 0.5 wall; with a model, an antagonist and a blockout model, in a
// kind 19 record at its modelation holding one shell bottom per abutment.

#include "ShellFixture.h"
#include "xWaxupBridgeShellReconstruction.h"

#include <QMessageBox>

#include <set>

namespace waxupshellarch {

constexpr double kAbutmentX[2] = {-3.5, 3.5};

inline vtkSmartPointer<vtkPolyData> Waxup() {
  auto mesh = shellfixture::Crown();
  for (vtkIdType i = 0; i < mesh->GetNumberOfPoints(); ++i) {
    double p[3];
    mesh->GetPoint(i, p);
    mesh->GetPoints()->SetPoint(i, 1.8 * p[0], p[1], p[2]);
  }
  return mesh;
}

inline vtkSmartPointer<vtkPolyData> Abutment(int tooth) {
  auto mesh = shrinkfixture::FrustumStump(kAbutmentX[tooth], 2.6, 1.8, 4.7, 48);
  for (vtkIdType i = 0; i < mesh->GetNumberOfPoints(); ++i) {
    double p[3];
    mesh->GetPoint(i, p);
    mesh->GetPoints()->SetPoint(i, p[0], p[1], p[2] - 1.0);
  }
  return mesh;
}

struct Arch {
  QApplication* app = vltest::App();
  CADRuntimeFixture runtime;
  xWaxupBridgeShellReconstruction record{"Egg shell waxup", "{lib}", 19};
  std::shared_ptr<xMeshLabel> waxup, abutments[2];
  int messages = 0;
  QString lastMessage;
  vl::MessageSink previous;

  Arch() {
    previous = vl::SetMessageSink([this](const vl::MessageRequest& request) {
      ++messages;
      lastMessage = request.text;
      return 0;
    });
    runtime.document->ask = [](const QString&, const QString&, const bool&) { return QMessageBox::Yes; };
    xReconstructionRecord::Teeth teeth;
    teeth.push_back(std::make_unique<xToothInfo>(QString("11"), "{lib}", 0));
    teeth.push_back(std::make_unique<xToothInfo>(QString("12"), "{lib}", 0));
    record.AddTeeth(std::move(teeth));
    record.AddObjectId(Add("Model", 0, shrinkfixture::Gum())->GetId());
    record.AddObjectId(Add("Antagonist", 1, shrinkfixture::Ball(0, 12, 4))->GetId());
    record.AddObjectId(Add("Blockout Model", 57, shrinkfixture::Gum())->GetId());
    waxup = Add("Waxup Merged", 67, Waxup());
    record.WaxupMergedId = waxup->GetId();
    xShellReconstruction::ShellBottoms bottoms;
    for (int tooth = 0; tooth < 2; ++tooth) {
      abutments[tooth] = Add("Abutment", 2, Abutment(tooth));
      auto bottom = std::make_unique<xShellBottom>(abutments[tooth]->GetId(), abutments[tooth]->GetMesh(),
                                                   record.FindToothById(tooth));
      bottom->SetDistanceMapResolution(80);
      bottoms[tooth] = std::move(bottom);
    }
    record.SetShellBottoms(bottoms);
  }
  ~Arch() { vl::SetMessageSink(previous); }

  std::shared_ptr<xMeshLabel> Add(const QString& name, int kind, vtkPolyData* mesh) {
    return shrinkfixture::AddUpperLabel(*runtime.document, name, kind, mesh);
  }
  std::set<int> Ids() const { return shrinkfixture::ObjectIds(*runtime.document); }
  xMeshLabel* Find(int id) const { return dynamic_cast<xMeshLabel*>(runtime.document->FindObject(id)); }
};

}  // namespace waxupshellarch
