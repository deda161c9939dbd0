/*
 * Reads sleeve and model tool values from the library settings and passes them to implants. The
 * update pass walks a collection, picks the library by whether the implant is a fixation pin, and
 * handles sleeve and model tool independently, so one can be updated without the other.
 */
#include "GuideToolApply.h"

#include "GlobalSettings.h"
#include "GuideToolRecords.h"
#include "TImplant.h"
#include "TItem3DCollection.h"
#include "TObjectType.h"

namespace vl::guidetools {

void ApplySleeveParameters(TImplant* implant, const QSettings* sleeves, const QString& group) {
  if (!implant) return;
  const SleeveParameters p = ReadSleeve(sleeves, group, implant->IsFixationPin());
  implant->SetSleeveParameters(p.outer, p.inner, p.length, p.offset, p.drillLengths, p.reduction, p.hexagon, p.lip,
                               p.cut);
}

int UpdateSleevesGuidesModels(TItem3DCollection* items, const Libraries& libraries) {
  if (!items) return 0;
  // Read once before the loop, so all implants of one pass get the same tolerance; 0.2 is the
  // fallback.
  const double tolerance = ReadSettingDouble("ModelTools", "Tolerance", 0.2);
  int handed = 0;
  for (int i = 0; i < items->GetCount(); ++i) {
    TObject3D* item = items->GetItem(i);
    auto* implant = dynamic_cast<TImplant*>(item);
    // Tooth meshes are implant objects too, but carry no guide tools.
    if (!implant || item->GetType() != _IMPLANT || implant->GetSubType() == _TOOTH) continue;
    const bool pin = implant->IsFixationPin();
    bool touched = false;

    const QString sleeve = implant->GetSleeveName();
    QSettings* sleeves = libraries.SleevesFor(pin);
    // The null test must precede HasKey, and the key is looked up for pins only.
    if (!sleeve.isEmpty() && sleeves && (!pin || HasKey(sleeves, sleeve, "dExtSleevePin"))) {
      ApplySleeveParameters(implant, sleeves, sleeve);
      touched = true;
    }

    const QString model = implant->GetModelToolName();
    QSettings* models = libraries.ModelsFor(pin);
    if (!model.isEmpty() && models && HasKey(models, model, pin ? "dModelPin" : "d1Model")) {
      const ModelToolParameters m = ReadModelTool(models, model, pin);
      implant->SetModelToolParameters(m.support, m.topLength, m.diameter1, m.diameter2, m.length1, m.length2,
                                      m.bottom, m.bottomLength, tolerance, m.cut);
      touched = true;
    }
    // An implant that received both a sleeve and a model tool still counts once.
    if (touched) ++handed;
  }
  return handed;
}

}  // namespace vl::guidetools
