#pragma once
// TCrownBridgeModelationWidget: the step panel of the modelation ("Modelation") and, in freeform
// mode, of the steps grouped under "Freeform".  It starts no tool when shown.  So far it offers
// the buttons that leave the step: "Proceed With Connectors" and "Proceed With Overpress"
// (branch 1) where the reconstruction allows them, and, outside freeform mode, "Finish Work"
// (branch 2) where the work may end at the step.
//
// @warning GUI thread only.

#include "TSingleToolStepWidget.h"

class QPushButton;

class TCrownBridgeModelationWidget : public TSingleToolStepWidget {
  Q_OBJECT

 public:
  TCrownBridgeModelationWidget(xReconstruction* reconstruction, bool freeform, QWidget* parent = nullptr);

  bool IsFreeform() const { return freeform; }
  QPushButton* GetConnectorsButton() const { return connectors; }
  QPushButton* GetOverpressButton() const { return overpress; }
  QPushButton* GetFinishWorkButton() const { return finishWork; }

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  xReconstruction* reconstruction = nullptr;
  bool freeform = false;
  QPushButton* finishWork = nullptr;
  QPushButton* connectors = nullptr;
  QPushButton* overpress = nullptr;
};
