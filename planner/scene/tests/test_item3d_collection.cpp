// The 3D item collection's data: creation by kind with names and states, the panoramic curves,
// removal of incomplete items, the lookups and counters, the overrides of the base, and a
// project's COLLECTION_3D:: section read back into a fresh collection.

#include "Item3DSceneSupport.h"

#include "CXml.h"
#include "TCPRCurve.h"
#include "TCurveSource.h"
#include "TCurveVTK.h"
#include "TFlyCamera.h"
#include "TImplantVTK.h"
#include "TNerve.h"
#include "TObject3DSelection.h"
#include "TSphereIndicator.h"
#include "TThinslab.h"
#include "TToothMarker.h"

#include <QTemporaryDir>

#include <cmath>
#include <typeinfo>

namespace {

using scenetest::Item3DScene;

// Keys are made by plain joining, as in COLLECTION_3D::OBJECTS_COUNT, so the closing colons belong
// to the prefix.
const QString kSection = "COLLECTION_3D::";

// Two points make a curve complete.
void MakeComplete(TObject3D* curve) {
  while (curve->GetPointCount() < 2) ASSERT_TRUE(curve->AllocatePoint());
}

// The scene owns the collection and the services, and the fixture merely holds references to them.
// A test that needs counts or numbering from zero makes its own collection instead.
class Item3DCollectionTest : public ::testing::Test {
 protected:
  TImplant* Implant(const std::array<double, 3>& at) { return scene.AddImplant(at); }

  // A library tooth (kind 32, IMPLANT_TYPE 1) at the tooth position.
  TImplant* Tooth(const QString& position, const std::array<double, 3>& at) {
    // CreateImplant with 1 gives a surface object; the following calls turn it into a tooth. Name
    // and position get the same text, and a marker with that text as its name belongs to this
    // tooth.
    TImplant* tooth = collection.CreateImplant(1, false);
    tooth->SetType(_TOOTH);
    tooth->SetName(position);
    tooth->SetToothPosition(position);
    tooth->SetGenericMesh(6.0, 8.0);
    const double up[3] = {0, 0, 1};
    tooth->PlaceAlong(at.data(), up);
    return tooth;
  }

  // Declared before the two references below, which are bound to members of the scene and need it
  // to be built first.
  Item3DScene scene;
  vltest::MessageRecorder recorder;
  TItem3DCollection& collection = *scene.collection;
  scenetest::Item3DServices& services = scene.services;
};

// ---- creation ----------------------------------------------------------------------------------

TEST_F(Item3DCollectionTest, AddObjectCreatesByKindAndEndsWithTheSubType) {
  // The request and the result are listed apart because they can differ: asking for a tooth, a
  // mesh object or a curve with sub kind 33 gives a TImplant that reports the implant kind. The
  // sub kind asked for is kept in each row.
  const struct {
    int type;
    int subType;
    // A reference is fine here, as the type_info objects that typeid gives live as long as the
    // program.
    const std::type_info& made;
    int madeType;
    const char* name;  // "" when the kind keeps its own
    bool active;
    bool drawing;
  } cases[] = {
      {_NERVE, 0, typeid(TNerve), _NERVE, "Nerve", true, true},
      {_CPR_CURVE, 24, typeid(TCPRCurve), _CPR_CURVE, "curve", false, true},
      {_CPR_CURVE, 26, typeid(TCPRCurve), _CPR_CURVE, "curve", false, true},
      {_IMPLANT, 33, typeid(TImplant), _IMPLANT, "noname", true, true},
      {_IMPLANT, _FIXATION_PIN, typeid(TImplant), _IMPLANT, "noname", true, true},
      {_TOOTH, 33, typeid(TImplant), _IMPLANT, "noname", true, true},
      {_MESH_OBJECT, 0, typeid(TImplant), _IMPLANT, "noname", true, true},
      {_CURVE, 33, typeid(TImplant), _IMPLANT, "noname", true, true},
      {_FLY_CAMERA, 4, typeid(TFlyCamera), _FLY_CAMERA, "Fly Camera1", true, true},
      {_THIN_SLAB, 34, typeid(TThinslab), _THIN_SLAB, "Thin Slab1", true, true},
      {_TOOTH_MARKER, 0, typeid(TToothMarker), _TOOTH_MARKER, "", false, false},
      {_SELECTION, 0, typeid(TObject3DSelection), _SELECTION, "", false, false},
      {_SPHERE_INDICATOR, 0, typeid(TSphereIndicator), _SPHERE_INDICATOR, "", false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "kind " << c.type << " sub kind " << c.subType);
    // A new collection for each row keeps the count at 1 and lets the numbered names start afresh.
    TItem3DCollection fresh;
    TObject3D* item = fresh.AddObject(static_cast<TObjectType>(c.type), c.subType);
    ASSERT_NE(item, nullptr);
    // typeid on the dereferenced pointer gives the class actually made, not the base. The null
    // check above must come first, because typeid throws on a dereferenced null pointer.
    EXPECT_EQ(typeid(*item), c.made);
    EXPECT_EQ(fresh.GetCount(), 1);
    EXPECT_EQ(item->GetType(), c.madeType);
    EXPECT_EQ(item->GetSubType(), c.subType);
    if (*c.name) {
      EXPECT_EQ(item->GetName(), c.name);
    }
    EXPECT_EQ(fresh.GetActiveItem() == item, c.active);
    EXPECT_EQ(item->IsDrawing(), c.drawing ? 1 : 0);
  }
  // These kinds make nothing, and a refused request must not leave a half-made item in the count.
  // _CURVE stands in both lists: with sub kind 33 it makes a TImplant, with 0 it gives null.
  for (int type : {_NO_OBJECT, _CURVE, _DISTANCE, _SCULPTING_POLYGON}) {
    SCOPED_TRACE(type);
    TItem3DCollection fresh;
    EXPECT_EQ(fresh.AddObject(static_cast<TObjectType>(type), 0), nullptr);
    EXPECT_EQ(fresh.GetCount(), 0);
  }
}

TEST_F(Item3DCollectionTest, FlyCameraAndThinSlabsAreFoundAgain) {
  TObject3D* camera = collection.AddObject(_FLY_CAMERA, 5);
  // Without this the camera would still be active from its creation, and the check below could not
  // show that asking for it again activates it.
  collection.SetActiveItem(nullptr);
  EXPECT_EQ(collection.AddObject(_FLY_CAMERA, 7), camera);
  // The same camera comes back, but it takes over the sub kind of the latest request: 5 becomes 7.
  EXPECT_EQ(camera->GetSubType(), 7);
  EXPECT_EQ(collection.GetActiveItem(), camera);

  TObject3D* panoramicSlab = collection.AddObject(_THIN_SLAB, _LAYOUT_THIN_SLAB);
  EXPECT_EQ(panoramicSlab->GetName(), "Thin Slab2");
  EXPECT_EQ(collection.AddObject(_THIN_SLAB, _LAYOUT_THIN_SLAB), panoramicSlab);
  // Slabs are looked up by sub kind. Asking for the layout slab twice gave one object, while sub
  // kind 0 adds another, which makes the count 2.
  TObject3D* mprSlab = collection.AddObject(_THIN_SLAB, 0);
  EXPECT_NE(mprSlab, panoramicSlab);
  EXPECT_EQ(collection.CountItems(_THIN_SLAB, false), 2);
}

TEST_F(Item3DCollectionTest, NamesAreUniqueAndNervesAreNumbered) {
  QStringList curves;
  for (int i = 0; i < 3; ++i) curves << collection.CreateCPRCurve("curve")->GetName();
  EXPECT_EQ(curves, (QStringList{"curve", "curve1", "curve2"}));
  // The first free number: a gap is filled again.
  collection.GetItem(1)->SetName("other");
  // The three curves were curve, curve1 and curve2. Renaming the one at index 1 frees curve1, and
  // that name is taken before curve3 is thought of.
  EXPECT_EQ(collection.CreateCPRCurve("curve")->GetName(), "curve1");

  TObject3D* first = collection.AddObject(_NERVE, 0);
  // Completed before the next nerve is added, so that neither is an incomplete item when the
  // following one gets its number.
  MakeComplete(first);
  TObject3D* second = collection.AddObject(_NERVE, 0);
  EXPECT_EQ(first->GetName(), "Nerve");
  EXPECT_EQ(second->GetName(), "Nerve1");

  // Set after the second nerve exists and before the third is made, so the third shows that the
  // step is taken over at creation.
  services.nerveStep = 3;
  MakeComplete(second);
  auto* third = dynamic_cast<TNerve*>(collection.AddObject(_NERVE, _LEFT_NERVE));
  ASSERT_NE(third, nullptr);
  // The sub kind plays no part in the name: a left nerve takes the next number in the same row as
  // the others.
  EXPECT_EQ(third->GetName(), "Nerve2");
  EXPECT_EQ(third->GetStepDistance(), 3) << "the main window's step";
}

// The name alone decides. The jaw is 1 for Mandible_CPR, -1 for Maxilla_CPR and 0 otherwise, and
// the match is exact: maxilla_cpr in small letters gets 0. Custom and PathTracker get sub kind 24,
// the other names 25.
TEST_F(Item3DCollectionTest, CurveNameChoosesJawAndSubType) {
  services.layoutType = 5;
  const struct {
    const char* name;
    int jaw;
    int subType;
  } cases[] = {{"Mandible_CPR", 1, 25}, {"Maxilla_CPR", -1, 25}, {"Custom", 0, 24},
               {"PathTracker", 0, 24},  {"curve", 0, 25},        {"maxilla_cpr", 0, 25}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TItem3DCollection fresh;
    TCPRCurve* curve = fresh.CreateCPRCurve(c.name);
    ASSERT_NE(curve, nullptr);
    EXPECT_EQ(curve->GetJaw(), c.jaw);
    EXPECT_EQ(curve->GetSubType(), c.subType);
    // With the layout manager: the layout, the axial plane, the counter, editing, and current in
    // the panoramic view.
    EXPECT_EQ(curve->GetOwnerLayout(), 5);
    EXPECT_TRUE(curve->IsOwnerPlaneDefined());
    EXPECT_EQ(fresh.GetCurvesCreated(), 1);
    EXPECT_EQ(curve->IsDrawing(), 1);
    EXPECT_EQ(curve->GetOwnView(), scene.View(CPR));
    EXPECT_EQ(fresh.GetCurrentCPR(), curve);
    EXPECT_EQ(fresh.IsCurrentCPRMaxilla(), c.jaw == -1);
  }
}

// Takes the surroundings away in two steps. Without a layout manager the curve is neither counted
// nor opened for editing; with a manager but no windows it is counted, yet has no axial plane and
// no view of its own.
TEST_F(Item3DCollectionTest, CurveWithoutLayoutManagerOrWindows) {
  services.hasLayoutManager = false;
  TCPRCurve* bare = collection.CreateCPRCurve("Maxilla_CPR");
  EXPECT_FALSE(bare->IsOwnerPlaneDefined());
  EXPECT_EQ(bare->IsDrawing(), 0);
  EXPECT_EQ(collection.GetCurvesCreated(), 0);
  // The jaw comes from the name, so it is set even when nothing else is there.
  EXPECT_EQ(bare->GetJaw(), -1);

  services.hasLayoutManager = true;
  services.windows.clear();
  TCPRCurve* windowless = collection.CreateCPRCurve("curve");
  EXPECT_FALSE(windowless->IsOwnerPlaneDefined());
  EXPECT_EQ(windowless->GetOwnView(), nullptr);
  // The first curve was not counted, so the second one brings the counter to 1, not 2.
  EXPECT_EQ(collection.GetCurvesCreated(), 1);
  collection.SetCurrentCPR(windowless);
  EXPECT_EQ(collection.GetCurrentCPR(), windowless);
  // Choosing the current curve hides the others even when there is no window to draw in.
  EXPECT_EQ(bare->IsVisible(), 0);
}

TEST_F(Item3DCollectionTest, CurrentCurveIsTheOneVisibleAndRestoresItsAxialPlane) {
  TCPRCurve* dental = collection.CreateCPRCurve("Mandible_CPR");
  TCPRCurve* custom = collection.CreateCPRCurve("Custom");
  // The newest curve becomes current by itself, which hides and disables the one before it.
  EXPECT_EQ(collection.GetCurrentCPR(), custom);
  EXPECT_EQ(dental->IsVisible(), 0);
  EXPECT_EQ(dental->IsEnabled(), 0);

  // The axial view moved since the dental curve was drawn: making it current brings it back.
  TWidget2D* axial = scene.View(AXIAL);
  // Moves the axial view to another slice, z = 3, so that coming back to the centre below can be
  // told from never having left.
  const double moved[3] = {12, 12, 3};
  axial->GetProvider()->SetOrigin(moved);
  collection.SetCurrentCPR(dental);
  EXPECT_EQ(collection.GetCurrentCPR(), dental);
  EXPECT_EQ(custom->IsVisible(), 0);
  double origin[3];
  axial->GetOrigin(origin);
  // z is the slice the axial view shows, and it must be back at the height where the dental curve
  // was drawn.
  EXPECT_DOUBLE_EQ(origin[2], Item3DScene::kCentre[2]);
  EXPECT_FALSE(collection.IsCurrentCPRMaxilla());

  // The length range follows the curve source.
  for (double x : {40.0, 80.0, 120.0}) {
    // The pixels lie on a slanting line: (40, 70), (80, 80) and (120, 90). They go through the
    // axial view, which turns them into positions in the volume.
    const double pixel[2] = {x, 60.0 + x / 4};
    ASSERT_TRUE(dental->AppendPoint(pixel, axial));
  }
  // Rebuilt after the last point, so that the samples counted below come from all three.
  dental->RebuildCurve(0);
  const TCurveSource* source = collection.GetCurrentCPRSource();
  ASSERT_NE(source, nullptr);
  // The -1 values show that both ends of the range are really written.
  double range[2] = {-1, -1};
  collection.GetCurrentCPRLengthRange(range);
  EXPECT_EQ(range[0], 0.0);
  // The range ends at half the number of samples: 100 samples would give 0 to 50.
  EXPECT_DOUBLE_EQ(range[1], 0.5 * source->GetSampleCount());
  EXPECT_GT(range[1], 0.0);

  collection.SetCurrentCPR(nullptr);
  EXPECT_EQ(collection.GetCurrentCPR(), nullptr);
  EXPECT_EQ(collection.GetCurrentCPRSource(), nullptr);
  // With no current curve both ends are set to 0. The array still holds the dental curve's range
  // at this point, so a call that wrote nothing would be noticed.
  collection.GetCurrentCPRLengthRange(range);
  EXPECT_EQ(range[0], 0.0);
  EXPECT_EQ(range[1], 0.0);
  EXPECT_FALSE(collection.IsCurrentCPRMaxilla());

  collection.SetCurrentCPR(custom);
  // Hiding the curves also ends the role of the current one, so a caller must be ready for null
  // afterwards.
  collection.HideCPRCurves();
  EXPECT_EQ(collection.GetCurrentCPR(), nullptr);
}

// The result is -1 when there was no current curve, 0 when one was deleted and none follows, and 1
// when another curve became current.
TEST_F(Item3DCollectionTest, DeleteCurrentCurve) {
  const struct {
    const char* what;
    int curves;
    bool selectNext;
    int result;
    bool nextCurrent;
  } cases[] = {{"no curve", 0, true, -1, false},
               {"the only curve", 1, true, 0, false},
               {"two curves, next selected", 2, true, 1, true},
               {"two curves, none selected", 2, false, 0, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    collection.DeleteAllItems();
    // Set back for each row, because the indicator must be hidden exactly once per call, even in
    // the row without a curve.
    services.shapeIndicatorHidden = 0;
    std::vector<TCPRCurve*> curves;
    for (int i = 0; i < c.curves; ++i) {
      // Each new curve takes over as current, so with two of them the second is deleted and the
      // first, curves.front(), is the one left to follow.
      curves.push_back(collection.CreateCPRCurve("curve"));
      MakeComplete(curves.back());
    }
    EXPECT_EQ(collection.DeleteCurrentCPR(c.selectNext), c.result);
    EXPECT_EQ(services.shapeIndicatorHidden, 1);
    // The max keeps the row without a curve at 0 instead of -1.
    EXPECT_EQ(collection.CountItems(_CPR_CURVE, false), std::max(0, c.curves - 1));
    EXPECT_EQ(collection.GetCurrentCPR() != nullptr, c.nextCurrent);
    if (c.nextCurrent) {
      EXPECT_EQ(collection.GetCurrentCPR(), curves.front());
    }
  }
}

// ---- incomplete items --------------------------------------------------------------------------

TEST_F(Item3DCollectionTest, InvalidItemsGoEvenWhenTheyFollowEachOther) {
  TImplant* implant = Implant({6, 12, 8});
  // The order matters: implant, empty nerve, complete curve, then two empty curves side by side at
  // 3 and 4. Removing 3 moves 4 into its place, so a loop that simply stepped on would leave the
  // last one behind.
  TObject3D* nerve = collection.AddObject(_NERVE, 0);  // no points yet
  TCPRCurve* complete = collection.CreateCPRCurve("curve");
  MakeComplete(complete);
  collection.CreateCPRCurve("curve");
  collection.CreateCPRCurve("curve");
  ASSERT_EQ(collection.GetCount(), 5);

  collection.DeleteInvalidItems();
  ASSERT_EQ(collection.GetCount(), 2);
  // The survivors close up without changing their order: the complete curve moves from index 2 to
  // 1.
  EXPECT_EQ(collection.GetItem(0), implant);
  EXPECT_EQ(collection.GetItem(1), complete);
  // The nerve may no longer exist, so its pointer is used here just as a value to look for and is
  // not followed.
  EXPECT_EQ(collection.IndexOf(nerve), -1);
  // Three items were removed, but the table is refreshed once for the whole call.
  EXPECT_EQ(services.implantTableRefreshes, 1);

  collection.DeleteInvalidItems();
  EXPECT_EQ(services.implantTableRefreshes, 1) << "nothing deleted, no refresh";

  // A single incomplete curve or nerve on request; other kinds stay.
  TCPRCurve* single = collection.CreateCPRCurve("curve");
  // One point is still below the two that make a curve complete.
  ASSERT_TRUE(single->AllocatePoint());
  collection.DeleteIfIncomplete(implant);
  collection.DeleteIfIncomplete(complete);
  collection.DeleteIfIncomplete(single);
  EXPECT_EQ(collection.GetCount(), 2);
  EXPECT_EQ(collection.IndexOf(single), -1);
}

// The nerve has no points and the curve has two, so ending the mode must remove the first and keep
// the second, merely closing it for editing.
TEST_F(Item3DCollectionTest, RefreshEndsEditingAndTheMode) {
  TObject3D* nerve = collection.AddObject(_NERVE, 0);
  TCPRCurve* curve = collection.CreateCPRCurve("curve");
  MakeComplete(curve);
  collection.SetMode(TItem3DCollection::kModeCPRCurve);
  ASSERT_EQ(curve->IsDrawing(), 1);

  collection.ClearMode();
  EXPECT_EQ(collection.IndexOf(nerve), -1);
  EXPECT_EQ(curve->IsDrawing(), 0);
  EXPECT_EQ(collection.GetMode(), 0);
  EXPECT_EQ(collection.GetActiveItem(), nullptr);
}

// ---- deletion ----------------------------------------------------------------------------------

TEST_F(Item3DCollectionTest, DeletingALibraryToothTakesItsMarkerAndRecounts) {
  TImplant* tooth = Tooth("11", {8, 12, 8});
  TToothMarker* marker = collection.CreateToothMarker();
  // A marker belongs to a tooth when its name equals the tooth position. Marker 11 therefore goes
  // with tooth 11, while 21 stays.
  marker->SetName("11");
  TToothMarker* otherMarker = collection.CreateToothMarker();
  otherMarker->SetName("21");

  EXPECT_TRUE(collection.DeleteItemAndRecheck(collection.IndexOf(tooth)));
  EXPECT_TRUE(tooth->IsDeleted()) << "kept for undo";
  // The tooth stays in memory for undo, but its marker leaves the collection at once.
  EXPECT_EQ(collection.IndexOf(marker), -1);
  EXPECT_NE(collection.IndexOf(otherMarker), -1);
  EXPECT_EQ(services.inCheck, (std::vector<int>{1, 0}));

  services.inCheck.clear();
  // Indexes outside the list, on either side, are refused with false, and no recount is run for
  // them.
  EXPECT_FALSE(collection.DeleteItemAndRecheck(99));
  EXPECT_FALSE(collection.DeleteItemAndRecheck(-1));
  EXPECT_TRUE(services.inCheck.empty());
}

// The collection keeps separate pointers to its main implant and selection object. Each must be
// let go when the item is deleted, or later calls would use an object that is no longer there.
TEST_F(Item3DCollectionTest, ItemsThatGoForGoodLeaveNoReferenceBehind) {
  TImplant* main = Implant({6, 12, 8});
  collection.SetMainImplant(main);
  ASSERT_EQ(collection.GetMainImplant(), main);
  // Kept for undo, and for good: no longer the reference either way.
  collection.DeleteItemByPointer(main);
  EXPECT_EQ(collection.GetMainImplant(), nullptr);
  EXPECT_FALSE(collection.HasMainImplant());
  // This can be called on main because the first deletion kept the object alive for undo. From
  // here on the pointer must not be followed.
  collection.DeleteItemWithForce(main, 1);
  EXPECT_EQ(collection.GetMainImplant(), nullptr);
  EXPECT_FALSE(collection.HasMainImplant());

  collection.AddObject(_SELECTION, 0);
  ASSERT_NE(collection.GetSelectionObject(), nullptr);
  collection.DeleteItemByPointer(collection.GetSelectionObject());
  EXPECT_EQ(collection.GetSelectionObject(), nullptr);
  collection.ToggleInSelection(Implant({12, 12, 8}));  // nothing to toggle in: no crash
  collection.ClearSelection();
}

TEST_F(Item3DCollectionTest, FullCollectionCreatesNothing) {
  while (!collection.IsFull()) ASSERT_NE(collection.CreateToothMarker(), nullptr);
  // Drops earlier messages, so that the four counted below belong to the four refused requests.
  recorder.Clear();
  // The four creation paths must each check for room themselves. All return null, and callers have
  // to expect that.
  EXPECT_EQ(collection.AddObject(_NERVE, 0), nullptr);
  EXPECT_EQ(collection.CreateCPRCurve("curve"), nullptr);
  EXPECT_EQ(collection.CreateImplant(0, true), nullptr);
  EXPECT_EQ(collection.AddObject(_FLY_CAMERA, 0), nullptr);
  EXPECT_EQ(collection.GetCount(), TObject3DCollection::kMaxItems);
  EXPECT_EQ(recorder.Messages().size(), 4u) << "each refusal says why";
  // A refused creation must leave no trace: the counters stay at 0, so later numbering has no gap,
  // and no item becomes active.
  EXPECT_EQ(collection.GetImplantCounter(), 0);
  EXPECT_EQ(collection.GetCurvesCreated(), 0);
  EXPECT_EQ(collection.GetActiveItem(), nullptr);

  // The counters did not move: the first nerve after room is made is still "Nerve".
  collection.DeleteItemByPointer(collection.GetItem(0));
  // Deleting one marker frees exactly one place. The refused nerve did not use up a number, so
  // this one is not named Nerve1.
  EXPECT_EQ(collection.AddObject(_NERVE, 0)->GetName(), "Nerve");
}

// ---- lookups and counters ----------------------------------------------------------------------

TEST_F(Item3DCollectionTest, ImplantNearPointPrefersTheNearestAlignedSelection) {
  // The implant is at x = 6 and the pin at 20. The point at 19 is 1 from the pin and 13 from the
  // implant, so the third row can answer with the implant only because the nearer pin is not
  // aligned.
  TImplant* implant = Implant({6, 12, 8});
  TImplant* pin = Implant({20, 12, 8});
  pin->SetSubType(_FIXATION_PIN);
  const struct {
    const char* what;
    bool implantSelected, implantAligned, pinSelected, pinAligned;
    std::array<double, 3> point;
    int result;
    TImplant* winner;
  } cases[] = {
      {"near the aligned pin", true, true, true, true, {19, 12, 8}, 2, pin},
      {"near the aligned implant", true, true, true, true, {7, 12, 8}, 1, implant},
      {"pin not aligned", true, true, true, false, {19, 12, 8}, 1, implant},
      {"nothing aligned", true, false, true, false, {19, 12, 8}, 0, nullptr},
      {"nothing selected", false, true, false, true, {19, 12, 8}, 0, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    implant->SetSelected(c.implantSelected);
    implant->SetViewAligned(c.implantAligned);
    pin->SetSelected(c.pinSelected);
    pin->SetViewAligned(c.pinAligned);
    // Filled with -1, so that origin and direction have to come from the call to match the winner.
    double origin[3] = {-1, -1, -1};
    double up[3] = {-1, -1, -1};
    EXPECT_EQ(collection.FindImplantNearPoint(c.point.data(), origin, up), c.result);
    // When nothing is found, the two arrays carry no result and are not looked at.
    if (!c.winner) continue;
    double expectedOrigin[3];
    double expectedUp[3];
    c.winner->GetOrigin(expectedOrigin);
    c.winner->GetUpDirection(expectedUp);
    for (int i = 0; i < 3; ++i) {
      EXPECT_DOUBLE_EQ(origin[i], expectedOrigin[i]);
      EXPECT_DOUBLE_EQ(up[i], expectedUp[i]);
    }
  }
}

TEST_F(Item3DCollectionTest, NeighbourImplantsOnBothSides) {
  // From x = 14 the nearest real neighbour is at 18, 4 units away, and the nearest on the other
  // side is at 6, 8 units away. The one at 24 is on the same side as 18 and must not be taken as
  // the opposite one.
  TImplant* subject = Implant({14, 12, 8});
  TImplant* right = Implant({18, 12, 8});
  TImplant* left = Implant({6, 12, 8});
  Implant({24, 12, 8});  // further on the same side as the nearest
  // This pin is 1 unit from the subject, closer than both answers, as are the hidden and the
  // deleted implant below. If one of the three were let in, it would push out a right answer.
  TImplant* pin = Implant({13, 12, 8});
  pin->SetSubType(_FIXATION_PIN);
  Implant({15, 12, 8})->SetVisible(0);
  collection.DeleteItemByPointer(Implant({14, 12, 9}));
  collection.CreateImplant(1, false)->SetGenericMesh(3, 6);  // a surface object at the origin

  TImplant* nearest = nullptr;
  TImplant* opposite = nullptr;
  ASSERT_TRUE(collection.FindNeighbourImplants(subject, &nearest, &opposite));
  EXPECT_EQ(nearest, right);
  EXPECT_EQ(opposite, left);

  TItem3DCollection alone;
  TImplant* only = alone.CreateImplant(0, false);
  // With no neighbour at all the call says false and also clears both pointers, which still hold
  // the answers of the call before.
  only->SetGenericMesh(3, 6);
  EXPECT_FALSE(alone.FindNeighbourImplants(only, &nearest, &opposite));
  EXPECT_EQ(nearest, nullptr);
  EXPECT_EQ(opposite, nullptr);
}

// One item for each way of being counted or left out: a real implant, a pin, a tooth, a hidden
// scan, an implant deleted for undo and one without a mesh. The counters differ in which of these
// they take.
TEST_F(Item3DCollectionTest, CountersAndPartLookups) {
  TImplant* implant = Implant({6, 12, 8});
  TImplant* pin = Implant({12, 12, 8});
  pin->SetSubType(_FIXATION_PIN);
  TImplant* tooth = Tooth("11", {18, 12, 8});
  TImplant* scan = collection.CreateImplant(1, false);
  scan->SetType(_MESH_OBJECT);
  scan->SetVisible(0);
  TImplant* deleted = Implant({24, 12, 8});
  collection.DeleteItemByPointer(deleted);
  collection.CreateImplant(0, false);  // no mesh yet
  TObject3D* nerve = collection.AddObject(_NERVE, 0);
  MakeComplete(nerve);

  // The three are the implant, the pin and the one without a mesh. Tooth and scan carry other
  // kinds, and the implant deleted for undo is not counted here.
  EXPECT_EQ(collection.CountItems(_IMPLANT, false), 3);
  EXPECT_EQ(collection.CountItems(_MESH_OBJECT, true), 3) << "tooth, scan, implant by sub kind";
  EXPECT_EQ(collection.CountItems(_FIXATION_PIN, true), 1);
  // This is the scan. It is hidden, so the count of visible models on the next line is 0.
  EXPECT_EQ(collection.CountModels(false), 1);
  EXPECT_EQ(collection.CountModels(true), 0);
  EXPECT_EQ(collection.CountImplantMeshes(false), 2) << "the deleted implant counts, no mesh not";
  // With true the deleted implant drops out and one is left. The pin is in neither count, although
  // it was made with the same helper.
  EXPECT_EQ(collection.CountImplantMeshes(true), 1);

  // Starts at -1 so that both outcomes can be seen: 1 when the actor is the implant's own mesh,
  // and 0 written when nothing matches.
  int part = -1;
  EXPECT_EQ(collection.FindImplantByPart(tooth->GetImplantMesh()->GetActor(), &part), tooth);
  EXPECT_EQ(part, 1);
  EXPECT_EQ(collection.FindImplantByPart(implant->GetImplantMesh()->GetActor(), &part), implant);
  // The deleted implant still has its mesh and actor, but a lookup by actor must not lead back to
  // it.
  EXPECT_EQ(collection.FindImplantByPart(deleted->GetImplantMesh()->GetActor(), &part), nullptr);
  EXPECT_EQ(part, 0);
  EXPECT_EQ(collection.FindImplantByPart(nullptr, &part), nullptr);

  auto* tube = dynamic_cast<TNerve*>(nerve)->GetTube();
  // A tube need not exist at this point, so the lookup is tested just when there is an actor to
  // look for.
  if (tube) {
    EXPECT_EQ(collection.FindNerveByActor(tube->GetActor()), nerve);
  }
  EXPECT_EQ(collection.FindNerveByActor(implant->GetImplantMesh()->GetActor()), nullptr);

  EXPECT_EQ(collection.FindToothMarker("11"), nullptr);
  TToothMarker* marker = collection.CreateToothMarker();
  marker->SetName("11");
  EXPECT_EQ(collection.FindToothMarker("11"), marker);

  EXPECT_EQ(collection.GetViewAlignedImplant(0), nullptr);
  // The pin is aligned as well, and was set first, yet the answer below is the implant.
  pin->SetViewAligned(true);
  implant->SetViewAligned(true);
  EXPECT_EQ(collection.GetViewAlignedImplant(0), implant);
  EXPECT_EQ(collection.GetViewAlignedImplant(1), nullptr);
  EXPECT_FALSE(implant->IsViewAligned());
  EXPECT_TRUE(pin->IsViewAligned()) << "only items of sub kind 33 are cleared";

  EXPECT_FALSE(collection.HasSleeves());
  EXPECT_FALSE(collection.HasGuideParts());
  implant->UpdateSleeve(1, 0);
  implant->UpdateGuidePart(1, 0, nullptr);
  EXPECT_EQ(collection.HasSleeves(), implant->GetSleeveObject() != nullptr);
  EXPECT_EQ(collection.HasGuideParts(), implant->GetGuideObject() != nullptr);
  // The comparisons above would also hold if nothing had been built. This line demands that the
  // sleeve really exists.
  EXPECT_TRUE(collection.HasSleeves());
}

// The right nerve is the answer as long as it is enabled. The left one comes up when the right
// exists but is disabled; a left nerve alone gives none.
TEST_F(Item3DCollectionTest, WizardNerves) {
  const struct {
    const char* what;
    bool left, right, rightEnabled;
    int expected;  // sub kind of the answer, 0 for none
  } cases[] = {{"none", false, false, true, 0},
               {"only the left one", true, false, true, 0},
               {"only the right one", false, true, false, _RIGHT_NERVE},
               {"both, right enabled", true, true, true, _RIGHT_NERVE},
               {"both, right disabled", true, true, false, _LEFT_NERVE}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TItem3DCollection fresh;
    for (int sub : {_LEFT_NERVE, _RIGHT_NERVE}) {
      if ((sub == _LEFT_NERVE && !c.left) || (sub == _RIGHT_NERVE && !c.right)) continue;
      TObject3D* nerve = fresh.AddObject(_NERVE, sub);
      MakeComplete(nerve);
      // Just the right nerve is switched, as it is the one whose state decides between the two.
      if (sub == _RIGHT_NERVE) nerve->SetEnabled(c.rightEnabled);
    }
    TNerve* found = fresh.GetWizardNerve();
    // Null is turned into 0, so a row expecting none and a row expecting a sub kind share one
    // comparison.
    EXPECT_EQ(found ? found->GetSubType() : 0, c.expected);
  }

  TObject3D* wizard = collection.AddObject(_NERVE, _LEFT_NERVE);
  // Ends the editing that creation started, so that the call below has something to switch on
  // again.
  wizard->FinishDrawing();
  // There is just a left nerve here, for which GetWizardNerve gives none in the table above.
  // Activation works all the same, because it goes by the active item.
  EXPECT_EQ(collection.ActivateWizardNerve(), wizard);
  EXPECT_EQ(wizard->IsDrawing(), 1);
  EXPECT_EQ(wizard->IsEnabled(), 1);
  // Now an ordinary nerve, sub kind 0, is active, and the wizard nerve must not be picked up in
  // its place.
  collection.SetActiveItem(collection.AddObject(_NERVE, 0));
  EXPECT_EQ(collection.ActivateWizardNerve(), nullptr);

  EXPECT_EQ(collection.IsActiveThinSlabEditing(), 0);
  collection.AddObject(_THIN_SLAB, 0);
  // A new slab is active and open for editing from the start, so creating it is enough to turn the
  // answer from 0 to 1.
  EXPECT_EQ(collection.IsActiveThinSlabEditing(), 1);
}

// ---- overrides ---------------------------------------------------------------------------------

TEST_F(Item3DCollectionTest, ChangedSelectionSelectsTheImplantRows) {
  TImplant* implant = Implant({6, 12, 8});
  // The result tells whether the selection changed: true the first time, false when the implant is
  // already selected. The table rows are sent for the change alone, so the list below holds one
  // entry and not two.
  EXPECT_TRUE(collection.SelectItem(implant, 0));
  EXPECT_FALSE(collection.SelectItem(implant, 0));
  EXPECT_EQ(services.selectedRows, (std::vector<TObject3D*>{implant}));
}

TEST_F(Item3DCollectionTest, SelectionObjectTogglesMembers) {
  EXPECT_EQ(collection.GetSelectionObject(), nullptr);
  collection.AddObject(_SELECTION, 0);
  TObject3DSelection* selection = collection.GetSelectionObject();
  ASSERT_NE(selection, nullptr);
  TImplant* a = Implant({6, 12, 8});
  TImplant* b = Implant({12, 12, 8});
  collection.ToggleInSelection(a);
  collection.ToggleInSelection(b);
  // The third call takes a out again, so b moves up from index 1 to 0.
  collection.ToggleInSelection(a);
  EXPECT_EQ(selection->GetMemberCount(), 1);
  EXPECT_EQ(selection->IndexOf(b), 0);
  collection.ClearSelection();
  EXPECT_EQ(selection->GetMemberCount(), 0);
}

TEST_F(Item3DCollectionTest, AutoCreatedCurveThroughThreeImagePoints) {
  TWidget2D* axial = scene.View(AXIAL);
  TCPRCurve* curve = collection.AutoCreateCPR(axial);
  ASSERT_NE(curve, nullptr);
  EXPECT_EQ(curve->GetName(), "Auto-created");
  ASSERT_EQ(curve->GetPointCount(), 3);
  T2DProvider* provider = axial->GetProvider();
  // The division is done on whole numbers before the result becomes a double, as the expected
  // points must match the pixels used. A width of 201 gives 50, not 50.25.
  const int w = provider->GetWidth();
  const int h = provider->GetHeight();
  // Three corners of an arch. For an image of 200 by 120 they are (50, 90), (100, 40) and (150,
  // 90), with the middle point nearer the top of the image.
  const double image[3][2] = {{double(w / 4), double(3 * h / 4)},
                              {double(w / 2), double(h / 3)},
                              {double(3 * w / 4), double(3 * h / 4)}};
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    double world[3];
    provider->ImageToWorld(image[i], world);
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(curve->GetPointData(i)[k], world[k], 1e-6);
  }
  // The finished curve is not left open for drawing, unlike one made with CreateCPRCurve, but it
  // is enabled.
  EXPECT_EQ(curve->IsDrawing(), 0);
  EXPECT_EQ(curve->IsEnabled(), 1);
  EXPECT_EQ(collection.AutoCreateCPR(nullptr), nullptr);
}

// ---- a project's section -----------------------------------------------------------------------

struct Summary {
  int type;
  int subType;
  QString name;
  int points;
  // Comparing two lists of summaries uses this for each entry, so a difference in order fails just
  // like a difference in content.
  bool operator==(const Summary& o) const {
    return type == o.type && subType == o.subType && name == o.name && points == o.points;
  }
};

// Lets the test framework print readable entries when two lists differ.
std::ostream& operator<<(std::ostream& out, const Summary& s) {
  return out << s.type << "/" << s.subType << " " << s.name.toStdString() << " (" << s.points
             << ")";
}

std::vector<Summary> Summarise(const TItem3DCollection& collection) {
  std::vector<Summary> all;
  for (int i = 0; i < collection.GetCount(); ++i) {
    TObject3D* item = collection.GetItem(i);
    const int type = item->GetType();
    // Selection, camera and slabs are left out of the comparison, since a load makes its own
    // selection object. Items deleted for undo are skipped because they are not written and could
    // not come back.
    if (type == _SELECTION || type == _FLY_CAMERA || type == _THIN_SLAB || item->IsDeleted()) {
      continue;
    }
    all.push_back({type, item->GetSubType(), item->GetName(), item->GetPointCount()});
  }
  return all;
}

// Saves one item of each kind, reads the file into a new collection and compares the lists. The
// details a summary does not hold, such as positions, jaw and tooth number, are then checked one
// by one.
TEST_F(Item3DCollectionTest, EveryKindComesBackFromTheProjectFile) {
  TObject3D* nerve = collection.AddObject(_NERVE, _RIGHT_NERVE);
  // The curves get different numbers of points, 3, 4 and 2, so points read into the wrong item
  // would show.
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(nerve->AllocatePoint());
  TCPRCurve* maxilla = collection.CreateCPRCurve("Maxilla_CPR");
  for (int i = 0; i < 4; ++i) ASSERT_TRUE(maxilla->AllocatePoint());
  // Created after the dental curve, which makes this one current for now. Loading must still end
  // with the dental curve as the current one.
  TCPRCurve* custom = collection.CreateCPRCurve("Custom");
  MakeComplete(custom);
  TImplant* implant = Implant({6, 12, 8});
  implant->SetName("36");
  implant->SetToothNumber(36);
  Tooth("11", {18, 12, 8});
  TImplant* scan = collection.CreateImplant(1, false);
  scan->SetType(_MESH_OBJECT);
  scan->SetName("Scan");
  scan->SetGenericMesh(5, 5);
  TToothMarker* marker = collection.CreateToothMarker();
  const double top[3] = {18, 12, 12};
  marker->SetMarker(top, "11");
  collection.AddObject(_SPHERE_INDICATOR, 0);
  collection.AddObject(_FLY_CAMERA, 0);
  collection.AddObject(_THIN_SLAB, 34);
  collection.AddObject(_SELECTION, 0);
  collection.DeleteItemByPointer(Implant({24, 12, 8}));  // kept for undo: not written
  // Ends editing and removes incomplete items. It has to come before the summary, which would
  // otherwise list items that are about to go.
  collection.ClearMode();
  const std::vector<Summary> before = Summarise(collection);
  // Nerve, two curves, implant, tooth, scan, marker and sphere indicator. The count guards against
  // comparing two short lists that happen to be equal.
  ASSERT_EQ(before.size(), 8u);

  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  const QString file = folder.filePath("plan.stlinfo");
  {
    // The store ends with this block, so what is read back can come from the file alone.
    CXml store;
    collection.SaveToXML(&store, kSection);
    ASSERT_EQ(store.SaveToFile(file), 1);
  }
  CXml read;
  // The two calls report success differently: SaveToFile gives 1, LoadFromFile gives 0.
  ASSERT_EQ(read.LoadFromFile(file), 0);
  TItem3DCollection loaded;
  loaded.LoadFromXML(&read, kSection);

  EXPECT_EQ(Summarise(loaded), before);
  EXPECT_FALSE(loaded.IsLoading());
  EXPECT_EQ(loaded.GetActiveItem(), nullptr);
  ASSERT_NE(loaded.GetSelectionObject(), nullptr);
  // The dental curve is current again, with its jaw.
  TCPRCurve* current = loaded.GetCurrentCPR();
  ASSERT_NE(current, nullptr);
  EXPECT_EQ(current->GetName(), "Maxilla_CPR");
  EXPECT_TRUE(loaded.IsCurrentCPRMaxilla());
  EXPECT_TRUE(current->IsOwnerPlaneDefined());
  // Implants are where they were.
  auto* implantBack = dynamic_cast<TImplant*>(loaded.FindItemByName("36"));
  ASSERT_NE(implantBack, nullptr);
  // The mesh has to be there before the origin is asked for, so this check ends the test instead
  // of going on without one.
  ASSERT_NE(implantBack->GetImplantMesh(), nullptr);
  double expected[3];
  double actual[3];
  implant->GetOrigin(expected);
  implantBack->GetOrigin(actual);
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(actual[i], expected[i], 1e-9);
  EXPECT_EQ(implantBack->GetToothNumber(), 36);
  // Found by kind, not by name, which shows that the surface object came back as a tooth and not
  // as a plain mesh.
  auto* toothBack = dynamic_cast<TImplant*>(loaded.FindItemOfType(_TOOTH));
  ASSERT_NE(toothBack, nullptr);
  EXPECT_EQ(toothBack->GetImplantType(), 1);
  EXPECT_EQ(toothBack->GetToothPosition(), "11");
  TToothMarker* markerBack = loaded.FindToothMarker("11");
  ASSERT_NE(markerBack, nullptr);
  markerBack->GetPosition(actual);
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(actual[i], top[i], 1e-9);
}

// Four entries, each incomplete in another way or whole. One that cannot be made must not stop
// those after it, and the user is told how many were lost.
TEST_F(Item3DCollectionTest, SectionWithMissingKeysLoadsWhatItCan) {
  CXml store;
  store.SetIntData(kSection + "OBJECTS_COUNT", 4);
  // 0: no kind at all; 1: a nerve with its points; 2: an implant with nothing but its kind;
  // 3: a kind no collection makes.
  store.SetStringData(kSection + "OBJECT_0::OBJECT_NAME", "lost");
  store.SetIntData(kSection + "OBJECT_1::OBJECT_TYPE", _NERVE);
  store.SetStringData(kSection + "OBJECT_1::OBJECT_NAME", "Left canal");
  // The number of points decides how many POINT_ entries are read, so it has to agree with the two
  // written below.
  store.SetIntData(kSection + "OBJECT_1::SHAPE_POINTS", 2);
  const double p[3] = {4, 5, 6};
  store.SetDoubleArrayData(kSection + "OBJECT_1::POINT_0::", p, 3);
  store.SetDoubleArrayData(kSection + "OBJECT_1::POINT_1::", p, 3);
  store.SetIntData(kSection + "OBJECT_2::OBJECT_TYPE", _IMPLANT);
  store.SetIntData(kSection + "OBJECT_3::OBJECT_TYPE", _DISTANCE);

  recorder.Clear();
  collection.LoadFromXML(&store, kSection);
  ASSERT_NE(collection.FindItemByName("Left canal"), nullptr);
  EXPECT_EQ(collection.FindItemByName("Left canal")->GetPointCount(), 2);
  // An implant with nothing but its kind is still made and kept, even though it has no mesh.
  EXPECT_EQ(collection.CountItems(_IMPLANT, false), 1);
  EXPECT_EQ(collection.FindItemByName("lost"), nullptr);
  bool told = false;
  // Other messages may be shown during the load, so the list is searched for the one that matters.
  // Its count of 2 covers objects 0 and 3; objects 1 and 2 were made.
  for (const auto& message : recorder.Messages()) {
    told = told || message.text.startsWith("2 objects of the project section");
  }
  EXPECT_TRUE(told);
  // The loading state must end even after a load with failures.
  EXPECT_FALSE(collection.IsLoading());
}

TEST_F(Item3DCollectionTest, LoadingReplacesEveryItem) {
  TImplant* old = Implant({6, 12, 8});
  old->SetName("old implant");
  // The main implant and the current curve are pointers into the old items. Loading removes those
  // items, so both pointers have to be gone afterwards.
  collection.SetMainImplant(old);
  collection.CreateCPRCurve("old curve");
  CXml empty;
  empty.SetIntData(kSection + "OBJECTS_COUNT", 0);
  // Cleared so that the names found below were reported by the load itself.
  services.removedBookmarks.clear();

  collection.LoadFromXML(&empty, kSection);
  EXPECT_EQ(collection.GetCount(), 1) << "only the new selection object";
  EXPECT_NE(collection.GetSelectionObject(), nullptr);
  EXPECT_TRUE(services.removedBookmarks.contains("old implant"));
  EXPECT_TRUE(services.removedBookmarks.contains("old curve"));
  EXPECT_EQ(collection.GetMainImplant(), nullptr);
  EXPECT_FALSE(collection.HasMainImplant());
  EXPECT_EQ(collection.GetCurrentCPR(), nullptr);
}

// Among the visible implants and pins set to follow the cross sections, the one nearest to the
// point is taken. The result is 0 for none, 1 for an implant and 2 for a pin, and its origin and
// axis are handed back.
TEST_F(Item3DCollectionTest, TheNearestShownFollowingImplantTakesTheCrossSections) {
  double origin[3], axis[3];
  const double point[3] = {10, 10, 8};
  const double normal[3] = {1, 0, 0};
  EXPECT_EQ(collection.FindFollowingImplant(point, normal, origin, axis), 0);  // none at all

  // The first implant of the collection counts too.
  TImplant* first = Implant({11, 10, 8});
  TImplant* far = Implant({20, 10, 8});
  TImplant* pin = Implant({30, 10, 8});
  pin->SetSubType(_FIXATION_PIN);
  // Three items are near enough to choose from, but none has been set to follow yet, so being
  // close is not sufficient.
  EXPECT_EQ(collection.FindFollowingImplant(point, normal, origin, axis), 0) << "none follows";
  for (TImplant* implant : {first, far, pin}) implant->SetFollowCrossSections(1);
  const struct {
    std::array<double, 3> at;
    TImplant* hidden;
    int expected;
    double x;
  } cases[] = {{{10, 10, 8}, nullptr, 1, 11},
               {{19, 10, 8}, nullptr, 1, 20},
               {{29, 10, 8}, nullptr, 2, 30},
               {{10, 10, 8}, first, 1, 20}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.x);
    // All three are set again in each row, so an implant hidden for one row is visible in the
    // next.
    for (TImplant* implant : {first, far, pin}) implant->SetVisible(implant == c.hidden ? 0 : 1);
    ASSERT_EQ(collection.FindFollowingImplant(c.at.data(), normal, origin, axis), c.expected);
    // Both implants give the result 1, so the x of the origin is what tells which of them was
    // taken.
    EXPECT_NEAR(origin[0], c.x, 1e-6);
    // The axis may point either way along z, so its size is compared and not its sign.
    EXPECT_NEAR(std::fabs(axis[2]), 1, 1e-6);
  }
}


}  // namespace
