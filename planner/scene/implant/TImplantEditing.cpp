// TImplant: changing the implant's components through the implant library.  The library's dialog
// belongs to the main window, which fills it from the implant and applies the answer; the
// implant brackets the run with its log lines and the item-count notification, which follow a
// cancelled run too.

#include "TImplant.h"

#include "TPlannerServices.h"
#include "TSimpleLogger.h"

void TImplant::editImplant() {
  GlobalLog("editImplant START");
  PlannerServices().EditImplantFromLibrary(this);
  PlannerServices().OnChangeItemCount(0);
  GlobalLog("editImplant END");
}
