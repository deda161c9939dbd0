// The clipping-plane set: placement in the scene box along the camera, the six-plane limit,
// inverting, following the camera, the callbacks by type, and the planes put on the mappers.
#include "xCallbackCommand.h"
#include "xClippingPlanes.h"
#include "xPlane.h"

#include <gtest/gtest.h>

#include <vtkActor.h>
#include <vtkCamera.h>
#include <vtkCubeSource.h>
#include <vtkNew.h>
#include <vtkOpenGLPolyDataMapper.h>
#include <vtkPlaneCollection.h>
#include <vtkPropCollection.h>
#include <vtkRenderer.h>

#include <functional>

namespace {

// The tests place clipping planes in a renderer that is never drawn and read back their origin,
// normal and position. Scene starts with the camera 50 units from its focal point on the +z side,
// so it looks down -z and the near face of a box is the one with the largest z. A plane's position
// is a fraction of the box depth, counted from the face its normal points away from. Camera moves
// reach a following plane at once, without a render. The last test exercises the observer command
// by itself on a plain vtkPlane.
struct Scene {
  Scene() {
    camera()->SetFocalPoint(1, 2, 3);
    camera()->SetPosition(1, 2, 53);
  }
  // GetActiveCamera creates a camera when the renderer has none, so the constructor can place it
  // straight away.
  vtkCamera* camera() { return renderer->GetActiveCamera(); }
  void AddCube(double x0, double x1, double y0, double y1, double z0, double z1) {
    vtkNew<vtkCubeSource> cube;
    cube->SetBounds(x0, x1, y0, y1, z0, z1);
    cube->Update();
    vtkNew<vtkOpenGLPolyDataMapper> mapper;
    mapper->SetInputConnection(cube->GetOutputPort());
    vtkNew<vtkActor> actor;
    actor->SetMapper(mapper);
    // The renderer keeps a reference to the actor, the actor to its mapper and the mapper to the
    // cube's output, so they outlive the local vtkNew holders.
    renderer->AddActor(actor);
  }
  vtkNew<vtkRenderer> renderer;
};

void Origin(xClippingPlane* plane, double out[3]) { plane->GetPlane()->GetOrigin(out); }

TEST(ClippingPlanes, EmptySceneUsesTheCubeAroundTheFocalPoint) {
  Scene scene;
  xClippingPlanes planes(scene.renderer);
  // With no props the box is a cube of side 20 around (1, 2, 3), so z runs from -7 to 13. A new
  // plane starts at position 0 on the face towards the camera, z = 13, with its normal along the
  // view.
  xClippingPlane* plane = planes.AddPlane();
  ASSERT_NE(plane, nullptr);
  double origin[3], normal[3];
  Origin(plane, origin);
  plane->GetPlane()->GetNormal(normal);
  EXPECT_NEAR(origin[0], 1, 1e-9);
  EXPECT_NEAR(origin[1], 2, 1e-9);
  EXPECT_NEAR(origin[2], 13, 1e-9) << "the near face of the 20-unit cube";
  EXPECT_NEAR(normal[2], -1, 1e-12);
  EXPECT_NEAR(plane->GetLength(), 20, 1e-9);
  EXPECT_EQ(plane->GetPosition(), 0.0);
  // Each plane's colour is a full, saturated hue: one channel at 1, one at 0, all in [0, 1].
  for (int i = 0; i < 40; ++i) {
    xClippingPlane another(scene.renderer, nullptr);
    const auto& colour = another.GetColor();
    EXPECT_EQ(std::max({colour[0], colour[1], colour[2]}), 1.0f);
    EXPECT_EQ(std::min({colour[0], colour[1], colour[2]}), 0.0f);
    for (int c = 0; c < 3; ++c) EXPECT_TRUE(colour[c] >= 0.0f && colour[c] <= 1.0f);
    EXPECT_EQ(colour[3], 1.0f);
  }

  // This resets the direction as well as the position: the normal turns from -z to +x, and
  // half-way between x = -9 and x = 11 is x = 1.
  plane->ResetToMiddle();
  Origin(plane, origin);
  plane->GetPlane()->GetNormal(normal);
  EXPECT_EQ(plane->GetPosition(), 0.5);
  EXPECT_NEAR(normal[0], 1, 1e-12);
  EXPECT_NEAR(origin[0], 1, 1e-9) << "through the centre";
}

TEST(ClippingPlanes, SixAtMostAndTheCallbacksByType) {
  Scene scene;
  xClippingPlanes none;
  EXPECT_EQ(none.AddPlane(), nullptr) << "no renderer, no plane";
  xClippingPlanes planes(scene.renderer);
  int setChanges = 0, planeChanges = 0;
  // The std::function's signature decides whether the callback hears of the set or of single
  // planes. The counter's address is the key by which RemoveCallbacks finds it later.
  planes.AddCallback(&setChanges, std::function<void(xClippingPlanes*)>([&](xClippingPlanes* set) {
                       EXPECT_EQ(set, &planes);
                       ++setChanges;
                     }));
  planes.AddCallback(&planeChanges,
                     std::function<void(xClippingPlanes*, xClippingPlane*)>([&](xClippingPlanes*, xClippingPlane*) { ++planeChanges; }));
  for (int i = 0; i < 6; ++i) ASSERT_NE(planes.AddPlane(), nullptr);
  EXPECT_EQ(setChanges, 6);
  EXPECT_FALSE(planes.CanAddPlane());
  // Adding planes may already have run the plane callbacks, so later checks count from here and
  // not from zero.
  const int planeChangesBefore = planeChanges;
  EXPECT_EQ(planes.AddPlane(), nullptr);
  EXPECT_EQ(planes.GetPlaneCount(), 6u);
  EXPECT_EQ(setChanges, 6) << "the seventh fires nothing";
  EXPECT_EQ(planeChanges, planeChangesBefore);

  planes.GetPlanes()[2]->SetPosition(0.25);
  EXPECT_EQ(planeChanges, planeChangesBefore + 1);

  // A plane not in the set: nothing deleted, the set's callbacks still told.
  xClippingPlane foreign(scene.renderer, nullptr);
  planes.RemovePlane(&foreign);
  EXPECT_EQ(planes.GetPlaneCount(), 6u);
  EXPECT_EQ(setChanges, 7);
  xClippingPlane* second = planes.GetPlanes()[1];
  planes.RemovePlane(second);
  EXPECT_EQ(planes.GetPlaneCount(), 5u);
  // The count stands at 8 here: six additions, the foreign plane and the real removal. With the
  // callback gone, Clear empties the set and leaves the count at 8.
  planes.RemoveCallbacks(&setChanges);
  planes.Clear();
  EXPECT_EQ(setChanges, 8);
  EXPECT_EQ(planes.GetPlaneCount(), 0u);
}

TEST(ClippingPlanes, InvertAndFollowTheCamera) {
  Scene scene;
  scene.AddCube(-10, 10, -5, 5, 0, 40);
  xClippingPlanes planes(scene.renderer);
  xClippingPlane* plane = planes.AddPlane();
  // The cube is 40 deep along the view, so the plane lies at 40 - 0.25 * 40 = 30.
  plane->SetPosition(0.25);
  double before[3], after[3], normal[3];
  Origin(plane, before);
  EXPECT_NEAR(before[2], 30, 1e-9) << "a quarter of the way from the near face at z = 40";

  int positions = 0;
  plane->AddCallback(&positions, std::function<void(double)>([&](double) { ++positions; }));
  // With the normal turned to +z the fraction counts from z = 0, so the same place z = 30 becomes
  // 30 / 40 = 0.75. The position changes, which is why its callback runs once.
  plane->Invert();
  Origin(plane, after);
  plane->GetPlane()->GetNormal(normal);
  EXPECT_NEAR(normal[2], 1, 1e-12);
  EXPECT_NEAR(after[2], 30, 1e-9) << "inverting keeps the plane where it is";
  EXPECT_NEAR(plane->GetPosition(), 0.75, 1e-12) << "now counted from the far side";
  EXPECT_EQ(positions, 1);
  plane->Invert();
  Origin(plane, after);
  plane->GetPlane()->GetNormal(normal);
  EXPECT_NEAR(normal[2], -1, 1e-12);
  EXPECT_NEAR(after[2], 30, 1e-9);
  EXPECT_NEAR(plane->GetPosition(), 0.25, 1e-12);

  // Not following: a camera turn leaves the plane.
  scene.camera()->SetPosition(61, 2, 3);
  plane->GetPlane()->GetNormal(normal);
  EXPECT_NEAR(normal[2], -1, 1e-12);
  // The camera goes back before following is switched on, so the plane and the view agree again on
  // -z.
  scene.camera()->SetPosition(1, 2, 53);
  // Following: a dolly keeps the plane's fraction, a turn turns the plane with the view.
  plane->SetFollowCamera(true);
  // Moving from z = 53 to 90 changes the distance but not the view direction, so neither origin
  // nor fraction may move.
  scene.camera()->SetPosition(1, 2, 90);
  EXPECT_NEAR(plane->GetPosition(), 0.25, 1e-12);
  Origin(plane, after);
  EXPECT_NEAR(after[2], 30, 1e-9);
  scene.camera()->SetPosition(61, 2, 3);
  plane->GetPlane()->GetNormal(normal);
  EXPECT_NEAR(normal[0], -1, 1e-12) << "now looking down -x";
  Origin(plane, after);
  EXPECT_NEAR(plane->GetPlane()->EvaluateFunction(after), 0.0, 1e-9);
  // A deleted camera is let go.
  scene.renderer->SetActiveCamera(nullptr);
}

TEST(ClippingPlanes, EnabledPlanesOnTheMappers) {
  Scene scene;
  scene.AddCube(0, 1, 0, 1, 0, 1);
  scene.AddCube(2, 3, 0, 1, 0, 1);
  xClippingPlanes planes(scene.renderer);
  xClippingPlane* a = planes.AddPlane();
  xClippingPlane* b = planes.AddPlane();
  vtkPropCollection* props = scene.renderer->GetViewProps();
  const auto planesOn = [&](int i) {
    auto* actor = vtkActor::SafeDownCast(props->GetItemAsObject(i));
    // A mapper that was never given planes may hold no collection at all, which counts as zero.
    vtkPlaneCollection* held = actor->GetMapper()->GetClippingPlanes();
    return held ? held->GetNumberOfItems() : 0;
  };
  planes.ApplyToProps(props, nullptr);
  EXPECT_EQ(planesOn(0), 2);
  EXPECT_EQ(planesOn(1), 2);
  b->SetEnabled(false);
  planes.ApplyToProps(props, b);
  EXPECT_EQ(planesOn(0), 1) << "a disabled plane comes off and stays off";
  // A second pass with the same arguments must neither bring the disabled plane back nor add the
  // enabled one twice.
  planes.ApplyToProps(props, b);
  EXPECT_EQ(planesOn(1), 1);
  a->SetEnabled(false);
  planes.ApplyToProps(props, nullptr);
  EXPECT_EQ(planesOn(0), 0);
}

TEST(CallbackCommand, CallsBothCallablesUnlessDisabled) {
  xCallbackCommand* command = xCallbackCommand::New();
  EXPECT_TRUE(command->IsA("vtkCommand"));
  EXPECT_STREQ(command->GetClassName(), "xCallbackCommand");
  command->Execute(nullptr, vtkCommand::ModifiedEvent, nullptr);  // nothing set: nothing happens
  std::vector<int> calls;
  int client = 5;
  command->SetClientData(&client);
  command->SetCallback(xCallbackCommand::FullCallback([&](vtkObject*, unsigned long id, void* data, void*) {
    // One number shows that both the event id and the client data arrived: the id times ten, plus
    // 5.
    calls.push_back(int(id) * 10 + *static_cast<int*>(data));
  }));
  command->SetCallback(xCallbackCommand::SimpleCallback([&] { calls.push_back(-1); }));
  vtkNew<vtkPlane> plane;
  plane->AddObserver(vtkCommand::ModifiedEvent, command);
  plane->Modified();
  // The order is part of the check: the full callable runs before the simple one.
  EXPECT_EQ(calls, (std::vector<int>{int(vtkCommand::ModifiedEvent) * 10 + 5, -1}));
  command->SetEnabled(0);
  command->SetAbortAfterCall(1);
  plane->Modified();
  EXPECT_EQ(calls.size(), 2u);
  EXPECT_EQ(command->GetAbortFlag(), 0) << "a muted command leaves the abort flag alone";
  command->SetEnabled(1);
  // Only the simple callable is replaced. The full one still runs first, so the new value is the
  // last entry.
  command->SetCallback(xCallbackCommand::SimpleCallback([&] { calls.push_back(-2); }));
  plane->Modified();
  EXPECT_EQ(calls.back(), -2) << "a replaced callback takes effect at the next event";
  // The abort request made while the command was muted is still in force, and takes effect with
  // the first call after enabling.
  EXPECT_EQ(command->GetAbortFlag(), 1);
  // The lambda below captures nothing, so the counter it raises has to be static. It frees nothing
  // either, since the client data is a local int.
  static int deleted = 0;
  command->SetClientDataDeleteCallback([](void*) { ++deleted; });
  // The plane holds its own reference to the command. Both this call and Delete are needed to drop
  // the last one, and only then does the client data callback run, once.
  plane->RemoveObserver(command);
  command->Delete();
  EXPECT_EQ(deleted, 1);
}

}  // namespace
