#pragma once
// TCrownBridgeMarginWidget: the step panel of the margin lines ("Margin Lines", line 0) and of the
// emergence profiles ("Detect Emergency Profile", line 1 with the pontic filter on).  So far the
// single-tool frame: showing it starts the margin lines tool (43) on the line, and the tool is
// handed the reconstruction's first tooth; it walks on to the next crown itself.
//
// @warning GUI thread only.

#include "TSingleToolStepWidget.h"

class TCrownBridgeMarginWidget : public TSingleToolStepWidget {
  Q_OBJECT

 public:
  TCrownBridgeMarginWidget(xReconstruction* reconstruction, int marginLineIdx, bool ponticFilter,
                           QWidget* parent = nullptr);

  int GetMarginLineIdx() const { return marginLineIdx; }
  bool GetPonticFilter() const { return ponticFilter; }

 private:
  int marginLineIdx = 0;
  bool ponticFilter = false;
};
