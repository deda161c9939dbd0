/*
 * Copies the two ends by value, so later arrow moves leave the record alone; SwapEnds refills both
 * arrays.
 */
#include "xInsertDirectionWidgetUndo.h"

#include "xInsertDirectionWidget.h"

xInsertDirectionWidgetUndo::xInsertDirectionWidgetUndo(xInsertDirectionWidget* owner, const double b[3],
                                                       const double t[3])
    : widget(owner), base{b[0], b[1], b[2]}, tip{t[0], t[1], t[2]} {}

void xInsertDirectionWidgetUndo::Swap() {
  if (widget) widget->SwapEnds(base, tip);
}
