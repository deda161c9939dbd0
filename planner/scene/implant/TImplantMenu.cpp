// TImplant: the implant's own entries of its context menu and what they do.
//
// The base fills the deletion entry; the implant appends its entries by kind (surface object,
// implant, fixation pin, parametric implant).  Every action carries its name both as object name
// and as data (the base reads the data) and this object as its "objectpointer" property; the
// handler acts only when that property is set, and always on the object that owns the menu.

#include "TImplant.h"

#include "ImplantMath.h"
#include "TImplantVTK.h"
#include "TItem3DCollection.h"
#include "TObjectType.h"
#include "TPlannerServices.h"
#include "TModalRunner.h"
#include "TRenderWindow.h"
#include "TSimpleLogger.h"
#include "VectorFunctions.h"

#include <QAction>
#include <QInputDialog>
#include <QMenu>
#include <QVariant>

#include <vtkActor.h>
#include <vtkProperty.h>

#include <cmath>

namespace {

const char kMenuStyle[] =
    "QMenu { background-color: black; color: white; } QMenu::item::selected {background-color: "
    "gray; color: white;} QMenu::separator { height: 1px; background: gray; margin-left: 5px; "
    "margin-right: 3px; margin-down: 3px; margin-up: 3px;} ";

// The live implant (kind 8) of that name other than `self`; null.
TImplant* FindOtherImplant(const QString& name, const TImplant* self) {
  TItem3DCollection* items = PlannerServices().GetItem3DCollection();
  if (!items) return nullptr;
  for (int i = 0; i < items->GetCount(); ++i) {
    auto* implant = dynamic_cast<TImplant*>(items->GetItem(i));
    if (implant && implant != self && !implant->IsDeleted() && implant->GetType() == _IMPLANT &&
        implant->GetName() == name) {
      return implant;
    }
  }
  return nullptr;
}

void RenderHighQuality() {
  if (TRenderWindow* window = PlannerServices().GetRenderWindow()) window->RenderHighQuality();
}

}  // namespace

void TImplant::BuildContextMenu(QMouseEvent* event, void* ignored, QMenu* menu) {
  TObject3D::BuildContextMenu(event, ignored, menu);
  if (!menu) return;

  // The implant's actions and sub-menus are made anew at every fill as children of the menu.
  const auto add = [this](QMenu* to, const QString& text, const char* name) {
    auto* action = new QAction(text, to);
    action->setObjectName(QString::fromLatin1(name));
    action->setData(QString::fromLatin1(name));
    action->setProperty("objectpointer", QVariant::fromValue(static_cast<QObject*>(this)));
    to->addAction(action);
    return action;
  };
  // The base's clear() only takes them out of the menu: the previous fill's go here.
  // (The menu's own menu action is a child of it too and stays.)
  for (QAction* old : menu->findChildren<QAction*>(QString(), Qt::FindDirectChildrenOnly)) {
    if (old != menu->menuAction() && !menu->actions().contains(old)) delete old;
  }
  for (QMenu* old : menu->findChildren<QMenu*>(QString(), Qt::FindDirectChildrenOnly)) {
    delete old;
  }

  const bool pin = IsFixationPin();
  const bool implant = implantType == 0 && !pin;
  add(menu, tr("Change Color"), "change_object_color");
  if (GetSubType() == _MESH_OBJECT) {
    add(menu, tr("Export Object"), "export_object");
    add(menu, tr("Match Object"), "match_object");
    add(menu, tr("Align View to Object"), "align_object");
  }
  if (implant) {
    add(menu, tr("Assign Teeth Number"), "assign_teeth");
    // One sub-menu per alignment kind, listing the other live implants that are not pins; a
    // sub-menu only exists when it has an entry.
    const struct {
      const char* title;
      const char* name;
    } alignments[] = {{"Align Implant To", "set_implant_parallel"},
                      {"Align Prosthetic Axis To", "set_implant_parallel_axis"}};
    TItem3DCollection* items = PlannerServices().GetItem3DCollection();
    for (const auto& alignment : alignments) {
      QMenu* sub = nullptr;
      for (int i = 0; items && i < items->GetCount(); ++i) {
        auto* other = dynamic_cast<TImplant*>(items->GetItem(i));
        if (!other || other->GetType() != _IMPLANT || other->GetName() == name ||
            other->IsDeleted() || other->IsFixationPin()) {
          continue;
        }
        if (!sub) {
          sub = new QMenu(tr(alignment.title), menu);
          menu->addMenu(sub);
        }
        add(sub, other->GetName(), alignment.name);
        sub->setStyleSheet(QString::fromLatin1(kMenuStyle));
      }
    }
  }
  if (implantType == 0 && !pin && !GetSTLFileName().isEmpty()) {
    menu->addSeparator();
    add(menu, tr("Edit Implant..."), "editimplant");
  }
  if (implantType == 0 && GetSTLFileName().isEmpty()) {
    menu->addSeparator();
    auto* conic = new QMenu(tr("Conic Diameter"), menu);
    menu->addMenu(conic);
    add(conic, tr("Set For This Implant"), "conic_diameter_selected");
    add(conic, tr("Set For All Implants"), "conic_diameter_all");
    conic->setStyleSheet(QString::fromLatin1(kMenuStyle));
  }
  if (implant) {
    add(menu, tr("Toggle Bone Analysis"), "bone_analysis");
    // The angle dialog and the two shading toggles of the implant mesh follow the analysis.
    add(menu, tr("Set Implant Angles..."), "set_implant_angles");
    add(menu, tr("Toggle Flat Shading"), "flat_shading");
    add(menu, tr("Toggle Wireframe"), "wireframe_shading");
  }
  if (boneDensityFlag && !pin) {
    menu->addSeparator();
    add(menu, tr("Bone Analysis Settings..."), "showbonedensity");
  }
  menu->setStyleSheet(QString::fromLatin1(kMenuStyle));
}

void TImplant::popupTriggered(QAction* action) {
  TObject3D::popupTriggered(action);
  if (!action || !action->property("objectpointer").value<QObject*>()) return;
  const QString name = action->data().toString();
  TPlannerServices& services = PlannerServices();
  if (name == "showbonedensity") {
    showBoneDensityDialog();
  } else if (name == "bone_analysis") {
    services.CenterCoordinateSystemOn(this);
    services.ToggleBoneAnalysis();
  } else if (name == "editimplant") {
    editImplant();
  } else if (name == "change_object_color") {
    ChooseColor();
  } else if (name == "match_object") {
    services.MatchObject(this);
  } else if (name == "align_object") {
    // Only this object is the 3D view's reference afterwards.
    if (TItem3DCollection* items = services.GetItem3DCollection()) items->GetViewAlignedImplant(1);
    SetViewAligned(true);
    services.SetFrontalViewOfReference();
    RenderHighQuality();
  } else if (name == "export_object") {
    ExportObject();
  } else if (name == "flat_shading" || name == "wireframe_shading") {
    if (!body || !body->GetActor()) return;
    vtkProperty* property = body->GetActor()->GetProperty();
    if (name == "flat_shading") {
      property->SetInterpolation(property->GetInterpolation() == VTK_FLAT ? VTK_GOURAUD
                                                                          : VTK_FLAT);
    } else {
      property->SetRepresentation(property->GetRepresentation() == VTK_WIREFRAME ? VTK_SURFACE
                                                                                 : VTK_WIREFRAME);
    }
    RenderHighQuality();
  } else if (name == "assign_teeth") {
    services.StartTeethNameWizard();
  } else if (name == "set_implant_parallel" || name == "set_implant_parallel_axis") {
    // One undo step around the whole turn; a target deleted since the menu was shown leaves the
    // implant as it is and the step is still closed.
    const int undo = services.StartUndoOperation(this, "Align Implant", 0);
    AlignToImplant(action->text(), name == "set_implant_parallel_axis");
    services.CenterCoordinateSystemOn(this);
    RedrawViews();
    RenderHighQuality();
    services.EndUndoOperation(undo, 0);
  } else if (name == "set_implant_angles") {
    OpenAngleDialog();
  } else if (name == "conic_diameter_selected" || name == "conic_diameter_all") {
    AskConicDiameter(name == "conic_diameter_all");
  }
}

bool TImplant::GetProstheticAxisDirection(double out[3]) {
  if (!body) return false;
  // The axis the 2D views draw, from its base to its end.  A difference too short to have a
  // direction (a fixation pin's axis is one point) is kept as it is.
  double base[3], end[3];
  GetProstheticAxisPoints(base, end, 0);
  for (int i = 0; i < 3; ++i) out[i] = end[i] - base[i];
  if (Norm(out) > 1e-5) implantmath::Normalise(out);
  return true;
}

void TImplant::AlignToImplant(const QString& otherName, bool prostheticAxis) {
  TImplant* other = FindOtherImplant(otherName, this);
  if (!other || !body || !other->GetImplantMesh()) return;
  double r[3], s[3];
  if (prostheticAxis) {
    if (!other->GetProstheticAxisDirection(r) || !GetProstheticAxisDirection(s)) return;
  } else {
    double second[3], tangent[3];
    other->GetDirections(r, second, tangent);
    GetDirections(s, second, tangent);
    if (!implantmath::Normalise(r) || !implantmath::Normalise(s)) return;
  }
  double axis[3];
  CrossNormalized(r, s, axis);
  // Parallel already (or exactly opposite): no axis to turn about.
  if (!(Norm(axis) > 0.5)) return;
  // r is reached from s by turning back through the angle from r to s about r x s.
  const double angle = SignedVectorAngle(r, s, axis);
  RotateImplantFi(-angle, axis, 1, 0);
}

double TImplant::GetImplantDiameter2() {
  return body ? implantmath::ModelToMm(2 * body->GetRadius(0)) : 0.0;
}

void TImplant::AskConicDiameter(bool all) {
  QInputDialog dialog;
  dialog.setInputMode(QInputDialog::DoubleInput);
  dialog.setWindowTitle(tr("Set Conic Diameter"));
  dialog.setLabelText(tr("Diameter:"));
  dialog.setDoubleRange(0, 100);
  dialog.setDoubleDecimals(1);
  dialog.setDoubleValue(GetImplantDiameter2());
  if (TModalRunner::ExecDialog(dialog) != QDialog::Accepted) return;
  const double diameter = dialog.doubleValue();
  if (!all) {
    SetApicalDiameter(diameter);
  } else if (TItem3DCollection* items = PlannerServices().GetItem3DCollection()) {
    // Every parametric implant; library implants, pins and surface objects keep theirs.
    for (int i = 0; i < items->GetCount(); ++i) {
      auto* implant = dynamic_cast<TImplant*>(items->GetItem(i));
      if (implant && implant->GetType() == _IMPLANT && implant->GetImplantType() == 0 &&
          !implant->IsFixationPin() && implant->GetSTLFileName().isEmpty()) {
        implant->SetApicalDiameter(diameter);
      }
    }
  }
  PlannerServices().Draw(nullptr);
}
