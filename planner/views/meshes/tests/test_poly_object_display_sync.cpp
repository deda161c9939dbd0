// Visibility and opacity passed on to the CAD module's display sync, the model transforms and the
// pick locator of the mesh objects.

#include "MeshTestSupport.h"
#include "TRenderWindow.h"
#include "TViewServices.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <vtkCellLocator.h>
#include <vtkCellPicker.h>
#include <vtkProperty.h>
#include <vtkTransform.h>

#include <vector>

using meshtest::Cube;
using meshtest::Object;

namespace {

// Installs itself as the global view services when built and sets them to null when destroyed, so
// the fake lasts as long as its scope. It clears the registration instead of restoring an earlier
// one, so two such objects must not overlap.
class CadServices : public TViewServices {
 public:
  explicit CadServices(bool created) : created(created) { SetViewServices(this); }
  ~CadServices() override { SetViewServices(nullptr); }
  bool IsCadModuleCreated() override { return created; }
  bool created;
};

// Registers and clears itself the same way as CadServices. The window is borrowed, so it has to be
// declared before this object and outlive it.
class WindowServices : public TViewServices {
 public:
  explicit WindowServices(TRenderWindow* window) : window(window) { SetViewServices(this); }
  ~WindowServices() override { SetViewServices(nullptr); }
  TRenderWindow* GetRenderWindow() override { return window; }
  TRenderWindow* window;
};


// One recorded call of either callback. The value is 0 or 1 for visibility and a fraction for
// opacity.
struct Notice {
  TPolyObjectVTK* object;
  double value;
  QObject* sender;
};

}  // namespace

TEST(TPolyObjectVTKDisplaySync, VisibilityAndOpacityReachTheCadModuleOnlyWhileItExists) {
  vltest::App();
  auto object = Object(Cube());
  QObject sender;
  std::vector<Notice> visibility, opacity;
  TPolyObjectVTK::DisplaySync sync;
  sync.visibility = [&](TPolyObjectVTK* o, int visible, QObject* s) { visibility.push_back({o, double(visible), s}); };
  sync.opacity = [&](TPolyObjectVTK* o, double value, QObject* s) { opacity.push_back({o, value, s}); };
  // The callbacks capture this test's local vectors by reference, so the sync returned here has to
  // be put back before they go out of scope.
  const TPolyObjectVTK::DisplaySync previous = TPolyObjectVTK::SetDisplaySync(sync);
  for (bool created : {false, true}) {
    SCOPED_TRACE(created);
    CadServices services(created);
    visibility.clear();
    opacity.clear();
    object->SetVisible(0, &sender);
    object->SetOpacityPercent(40, &sender);
    // Called without a sender, which the callback must see as a null pointer.
    object->SetVisible(1);
    // The object changes either way; only the notices depend on the module.
    EXPECT_EQ(object->IsVisible(), 1);
    EXPECT_EQ(object->GetOpacityPercent(), 40);
    if (!created) {
      EXPECT_TRUE(visibility.empty());
      EXPECT_TRUE(opacity.empty());
      continue;
    }
    // Asserted, not expected, because the lines below index into the vector.
    ASSERT_EQ(visibility.size(), 2u);
    EXPECT_EQ(visibility[0].object, object.get());
    EXPECT_EQ(visibility[0].value, 0);
    EXPECT_EQ(visibility[0].sender, &sender);
    EXPECT_EQ(visibility[1].value, 1);
    EXPECT_EQ(visibility[1].sender, nullptr);
    ASSERT_EQ(opacity.size(), 1u);
    // Set as 40 percent, reported as the fraction 40 / 100 = 0.4.
    EXPECT_DOUBLE_EQ(opacity[0].value, 0.4);
    EXPECT_EQ(opacity[0].sender, &sender);
  }
  // A module without a sync installed: nothing to call, nothing breaks.
  TPolyObjectVTK::SetDisplaySync({});
  {
    CadServices services(true);
    object->SetVisible(0);
    object->SetOpacityPercent(70);
    EXPECT_EQ(object->IsVisible(), 0);
  }
  TPolyObjectVTK::SetDisplaySync(previous);
}

TEST(TPolyObjectVTKDisplaySync, ModelTransformsAreBuiltOnceFromThePlacement) {
  auto object = Object(Cube(), 3, -4, 5);
  object->RotateWXYZ(30, 0, 0, 1, nullptr);
  // Nothing is built by placing or turning the object; the transforms stay null until
  // BuildModelTransforms is called.
  ASSERT_EQ(object->GetWorldToModel(), nullptr);
  ASSERT_TRUE(object->BuildModelTransforms());
  vtkTransform* worldToModel = object->GetWorldToModel();
  vtkTransform* modelToWorld = object->GetModelToWorld();
  ASSERT_NE(worldToModel, nullptr);
  ASSERT_NE(modelToWorld, nullptr);
  const double model[3] = {0.5, -0.5, 0.5};
  double world[3], expected[3], back[3];
  modelToWorld->TransformPoint(model, world);
  meshtest::ToWorld(object.get(), model, expected);
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(world[i], expected[i], 1e-12);
  // Sending the world point back must give the model point again, which shows the two transforms
  // are inverses of each other.
  worldToModel->TransformPoint(world, back);
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(back[i], model[i], 1e-12);
  // Moving the object afterwards keeps the transforms as built.
  const double elsewhere[3] = {10, 10, 10};
  object->SetPosition(elsewhere);
  ASSERT_TRUE(object->BuildModelTransforms());
  // The second build succeeds but keeps the existing transform, so pointers fetched earlier stay
  // valid and still map to the old placement.
  EXPECT_EQ(object->GetWorldToModel(), worldToModel);
  modelToWorld->TransformPoint(model, world);
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(world[i], expected[i], 1e-12);
}

TEST(TPolyObjectVTKDisplaySync, FlatPlacementBuildsNoModelTransformsUntilItIsInvertible) {
  auto object = Object(Cube());
  // A zero scale along y flattens the object, so its matrix has no inverse and neither transform
  // may be left behind half built.
  object->GetActor()->SetScale(1, 0, 1);
  EXPECT_FALSE(object->BuildModelTransforms());
  EXPECT_EQ(object->GetWorldToModel(), nullptr);
  EXPECT_EQ(object->GetModelToWorld(), nullptr);
  // The earlier refusal is not remembered. With scale 2 about the origin, world y 4 comes back as
  // model y 2.
  object->GetActor()->SetScale(2, 2, 2);
  ASSERT_TRUE(object->BuildModelTransforms());
  const double world[3] = {2, 4, 6};
  double model[3];
  object->GetWorldToModel()->TransformPoint(world, model);
  EXPECT_NEAR(model[1], 2, 1e-12);
}

TEST(TPolyObjectVTKDisplaySync, PickLocatorFollowsTheCurrentMesh) {
  vltest::App();
  auto object = Object(Cube());
  EXPECT_EQ(object->GetPickLocator(), nullptr);
  object->BuildPickLocator();  // no 3D view: built, handed to no picker
  vtkCellLocator* locator = object->GetPickLocator();
  ASSERT_NE(locator, nullptr);
  EXPECT_EQ(locator->GetDataSet(), object->GetPolyData());
  EXPECT_EQ(locator->GetMaxLevel(), 4);
  // With automatic off, the locator uses the level set above instead of deriving a depth from the
  // cell count.
  EXPECT_EQ(locator->GetAutomatic(), 0);
  EXPECT_EQ(locator->GetCacheCellBounds(), 1);
  // A segment along x that crosses the whole cube. The first hit is the face at x = -0.5, at t =
  // (5 - 0.5) / 10 = 0.45.
  const double a[3] = {-5, 0.1, 0.2}, b[3] = {5, 0.1, 0.2};
  double t = 0, x[3], pcoords[3];
  int sub = 0;
  ASSERT_TRUE(locator->IntersectWithLine(a, b, 0.0, t, x, pcoords, sub));
  EXPECT_NEAR(x[0], -0.5, 1e-9);
  // A larger mesh: the same locator, rebuilt on it.
  object->SetPolyData(Cube(4));
  object->BuildPickLocator();
  EXPECT_EQ(object->GetPickLocator(), locator);
  EXPECT_EQ(locator->GetDataSet(), object->GetPolyData());
  ASSERT_TRUE(locator->IntersectWithLine(a, b, 0.0, t, x, pcoords, sub));
  // The cube of edge 4 has its near face at -2; a search tree left over from the old mesh would
  // not give this.
  EXPECT_NEAR(x[0], -2, 1e-9);
}

TEST(TPolyObjectVTKDisplaySync, PickLocatorIsHandedToTheViewsPickerOnceAndTakenBackWithTheObject) {
  vltest::App();
  // Declared before the services so that it is destroyed after them.
  TRenderWindow window;
  WindowServices services(&window);
  vtkCellPicker* picker = window.GetCellPicker();
  ASSERT_NE(picker, nullptr);
  // The picker keeps its locators by reference: the count shows whether it holds this one.
  vtkSmartPointer<vtkCellLocator> locator;
  {
    auto object = Object(Cube());
    object->BuildPickLocator();
    // This extra reference keeps the locator alive after the object is gone, so its count can
    // still be read.
    locator = object->GetPickLocator();
    ASSERT_NE(locator, nullptr);
    EXPECT_EQ(locator->GetReferenceCount(), 3);  // the object, the picker and this test
    object->BuildPickLocator();                   // rebuilt, not handed over twice
    EXPECT_EQ(locator->GetReferenceCount(), 3);
  }
  // The object is gone: the picker no longer searches its mesh.
  EXPECT_EQ(locator->GetReferenceCount(), 1);
}
