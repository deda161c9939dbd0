// TLayoutManager: the two sleeve tables of the selected-implant panel.  They stay hidden and
// unfilled; the panel tells them whether the object it shows is an implant or a fixation pin,
// which decides whose drill lengths a change of an implant sleeve entry resets.
#include "TLayoutManager.h"

#include "TImplant.h"
#include "TTabContentSleeves.h"
#include "TfrmMainForm.h"

void TLayoutManager::PrepareSelectedSleeveTables(TImplant* implant) {
  if (!frmmainform) return;
  if (!selectedSleeveTables[0]) {
    for (TTabContentSleeves*& table : selectedSleeveTables) {
      table = new TTabContentSleeves(frmmainform);
      table->hide();
    }
    // The first takes the place of the layout manager's own table.
    delete tabContentSleeves;
    tabContentSleeves = selectedSleeveTables[0];
  }
  if (!implant) return;
  for (TTabContentSleeves* table : selectedSleeveTables) table->isImplantTable = !TTabContentSleeves::IsPin(implant);
}
