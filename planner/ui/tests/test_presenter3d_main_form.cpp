// The main window's 3D presenter: its markers are the planning objects' markers in the 3D
// view's scene, and presets stay plain while no implant is marked as view-aligned.

#include "DataFolder.h"
#include "PlannerModule.h"
#include "TPresenter3D.h"
#include "TestSupport.h"
#include "TfrmMainForm.h"

#include <gtest/gtest.h>

#include <vtkActor2DCollection.h>
#include <vtkActorCollection.h>
#include <vtkRenderer.h>

#include <vector>

namespace {

// Owns the buffers whose raw pointers go to xCreate, so a host has to outlive the window created
// from it.
struct SmallHost {
  double spacing[3] = {0.5, 0.5, 0.5};
  int dims[3] = {16, 16, 12};
  double direction[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  // The length repeats the product of dims (16 * 16 * 12 = 3072 voxels), so both must change
  // together.
  std::vector<short> voxels = std::vector<short>(16 * 16 * 12, -1000);
  std::vector<double> positions;

  SmallHost() {
    positions.assign(size_t(3 * dims[2]), 0.0);
    // The array holds three runs of dims[2] values and only the last is non-zero: with 12 slices,
    // k = 11 writes index 35 with 5.5.
    for (int k = 0; k < dims[2]; ++k) positions[size_t(2 * dims[2] + k)] = k * spacing[2];
  }
  int Create() {
    return xCreate(voxels.data(), dims, spacing, direction, positions.data(), 500, 2000,
                   AppDataFolder().toLocal8Bit().constData(), nullptr, 0, nullptr);
  }
};

// Adds up 3D and 2D actors, so a marker part counts whichever of the two lists it joins.
int Props(vtkRenderer* renderer) {
  return renderer->GetActors()->GetNumberOfItems() + renderer->GetActors2D()->GetNumberOfItems();
}

}  // namespace

TEST(MainFormPresenter3D, MarkersLiveInTheViewsSceneUntilHidden) {
  vltest::App();
  SmallHost host;
  vltest::MessageRecorder messages;
  ASSERT_EQ(host.Create(), 1);
  TPresenter3D* presenter = frmmainform->Get3DPresenter();
  ASSERT_NE(presenter, nullptr);
  EXPECT_EQ(frmmainform->GetRenderWindow(), presenter);
  EXPECT_EQ(presenter->GetRawVolume(), frmmainform->RawData());

  vtkRenderer* renderer = presenter->GetRenderer();
  // Later counts are compared with this baseline, because the scene may already hold props of its
  // own.
  const int before = Props(renderer);
  const double p[3] = {2, 3, 4}, q[3] = {5, 6, 7};
  presenter->ShowMarker(p, "A", Qt::red, 1.5);
  EXPECT_TRUE(presenter->IsMarkerVisible());
  EXPECT_GT(Props(renderer), before);
  // A null position hides the marker shown above.
  presenter->ShowMarker(nullptr, "", Qt::red, 1.5);
  EXPECT_FALSE(presenter->IsMarkerVisible());
  presenter->ShowMarkerPair(p, q, "3.0 mm", Qt::cyan);
  const int withPair = Props(renderer);
  presenter->HideMarkers();
  EXPECT_LT(Props(renderer), withPair);
  // Equality with the baseline also catches props left over from the earlier single marker.
  EXPECT_EQ(Props(renderer), before);

  // No implant is view-aligned: the occlusal preset is the plain one (camera below, on -z).
  double orientation[16];
  EXPECT_FALSE(frmmainform->GetViewAlignedOrientation(orientation));
  presenter->SetOcclusalView(1);
  double focal[3], position[3];
  presenter->GetCameraFocalPoint(focal);
  presenter->GetCameraPosition(position);
  EXPECT_LT(position[2], focal[2]);
  // The window goes while host, a local destroyed at scope end, still holds its buffers.
  delete frmmainform;
}
