#pragma once
// A crown-and-bridge waxup record of our own: teeth 14 and 16 on frustum stumps at x = 0 and
// x = 20 (the created bottom objects, kind 3, open at their margin circle of radius 3 in z = 0,
// insertion direction +z), the imported "Model" (a flat gum) and antagonist, and a designed waxup
// (kind 12): one closed body over both stumps (Bar), or one ball per tooth around its stump (Balls).  The document's question
// callback answers Yes; `Messages` records the texts shown.

#include "../../../core/tests/CADRuntimeFixture.h"
#include "../../tests/ShrinkOpsFixture.h"
#include "MessageSink.h"
#include "xCrownBottom.h"
#include "xCrownBridgeWaxupReconstruction.h"
#include "xMeshAppend.h"
#include "xDocument.h"
#include "xMeshLabel.h"

#include <QMessageBox>

#include <memory>
#include <vector>

namespace waxupfixture {

constexpr double kToothX[2] = {0.0, 20.0};
constexpr int kTeeth[2] = {0, 1};
constexpr double kMarginRadius = 3.0;

// The texts of the messages the steps show while it lives (instead of a modal box), each
// answered 0.
struct Messages {
  std::vector<QString> texts;
  vl::MessageSink previous = vl::SetMessageSink([this](const vl::MessageRequest& r) {
    texts.push_back(r.text);
    return 0;
  });
  ~Messages() { vl::SetMessageSink(previous); }
};

// One ball per tooth around its stump (centre 2 above the margin, radius 4.5), as one mesh.
inline vtkSmartPointer<vtkPolyData> Balls(double shiftSecond = 0.0) {
  auto first = shrinkfixture::Ball(kToothX[0], 2, 4.5);
  auto second = shrinkfixture::Ball(kToothX[1] + shiftSecond, 2, 4.5);
  std::vector<vtkPolyData*> parts{first, second};
  auto joined = vtkSmartPointer<vtkPolyData>::New();
  AppendMeshes(parts, joined, false, false, false);
  return joined;
}

// One closed body over both stumps: an ellipsoid about (10, 0, 2) with half axes 16, 6, 6.
inline vtkSmartPointer<vtkPolyData> Bar() {
  vtkNew<vtkSphereSource> sphere;
  sphere->SetCenter(0, 0, 0);
  sphere->SetRadius(1);
  sphere->SetThetaResolution(64);
  sphere->SetPhiResolution(32);
  auto mesh = shrinkfixture::Triangulated(sphere);
  for (vtkIdType i = 0; i < mesh->GetNumberOfPoints(); ++i) {
    double p[3];
    mesh->GetPoint(i, p);
    mesh->GetPoints()->SetPoint(i, 10 + 16 * p[0], 6 * p[1], 2 + 6 * p[2]);
  }
  return mesh;
}

inline std::shared_ptr<xMeshLabel> AddLabel(xDocument& document, const QString& name, int kind, vtkPolyData* mesh) {
  auto label = std::make_shared<xMeshLabel>(name, kind, document.NextObjectId(), mesh, false);
  label->SetMaxilla(false);
  const double up[3] = {0, 0, 1};
  label->SetUndercutDir(up);
  document.AddObject(label, false);
  return label;
}

// The record's teeth, imported objects and bottoms in the document.
struct Arch {
  std::shared_ptr<xMeshLabel> model, antagonist, waxup;

  Arch(xDocument& document, xCrownBridgeWaxupReconstruction& record) {
    xReconstructionRecord::Teeth teeth;
    teeth.push_back(std::make_unique<xToothInfo>(QString("14"), "{lib}", 0));
    teeth.push_back(std::make_unique<xToothInfo>(QString("16"), "{lib}", 0));
    record.AddTeeth(std::move(teeth));
    model = AddLabel(document, "Model", 0, shrinkfixture::Gum());
    antagonist = AddLabel(document, "Antagonist", 1, shrinkfixture::Ball(10, 12, 4));
    waxup = AddLabel(document, "Waxup", 12, Bar());
    for (const auto& id : {model->GetId(), antagonist->GetId(), waxup->GetId()}) record.AddObjectId(id);
    for (int i = 0; i < 2; ++i) {
      xToothInfo* tooth = record.FindToothById(kTeeth[i]);
      auto bottom = std::make_shared<xCrownBottom>(tooth);
      const QString fdi = tooth->GetFDIName();
      bottom->CreatedId =
          AddLabel(document, fdi, 3, shrinkfixture::FrustumStump(kToothX[i], kMarginRadius, 2, 4, 48))->GetId();
      bottom->MinimalThicknessId =
          AddLabel(document, fdi, 4, shrinkfixture::FrustumStump(kToothX[i], 3.2, 2.2, 4.2, 48))->GetId();
      record.CrownBottoms[kTeeth[i]] = bottom;
    }
  }
};

struct Fixture {
  QApplication* app = vltest::App();
  CADRuntimeFixture runtime;
  xCrownBridgeWaxupReconstruction record{"Waxup", "{lib}", 6};
  Arch arch{*runtime.document, record};
  std::shared_ptr<xMeshLabel> model = arch.model, antagonist = arch.antagonist, waxup = arch.waxup;

  Fixture() {
    runtime.document->ask = [](const QString&, const QString&, const bool&) { return QMessageBox::Yes; };
  }

  std::shared_ptr<xMeshLabel> Add(const QString& name, int kind, vtkPolyData* mesh) {
    return AddLabel(*runtime.document, name, kind, mesh);
  }
  xMeshLabel* Find(int id) const { return dynamic_cast<xMeshLabel*>(runtime.document->FindObject(id)); }
  size_t ObjectCount() const { return runtime.document->GetObjects().size(); }
};

}  // namespace waxupfixture
