// The implant's context menu: which entries each kind of object offers (surface object, library
// implant, parametric implant, fixation pin, with and without other implants), and what the
// entries do: alignment to another implant as one undo step, the conic diameter for one or all
// parametric implants, the shading toggles, the 3D view's reference and the object pointer.

#include "../../tests/Item3DCollectionTestSupport.h"
#include "ImplantTestSupport.h"

#include "TItem3DCollection.h"
#include "TModalRunner.h"
#include "TObjectType.h"

#include <QAction>
#include <QDialog>
#include <QInputDialog>
#include <QMenu>
#include <QPointer>

#include <vtkActor.h>
#include <vtkProperty.h>

#include <algorithm>
#include <cmath>

namespace {

using implanttest::Vec;

class ImplantMenu : public ::testing::Test {
 protected:
  ImplantMenu() {
    services.collection = &collection;
    implanttest::WriteCylinderSTL(folder.path() + "/library.stl", 2, 10);
    implanttest::WriteCylinderSTL(folder.path() + "/fixation_pin_1.stl", 1, 15);
  }

  // A live implant of the collection: parametric without file, else loaded from the file.
  TImplant* Add(const QString& name, const Vec& origin, const Vec& axis,
                const QString& file = QString(), int implantType = 0) {
    TImplant* implant = collection.CreateImplant(implantType, false);
    implant->SetName(name);
    implant->SetToothPosition(name);
    if (implantType == 1) implant->SetSubType(_MESH_OBJECT);
    if (!file.isEmpty()) implant->SetSTLFileName(folder.path() + "/" + file);
    implant->SetImplantOrientation(origin.data(), axis.data(), nullptr, 20);
    return implant;
  }

  // The menu's entries as "text" or "sub-menu/text", separators left out, after a fresh fill.
  static QStringList Entries(TImplant& implant, QMenu** menuOut = nullptr) {
    QMenu* menu = implant.GetContextMenu();
    implant.BuildContextMenu(nullptr, nullptr, menu);
    if (menuOut) *menuOut = menu;
    QStringList out;
    for (QAction* action : menu->actions()) {
      if (action->isSeparator()) continue;
      if (QMenu* sub = action->menu()) {
        for (QAction* inner : sub->actions()) out << sub->title() + "/" + inner->text();
      } else {
        out << action->text();
      }
    }
    return out;
  }

  // The entry of that action name (and text, when given) in the menu or its sub-menus.
  static QAction* Find(TImplant& implant, const QString& name, const QString& text = QString()) {
    QMenu* menu = implant.GetContextMenu();
    implant.BuildContextMenu(nullptr, nullptr, menu);
    for (QAction* action : menu->findChildren<QAction*>()) {
      if (action->data().toString() == name && (text.isEmpty() || action->text() == text)) {
        return action;
      }
    }
    return nullptr;
  }

  scenetest::WithApp app;
  scenetest::TestVolume volume;
  item3dtest::Services services;
  vltest::MessageRecorder messages;
  item3dtest::Collection collection;
  QTemporaryDir folder;
};

TEST_F(ImplantMenu, EntriesByKindOfObject) {
  TImplant* parametric = Add("36", {0, 0, 0}, {0, 0, 1});
  TImplant* library = Add("46", {20, 0, 0}, {0, 0, 1}, "library.stl");
  TImplant* pin = Add("pin", {40, 0, 0}, {0, 0, 1}, "fixation_pin_1.stl");
  TImplant* scan = Add("scan", {0, 40, 0}, {0, 0, 1}, "library.stl", 1);
  const QStringList implantTail = {"Toggle Bone Analysis", "Set Implant Angles...",
                                   "Toggle Flat Shading", "Toggle Wireframe"};
  struct Case {
    const char* name;
    TImplant* object;
    QStringList expected;
  };
  const Case cases[] = {
      {"parametric implant", parametric,
       QStringList{"Delete Implant", "Change Color", "Assign Teeth Number",
                   "Align Implant To/46", "Align Implant To/scan", "Align Prosthetic Axis To/46",
                   "Align Prosthetic Axis To/scan", "Conic Diameter/Set For This Implant",
                   "Conic Diameter/Set For All Implants"} +
           implantTail},
      {"library implant", library,
       QStringList{"Delete Implant", "Change Color", "Assign Teeth Number",
                   "Align Implant To/36", "Align Implant To/scan", "Align Prosthetic Axis To/36",
                   "Align Prosthetic Axis To/scan", "Edit Implant..."} +
           implantTail},
      {"fixation pin", pin, {"Delete Implant", "Change Color"}},
      {"surface object", scan,
       {"Delete Implant", "Change Color", "Export Object", "Match Object",
        "Align View to Object"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Entries(*c.object);
    EXPECT_EQ(Entries(*c.object), c.expected);  // a second fill gives the same entries
    // Refilling keeps the menu's own action and leaves no stale entries behind.
    QMenu* menu = c.object->GetContextMenu();
    const QPointer<QAction> own = menu->menuAction();
    Entries(*c.object);
    EXPECT_FALSE(own.isNull());
    int stale = 0;
    for (QAction* child : menu->findChildren<QAction*>(QString(), Qt::FindDirectChildrenOnly)) {
      stale += menu->actions().contains(child) || child == own ? 0 : 1;
    }
    EXPECT_EQ(stale, 0);
    EXPECT_EQ(menu->findChildren<QMenu*>(QString(), Qt::FindDirectChildrenOnly).size(),
              c.object == parametric ? 3 : c.object == library ? 2 : 0);
    EXPECT_TRUE(c.object->GetContextMenu()->styleSheet().startsWith(
        "QMenu { background-color: black; color: white; }"));
  }

  // The other kind-8 objects that are not pins are offered (a surface object too); alone in
  // the plan an implant has nothing to align to.  The settings entry follows the bone analysis
  // (not for pins).
  scan->MarkDeleted();
  library->MarkDeleted();
  parametric->CreateBoneDensitySectors(1);
  pin->CreateBoneDensitySectors(1);
  const QStringList alone = Entries(*parametric);
  EXPECT_FALSE(alone.join(",").contains("Align Implant To"));
  EXPECT_FALSE(alone.join(",").contains("Align Prosthetic Axis To"));
  EXPECT_EQ(alone.last(), "Bone Analysis Settings...");
  EXPECT_FALSE(Entries(*pin).contains("Bone Analysis Settings..."));

  // The settings entry opens the implant's bone-density properties.
  QString shown;
  auto previous = TModalRunner::SetDialogRunner([&](QDialog& dialog) {
    shown = dialog.windowTitle();
    return int(QDialog::Rejected);
  });
  QAction* settings = Find(*parametric, "showbonedensity");
  ASSERT_NE(settings, nullptr);
  settings->trigger();
  TModalRunner::SetDialogRunner(previous);
  EXPECT_EQ(shown, "Bone Density Properties");
}

TEST_F(ImplantMenu, AlignToAnotherImplantIsOneUndoStep) {
  TImplant* mine = Add("36", {0, 0, 0}, {0, 0, 1});
  const Vec tilted = {std::sin(0.5), 0, std::cos(0.5)};
  Add("46", {20, 0, 0}, tilted);
  for (const char* action : {"set_implant_parallel", "set_implant_parallel_axis"}) {
    SCOPED_TRACE(action);
    const Vec start = {0, 1, 0};
    mine->SetImplantOrientation(implanttest::Origin(*mine).data(), start.data(), nullptr, 20);
    services.undoTexts.clear();
    services.undoEnds.clear();
    QAction* entry = Find(*mine, action, "46");
    ASSERT_NE(entry, nullptr);
    entry->trigger();
    implanttest::ExpectNear(implanttest::Axis(*mine), tilted, 1e-6);
    EXPECT_EQ(services.undoTexts, QStringList{"Align Implant"});
    ASSERT_EQ(services.undoEnds.size(), 1u);
    EXPECT_EQ(services.undoEnds[0].first, 0);
  }
  // Already parallel: no turn at all.  A target that went away meanwhile: the step still closes.
  const Vec before = implanttest::Axis(*mine);
  mine->AlignToImplant("46", false);
  implanttest::ExpectNear(implanttest::Axis(*mine), before, 1e-9);
  QAction* stale = Find(*mine, "set_implant_parallel", "46");
  ASSERT_NE(stale, nullptr);
  dynamic_cast<TImplant*>(collection.FindItemByName("46"))->MarkDeleted();
  services.undoEnds.clear();
  stale->trigger();
  implanttest::ExpectNear(implanttest::Axis(*mine), before, 1e-9);
  EXPECT_EQ(services.undoEnds.size(), 1u);
}

TEST_F(ImplantMenu, AlignProstheticAxisFollowsTheDrawnAxis) {
  // The drawn prosthetic axis, base to end, as a unit vector.
  const auto prosthetic = [](TImplant& implant) {
    double base[3], end[3];
    implant.GetProstheticAxisPoints(base, end, 0);
    Vec d = {end[0] - base[0], end[1] - base[1], end[2] - base[2]};
    const double n = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
    for (double& v : d) v /= n;
    return d;
  };
  const auto degreesBetween = [](const Vec& a, const Vec& b) {
    return std::acos(std::clamp(a[0] * b[0] + a[1] * b[1] + a[2] * b[2], -1.0, 1.0)) * 180 / M_PI;
  };
  // Two parallel implants, one with a tilted abutment: aligning the prosthetic axes tilts the
  // other implant by the abutment angle; aligning the implants brings it back.
  TImplant* mine = Add("36", {0, 0, 0}, {0, 0, 1}, "library.stl");
  TImplant* other = Add("46", {20, 0, 0}, {0, 0, 1}, "library.stl");
  other->SetAbutmentAngle(25);
  other->SetAbutmentRotation(40);
  ASSERT_NEAR(degreesBetween(prosthetic(*other), implanttest::Axis(*other)), 25, 1e-6);

  Find(*mine, "set_implant_parallel_axis", "46")->trigger();
  implanttest::ExpectNear(prosthetic(*mine), prosthetic(*other), 1e-6);
  EXPECT_NEAR(degreesBetween(implanttest::Axis(*mine), implanttest::Axis(*other)), 25, 1e-6);

  Find(*mine, "set_implant_parallel", "46")->trigger();
  implanttest::ExpectNear(implanttest::Axis(*mine), implanttest::Axis(*other), 1e-6);
}

TEST_F(ImplantMenu, ConicDiameterForOneOrEveryParametricImplant) {
  TImplant* first = Add("36", {0, 0, 0}, {0, 0, 1});
  TImplant* second = Add("37", {20, 0, 0}, {0, 0, 1});
  TImplant* library = Add("46", {40, 0, 0}, {0, 0, 1}, "library.stl");
  const double libraryDiameter = library->GetImplantDiameter2();
  const double original = second->GetImplantDiameter2();
  double offered = -1;
  double answer = 3.0;
  bool accept = true;
  const auto previous = TModalRunner::SetDialogRunner([&](QDialog& dialog) {
    auto* input = qobject_cast<QInputDialog*>(&dialog);
    if (!input) return int(QDialog::Rejected);
    offered = input->doubleValue();
    EXPECT_EQ(input->windowTitle(), "Set Conic Diameter");
    EXPECT_EQ(input->labelText(), "Diameter:");
    EXPECT_EQ(input->doubleDecimals(), 1);
    input->setDoubleValue(answer);
    return int(accept ? QDialog::Accepted : QDialog::Rejected);
  });

  Find(*first, "conic_diameter_selected")->trigger();
  EXPECT_NEAR(offered, original, 1e-9);
  EXPECT_NEAR(first->GetImplantDiameter2(), 3.0, 1e-9);
  EXPECT_NEAR(second->GetImplantDiameter2(), original, 1e-9);

  accept = false;  // cancelled: nothing changes
  Find(*first, "conic_diameter_all")->trigger();
  EXPECT_NEAR(second->GetImplantDiameter2(), original, 1e-9);

  accept = true;
  answer = 2.4;
  Find(*first, "conic_diameter_all")->trigger();
  EXPECT_NEAR(first->GetImplantDiameter2(), 2.4, 1e-9);
  EXPECT_NEAR(second->GetImplantDiameter2(), 2.4, 1e-9);
  EXPECT_NEAR(library->GetImplantDiameter2(), libraryDiameter, 1e-9);
  EXPECT_GE(services.FullRedraws(), 2);
  TModalRunner::SetDialogRunner(previous);
}

TEST_F(ImplantMenu, ShadingTogglesViewReferenceAndObjectPointer) {
  TImplant* implant = Add("36", {0, 0, 0}, {0, 0, 1});
  vtkProperty* look = implant->GetImplantMesh()->GetActor()->GetProperty();
  const int interpolation = look->GetInterpolation();
  const int representation = look->GetRepresentation();
  Find(*implant, "flat_shading")->trigger();
  EXPECT_NE(look->GetInterpolation(), interpolation);
  Find(*implant, "flat_shading")->trigger();
  EXPECT_EQ(look->GetInterpolation(), interpolation);
  Find(*implant, "wireframe_shading")->trigger();
  EXPECT_EQ(look->GetRepresentation(), VTK_WIREFRAME);
  Find(*implant, "wireframe_shading")->trigger();
  EXPECT_EQ(look->GetRepresentation(), representation);

  // Only the last object aligned to is the 3D view's reference.
  TImplant* a = Add("scan A", {0, 40, 0}, {0, 0, 1}, "library.stl", 1);
  TImplant* b = Add("scan B", {0, 80, 0}, {0, 0, 1}, "library.stl", 1);
  Find(*a, "align_object")->trigger();
  Find(*b, "align_object")->trigger();
  EXPECT_FALSE(a->IsViewAligned());
  EXPECT_TRUE(b->IsViewAligned());

  // An action without its object pointer does nothing.
  QAction* orphan = Find(*implant, "flat_shading");
  orphan->setProperty("objectpointer", QVariant::fromValue(static_cast<QObject*>(nullptr)));
  orphan->trigger();
  EXPECT_EQ(look->GetInterpolation(), interpolation);
}

}  // namespace
