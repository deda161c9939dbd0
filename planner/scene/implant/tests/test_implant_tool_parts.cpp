// The implant's sleeve, guide part and model tool: the guide-tool library entries they are made
// from, where each solid lands along the implant axis, and the sleeve against the collision
// model: the depth probe against a slab (flat and tilted, in closed form) and the drill length
// it chooses from the sleeve's list.

#include "../../tests/Item3DSceneSupport.h"
#include "ImplantTestSupport.h"
#include "TGuideVTK.h"
#include "TItem3DCollection.h"
#include "TModelToolVTK.h"
#include "TObjectType.h"
#include "TSleeveVTK.h"

#include <QSettings>
#include <QTemporaryDir>

#include <vtkActor.h>
#include <vtkAppendPolyData.h>
#include <vtkCleanPolyData.h>
#include <vtkCubeSource.h>
#include <vtkMatrix4x4.h>
#include <vtkPolyData.h>
#include <vtkProperty.h>
#include <vtkTransform.h>
#include <vtkTransformPolyDataFilter.h>
#include <vtkTriangleFilter.h>

#include <algorithm>
#include <cmath>
#include <functional>

namespace {

using implanttest::ImplantTest;
using implanttest::Vec;

constexpr double kPi = 3.14159265358979323846;

// The placed mesh's extent along the axis, measured from `base` (model units).
std::pair<double, double> AxisStretch(TPolyObjectVTK* part, const Vec& base, const Vec& axis) {
  vtkPolyData* mesh = part->GetPolyData();
  double low = 1e300, high = -1e300;
  for (vtkIdType i = 0; i < mesh->GetNumberOfPoints(); ++i) {
    double p[4] = {0, 0, 0, 1}, w[4];
    mesh->GetPoint(i, p);
    p[3] = 1;
    part->GetActor()->GetMatrix()->MultiplyPoint(p, w);
    double along = 0;
    for (int k = 0; k < 3; ++k) along += (w[k] - base[k]) * axis[k];
    low = std::min(low, along);
    high = std::max(high, along);
  }
  return {low, high};
}

// A collection that takes ready-made items.
class ModelCollection : public TItem3DCollection {
 public:
  using TItem3DCollection::AppendItem;
};

class ImplantToolPartsTest : public ImplantTest {
 protected:
  ImplantToolPartsTest() {
    services.item3DCollection = &collection;
    for (int kind = 0; kind < 4; ++kind) {
      static const char* files[4] = {"sleeves.imp", "sleeves.pin", "models.imp", "models.pin"};
      stores[kind] = std::make_unique<QSettings>(folder.filePath(files[kind]), QSettings::IniFormat);
      services.toolLibraries[kind] = stores[kind].get();
    }
  }
  ~ImplantToolPartsTest() override {
    for (auto& library : services.toolLibraries) library = nullptr;
    services.item3DCollection = nullptr;
  }

  QSettings& Store(int kind) { return *stores[kind]; }

  // A collision model (kind 29) holding the mesh as it is, unplaced.
  void AddModel(vtkPolyData* mesh) {
    auto model = std::make_unique<TImplant>();
    model->SetGenericMesh(1, 1);
    model->SetType(_MODEL);
    TImplantVTK* body = model->GetImplantMesh();
    body->SetPolyData(mesh);
    vtkActor* actor = body->GetActor();
    actor->SetOrigin(0, 0, 0);
    actor->SetPosition(0, 0, 0);
    actor->SetOrientation(0, 0, 0);
    actor->SetScale(1, 1, 1);
    actor->SetUserMatrix(nullptr);
    collection.AppendItem(std::move(model));
  }

  TImplant* Model() { return qobject_cast<TImplant*>(collection.FindItemOfType(_MODEL)); }

  QTemporaryDir folder;
  ModelCollection collection;
  std::unique_ptr<QSettings> stores[4];
};

// A closed slab of 60 x 60 units and `thickness`, its lower face centred on `bottomCentre`,
// tilted by `degrees` about the x axis through its centre.
vtkSmartPointer<vtkPolyData> Slab(const Vec& bottomCentre, double thickness, double degrees) {
  vtkNew<vtkCubeSource> cube;
  cube->SetXLength(60);
  cube->SetYLength(60);
  cube->SetZLength(thickness);
  vtkNew<vtkTransform> tilt;
  tilt->Translate(bottomCentre[0], bottomCentre[1], bottomCentre[2] + thickness / 2);
  tilt->RotateX(degrees);
  vtkNew<vtkTransformPolyDataFilter> placed;
  placed->SetInputConnection(cube->GetOutputPort());
  placed->SetTransform(tilt);
  vtkNew<vtkTriangleFilter> triangles;
  triangles->SetInputConnection(placed->GetOutputPort());
  vtkNew<vtkCleanPolyData> merged;  // shared corners: a closed surface
  merged->SetInputConnection(triangles->GetOutputPort());
  merged->Update();
  auto mesh = vtkSmartPointer<vtkPolyData>::New();
  mesh->DeepCopy(merged->GetOutput());
  return mesh;
}

// ---- the library -----------------------------------------------------------------------------

TEST_F(ImplantToolPartsTest, LibrarySleeveEntriesBecomeTheSleeveData) {
  QSettings& sleeves = Store(TPlannerServices::kImplantSleeves);
  sleeves.setValue("B-second/dExtSleeve", 9);
  sleeves.setValue("A-first/dExtSleeve", 5);
  sleeves.setValue("A-first/dIntSleeve", 4);
  sleeves.setValue("A-first/lSlSleeve", 6);
  sleeves.setValue("A-first/hSlSleeve", 7);
  sleeves.setValue("A-first/drillLengthSleeve", "19;;23;-1;25");
  sleeves.setValue("A-first/reductionSystemSleeve", 0.5);
  sleeves.setValue("A-first/hexagon_diameterGuide", 7);
  sleeves.setValue("A-first/cylinder_hexagonGuide", 1);
  sleeves.setValue("A-first/lip_heightGuide", 1.5);
  sleeves.setValue("A-first/cut_sizeGuide", 2.5);
  sleeves.setValue("A-first/double_cutGuide", 1);
  sleeves.sync();

  auto implant = Place({10, 10, 6}, {0, 0, 1});
  implant->ApplyDefaultSleeve();  // the first group by name
  EXPECT_EQ(implant->GetSleeveName(), "A-first");
  EXPECT_DOUBLE_EQ(implant->GetSleeveOuterRadius(), 5);  // 2.5 mm in 0.5 mm units
  EXPECT_DOUBLE_EQ(implant->GetSleeveInnerRadius(), 4);
  EXPECT_DOUBLE_EQ(implant->GetSleeveLength(), 12);
  EXPECT_DOUBLE_EQ(implant->GetSleeveOffset(), 14);
  EXPECT_EQ(implant->GetSleeveDrillLengths(), (QList<double>{38, 46, 50}));
  EXPECT_DOUBLE_EQ(implant->GetSleeveReduction(), 0.5);  // kept in millimetres
  EXPECT_DOUBLE_EQ(implant->GetGuideHexagonRadius(), -7);  // circular head
  EXPECT_DOUBLE_EQ(implant->GetGuideLipHeight(), 3);
  EXPECT_DOUBLE_EQ(implant->GetGuideCutSize(), -5);  // two flats

  // The drill length then decides the offset, the reduction included: 33 - 10 - 6 - 0.5 mm.
  implant->SetDrillLength(66, 1);
  EXPECT_DOUBLE_EQ(implant->GetSleeveOffset(), 33);
  EXPECT_TRUE(messages.Messages().empty());

  // A tooth mesh (sub kind 32) takes no sleeve; a placed implant of sub kind 33 does.
  auto tooth = Place({30, 10, 6}, {0, 0, 1});
  tooth->SetSubType(_TOOTH);
  tooth->ApplySleeveByName("A-first");
  EXPECT_DOUBLE_EQ(tooth->GetSleeveOffset(), 40);
  auto placed = Place({50, 10, 6}, {0, 0, 1});
  placed->SetSubType(_MESH_OBJECT);
  placed->ApplySleeveByName("A-first");
  EXPECT_DOUBLE_EQ(placed->GetSleeveOffset(), 14);
}

// A missing entry, or one without a sleeve diameter, never becomes a sleeve of invented sizes: the
// name stays for the project, the sizes and meshes stay as they were, and every try says which
// entry is missing.
TEST_F(ImplantToolPartsTest, AMissingOrEmptyLibraryEntryLeavesTheToolUnsetAndSaysSoEachTime) {
  QSettings& sleeves = Store(TPlannerServices::kImplantSleeves);
  sleeves.setValue("Empty/drillLengthSleeve", "");
  sleeves.setValue("Good/dExtSleeve", 5);
  sleeves.sync();
  Store(TPlannerServices::kImplantModels).setValue("Tool/d1Model", 4);
  Store(TPlannerServices::kImplantModels).sync();

  for (const char* name : {"Empty", "Gone"}) {
    SCOPED_TRACE(name);
    messages.Clear();
    auto first = Place({10, 10, 6}, {0, 0, 1});
    auto second = Place({30, 10, 6}, {0, 0, 1});
    first->ApplySleeveByName("Good");
    first->UpdateSleeve(1, 1);
    ASSERT_NE(first->GetSleeveObject(), nullptr);
    const double outer = first->GetSleeveOuterRadius();
    first->ApplySleeveByName(name);
    second->ApplySleeveByName(name);
    EXPECT_EQ(CountMessages(QString("The guide-tool library \"sleeves.imp\" has no entry \"%1\". Its tool was left "
                                    "unset; choose an entry of the library for it.").arg(name)), 2);
    EXPECT_EQ(CountMessages("Sleeve Parameters are not set!"), 0);
    EXPECT_EQ(first->GetSleeveName(), name);
    EXPECT_DOUBLE_EQ(first->GetSleeveOuterRadius(), outer);
    EXPECT_EQ(first->GetSleeveObject(), nullptr) << "the sleeve of the entry before is not kept";
    EXPECT_DOUBLE_EQ(second->GetSleeveOffset(), 40);
  }

  messages.Clear();
  auto implant = Place({50, 10, 6}, {0, 0, 1});
  implant->ApplyModelToolByName("Tool");
  implant->UpdateModelTool(1, 0);
  ASSERT_NE(implant->GetModelToolObject(), nullptr);
  implant->ApplyModelToolByName("Gone");
  EXPECT_EQ(implant->GetModelToolObject(), nullptr);
  EXPECT_EQ(CountMessages("The guide-tool library \"models.imp\" has no entry \"Gone\". Its tool was left unset; "
                          "choose an entry of the library for it."), 1);

  // Sleeve data without a diameter handed over directly still gets the standard sleeve, said once.
  messages.Clear();
  implant->SetSleeveParameters(0, 0, 0, 0, QString(), 0);
  implant->SetSleeveParameters(0, 0, 0, 0, QString(), 0);
  EXPECT_EQ(CountMessages("Sleeve Parameters are not set!"), 1);
  EXPECT_DOUBLE_EQ(implant->GetSleeveOuterRadius(), 6);

  // An empty library changes nothing.
  auto third = Place({70, 10, 6}, {0, 0, 1});
  sleeves.clear();
  sleeves.sync();
  third->ApplyDefaultSleeve();
  EXPECT_TRUE(third->GetSleeveName().isEmpty());
  EXPECT_DOUBLE_EQ(third->GetSleeveOffset(), 40);
}

TEST_F(ImplantToolPartsTest, LibraryModelToolsReadTheirDefaultsAndFlats) {
  QSettings& models = Store(TPlannerServices::kImplantModels);
  models.setValue("Single/d1Model", 4);
  models.setValue("Single/cutSizeModel", 1.5);  // no doubleCutModel: one flat
  models.setValue("Double/cutSizeModel", 1.5);
  models.setValue("Double/doubleCutModel", 1);
  // The settings page writes the double cut as the text "true".
  models.setValue("Written/cutSizeModel", 1.5);
  models.setValue("Written/doubleCutModel", true);
  models.sync();
  auto implant = Place({10, 10, 6}, {0, 0, 1});
  implant->ApplyModelToolByName("Single");
  EXPECT_DOUBLE_EQ(implant->GetModelCutSize(), 3);
  EXPECT_DOUBLE_EQ(implant->GetModelBottomRadius(), 2.2);  // 2.2 mm default diameter / 2
  EXPECT_DOUBLE_EQ(implant->GetModelTopLength(), 60);      // 30 mm
  EXPECT_DOUBLE_EQ(implant->GetModelBottomLength(), 80);   // 40 mm
  implant->ApplyModelToolByName("Double");
  EXPECT_DOUBLE_EQ(implant->GetModelCutSize(), -3);
  implant->ApplyModelToolByName("Written");
  EXPECT_DOUBLE_EQ(implant->GetModelCutSize(), -3);
  // The tolerance argument of the setter is ignored; only the setting reaches the builder.
  implant->UpdateModelTool(1, 0);
  ASSERT_NE(dynamic_cast<TModelToolVTK*>(implant->GetModelToolObject()), nullptr);
}

// ---- where the solids land --------------------------------------------------------------------

TEST_F(ImplantToolPartsTest, EverySolidSpansItsStretchAlongTheAxis) {
  for (double connectionMm : {0.0, 1.0}) {
    SCOPED_TRACE(connectionMm);
    auto implant = Place({10, 10, 6}, {0, 0.6, 0.8});
    implant->SetImplantConnectionHeight(connectionMm);
    // Sleeve R 5, r 4, S 12, O 6, head radius 7, lip 2, flat 4 (model units).
    implant->SetSleeveParameters(5, 4, 6, 3, "", 0, 7, 1, 2);
    // Support r 6, top 60, sections r 5 / 4 and 12 / 6 long, bottom r 2 and 80 long.
    implant->SetModelToolParameters(6, 30, 5, 4, 6, 3, 2, 40, 0.2, 0);
    implant->UpdateSleeve(1, 1);
    ASSERT_NE(dynamic_cast<TSleeveVTK*>(implant->GetSleeveObject()), nullptr);
    ASSERT_NE(dynamic_cast<TGuideVTK*>(implant->GetSleeveShapeObject()), nullptr);

    Vec platform{};
    implant->GetPlatformPoint(platform.data());
    const Vec axis = implanttest::Axis(*implant);
    const double connection = 2 * connectionMm;
    Vec base{};  // the connection point
    for (int k = 0; k < 3; ++k) base[k] = platform[k] - connection * axis[k];

    const double O = 6, S = 12, Lp = 2, P = 60;
    auto expectStretch = [&](TPolyObjectVTK* part, double low, double high, const char* what) {
      SCOPED_TRACE(what);
      ASSERT_NE(part, nullptr);
      const auto [from, to] = AxisStretch(part, base, axis);
      EXPECT_NEAR(from, low, 1e-6);
      EXPECT_NEAR(to, high, 1e-6);
    };
    expectStretch(implant->GetSleeveObject(), O, O + S, "sleeve");

    const struct {
      int mode;
      double low, high;
      const char* what;
    } guideParts[] = {
        {1, O, O + S, "support"},
        {7, O + S - Lp - 0.02, P - 0.02, "head shaft"},
        {8, 0.5 - 10, P - (P - O - S + Lp) + 0.5, "seat"},
    };
    for (const auto& g : guideParts) {
      implant->UpdateGuidePart(1, g.mode, nullptr);
      expectStretch(implant->GetGuideObject(), g.low, g.high, g.what);
    }

    const struct {
      int mode;
      double low, high;
      const char* what;
    } toolParts[] = {
        {2, 0, 60, "top extrusion"},
        {1, -18, 0, "analogue sections"},
        {3, -80, 0, "bottom extrusion"},
        {4, -18, 60, "channels"},
    };
    for (const auto& t : toolParts) {
      implant->UpdateModelTool(1, t.mode);
      expectStretch(implant->GetModelToolObject(), t.low, t.high, t.what);
    }
  }
}

// Guide parts and model tools built for the display, or a guide part shown again, change nothing
// of the plan: a saved implant stays unmodified (entering the CAD layouts shows every guide
// part), and one changed before stays modified.
TEST_F(ImplantToolPartsTest, PartsBuiltForTheDisplayLeaveTheModifiedFlag) {
  auto implant = Place({10, 10, 6}, {0, 0.6, 0.8});
  implant->SetSleeveParameters(5, 4, 6, 3, "", 0, 7, 1, 2);
  implant->SetModified(0);
  implant->UpdateGuidePart(1, 0, nullptr);
  implant->UpdateModelTool(1, 0);
  EXPECT_FALSE(implant->IsModified()) << "built";
  implant->UpdateGuidePart(0, 0, nullptr);
  implant->UpdateGuidePart(1, 0, nullptr);
  EXPECT_FALSE(implant->IsModified()) << "shown again";
  implant->SetModified(1);
  implant->UpdateGuidePart(1, 0, nullptr);
  EXPECT_TRUE(implant->IsModified());
}

// A guide part taken down and shown again stands where the implant stands then and has the
// implant's sleeve data then, whatever changed while it was hidden; a part left as built comes
// back as the same object.
TEST_F(ImplantToolPartsTest, AGuidePartShownAgainFollowsWhatChangedWhileItWasHidden) {
  auto implant = Place({10, 10, 6}, {0, 0.6, 0.8});
  implant->SetImplantConnectionHeight(0);
  implant->SetSleeveParameters(5, 4, 6, 3, "", 0, 7, 1, 2);
  const double O = 6, S = 12;
  auto expectSupportAtImplant = [&](double offset, double length) {
    Vec platform{};
    implant->GetPlatformPoint(platform.data());
    const Vec axis = implanttest::Axis(*implant);
    TPolyObjectVTK* part = implant->GetGuideObject();
    ASSERT_NE(part, nullptr);
    EXPECT_EQ(part->IsVisible(), 1);
    const auto [from, to] = AxisStretch(part, platform, axis);
    EXPECT_NEAR(from, offset, 1e-6);
    EXPECT_NEAR(to, offset + length, 1e-6);
  };
  implant->UpdateGuidePart(1, 1, nullptr);
  TPolyObjectVTK* first = implant->GetGuideObject();
  expectSupportAtImplant(O, S);

  implant->UpdateGuidePart(0, 1, nullptr);
  EXPECT_EQ(implant->GetGuideObject(), nullptr);
  implant->UpdateGuidePart(1, 1, nullptr);
  EXPECT_EQ(implant->GetGuideObject(), first);
  expectSupportAtImplant(O, S);

  {
    SCOPED_TRACE("moved while hidden");
    implant->UpdateGuidePart(0, 1, nullptr);
    const double elsewhere[3] = {40, -20, 12};
    implant->SetPosition(elsewhere);
    implant->UpdateGuidePart(1, 1, nullptr);
    expectSupportAtImplant(O, S);
  }
  {
    SCOPED_TRACE("new sleeve while hidden");
    implant->UpdateGuidePart(0, 1, nullptr);
    implant->SetSleeveParameters(5, 4, 10, 4, "", 0, 7, 1, 2);  // S 20, O 8
    implant->UpdateGuidePart(1, 1, nullptr);
    expectSupportAtImplant(8, 20);
  }
  {
    SCOPED_TRACE("made see-through while shown, then hidden");
    implant->GetGuideObject()->SetOpacityPercent(30);
    implant->UpdateGuidePart(0, 1, nullptr);
    implant->UpdateGuidePart(1, 1, nullptr);
    ASSERT_NE(implant->GetGuideObject(), nullptr);
    EXPECT_EQ(implant->GetGuideObject()->GetOpacityPercent(), 100);
    expectSupportAtImplant(8, 20);
  }
}

// A pin takes the pin stores, has no sleeve shape, a guide part of 40 mm reach and a model tool
// that is its channel alone; its sleeve against the model is a plain contact test.
TEST_F(ImplantToolPartsTest, APinHasItsOwnSleeveGuidePartAndChannel) {
  Store(TPlannerServices::kPinSleeves).setValue("Pin/dExtSleevePin", 3);
  Store(TPlannerServices::kPinSleeves).setValue("Pin/dIntSleevePin", 2);
  Store(TPlannerServices::kPinSleeves).setValue("Pin/lSlSleevePin", 4);
  Store(TPlannerServices::kPinSleeves).setValue("Pin/lPinSleeve", 6);
  Store(TPlannerServices::kPinModels).setValue("Pin/dModelPin", 2);
  // Implant entries of the same name must not be read for a pin.
  Store(TPlannerServices::kImplantSleeves).setValue("Pin/dExtSleeve", 9);
  for (auto& store : stores) store->sync();

  const QString file = folder.filePath("fixation_pin_test.stl");
  implanttest::WriteCylinderSTL(file, 1.0, 10.0);
  TImplant pin;
  pin.SetSubType(_FIXATION_PIN);
  ASSERT_EQ(pin.SetSTLFileName(file), 1);
  const Vec origin = {10, 10, 6}, axis = {0, 0, 1}, up = {1, 0, 0};
  pin.SetImplantOrientation(origin.data(), axis.data(), up.data());
  ASSERT_TRUE(pin.IsFixationPin());
  pin.ApplyDefaultSleeve();
  pin.ApplyDefaultModelTool();
  EXPECT_DOUBLE_EQ(pin.GetSleeveOuterRadius(), 3);
  EXPECT_DOUBLE_EQ(pin.GetSleeveOffset(), 12);
  EXPECT_DOUBLE_EQ(pin.GetModelBottomRadius(), 2);
  EXPECT_DOUBLE_EQ(pin.GetModelTopLength(), 0);

  pin.UpdateSleeve(1, 1);
  pin.UpdateGuidePart(1, 0, nullptr);
  pin.UpdateModelTool(1, 0);
  EXPECT_NE(pin.GetSleeveObject(), nullptr);
  EXPECT_EQ(pin.GetSleeveShapeObject(), nullptr);
  EXPECT_DOUBLE_EQ(pin.GetGuidePartLength(), 80);
  Vec reference{}, second{};
  pin.GetImplantMesh()->GetCenterlinePoints(reference.data(), second.data());
  const Vec a = implanttest::Axis(pin);
  const auto [sleeveFrom, sleeveTo] = AxisStretch(pin.GetSleeveObject(), reference, a);
  EXPECT_NEAR(sleeveFrom, 12, 1e-6);
  EXPECT_NEAR(sleeveTo, 20, 1e-6);
  const auto [channelFrom, channelTo] = AxisStretch(pin.GetModelToolObject(), reference, a);
  EXPECT_NEAR(channelFrom, 0, 1e-6);
  EXPECT_NEAR(channelTo, 80, 1e-6);

  // A slab above the sleeve is not touched (the probe would reach it); one across it is.
  for (const auto& [above, flagged] : {std::pair{30.0, 0}, std::pair{14.0, 1}}) {
    SCOPED_TRACE(above);
    collection.DeleteAllItems();
    AddModel(Slab({reference[0], reference[1], reference[2] + above}, 2, 0));
    pin.ResetSleeveColor();
    EXPECT_EQ(pin.CheckCollision(Model(), 0), flagged);
  }
}

TEST_F(ImplantToolPartsTest, SleeveVisibilityBuildsAMissingSleeveAndOpacityMovesTheShapeOnly) {
  auto implant = Place({10, 10, 6}, {0, 0, 1});
  ASSERT_EQ(implant->GetSleeveObject(), nullptr);
  implant->SetSleeveVisible(1);
  ASSERT_NE(implant->GetSleeveObject(), nullptr);
  EXPECT_EQ(implant->IsSleeveVisible(), 1);
  implant->SetSleeveVisible(0);
  EXPECT_EQ(implant->IsSleeveVisible(), 0);
  EXPECT_EQ(implant->GetSleeveShapeObject()->IsVisible(), 0);
  implant->SetSleeveOpacity(50);
  EXPECT_EQ(implant->GetSleeveShapeObject()->GetOpacityPercent(), 50);
  EXPECT_EQ(implant->GetSleeveObject()->GetOpacityPercent(), 5);
  // Hiding a sleeve that is not built yet builds it hidden.
  auto other = Place({20, 10, 6}, {0, 0, 1});
  other->SetSleeveVisible(0);
  ASSERT_NE(other->GetSleeveObject(), nullptr);
  EXPECT_EQ(other->IsSleeveVisible(), 0);
  EXPECT_EQ(other->GetSleeveShapeObject()->IsVisible(), 0);
  // A change of sleeve data rebuilds only what exists: the hidden sleeve is rebuilt, no guide
  // part or model tool appears.
  implant->SetSleeveParameters(5, 4, 6, 3, "", 0);
  EXPECT_NE(implant->GetSleeveObject(), nullptr);
  EXPECT_EQ(implant->GetGuideObject(), nullptr);
  EXPECT_EQ(implant->GetModelToolObject(), nullptr);
}

// Sleeve data handed over again (each refresh of the sleeve table does so) keeps a sleeve that
// stands as that data would build it: the same meshes, in the same place, only the colour a
// collision gave them set back as a rebuild sets it.  Changed data, or a sleeve hidden, made
// see-through or drawn as wireframe since it was built, is built anew, shown with a fresh look.
TEST_F(ImplantToolPartsTest, SleeveDataGivenAgainRebuildsOnlyWhatWouldComeOutDifferent) {
  struct Case {
    const char* name;
    std::function<void(TImplant&)> change;
    bool kept;
    double lengthMm;
  };
  const Case cases[] = {
      {"the same data", [](TImplant&) {}, true, 6},
      {"the same data after a collision coloured it",
       [](TImplant& implant) {
         implant.SetPartColor(TImplant::kSleeve, Qt::red);
         implant.SetPartColor(TImplant::kSleeveShape, Qt::red);
       },
       true, 6},
      {"a longer sleeve", [](TImplant&) {}, false, 8},
      {"hidden", [](TImplant& implant) { implant.SetSleeveVisible(0); }, false, 6},
      {"see-through", [](TImplant& implant) { implant.SetSleeveOpacity(40); }, false, 6},
      {"wireframe",
       [](TImplant& implant) { implant.GetSleeveShapeObject()->GetActor()->GetProperty()->SetRepresentationToWireframe(); },
       false, 6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto implant = Place({10, 10, 6}, {0, 0.6, 0.8});
    implant->SetSleeveParameters(5, 4, 6, 3, "", 0, 7, 1, 2);
    implant->UpdateSleeve(1, 1);
    TPolyObjectVTK* sleeve = implant->GetSleeveObject();
    TPolyObjectVTK* shape = implant->GetSleeveShapeObject();
    ASSERT_NE(sleeve, nullptr);
    ASSERT_NE(shape, nullptr);
    const QColor colour = implant->GetPartColor(TImplant::kSleeve);
    const int opacity = shape->GetOpacityPercent();
    Vec platform{};
    implant->GetPlatformPoint(platform.data());
    const Vec axis = implanttest::Axis(*implant);
    const auto sleeveStretch = AxisStretch(sleeve, platform, axis);
    const auto shapeStretch = AxisStretch(shape, platform, axis);
    // A mesh made later carries a later modification time than any made before it.
    const vtkMTimeType builtBy = std::max(sleeve->GetPolyData()->GetMTime(), shape->GetPolyData()->GetMTime());

    c.change(*implant);
    implant->SetSleeveParameters(5, 4, c.lengthMm, 3, "", 0, 7, 1, 2);

    sleeve = implant->GetSleeveObject();
    shape = implant->GetSleeveShapeObject();
    ASSERT_NE(sleeve, nullptr);
    ASSERT_NE(shape, nullptr);
    const bool kept = sleeve->GetPolyData()->GetMTime() <= builtBy && shape->GetPolyData()->GetMTime() <= builtBy;
    EXPECT_EQ(kept, c.kept);
    EXPECT_EQ(sleeve->IsVisible(), 1);
    EXPECT_EQ(shape->IsVisible(), 1);
    EXPECT_EQ(shape->GetOpacityPercent(), opacity);
    EXPECT_EQ(sleeve->GetOpacityPercent(), 5);
    EXPECT_EQ(shape->GetActor()->GetProperty()->GetRepresentation(), VTK_SURFACE);
    EXPECT_EQ(implant->GetPartColor(TImplant::kSleeve), colour);
    EXPECT_EQ(implant->GetPartColor(TImplant::kSleeveShape), colour);
    double rgb[3];
    shape->GetActor()->GetProperty()->GetColor(rgb);
    EXPECT_NEAR(rgb[0], colour.redF(), 1e-6);
    EXPECT_NEAR(rgb[1], colour.greenF(), 1e-6);
    if (c.lengthMm == 6) {
      const auto sleeveNow = AxisStretch(sleeve, platform, axis), shapeNow = AxisStretch(shape, platform, axis);
      EXPECT_NEAR(sleeveNow.first, sleeveStretch.first, 1e-9);
      EXPECT_NEAR(sleeveNow.second, sleeveStretch.second, 1e-9);
      EXPECT_NEAR(shapeNow.first, shapeStretch.first, 1e-9);
      EXPECT_NEAR(shapeNow.second, shapeStretch.second, 1e-9);
    } else {
      // 8 mm is 16 units: the sleeve reaches 4 units further.
      const auto sleeveNow = AxisStretch(sleeve, platform, axis);
      EXPECT_NEAR((sleeveNow.second - sleeveNow.first) - (sleeveStretch.second - sleeveStretch.first), 4, 1e-6);
    }
  }
}

// ---- the sleeve against the collision model ---------------------------------------------------

// The probe meets the slab's lower face; the depth is the farthest point of that face along the
// axis from the platform: flat, its distance d; tilted by t about x through the slab's centre
// (60 units wide, thickness h), the highest lower corner, d + h/2 + 30 sin t - h/2 cos t.
TEST_F(ImplantToolPartsTest, SleeveDepthAgainstASlabFlatAndTilted) {
  auto implant = Place({10, 10, 6}, {0, 0, 1});
  implant->SetSleeveParameters(5, 4, 2, 3, "", 0);
  implant->UpdateSleeve(1, 1);
  EXPECT_DOUBLE_EQ(implant->GetSleeveContactDepth(), -1);  // no collision model yet

  Vec platform{};
  implant->GetPlatformPoint(platform.data());
  const double d = 8, h = 4;
  const double degrees = 20, t = degrees * kPi / 180;
  AddModel(Slab({platform[0], platform[1], platform[2] + d}, h, 0));
  EXPECT_NEAR(implant->GetSleeveContactDepth(), d, 1e-9);

  collection.DeleteAllItems();
  AddModel(Slab({platform[0], platform[1], platform[2] + d}, h, degrees));
  // The lower face's corners lie at centre + (x, +-30 cos t + h/2 sin t, +-30 sin t - h/2 cos t).
  const double centre = d + h / 2;
  // The cube's points are single precision.
  EXPECT_NEAR(implant->GetSleeveContactDepth(), centre + 30 * std::sin(t) - h / 2 * std::cos(t),
              1e-5);

  // A slab beside the probe is not met.
  collection.DeleteAllItems();
  AddModel(Slab({platform[0] + 80, platform[1], platform[2] + d}, h, 0));
  EXPECT_DOUBLE_EQ(implant->GetSleeveContactDepth(), -1);
}

// A model point nearer the platform than any the probe meets (a small block beside the probe)
// must not hide the met region: the depth is still that of the slab above.
TEST_F(ImplantToolPartsTest, SleeveDepthIgnoresModelPointsTheProbeDoesNotMeet) {
  auto implant = Place({10, 10, 6}, {0, 0, 1});
  implant->SetSleeveParameters(5, 4, 2, 3, "", 0);
  implant->UpdateSleeve(1, 1);
  Vec platform{};
  implant->GetPlatformPoint(platform.data());
  const double d = 8;
  vtkNew<vtkCubeSource> block;
  block->SetCenter(platform[0] + 15, platform[1], platform[2] + 2);
  block->SetXLength(1);
  block->SetYLength(1);
  block->SetZLength(1);
  vtkNew<vtkTriangleFilter> blockTriangles;
  blockTriangles->SetInputConnection(block->GetOutputPort());
  vtkNew<vtkAppendPolyData> both;
  both->AddInputData(Slab({platform[0], platform[1], platform[2] + d}, 4, 0));
  both->AddInputConnection(blockTriangles->GetOutputPort());
  both->Update();
  AddModel(both->GetOutput());
  EXPECT_NEAR(implant->GetSleeveContactDepth(), d, 1e-9);
}

struct DrillCase {
  double depth;         // of the slab above the platform, model units
  double userDrillMm;   // 0: the pass chooses
  double drillMm;       // drill length afterwards
  bool flagged;
};

class ImplantDrillLengthTest : public ImplantToolPartsTest,
                               public ::testing::WithParamInterface<DrillCase> {};

// Implant 2 mm (4 units), sleeve 1 mm, list 6 / 8 / 10 mm: the minimum is 3 mm + the depth.
TEST_P(ImplantDrillLengthTest, ThePassChoosesTheFirstDrillLongerThanTheMinimum) {
  const DrillCase c = GetParam();
  auto implant = Place({10, 10, 6}, {0, 0, 1}, 4);
  implant->SetSleeveParameters(5, 4, 1, 3, "6;8;10", 0);
  if (c.userDrillMm > 0) implant->SetDrillLength(2 * c.userDrillMm, 1);
  implant->UpdateSleeve(1, 1);
  Vec platform{};
  implant->GetPlatformPoint(platform.data());
  AddModel(Slab({platform[0], platform[1], platform[2] + c.depth}, 4, 0));

  implant->ResetSleeveColor();
  EXPECT_EQ(implant->CheckCollision(Model(), 1), c.flagged ? 1 : 0);
  EXPECT_NEAR(implant->GetMinimumDrillLength(), 4 + c.depth + 2, 1e-9);
  EXPECT_DOUBLE_EQ(implant->GetDrillLength(), 2 * c.drillMm);
  EXPECT_EQ((implant->GetCollisionStatus() & TImplant::kStatusSleeveModel) != 0, c.flagged);
  EXPECT_EQ(implant->GetSleeveCollisionFlag(), c.flagged ? 1 : 0);
  // The sleeve follows the drill: offset = drill - implant - sleeve.
  EXPECT_DOUBLE_EQ(implant->GetSleeveOffset(), 2 * c.drillMm - 4 - 2);
  // No warning box for the sleeve.
  EXPECT_TRUE(messages.Messages().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Lists, ImplantDrillLengthTest,
    ::testing::Values(DrillCase{10, 0, 10, false},  // minimum 8 mm: strictly longer is 10
                      DrillCase{7, 0, 8, false},    // minimum 6.5 mm
                      DrillCase{16, 0, 6, true},    // minimum 11 mm: none, the first, flagged
                      DrillCase{10, 6, 6, true},    // the user's 6 mm stays, flagged
                      DrillCase{7, 10, 10, false}));

TEST_F(ImplantToolPartsTest, WithoutADrillListAClosedModelFlagsASleeveStandingTooLow) {
  auto implant = Place({10, 10, 6}, {0, 0, 1});
  implant->SetSleeveParameters(5, 4, 2, 3, "", 0);  // offset 6 units
  implant->UpdateSleeve(1, 1);
  Vec platform{};
  implant->GetPlatformPoint(platform.data());
  // The model reaching past the sleeve's foot flags it; one wholly below the foot does not.
  for (const auto& [depth, flagged] : {std::pair{20.0, 1}, std::pair{1.0, 0}}) {
    SCOPED_TRACE(depth);
    collection.DeleteAllItems();
    AddModel(Slab({platform[0], platform[1], platform[2] + depth}, 4, 0));
    implant->ResetSleeveColor();
    EXPECT_EQ(implant->CheckCollision(Model(), 0), flagged);
    EXPECT_EQ((implant->GetCollisionStatus() & TImplant::kStatusSleeveModel) != 0, flagged == 1);
  }
}

}  // namespace
