// TVLTreeWidget: the one dispatch by row key that the tree and the groups panel share: which
// implant part a row stands for, and how that part is shown, hidden, previewed and made
// transparent.
#include "TVLTreeWidget.h"

#include "TCurveVTK.h"
#include "TImplant.h"
#include "TItem3DCollection.h"
#include "TNerve.h"
#include "TfrmMainForm.h"

#include <QVariant>

namespace {

// Object doubles as the answer for every key that names no part.
enum class Part { Object, Abutment, SecondAbutment, ScanAbutment, HealingCap, Analog, Centerline, Sleeve };

// Compares whole keys, case included, against a short table: "sleeve" gives Sleeve, while
// "implant" or an empty key runs through the table and gives Object. A new part needs an entry
// here and a case in each switch below.
Part PartOf(const QString& key) {
  static const struct {
    const char* key;
    Part part;
  } kParts[] = {{"abutment", Part::Abutment},         {"secondabutment", Part::SecondAbutment},
                {"scanabutment", Part::ScanAbutment}, {"secondScanAbt", Part::HealingCap},
                {"analogs", Part::Analog},            {"centerline", Part::Centerline},
                {"sleeve", Part::Sleeve}};
  for (const auto& entry : kParts)
    if (key == QLatin1String(entry.key)) return entry.part;
  return Part::Object;
}

// The implant a part row acts on; null when the row's object is none (the row is left alone).
TImplant* ImplantOf(TObject3D* object) { return dynamic_cast<TImplant*>(object); }

// The implant test comes first, so an implant answers with its mesh opacity. An object of neither
// type, or null, gives 0.
int ObjectOpacity(TObject3D* object) {
  if (auto* implant = dynamic_cast<TImplant*>(object)) return implant->GetMeshOpacity();
  if (auto* item = dynamic_cast<TItem3D*>(object)) return item->GetOpacityPercent();
  return 0;
}

// The order of the casts decides which setter is used: an implant takes its mesh opacity, a nerve
// passes the value to its tube, and other items take it themselves. A nerve without a tube is left
// unchanged and does not fall through to the last branch.
void SetObjectOpacity(TObject3D* object, int percent) {
  if (auto* implant = dynamic_cast<TImplant*>(object)) {
    implant->SetMeshOpacity(percent);
  } else if (auto* nerve = dynamic_cast<TNerve*>(object)) {
    // The nerve is drawn by its tube in 3D.
    if (TCurveVTK* tube = nerve->GetTube()) tube->SetOpacityPercent(percent);
  } else if (auto* item = dynamic_cast<TItem3D*>(object)) {
    item->SetOpacityPercent(percent, 0);
  }
}

}  // namespace

bool TVLTreeWidget::IsPartKey(const QString& key) { return PartOf(key) != Part::Object; }

bool TVLTreeWidget::IsPartVisible(TObject3D* object, const QString& key) {
  if (!object) return false;
  const Part part = PartOf(key);
  // Keys that name no part are settled before the cast, so they work for objects that are no
  // implants.
  if (part == Part::Object) return object->IsVisible() != 0;
  TImplant* implant = ImplantOf(object);
  if (!implant) return false;
  switch (part) {
    case Part::Abutment: return implant->IsAbutmentVisible() != 0;
    case Part::SecondAbutment: return implant->IsSecondaryAbutmentVisible() != 0;
    case Part::ScanAbutment: return implant->IsScanAbutmentVisible() != 0;
    case Part::HealingCap: return implant->IsHealingCapVisible() != 0;
    case Part::Analog: return implant->IsAnalogVisible() != 0;
    case Part::Centerline: return implant->IsCenterlineVisible() != 0;
    case Part::Sleeve: return implant->IsSleeveVisible() != 0;
    // Already handled above; listing it keeps the switch complete, so a compiler can warn when a
    // new part lacks a case.
    case Part::Object: break;
  }
  return false;
}

// Null objects and part keys on non-implants are ignored, so callers may pass any row's object and
// key without testing them first.
void TVLTreeWidget::SetPartVisible(TObject3D* object, const QString& key, bool visible) {
  if (!object) return;
  const Part part = PartOf(key);
  const int value = visible ? 1 : 0;
  if (part == Part::Object) {
    object->SetVisible(value);
    return;
  }
  TImplant* implant = ImplantOf(object);
  if (!implant) return;
  switch (part) {
    case Part::Abutment: implant->SetAbutmentVisible(value); break;
    case Part::SecondAbutment: implant->SetSecondaryAbutmentVisible(value); break;
    case Part::ScanAbutment: implant->SetScanAbutmentVisible(value); break;
    case Part::HealingCap: implant->SetHealingCapVisible(value); break;
    case Part::Analog: implant->SetAnalogVisible(value); break;
    case Part::Centerline: implant->SetCenterlineVisible(value); break;
    case Part::Sleeve:
      // The implant builds a missing sleeve to show it; there is nothing to hide then.
      if (visible || implant->GetSleeveObject()) implant->SetSleeveVisible(value, nullptr);
      break;
    case Part::Object: break;
  }
}

// Differs from SetPartVisible for the sleeve alone, which goes through UpdateSleeve. The preview
// is undone by SetPartVisible with false, as for the other parts.
void TVLTreeWidget::PreviewPart(TObject3D* object, const QString& key) {
  if (PartOf(key) == Part::Sleeve) {
    if (TImplant* implant = ImplantOf(object)) implant->UpdateSleeve(1, 1);
    return;
  }
  SetPartVisible(object, key, true);
}

// Gives the hover slider its starting value, so each part here should answer on the same percent
// scale that SetPartOpacity takes.
int TVLTreeWidget::PartOpacity(TObject3D* object, const QString& key) {
  if (!object) return 0;
  const Part part = PartOf(key);
  if (part == Part::Object) return ObjectOpacity(object);
  TImplant* implant = ImplantOf(object);
  if (!implant) return 0;
  switch (part) {
    case Part::Abutment: return implant->GetAbutmentOpacity();
    case Part::SecondAbutment: return implant->GetSecondaryAbutmentOpacity();
    case Part::ScanAbutment: return implant->GetScanAbutmentOpacity();
    case Part::HealingCap: return implant->GetHealingCapOpacity();
    case Part::Analog: return implant->GetAnalogOpacity();
    // The centerline uses the implant's plain opacity, while the implant's own row goes through
    // the mesh opacity in ObjectOpacity; the two must not be mixed up.
    case Part::Centerline: return implant->GetOpacity();
    case Part::Sleeve: return implant->GetSleeveShapeOpacity();
    case Part::Object: break;
  }
  return 0;
}

// The percent is passed on unclamped. The hover slider keeps to 0 to 100; another caller has to
// keep to that range itself.
void TVLTreeWidget::SetPartOpacity(TObject3D* object, const QString& key, int percent) {
  if (!object) return;
  const Part part = PartOf(key);
  if (part == Part::Object) {
    SetObjectOpacity(object, percent);
    return;
  }
  TImplant* implant = ImplantOf(object);
  if (!implant) return;
  switch (part) {
    case Part::Abutment: implant->SetAbutmentOpacity(percent); break;
    case Part::SecondAbutment: implant->SetSecondaryAbutmentOpacity(percent); break;
    case Part::ScanAbutment: implant->SetScanAbutmentOpacity(percent); break;
    case Part::HealingCap: implant->SetHealingCapOpacity(percent); break;
    case Part::Analog: implant->SetAnalogOpacity(percent); break;
    case Part::Centerline: implant->SetOpacity(percent); break;
    case Part::Sleeve: implant->SetSleeveOpacity(percent, nullptr); break;
    case Part::Object: break;
  }
}

// An object is stored as a void pointer and null as the int 0. ObjectOf reads both forms, so the
// two functions have to change together.
QVariant TVLTreeWidget::ObjectValue(TObject3D* object) {
  return object ? QVariant::fromValue(static_cast<void*>(object)) : QVariant(0);
}

// Unpacks the stored address, then returns it only if the collection still lists it. The address
// may be out of date, so nothing here follows it before that lookup.
TObject3D* TVLTreeWidget::ObjectOf(const QTreeWidgetItem* row) {
  if (!row) return nullptr;
  const QVariant value = row->data(0, kObjectRole);
  TObject3D* object = nullptr;
  if (value.userType() == QMetaType::VoidStar) {
    object = static_cast<TObject3D*>(value.value<void*>());
  } else {
    // Reads a plain number as an address. The 0 of a group row, or a row with no data at all,
    // becomes null and ends at the next test.
    object = reinterpret_cast<TObject3D*>(static_cast<quintptr>(value.toULongLong()));
  }
  if (!object || !frmmainform) return nullptr;
  // A row outlives its object when the object goes between two rebuilds: such a row is inert.
  TItem3DCollection* items = frmmainform->GetItem3DCollection();
  return items && items->IndexOf(object) >= 0 ? object : nullptr;
}
