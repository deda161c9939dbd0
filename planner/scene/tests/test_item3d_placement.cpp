// Placing implants, fixation pins, library teeth and the tray handle at a point, and dragging the
// selected implants: names, kinds, directions, what the main window is told, and the meshes the
// objects get when their files are not installed.

#include "Item3DCollectionTestSupport.h"

#include "TCPRCurve.h"
#include "TCurveSource.h"
#include "TImplantVTK.h"
#include "VectorFunctions.h"

namespace {

using item3dtest::MakeImplant;

// A unit vector along z. It serves as input and also as the default direction that implants and
// pins are expected to get.
const double kUp[3] = {0, 0, 1};

class Item3DPlacementTest : public ::testing::Test {
 protected:
  // Connects the services to this test's collection before the test body runs.
  Item3DPlacementTest() { services.collection = &collection; }

  // Copies the direction into an array returned by value, so a result stays as it was when the
  // implant moves later. The same holds for Origin below.
  static std::array<double, 3> Axis(TImplant* implant) {
    std::array<double, 3> axis{0, 0, 0};
    implant->GetAxisDirection(axis.data());
    return axis;
  }
  static std::array<double, 3> Origin(TImplant* implant) {
    std::array<double, 3> origin{0, 0, 0};
    implant->GetOrigin(origin.data());
    return origin;
  }

  // The collection is declared last and so is destroyed first, while the services and the recorder
  // are still alive.
  scenetest::WithApp app;
  scenetest::TestVolume volume;
  item3dtest::Services services;
  vltest::MessageRecorder recorder;
  item3dtest::Collection collection;
};

// The expected pointer must lead to three values. The tolerance is absolute and applies to each
// component, and the failure text names the component that is off.
void ExpectNear(const std::array<double, 3>& actual, const double* expected, double tolerance) {
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(actual[i], expected[i], tolerance) << "component " << i;
}

TEST_F(Item3DPlacementTest, ImplantAtPointTakesThePendingNamesInTurn) {
  collection.SetPendingNames({"36", "37"});
  const double p[3] = {10, 10, 4};
  // The length is 5, so the stored axis should be (0, 0.6, 0.8).
  const double tilted[3] = {0, 3, 4};  // normalised on the way in
  TImplant* first = collection.AddImplantAtPoint(p, tilted);
  ASSERT_NE(first, nullptr);
  const double unit[3] = {0, 0.6, 0.8};
  ExpectNear(Axis(first), unit, 1e-9);
  ExpectNear(Origin(first), p, 1e-9);
  // One of two names is used, so the index moves to 1 and the list stays. Taking the last name
  // empties the list, as checked after the second implant.
  EXPECT_EQ(collection.GetPendingIndex(), 1);
  EXPECT_EQ(services.implantCounterIncreases, 1);

  const double q[3] = {40, 10, 4};
  // A null direction is allowed and gives the default one.
  TImplant* second = collection.AddImplantAtPoint(q, nullptr);
  ASSERT_NE(second, nullptr);
  ExpectNear(Axis(second), kUp, 1e-9);
  EXPECT_TRUE(collection.GetPendingNames().isEmpty());
  EXPECT_EQ(services.libraryNames, (QStringList{"36", "37"}));

  // Without pending names the name is the item count.
  TImplant* third = collection.AddImplantAtPoint(q, kUp);
  ASSERT_NE(third, nullptr);
  // Two implants are in the table when the third is named, which gives "2": the count is read
  // before the new one is added.
  EXPECT_EQ(services.libraryNames.last(), "2");

  EXPECT_EQ(services.undoTexts, (QStringList{"Add Implant", "Add Implant", "Add Implant"}));
  // Implants report 0 here, while the pins in a later test report 1.
  EXPECT_EQ(services.modifyImplantsWhich, (std::vector<int>{0, 0, 0}));
  EXPECT_EQ(services.notified, (std::vector<TObject3D*>{first, second, third}));
  // The sum is 0 when all three parts are hidden, which is how a new implant starts.
  EXPECT_EQ(first->IsScanAbutmentVisible() + first->IsAnalogVisible() +
                first->IsHealingCapVisible(), 0);
  EXPECT_FALSE(collection.IsPlacementPending());
  EXPECT_TRUE(recorder.Messages().empty());
}

// When the library yields no implant, the call returns null and adds nothing. It also resets the
// tool state and redraws once, so the user is not left in a half-finished placement.
TEST_F(Item3DPlacementTest, ImplantLibraryWithoutAnImplantEndsThePlacement) {
  services.libraryGivesImplant = false;
  const double p[3] = {10, 10, 4};
  EXPECT_EQ(collection.AddImplantAtPoint(p, kUp), nullptr);
  EXPECT_EQ(collection.GetCount(), 0);
  EXPECT_EQ(services.toolStateResets, 1);
  EXPECT_EQ(services.FullRedraws(), 1);
  EXPECT_FALSE(collection.IsPlacementPending());
}

// A number counts as taken while an item in the table bears its name, and a deleted pin kept for
// undo is still in the table. Reusing its number would give two pins the same name after an undo.
TEST_F(Item3DPlacementTest, PinsTakeTheFirstFreeNumberAndDeletedPinsKeepTheirs) {
  const double p[3] = {10, 10, 4};
  TImplant* pin1 = collection.AddPinAtPoint(p);
  TImplant* pin2 = collection.AddPinAtPoint(p);
  ASSERT_NE(pin1, nullptr);
  ASSERT_NE(pin2, nullptr);
  EXPECT_EQ(pin1->GetName(), "pin_1");
  EXPECT_EQ(pin2->GetName(), "pin_2");
  EXPECT_EQ(pin2->property("pinname").toInt(), 2);
  EXPECT_EQ(pin1->GetSubType(), _FIXATION_PIN);

  collection.DeleteItemByPointer(pin1);  // kept for undo
  ASSERT_TRUE(pin1->IsDeleted());
  // "pin_1" is held by the deleted pin and "pin_2" by the second one, so the first free number is
  // 3.
  EXPECT_EQ(collection.AddPinAtPoint(p)->GetName(), "pin_3");
  // Renaming frees number 2, and the next pin takes that gap instead of going on to 4.
  pin2->SetName("renamed");
  EXPECT_EQ(collection.AddPinAtPoint(p)->GetName(), "pin_2");
  // Four pins were added in all: 1, 2, 3 and then 2 again.
  EXPECT_EQ(services.undoTexts.count("Add Pin"), 4);
  EXPECT_EQ(services.modifyImplantsWhich.back(), 1);
}

TEST_F(Item3DPlacementTest, PinWithoutItsMeshFileGetsAGenericMesh) {
  // The installation has no fixation_pin.stl: the pin is still made, with a stand-in mesh.
  const double p[3] = {10, 10, 4};
  TImplant* pin = collection.AddPinAtPoint(p);
  ASSERT_NE(pin, nullptr);
  ASSERT_NE(pin->GetImplantMesh(), nullptr);
  ExpectNear(Origin(pin), p, 1e-9);
  EXPECT_TRUE(recorder.Messages().empty()) << "no error box for the missing file";
}

// The direction of a pin depends on whether a panoramic curve exists, so the first pin is placed
// before the curve is made.
TEST_F(Item3DPlacementTest, PinDirection) {
  const double p[3] = {20, 12, 4};
  // Without a panoramic curve: the default implant direction.
  TImplant* free = collection.AddPinAtPoint(p);
  ExpectNear(Axis(free), kUp, 1e-9);

  // With one: across the arch, perpendicular to the curve at the nearest sample.
  scenetest::ViewPane pane(volume.Get());
  TCPRCurve* curve = collection.CreateCPRCurve("curve");
  ASSERT_NE(curve, nullptr);
  // The points are (10, 10), (20, 18) and (30, 10) at z = 4: a small arch with its top in the
  // middle, above the pin at (20, 12).
  for (int i = 0; i < 3; ++i) {
    const double point[3] = {10.0 + 10 * i, i == 1 ? 18.0 : 10.0, 4};
    const auto pixel = pane.Screen(point);
    ASSERT_TRUE(curve->AppendPoint(pixel.data(), pane.widget));
  }
  // The samples are built from the points here, so this must come before the source is asked for
  // its nearest sample.
  curve->RebuildCurve(1);
  const TCurveSource* source = collection.GetCurrentCPRSource();
  ASSERT_NE(source, nullptr);
  ASSERT_GT(source->GetSampleCount(), 0);
  // The test looks up the nearest sample and its frame on its own and then compares the pin with
  // that normal. The nulls stand for the parts of the frame that are not needed.
  const int sample = source->FindNearestSample(p);
  double normal[3];
  double tangent[3];
  ASSERT_TRUE(source->GetSampleFrame(nullptr, normal, nullptr, tangent, sample));
  TImplant* across = collection.AddPinAtPoint(p);
  ExpectNear(Axis(across), normal, 1e-9);
  // A zero dot product with the tangent confirms the right angle separately from the comparison
  // with the normal.
  EXPECT_NEAR(Dot(Axis(across).data(), tangent), 0.0, 1e-9);
}

TEST_F(Item3DPlacementTest, ToothAtPoint) {
  const double p[3] = {10, 10, 4};
  // With the last flag set, a marker is placed and no tooth, so null is the expected result and
  // not a failure. The same call with false gives the tooth.
  EXPECT_EQ(collection.AddToothAtPoint(p, "21", false, true), nullptr);
  EXPECT_EQ(collection.CountItems(_TOOTH_MARKER, false), 1);
  EXPECT_EQ(collection.CountItems(_TOOTH, false), 0);

  TImplant* tooth = collection.AddToothAtPoint(p, "11", false, false);
  ASSERT_NE(tooth, nullptr);
  EXPECT_EQ(tooth->GetType(), _TOOTH);
  EXPECT_EQ(tooth->GetSubType(), _MESH_OBJECT);
  EXPECT_EQ(tooth->GetImplantType(), 1);
  EXPECT_EQ(tooth->GetName(), "11");
  EXPECT_EQ(tooth->GetToothPosition(), "11");
  ASSERT_NE(tooth->GetImplantMesh(), nullptr) << "generic mesh when the library file is missing";
  ExpectNear(Origin(tooth), p, 1e-9);
  EXPECT_TRUE(tooth->IsSelected());
  // The last tool mode sent must be 1. Earlier entries in the list are not checked.
  EXPECT_EQ(services.toolModes.back(), 1);
  // Outside the tooth-marker layout every marker is hidden.
  for (int i = 0; i < collection.GetCount(); ++i) {
    if (collection.GetItem(i)->GetType() == _TOOTH_MARKER) {
      EXPECT_EQ(collection.GetItem(i)->IsVisible(), 0);
    }
  }
  EXPECT_TRUE(recorder.Messages().empty());
}

// The item keeps the name exactly as given, path parts included. The mesh file name must not
// contain "..", and the tooth gets a mesh all the same.
TEST_F(Item3DPlacementTest, ToothNameNeverLeavesTheLibraryFolder) {
  const double p[3] = {10, 10, 4};
  TImplant* tooth = collection.AddToothAtPoint(p, "../../x", false, false);
  ASSERT_NE(tooth, nullptr);
  EXPECT_EQ(tooth->GetName(), "../../x");
  EXPECT_FALSE(tooth->GetSTLFileName().contains(".."));
  EXPECT_NE(tooth->GetImplantMesh(), nullptr);
}

TEST_F(Item3DPlacementTest, TrayHandleFollowsTheCamera) {
  // Turns on the camera that the services offer. The handle's axis is then expected to equal their
  // camera direction and not the default one.
  services.hasCamera = true;
  const double p[3] = {10, 10, 4};
  TImplant* handle = collection.AddTrayHandle(p, 1);
  ASSERT_NE(handle, nullptr);
  EXPECT_EQ(handle->GetName(), "tray_handle");
  EXPECT_EQ(handle->GetType(), _TOOTH);
  EXPECT_EQ(handle->GetSubType(), _MESH_OBJECT);
  EXPECT_EQ(handle->GetColor(), QColor(Qt::green));
  ExpectNear(Axis(handle), services.cameraDirection, 1e-9);
  ExpectNear(Origin(handle), p, 1e-9);
  EXPECT_EQ(services.markerHidden, 1);
}

// Each offset counts from the origin stored at the start of the drag, not from the last position.
// After (1, -1, 0) and (2, -2, 0) the implant is at (12, 8, 4); adding the steps up would give
// (13, 7, 4).
TEST_F(Item3DPlacementTest, DraggingMovesTheSelectedImplantsFromTheirStoredOrigins) {
  const double a[3] = {10, 10, 4};
  const double b[3] = {30, 10, 4};
  const double c[3] = {50, 10, 4};
  TImplant* selected = MakeImplant(collection, a, kUp);
  TImplant* other = MakeImplant(collection, b, kUp);
  TImplant* late = MakeImplant(collection, c, kUp);
  selected->SetSelected(1);
  // Must follow the first selection and precede the second, since it decides which implants have
  // an origin to be moved from.
  collection.StoreImplantOrigins();
  late->SetSelected(1);  // selected after the drag started: it has no stored origin

  for (double step : {1.0, 2.0}) {
    const double offset[3] = {step, -step, 0};
    collection.MoveSelectedImplants(offset);
  }
  const double moved[3] = {12, 8, 4};
  ExpectNear(Origin(selected), moved, 1e-9);
  // This implant was not selected at any time, so it has to stay where it was made.
  ExpectNear(Origin(other), b, 1e-9);
  ExpectNear(Origin(late), c, 1e-9);
}

}  // namespace
