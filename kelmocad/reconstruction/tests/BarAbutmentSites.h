#pragma once
// Parametric (waxup) abutments in a row along x (by default teeth 34, 35, 36 at x = -8, 0, 8), each
// on its own stump of radius 3 standing on +z, held by a kind-16 record; each shows a closed
// cylinder of radius 2.5 about its axis (z -1 to 5) as its displayed abutment, and any of them may
// get a screw-access pillar along +z.  Given FDI names (in arch order), the record gets those
// teeth and every site is keyed by its tooth's Id, as a real record keys it; without, the sites
// are keyed 34, 35, ... and the record has no teeth.  The bottoms stay the fixture's until a site
// gets a minimal-thickness body, which hands its bottom to the record.  The caller makes the Qt
// application first.

#include "../../core/tests/CADRuntimeFixture.h"
#include "ParametricAbutmentFixture.h"
#include "RingWall.h"
#include "xAbutmentWaxup.h"
#include "xBarCustomAbutmentReconstruction.h"
#include "xCrownBottom.h"
#include "xMeshLabel.h"
#include "xPillar.h"
#include "xToothInfo.h"

#include <QString>

#include <vtkCleanPolyData.h>
#include <vtkCylinderSource.h>
#include <vtkNew.h>
#include <vtkPolyData.h>
#include <vtkTransform.h>
#include <vtkTransformPolyDataFilter.h>
#include <vtkTriangleFilter.h>

#include <array>
#include <cmath>
#include <memory>
#include <vector>

namespace barsites {

constexpr std::array<int, 3> kTeeth{{34, 35, 36}};
constexpr std::array<double, 3> kX{{-8.0, 0.0, 8.0}};

inline vtkSmartPointer<vtkPolyData> Moved(vtkPolyData* mesh, double x, double y, double z) {
  vtkNew<vtkTransform> move;
  move->Translate(x, y, z);
  vtkNew<vtkTransformPolyDataFilter> filter;
  filter->SetInputData(mesh);
  filter->SetTransform(move);
  filter->Update();
  auto out = vtkSmartPointer<vtkPolyData>::New();
  out->DeepCopy(filter->GetOutput());
  return out;
}

// A closed cylinder about the vertical through (x, 0), from z = -1 to 5.
inline vtkSmartPointer<vtkPolyData> Post(double x, double radius = 2.5) {
  vtkNew<vtkCylinderSource> cylinder;
  cylinder->SetRadius(radius);
  cylinder->SetHeight(6.0);
  cylinder->SetResolution(48);
  cylinder->CappingOn();
  vtkNew<vtkTriangleFilter> triangles;
  triangles->SetInputConnection(cylinder->GetOutputPort());
  vtkNew<vtkCleanPolyData> clean;
  clean->SetInputConnection(triangles->GetOutputPort());
  clean->Update();
  // The source stands along y: turn it onto z.
  vtkNew<vtkTransform> turn;
  turn->Translate(x, 0, 2.0);
  turn->RotateX(90);
  vtkNew<vtkTransformPolyDataFilter> filter;
  filter->SetInputConnection(clean->GetOutputPort());
  filter->SetTransform(turn);
  filter->Update();
  auto out = vtkSmartPointer<vtkPolyData>::New();
  out->DeepCopy(filter->GetOutput());
  return out;
}

// A minimal-thickness body as the bottoms make it: a wall of that radius about the vertical through
// (x, 0) from z = 0 up to `top`, closed by a fan there and open at its margin in z = 0; the
// triangles face outward.
inline vtkSmartPointer<vtkPolyData> MinimalThicknessCup(double x, double radius, double top, int n = 96) {
  const auto ring = [=](int upper, double a) {
    return std::array<double, 3>{{x + radius * std::cos(a), radius * std::sin(a), upper ? top : 0.0}};
  };
  return vltest::RingWall(n, ring, {{x, 0, top}});
}

// What such a body takes out of the bar once drawn 5 mm down from its margin and closed: the same
// wall from z = -5 up to `top`, closed at both ends, facing outward.
inline vtkSmartPointer<vtkPolyData> MinimalThicknessSolid(double x, double radius, double top, int n = 96) {
  const auto ring = [=](int upper, double a) {
    return std::array<double, 3>{{x + radius * std::cos(a), radius * std::sin(a), upper ? top : -5.0}};
  };
  const std::array<double, 3> foot{{x, 0, -5.0}};
  return vltest::RingWall(n, ring, {{x, 0, top}}, &foot);
}

struct Sites {
  CADRuntimeFixture runtime;
  std::vector<double> xs;
  std::vector<int> keys;  // the record's key of each site
  std::vector<std::shared_ptr<xCrownBottom>> bottoms;
  xBarCustomAbutmentReconstruction record;

  explicit Sites(bool withPosts = true, std::vector<double> at = {kX.begin(), kX.end()}, const std::vector<QString>& fdi = {})
      : xs(std::move(at)) {
    record.SetKind(16);
    if (!fdi.empty()) {
      xReconstructionRecord::Teeth teeth;
      for (const QString& name : fdi) teeth.push_back(std::make_unique<xToothInfo>(name, QStringLiteral("{lib}"), 0));
      record.AddTeeth(std::move(teeth));
    }
    for (size_t i = 0; i < xs.size(); ++i) {
      const int tooth = fdi.empty() ? 34 + int(i) : FindTooth(fdi[i]);
      keys.push_back(tooth);
      bottoms.push_back(std::make_shared<xCrownBottom>());
      auto stump = std::make_shared<xMeshLabel>(fdi.empty() ? QString::number(tooth) : fdi[i], 3,
                                                runtime.document->NextObjectId(),
                                                Moved(abutmentfixture::WavyStump(3.0, 0.0, 200), xs[i], 0, 0), false);
      const double up[3] = {0, 0, 1};
      stump->SetUndercutDir(up);
      runtime.document->AddObject(stump, false);
      bottoms[i]->CreatedId = stump->GetId();
      auto abutment = std::make_unique<xAbutmentWaxup>(bottoms[i].get(), -1, -1);
      abutment->InitializeShape();
      abutment->SetTubeThickness(0.f);
      if (withPosts) {
        auto post = std::make_shared<xMeshLabel>(QStringLiteral("Abutment"), 68, runtime.document->NextObjectId(),
                                                 Post(xs[i]), false);
        runtime.document->AddObject(post, false);
        abutment->SetShrinkedId(post->GetId());
      }
      record.Abutments[tooth] = std::move(abutment);
    }
  }
  // A screw-access pillar along +z through site i.
  xPillar& AddPillar(size_t i) {
    auto pillar = std::make_shared<xPillar>(nullptr, true);
    pillar->GetTransform()->Translate(xs[i], 0, 0);
    record.Pillars[keys[i]] = pillar;
    return *pillar;
  }
  // Site i's bottom gets a minimal-thickness body (kind 4, insertion direction +z; see
  // MinimalThicknessCup) and goes to the record.
  xMeshLabel& AddMinimalThickness(size_t i, double radius, double top) {
    auto body = std::make_shared<xMeshLabel>(QString::number(keys[i]), 4, runtime.document->NextObjectId(),
                                             MinimalThicknessCup(xs[i], radius, top), false);
    const double up[3] = {0, 0, 1};
    body->SetUndercutDir(up);
    runtime.document->AddObject(body, false);
    bottoms[i]->MinimalThicknessId = body->GetId();
    record.CrownBottoms[keys[i]] = bottoms[i];
    return *body;
  }
  xPillar& AddMiddlePillar() { return AddPillar(1); }
  xMeshLabel* Find(int id) const { return runtime.document->FindMeshLabelById(id); }

 private:
  int FindTooth(const QString& fdi) const {
    for (const auto& tooth : record.GetTeeth())
      if (tooth->GetFDIName() == fdi) return tooth->GetId();
    return -1;
  }
};

}  // namespace barsites
