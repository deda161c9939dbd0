#pragma once
// TTelescopicStepWidget: a single-tool step panel that also offers "Proceed With Telescopic
// Abutment" (branch 1), shown where the reconstruction's step allows the telescopic abutment;
// the crown bottoms and teeth placement panels.
//
// @warning GUI thread only.

#include "TSingleToolStepWidget.h"

class QAbstractButton;
class TVLButton;

class TTelescopicStepWidget : public TSingleToolStepWidget {
  Q_OBJECT

 public:
  TTelescopicStepWidget(const Form& form, Properties properties, xReconstruction* reconstruction,
                        QWidget* parent = nullptr);

  QAbstractButton* GetTelescopicButton() const;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  xReconstruction* reconstruction = nullptr;
  TVLButton* telescopic = nullptr;
};
