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

 protected:
  // The information both choosers give after a new language was stored: it takes effect after a
  // restart.
  static void ShowRestartNotice(QWidget* parent);
};
