#pragma once
// TLanguageWidget: the common base of the planner's and the study browser's language choosers, a
// floating tool box that keeps its resizable frame.
//
// @sa TVLToolBoxWidget

#include "TVLToolBoxWidget.h"

class TLanguageWidget : public TVLToolBoxWidget {
  Q_OBJECT
 public:
  using TVLToolBoxWidget::TVLToolBoxWidget;
  ~TLanguageWidget() override;
};
