// The registration layout's slice strip under the two registration views: hidden, a third of the
// height (where it starts) or half of it.  The strip's two arrows step it up and down, and a double
// click on the registration title switches between half and a third.
#include "TfrmMainForm.h"

#include "TItem3DCollection.h"
#include "TLayoutManager.h"

namespace {

enum class Strip { Hidden, Third, Half };

Strip StripOf(const TLayoutManager& m) {
  if (!m.matchingPanelShown) return Strip::Hidden;
  return m.matchingPanelState ? Strip::Half : Strip::Third;
}

// The registration layout's arrangement sizes the strip and offers only the arrows it can follow.
void ApplyStrip(TLayoutManager& m, Strip strip) {
  m.matchingPanelShown = strip != Strip::Hidden;
  m.matchingPanelState = strip == Strip::Half;
  m.ArrangeWindows();
  m.Draw();
}

Strip Up(Strip strip) { return strip == Strip::Hidden ? Strip::Third : Strip::Half; }
Strip Down(Strip strip) { return strip == Strip::Half ? Strip::Third : Strip::Hidden; }

}  // namespace

void TfrmMainForm::showMatchingSlot() {
  if (tLayoutManager) ApplyStrip(*tLayoutManager, Up(StripOf(*tLayoutManager)));
}

void TfrmMainForm::hideMatchingSlot() {
  if (tLayoutManager) ApplyStrip(*tLayoutManager, Down(StripOf(*tLayoutManager)));
}

void TfrmMainForm::toggleSTLRegistrationHalfScreen() {
  if (!tLayoutManager) return;
  const Strip strip = StripOf(*tLayoutManager);
  ApplyStrip(*tLayoutManager, strip == Strip::Half ? Strip::Third : Up(strip));
}

void TfrmMainForm::LoadToothButton() {
  if (tItem3DCollection) tItem3DCollection->ShowToothSelectionDialog();
}
