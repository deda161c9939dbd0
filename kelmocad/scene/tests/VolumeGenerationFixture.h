#pragma once
// The volume generation's test scene: a closed ball mesh as the model, a path of mesh point ids
// around its cap, and the generation's parameters for a shell 0.1 to 2.1 out all round.

#include "../../core/tests/CADRuntimeFixture.h"

#include "GenerateVolumeFromMeshes.h"
#include "TestSupport.h"
#include "xMeshLabel.h"
#include "xVolumeLabel.h"

#include <vtkPointData.h>
#include <vtkPolyData.h>
#include <vtkSmartPointer.h>
#include <vtkSphereSource.h>
#include <vtkStaticPointLocator.h>
#include <vtkTriangleFilter.h>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace volumetest {

inline constexpr double kRadius = 6.0;

inline vtkSmartPointer<vtkPolyData> Ball() {
  auto sphere = vtkSmartPointer<vtkSphereSource>::New();
  sphere->SetRadius(kRadius);
  sphere->SetThetaResolution(120);
  sphere->SetPhiResolution(120);
  auto triangles = vtkSmartPointer<vtkTriangleFilter>::New();
  triangles->SetInputConnection(sphere->GetOutputPort());
  triangles->Update();
  auto mesh = vtkSmartPointer<vtkPolyData>::New();
  mesh->DeepCopy(triangles->GetOutput());
  mesh->GetPointData()->Initialize();
  return mesh;
}

// The ids of the mesh points nearest n points on the ring polar degrees from the top, the first
// repeated at the end.
inline std::vector<vtkIdType> RingIds(vtkPolyData* mesh, double polarDegrees, int n) {
  auto locator = vtkSmartPointer<vtkStaticPointLocator>::New();
  locator->SetDataSet(mesh);
  locator->BuildLocator();
  const double polar = polarDegrees * M_PI / 180.0;
  std::vector<vtkIdType> ids;
  for (int i = 0; i < n; ++i) {
    const double a = 2 * M_PI * i / n;
    const double p[3] = {kRadius * std::sin(polar) * std::cos(a), kRadius * std::sin(polar) * std::sin(a),
                         kRadius * std::cos(polar)};
    ids.push_back(locator->FindClosestPoint(p));
  }
  ids.push_back(ids.front());
  return ids;
}

struct VolumeGenerationFixture : ::testing::Test {
  VolumeGenerationFixture() {
    vltest::App();  // the progress dialogs need the application
    params.Offset = 0.1f;
    params.MaxThickness = 2.0f;
    params.PerimeterThickness = 2.0f;  // no stretch: the shell is 0.1 to 2.1 thick all round
    params.Smoothness = 0;
    params.Title = QStringLiteral("Surgical Guide");
  }
  std::shared_ptr<xVolumeLabel> Generate(xMeshLabel& model, const std::vector<vtkIdType>& ids) {
    xVolumeFromMeshResult result;
    std::shared_ptr<xVolumeLabel> body = GenerateVolumeFromMeshes(result, &model, ids, params);
    EXPECT_TRUE(body) << result.Message.toStdString();
    return body;
  }
  CADRuntimeFixture runtime;
  xVolumeFromMeshParams params;
};


}  // namespace volumetest
