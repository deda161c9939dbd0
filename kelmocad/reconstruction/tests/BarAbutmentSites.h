#pragma once
// Parametric (waxup) abutments in a row along x (by default teeth 34, 35, 36 at x = -8, 0, 8), each
// on its own stump of radius 3 standing on +z, held by a kind-16 record; each shows a closed
// cylinder of radius 2.5 about its axis (z -1 to 5) as its displayed abutment, and any of them may
// get a screw-access pillar along +z.  The bottoms stay the fixture's: the record has none.  The
// caller makes the Qt application first.

#include "../../core/tests/CADRuntimeFixture.h"
#include "ParametricAbutmentFixture.h"
#include "xAbutmentWaxup.h"
#include "xBarCustomAbutmentReconstruction.h"
#include "xCrownBottom.h"
#include "xMeshLabel.h"
#include "xPillar.h"

#include <vtkCleanPolyData.h>
#include <vtkCylinderSource.h>
#include <vtkNew.h>
#include <vtkPolyData.h>
#include <vtkTransform.h>
#include <vtkTransformPolyDataFilter.h>
#include <vtkTriangleFilter.h>

#include <array>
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

struct Sites {
  CADRuntimeFixture runtime;
  std::vector<double> xs;
  std::vector<std::unique_ptr<xCrownBottom>> bottoms;
  xBarCustomAbutmentReconstruction record;

  explicit Sites(bool withPosts = true, std::vector<double> at = {kX.begin(), kX.end()}) : xs(std::move(at)) {
    record.SetKind(16);
    for (size_t i = 0; i < xs.size(); ++i) {
      const int tooth = 34 + int(i);
      bottoms.push_back(std::make_unique<xCrownBottom>());
      auto stump = std::make_shared<xMeshLabel>(QString::number(tooth), 3, runtime.document->NextObjectId(),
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
    record.Pillars[34 + int(i)] = pillar;
    return *pillar;
  }
  xPillar& AddMiddlePillar() { return AddPillar(1); }
  xMeshLabel* Find(int id) const { return runtime.document->FindMeshLabelById(id); }
};

}  // namespace barsites
