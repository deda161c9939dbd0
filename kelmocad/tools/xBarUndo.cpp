#include "xBarUndo.h"

#include "xILProvisionalReconstruction.h"

#include <utility>

namespace {

xBar<xPillar>* BarOf(xIBarReconstruction* owner) { return owner ? owner->GetBar() : nullptr; }

}  // namespace

xBarUndo::xBarUndo(xIBarReconstruction* owner, Callback callback) : owner(owner), callback(std::move(callback)) {
  if (xBar<xPillar>* bar = BarOf(owner)) {
    crossSection = bar->GetCrossSection();
    attachments = bar->Attachments;
  }
}

void xBarUndo::Undo() {
  xBar<xPillar>* bar = BarOf(owner);
  if (!bar) return;
  const xParametricCrossSection current = bar->GetCrossSection();
  bar->SetCrossSection(crossSection);
  crossSection = current;
  std::swap(attachments, bar->Attachments);
  if (callback) callback();
}
