// The inlay/onlay steps' looks: one row per step naming, for each set of objects, whether the
// step shows it (at which opacity), hides it or leaves it as the step before left it.
#include "xInlayOnlayReconstruction.h"

#include "xCADRuntime.h"
#include "xCavityBottom.h"
#include "xDocument.h"
#include "xMeshLabel.h"
#include "xStepLook.h"


namespace {

// Keep leaves the objects as they are.
enum class Show { Keep, Hide, Full, Half };

struct StepRow {
  Show antagonist, gingiva, model;
  Show bottoms;  // each cavity bottom's created object (opacity 1) and minimal thickness (0.5)
  Show crowns, merged, bridges, crownShrinks, shrunk;
};

constexpr Show K = Show::Keep, H = Show::Hide, V = Show::Full, V5 = Show::Half;

// Steps 0-11.
constexpr StepRow kRows[] = {
    /* 0 */ {H, H, V, K, K, K, K, K, K},
    /* 1 */ {H, H, V, K, K, K, K, K, K},
    /* 2 */ {H, H, V, K, K, K, K, K, K},
    /* 3 */ {V, V5, V5, V, V, K, K, K, K},
    /* 4 */ {V, V5, V, V, H, V, K, K, K},
    /* 5 */ {H, H, V, H, H, H, V, K, K},
    /* 6 */ {H, H, V, H, H, V, K, K, K},
    /* 7 */ {H, H, V, H, H, H, V, K, K},
    /* 8 */ {H, H, V, V, H, H, K, V, K},
    /* 9 */ {H, H, V, H, H, H, K, H, V},
    /* 10 */ {H, H, V, H, H, H, V, K, K},
    /* 11 */ {H, H, V, H, H, H, K, H, V},
};

// A shown object takes the row's opacity, or the given one for a full look (the minimal
// thickness shows at half); a hidden one is hidden at opacity 1.
void Apply(Show look, xVisualObject* object, double fullOpacity = 1.0) {
  if (!object || look == Show::Keep) return;
  const double opacity = look == Show::Half ? 0.5 : look == Show::Full ? fullOpacity : 1.0;
  xReconstruction::SetObjectOpacityVisibility(object, opacity, look != Show::Hide);
}

xVisualObject* Find(int id) {
  xDocument* document = GetDocument();
  return document && id >= 0 ? document->FindObject(id) : nullptr;
}

void ApplyToIds(Show look, const std::map<int, int>& ids) {
  for (const auto& entry : ids) Apply(look, Find(entry.second));
}

void ApplyToIds(Show look, const std::vector<std::int32_t>& ids) {
  for (std::int32_t id : ids) Apply(look, Find(id));
}

}  // namespace

void xInlayOnlayReconstruction::ApplyStepVisibility(int step) {
  if (step < 0 || step > 11) return;
  const StepRow& row = kRows[step];
  Apply(row.antagonist, FindObjectByType(kStepAntagonistKind, -1));
  Apply(row.gingiva, FindObjectByType(kStepGingivaKind, -1));
  Apply(row.model, FindObjectByType(0, -1));
  for (const auto& entry : GetCavityBottoms()) {
    Apply(row.bottoms, Find(entry.second->CreatedId));
    Apply(row.bottoms, Find(entry.second->MinimalThicknessId), 0.5);
  }
  ApplyToIds(row.crowns, CrownId);
  ApplyToIds(row.merged, CrownMergedId);
  ApplyToIds(row.bridges, UnitBridgeIds);
  ApplyToIds(row.bridges, BridgeMergedIds);
  for (const auto& entry : CrownShrinks) {
    if (!entry.second) continue;
    Apply(row.crownShrinks, Find(entry.second->CrownShrinkId));
    Apply(row.shrunk, Find(entry.second->ShrinkedId));
  }
}
