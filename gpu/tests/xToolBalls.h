#pragma once
// The ball tool of a milling tool path as VTK implicit functions: one vtkSphere per position,
// centred r behind the tip along the axis, added to a union, to judge the milled voxels with
// vtkSampleFunction (the tests and the milling benchmark).

#include "xMillingSimulation.h"

#include <vtkImplicitBoolean.h>
#include <vtkNew.h>
#include <vtkSphere.h>

namespace xtest {

inline void AddToolBalls(const xMillingToolPath& path, vtkImplicitBoolean* tools) {
  tools->SetOperationTypeToUnion();
  for (int i = 0; i < path.Count(); ++i) {
    vtkNew<vtkSphere> ball;
    const float* p = &path.Positions[size_t(3 * i)];
    const float* u = &path.Axes[size_t(3 * i)];
    ball->SetCenter(p[0] - path.Radius * u[0], p[1] - path.Radius * u[1], p[2] - path.Radius * u[2]);
    ball->SetRadius(path.Radius);
    tools->AddFunction(ball);
  }
}

}  // namespace xtest
