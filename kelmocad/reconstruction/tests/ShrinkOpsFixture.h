#pragma once
// A crown-and-bridge record on an arch of our own for the steps after the crown bottoms: three
// upper teeth 14, 15 (a pontic) and 16 along x.  Teeth 14 and 16 stand on frustum stumps (the
// created bottom objects, kind 3, open at their margin circle of radius 3 in z = 0, insertion
// direction +z) under merged crowns that are open domes (kind 5, rim radius 3.5 in z = 0); the
// pontic's merged crown is a closed sphere.  The document also holds the imported "Model" (a flat
// gum of 1 mm cells about z = 0), the "Model Antagonist" and one minimal-thickness object per
// bottom.

#include "../../core/tests/CADRuntimeFixture.h"
#include "MeshChecks.h"
#include "RingWall.h"
#include "TestSupport.h"
#include "xCrownBridgeReconstruction.h"
#include "xMarginLine.h"
#include "xMeshLabel.h"
#include "xToothInfo.h"

#include <vtkMassProperties.h>
#include <vtkNew.h>
#include <vtkPlaneSource.h>
#include <vtkPolyData.h>
#include <vtkSmartPointer.h>
#include <vtkSphereSource.h>
#include <vtkTriangleFilter.h>

#include <array>
#include <cmath>
#include <memory>
#include <set>

namespace shrinkfixture {

// Side rings from the margin circle (radius r0, z = 0) up to the top circle (r1, z = h), closed
// by a fan on top; open at the margin.  Triangles face outward.
inline vtkSmartPointer<vtkPolyData> FrustumStump(double cx, double r0, double r1, double h, int n = 24) {
  const auto ring = [=](int top, double a) {
    const double r = top ? r1 : r0;
    return std::array<double, 3>{{cx + r * std::cos(a), r * std::sin(a), top ? h : 0.0}};
  };
  return vltest::RingWall(n, ring, {{cx, 0, h}});
}

inline vtkSmartPointer<vtkPolyData> Triangulated(vtkAlgorithm* source) {
  vtkNew<vtkTriangleFilter> triangles;
  triangles->SetInputConnection(source->GetOutputPort());
  triangles->Update();
  auto mesh = vtkSmartPointer<vtkPolyData>::New();
  mesh->DeepCopy(triangles->GetOutput());
  return mesh;
}

// The upper half of a sphere about (cx, 0, 0), open at its equator in z = 0.
inline vtkSmartPointer<vtkPolyData> Dome(double cx, double radius) {
  vtkNew<vtkSphereSource> sphere;
  sphere->SetCenter(cx, 0, 0);
  sphere->SetRadius(radius);
  sphere->SetThetaResolution(24);
  sphere->SetPhiResolution(12);
  sphere->SetEndPhi(90);
  return Triangulated(sphere);
}

// A merged crown over a stump: the open dome of rim radius 3.5 drawn up to `height`, so that it
// covers a stump 4 high everywhere.  A round dome would be pierced by the stump's top and the
// crown closed on its bottom would cross itself, which no boolean takes and the merge refuses.
inline vtkSmartPointer<vtkPolyData> CrownOverStump(double cx, double height = 5.6) {
  constexpr double kRim = 3.5;
  auto crown = Dome(cx, kRim);
  for (vtkIdType i = 0; i < crown->GetNumberOfPoints(); ++i) {
    double p[3];
    crown->GetPoint(i, p);
    crown->GetPoints()->SetPoint(i, p[0], p[1], p[2] * height / kRim);
  }
  return crown;
}

inline vtkSmartPointer<vtkPolyData> Ball(double cx, double z, double radius) {
  vtkNew<vtkSphereSource> sphere;
  sphere->SetCenter(cx, 0, z);
  sphere->SetRadius(radius);
  sphere->SetThetaResolution(16);
  sphere->SetPhiResolution(12);
  return Triangulated(sphere);
}

inline vtkSmartPointer<vtkPolyData> Gum() {
  vtkNew<vtkPlaneSource> plane;
  plane->SetOrigin(-10, -10, 0);
  plane->SetPoint1(40, -10, 0);
  plane->SetPoint2(-10, 10, 0);
  plane->SetResolution(50, 20);
  auto gum = Triangulated(plane);
  // A gentle swell across the arch, as a scan is never flat.
  for (vtkIdType i = 0; i < gum->GetNumberOfPoints(); ++i) {
    double p[3];
    gum->GetPoint(i, p);
    gum->GetPoints()->SetPoint(i, p[0], p[1], -0.3 * std::cos(p[1] * 0.15));
  }
  return gum;
}

// A label of the upper jaw standing on +z, added to the document without undo.
inline std::shared_ptr<xMeshLabel> AddUpperLabel(xDocument& document, const QString& name, int kind, vtkPolyData* mesh) {
  auto label = std::make_shared<xMeshLabel>(name, kind, document.NextObjectId(), mesh, false);
  const double up[3] = {0, 0, 1};
  label->SetUndercutDir(up);
  label->SetMaxilla(true);
  document.AddObject(label, false);
  return label;
}

// The ids of the document's objects.
inline std::set<int> ObjectIds(xDocument& document) {
  std::set<int> ids;
  for (const auto& object : document.GetObjects()) ids.insert(object->GetId());
  return ids;
}

inline vtkIdType BoundaryEdgeCount(vtkPolyData* mesh) {
  return vltest::BoundaryEdges(mesh, vltest::kWithNonManifold)->GetNumberOfCells();
}

inline double Area(vtkPolyData* mesh) {
  vtkNew<vtkMassProperties> mass;
  mass->SetInputData(mesh);
  mass->Update();
  return mass->GetSurfaceArea();
}

inline double Volume(vtkPolyData* mesh) {
  vtkNew<vtkMassProperties> mass;
  mass->SetInputData(mesh);
  mass->Update();
  return mass->GetVolume();
}

struct Fixture {
  // The progress jobs run behind a dialog.
  QApplication* app = vltest::App();
  CADRuntimeFixture runtime;
  xCrownBridgeReconstruction record{"Bridge", "{lib}", 0};
  std::shared_ptr<xMeshLabel> model, antagonist;
  static constexpr double kToothX[3] = {0.0, 10.0, 20.0};

  Fixture() {
    xReconstructionRecord::Teeth teeth;
    teeth.push_back(std::make_unique<xToothInfo>(QString("14"), "{lib}", 0));
    teeth.push_back(std::make_unique<xToothInfo>(QString("15"), "{lib}", 1));
    teeth.push_back(std::make_unique<xToothInfo>(QString("16"), "{lib}", 0));
    record.AddTeeth(std::move(teeth));
    model = Add("Model", 0, Gum());
    antagonist = Add("Antagonist", 1, Ball(10, 12, 4));
    record.AddObjectId(model->GetId());
    record.AddObjectId(antagonist->GetId());
    for (int tooth : {0, 2}) {
      auto bottom = std::make_shared<xCrownBottom>(record.FindToothById(tooth));
      const QString fdi = record.FindToothById(tooth)->GetFDIName();
      bottom->CreatedId = Add(fdi, 3, FrustumStump(kToothX[tooth], 3, 2, 4))->GetId();
      bottom->MinimalThicknessId = Add(fdi, 4, FrustumStump(kToothX[tooth], 3.2, 2.2, 4.2))->GetId();
      bottom->MergedId = Add(fdi, 5, Dome(kToothX[tooth], 3.5))->GetId();
      record.CrownBottoms[tooth] = bottom;
      record.CrownMergedId[tooth] = bottom->MergedId;
    }
    record.CrownMergedId[1] = Add("15", 5, Ball(kToothX[1], 3, 3))->GetId();
  }

  std::shared_ptr<xMeshLabel> Add(const QString& name, int kind, vtkPolyData* mesh) {
    auto label = std::make_shared<xMeshLabel>(name, kind, runtime.document->NextObjectId(), mesh, false);
    label->SetMaxilla(true);
    runtime.document->AddObject(label, false);
    return label;
  }
  // Tooth 14's emergence line: count points on the circle of radius 4 one millimetre below the
  // margin, from angle step `start` on, turning the other way with reversed.
  void DrawEmergenceLine(int count, int start = 0, bool reversed = false) {
    xMarginLine* line = record.FindToothById(0)->GetMarginLine(1);
    for (int i = 0; i < count; ++i) {
      const double a = (reversed ? -2 : 2) * M_PI * (i + start) / count;
      line->AddLinePoint({float(4 * std::cos(a)), float(4 * std::sin(a)), -1.f});
    }
  }
  // The crowns as the merge tool leaves them before Modelation's Next closes them onto their
  // bottoms: each open crown kept as the bottom's merged mesh.  Tooth 16's crown is drawn up over
  // its stump and closes; tooth 14's round dome is pierced by its stump's top, so that its merge
  // is refused and it stays open.
  void KeepOpenCrownsForTheMerge() {
    Find(record.CrownMergedId.at(2))->SetMesh(CrownOverStump(kToothX[2]), true);
    for (int tooth : {0, 2}) {
      xCrownBottom& bottom = *record.CrownBottoms.at(tooth);
      Find(bottom.MergedId)->GetWorldMesh(bottom.CrownMergedMesh);
    }
  }
  xMeshLabel* Find(int id) const { return dynamic_cast<xMeshLabel*>(runtime.document->FindObject(id)); }
  size_t ObjectCount() const { return runtime.document->GetObjects().size(); }
  void Delete(int id) { runtime.document->DeleteObject(runtime.document->FindObject(id), false); }
};

}  // namespace shrinkfixture
