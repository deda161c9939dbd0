#include "TCrownBridgeMarginWidget.h"

namespace {

TSingleToolStepWidget::Properties MarginBag(xReconstruction* reconstruction, int line) {
  TSingleToolStepWidget::Properties bag = TSingleToolStepWidget::ReconstructionBag(reconstruction);
  bag.emplace_back("MarginLineIdx", line);
  return bag;
}

}  // namespace

TCrownBridgeMarginWidget::TCrownBridgeMarginWidget(xReconstruction* reconstruction, int line, bool filter, QWidget* parent)
    : TSingleToolStepWidget({"CrownBridgeMarginWidget", 43, 464, false, "activeToolWidget"}, MarginBag(reconstruction, line),
                            reconstruction, parent),
      marginLineIdx(line),
      ponticFilter(filter) {}
