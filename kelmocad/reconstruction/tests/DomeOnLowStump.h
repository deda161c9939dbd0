#pragma once
// A closed crown of our own for a shrink made without a record: a dome of radius 5 over a low
// frustum stump (margin radius 3 in z = 0, 2.5 high), joined at the margin by a one-row band.
// Fine rims: the one-row band to the shrunk rim 0.05 away folds over coarse chords.

#include "MeshFixtures.h"
#include "ShrinkOpsFixture.h"
#include "xBoundaryStitcher.h"
#include "xMeshAppend.h"

#include <vtkNew.h>
#include <vtkPolyData.h>
#include <vtkSmartPointer.h>

#include <vector>

namespace shrinkfixture {

struct DomeOnLowStump {
  vtkSmartPointer<vtkPolyData> dome = vltest::DomeMesh(96, 96, 5.0);
  vtkNew<vtkPolyData> bottom;  // the stump and the band
  bool stitched = false;       // whether the band joins the dome's rim to the stump's margin

  DomeOnLowStump() {
    vtkSmartPointer<vtkPolyData> stump = FrustumStump(0.0, 3.0, 2.0, 2.5, 96);
    const float up[3] = {0, 0, 1};
    vtkNew<vtkPolyData> band;
    stitched = xBoundaryStitcher(up, 1.0f, 1).Stitch(dome, stump, band, false);
    if (!stitched) return;
    std::vector<vtkPolyData*> parts{stump, band};
    AppendMeshes(parts, bottom, false, false, false);
  }
};

}  // namespace shrinkfixture
