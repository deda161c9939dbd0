// What the custom-abutment reconstruction shows at each of its own steps: the imported antagonist,
// gingiva and model, each crown bottom's created, minimal-thickness and emergence-profile objects,
// and the objects of the step's branch.  Objects a step does not name are left as they are;
// objects that no longer resolve are skipped.
#include "xCustomAbutmentReconstruction.h"

#include "xAbutmentParametric.h"
#include "xEmergencyProfile.h"
#include "xMeshLabel.h"
#include "xStepLook.h"

namespace {

constexpr int kAntagonistKind = kStepAntagonistKind;
constexpr int kGingivaKind = kStepGingivaKind;
using Look = xStepLook;

// The three objects of every crown bottom: created, minimal thickness, emergence profile.
struct BottomLooks {
  // Steps fill this with a bare brace list, so the member order is the meaning: {shown, hidden,
  // half} at step 7 is created opaque, thickness hidden, profile half opaque. A reordering would
  // still compile and silently swap the looks.
  Look created, thickness, profile;
};

}  // namespace

// Defines one small helper per group of objects, then lets the switch combine them for the step. A
// group whose helper a case does not call keeps the look of the step shown before, so the result
// can depend on where the user came from: step 7, for instance, never touches the screw accesses.
void xCustomAbutmentReconstruction::ApplyOwnStepVisibility(int step) {
  // This has to come before the switch, where 19 has no case of its own and would get the default
  // display.
  if (step == 19) return;  // the child's display
  // Looked up once for the whole call. The gingiva may be null, and step 5 tests for that to
  // choose the model's look.
  xVisualObject* gingiva = FindObjectByType(kGingivaKind, -1);
  xVisualObject* model = FindObjectByType(0, -1);
  const auto Imported = [&](Look antagonist, Look gum, Look jaw) {
    SetObjectOpacityVisibility(FindObjectByType(kAntagonistKind, -1), antagonist.opacity, antagonist.shown);
    SetObjectOpacityVisibility(gingiva, gum.opacity, gum.shown);
    SetObjectOpacityVisibility(model, jaw.opacity, jaw.shown);
  };
  const auto Bottoms = [this](const BottomLooks& b) {
    for (const auto& entry : GetBottoms())
      if (entry.second) {
        SetObjectOpacityVisibilityById(entry.second->CreatedId, b.created.opacity, b.created.shown);
        SetObjectOpacityVisibilityById(entry.second->MinimalThicknessId, b.thickness.opacity, b.thickness.shown);
        // A bottom can exist without an emergence profile, so this is tested apart from the bottom
        // itself.
        if (entry.second->EmergencyProfile)
          SetObjectOpacityVisibilityById(entry.second->EmergencyProfile->GetCreatedId(), b.profile.opacity,
                                         b.profile.shown);
      }
  };
  // Only the created objects' looks change (3 to 5): the profiles are left as they are.
  const auto BottomObjects = [this](Look created, Look thickness) {
    for (const auto& entry : GetBottoms())
      if (entry.second) {
        SetObjectOpacityVisibilityById(entry.second->CreatedId, created.opacity, created.shown);
        SetObjectOpacityVisibilityById(entry.second->MinimalThicknessId, thickness.opacity, thickness.shown);
      }
  };
  const auto Crowns = [this](Look look) { SetObjectsOpacityVisibility(CrownId, look.opacity, look.shown); };
  const auto Modelation = [this](Look look) { SetObjectsOpacityVisibility(CrownMergedId, look.opacity, look.shown); };
  const auto Accesses = [this](Look look) { SetObjectsOpacityVisibility(ScrewAccessIds, look.opacity, look.shown); };
  const auto Shrinks = [this](Look shrink, Look access, Look shrunk) {
    // These meshes are reached through each shrink entry, not by document id. All three are set
    // together, which is why step 11, where only two are to change, does not use this helper.
    for (const auto& entry : CrownShrinks)
      if (entry.second) {
        SetObjectOpacityVisibility(entry.second->GetCrownShrinkMesh(), shrink.opacity, shrink.shown);
        SetObjectOpacityVisibility(entry.second->GetScrewAccessMesh(), access.opacity, access.shown);
        SetObjectOpacityVisibility(entry.second->GetShrinkedMesh(), shrunk.opacity, shrunk.shown);
      }
  };
  const auto Ids = [](const std::vector<std::int32_t>& ids, Look look) {
    for (const std::int32_t id : ids) SetObjectOpacityVisibilityById(id, look.opacity, look.shown);
  };
  const auto AbutmentsShown = [this] {
    for (xMeshLabel* mesh : GetAbutmentMeshes()) SetObjectOpacityVisibility(mesh, 1, true);
  };
  // Opacity and visibility are both passed on even when an object is hidden. Hidden therefore
  // resets the opacity to 1, while halfHidden leaves 0.5 on an object that is not shown.
  const Look hidden{1, false}, shown{1, true}, half{0.5, true}, halfHidden{0.5, false};
  switch (step) {
    case 0:
    case 1:
    case 2:
      Imported(hidden, hidden, shown);
      break;
    case 3:
      Imported(shown, half, half);
      BottomObjects(shown, half);
      Crowns(shown);
      break;
    case 4:
      Imported(hidden, shown, shown);
      BottomObjects(shown, half);
      Crowns(hidden);
      break;
    case 5:
      // The model gives way to the gingiva when there is one: with it the gingiva is half opaque
      // and the model hidden, without it the model is shown half opaque instead.
      Imported(hidden, half, gingiva ? hidden : half);
      BottomObjects(shown, half);
      Crowns(hidden);
      break;
    case 6:
      Imported(shown, half, shown);
      Bottoms({shown, half, shown});
      Crowns(hidden);
      Modelation(shown);
      break;
    case 7:
      Imported(hidden, hidden, hidden);
      Bottoms({shown, hidden, half});
      Crowns(hidden);
      Modelation(half);
      break;
    case 9:
      Imported(hidden, hidden, shown);
      Bottoms({hidden, hidden, hidden});
      Crowns(hidden);
      Modelation(shown);
      Accesses(hidden);
      break;
    case 11:
      Imported(hidden, hidden, shown);
      Bottoms({shown, half, shown});
      Crowns(hidden);
      Modelation(hidden);
      // The shrunk crowns are not made yet: left as they are.
      for (const auto& entry : CrownShrinks)
        if (entry.second) {
          SetObjectOpacityVisibility(entry.second->GetCrownShrinkMesh(), 1, true);
          SetObjectOpacityVisibility(entry.second->GetScrewAccessMesh(), 1, false);
        }
      break;
    case 12:
    case 13:
      Imported(hidden, hidden, shown);
      Bottoms({hidden, halfHidden, hidden});
      Crowns(hidden);
      Modelation(hidden);
      // Only the shrunk crowns are shown here; steps 20 and 25 hide them as well, in favour of the
      // unit bridges.
      Shrinks(hidden, hidden, shown);
      break;
    case 14:
    case 23:
      Imported(hidden, hidden, hidden);
      Bottoms({shown, halfHidden, half});
      Crowns(hidden);
      Modelation(half);
      Accesses(shown);
      break;
    case 15:
      Imported(hidden, hidden, hidden);
      Bottoms({shown, halfHidden, half});
      Crowns(hidden);
      Modelation({0.1, true});
      Accesses(hidden);
      break;
    case 16:
    case 17:
    case 18:
      Imported(hidden, hidden, hidden);
      // The three steps differ only in the bottoms: 16 shows the profile half opaque, 17 hides
      // created objects and profiles, 18 shows both fully opaque.
      if (step == 16)
        Bottoms({shown, halfHidden, half});
      else if (step == 17)
        Bottoms({hidden, halfHidden, halfHidden});
      else
        Bottoms({shown, halfHidden, shown});
      Crowns(hidden);
      Modelation({0.1, false});
      Accesses(hidden);
      AbutmentsShown();
      break;
    case 20:
    case 25:
      // Unlike the default case, this one also hides the shrink meshes, but leaves the screw
      // accesses and the merged bridges as they are.
      Imported(hidden, hidden, shown);
      Bottoms({hidden, halfHidden, hidden});
      Crowns(hidden);
      Modelation({0.1, false});
      Shrinks(hidden, hidden, hidden);
      Ids(UnitBridgeIds, shown);
      break;
    // Any number without a case lands here too, so a newly added step gets this display until it
    // has its own case.
    default:  // 8, 10, 21, 22, 24
      Imported(hidden, hidden, shown);
      Bottoms({hidden, hidden, hidden});
      Crowns(hidden);
      Modelation(hidden);
      Accesses(hidden);
      Ids(UnitBridgeIds, shown);
      Ids(BridgeMergedIds, shown);
      break;
  }
}
