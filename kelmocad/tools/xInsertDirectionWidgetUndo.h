#pragma once
// xInsertDirectionWidgetUndo: one change of an insertion-direction arrow, as the arrow's base and
// tip before it.  Undo and redo are the same exchange with the arrow's present ends, so the next
// undo or redo of the record swaps back.

#include "xUndoData.h"

class xInsertDirectionWidget;

class xInsertDirectionWidgetUndo : public xUndoData {
 public:
  xInsertDirectionWidgetUndo(xInsertDirectionWidget* widget, const double base[3], const double tip[3]);

  void Undo() override { Swap(); }
  void Redo() override { Swap(); }

  const double* GetBase() const { return base; }
  const double* GetTip() const { return tip; }

 private:
  void Swap();

  xInsertDirectionWidget* widget;
  double base[3];
  double tip[3];
};
