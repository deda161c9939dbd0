#pragma once
// A crown bottom for the parametric abutments: its created object (kind 3) is a stump open at a
// rim of n points on the circle of radius r about the origin, the rim's heights waving by
// `wave` x cos(2 angle), topped by a smaller circle 4 higher and a fan; the insertion direction
// is `axis` (the stump itself stands on +z).

#include "../../core/tests/CADRuntimeFixture.h"
#include "RingWall.h"
#include "xAbutmentParametric.h"
#include "xCrownBottom.h"
#include "xMeshLabel.h"

#include <vtkNew.h>
#include <vtkPolyData.h>
#include <vtkSmartPointer.h>

#include <array>
#include <cmath>
#include <memory>

namespace abutmentfixture {

inline vtkSmartPointer<vtkPolyData> WavyStump(double r, double wave, int n) {
  const auto ring = [=](int top, double a) {
    const double radius = top ? 0.6 * r : r;
    return std::array<double, 3>{{radius * std::cos(a), radius * std::sin(a), top ? 4.0 : wave * std::cos(2 * a)}};
  };
  return vltest::RingWall(n, ring, {{0, 0, 4.0}});
}

struct Fixture {
  explicit Fixture(double r = 3.0, double wave = 0.0, int n = 200, const double axis[3] = nullptr) {
    created = std::make_shared<xMeshLabel>(QString("14"), 3, runtime.document->NextObjectId(), WavyStump(r, wave, n),
                                           false);
    const double up[3] = {0, 0, 1};
    created->SetUndercutDir(axis ? axis : up);
    runtime.document->AddObject(created, false);
    bottom.CreatedId = created->GetId();
  }
  template <class Kind>
  std::unique_ptr<Kind> Make() {
    auto abutment = std::make_unique<Kind>(&bottom, -1, -1);
    abutment->InitializeShape();
    return abutment;
  }

  CADRuntimeFixture runtime;
  std::shared_ptr<xMeshLabel> created;
  xCrownBottom bottom;
};

}  // namespace abutmentfixture
