#pragma once
// A shell of our own: an abutment (a frustum from z = -1, radius 3.6, to its closed top at
// z = 4.0, radius 2.5, open at the bottom, insertion +z) under a merged crown (the upper half
// of a sphere of radius 5 about the origin, open at its rim in z = 0).  The abutment's top edge
// reaches 0.22 into a 0.5 wall, so the shell has to follow it and be cut clear of it.

#include "../../../core/tests/CADRuntimeFixture.h"
#include "../../tests/ShrinkOpsFixture.h"
#include "MessageSink.h"
#include "xDocument.h"
#include "xMeshLabel.h"
#include "xShellBottom.h"
#include "xToothInfo.h"

#include <vtkCellLocator.h>
#include <vtkGenericCell.h>
#include <vtkSphereSource.h>

#include <memory>

namespace shellfixture {

constexpr double kCrownRadius = 5.0;

inline vtkSmartPointer<vtkPolyData> Crown() {
  vtkNew<vtkSphereSource> sphere;
  sphere->SetRadius(kCrownRadius);
  sphere->SetThetaResolution(64);
  sphere->SetPhiResolution(32);
  sphere->SetEndPhi(90);
  return shrinkfixture::Triangulated(sphere);
}

inline vtkSmartPointer<vtkPolyData> Abutment() {
  auto mesh = shrinkfixture::FrustumStump(0, 3.6, 2.5, 5.0, 48);
  for (vtkIdType i = 0; i < mesh->GetNumberOfPoints(); ++i) {
    double p[3];
    mesh->GetPoint(i, p);
    mesh->GetPoints()->SetPoint(i, p[0], p[1], p[2] - 1.0);
  }
  return mesh;
}

// The unsigned distance from a point to a surface.
inline double Distance(vtkCellLocator* locator, const double p[3]) {
  double closest[3], d2 = 0;
  vtkIdType cell = -1;
  int sub = 0;
  locator->FindClosestPoint(p, closest, cell, sub, d2);
  return std::sqrt(d2);
}

inline vtkSmartPointer<vtkCellLocator> Locator(vtkPolyData* mesh) {
  auto locator = vtkSmartPointer<vtkCellLocator>::New();
  locator->SetDataSet(mesh);
  locator->BuildLocator();
  return locator;
}

struct Fixture {
  QApplication* app = vltest::App();
  CADRuntimeFixture runtime;
  xToothInfo tooth{QString("11"), "{lib}", 0};
  std::shared_ptr<xMeshLabel> abutment, crown;
  std::unique_ptr<xShellBottom> bottom;
  int messages = 0;
  QString lastMessage;
  vl::MessageSink previous;

  explicit Fixture(float thickness = 0.5f, float margin = 0.1f) {
    previous = vl::SetMessageSink([this](const vl::MessageRequest& request) {
      ++messages;
      lastMessage = request.text;
      return 0;
    });
    abutment = Add("Abutment", 2, Abutment());
    crown = Add("Crown Merged", 5, Crown());
    bottom = std::make_unique<xShellBottom>(abutment->GetId(), abutment->GetMesh(), &tooth);
    bottom->MergedId = crown->GetId();
    bottom->SetShellParameters(thickness, margin);
  }
  ~Fixture() { vl::SetMessageSink(previous); }

  std::shared_ptr<xMeshLabel> Add(const QString& name, int kind, vtkPolyData* mesh) {
    auto label = std::make_shared<xMeshLabel>(name, kind, runtime.document->NextObjectId(), mesh, false);
    const double up[3] = {0, 0, 1};
    label->SetUndercutDir(up);
    runtime.document->AddObject(label, false);
    return label;
  }
};

}  // namespace shellfixture
