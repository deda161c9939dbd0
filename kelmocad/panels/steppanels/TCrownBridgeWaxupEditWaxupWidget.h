#pragma once
// TCrownBridgeWaxupEditWaxupWidget: the step panel of "Edit Waxup": three checkable tool buttons
// cut the reconstruction's waxup (its first imported mesh of object kind 12, "Waxup"): "Cut By
// Area" (15, the waxup as "VisualObject"), "Cut By Brush" (16) and "Cut By Spline" (17, the
// waxup as "MeshLabel"), the waxup handed as an object as the mesh edit panel hands its label.  Showing the panel starts no tool; a click on the running tool's button
// leaves it.
//
// The waxup is read once, when the panel is built (the step follows the steps that make it).  A
// reconstruction without one disables the three buttons and says why, rather than handing the
// cut tools a null object.
//
// @warning GUI thread only; the reconstruction and its waxup must outlive the panel.

#include "TSingleToolStepWidget.h"

#include <memory>

class QAbstractButton;
class xMeshLabel;
class xObject;
class xToolButtons;

class TCrownBridgeWaxupEditWaxupWidget : public TSingleToolStepWidget {
  Q_OBJECT

 public:
  explicit TCrownBridgeWaxupEditWaxupWidget(xReconstruction* reconstruction, QWidget* parent = nullptr);
  ~TCrownBridgeWaxupEditWaxupWidget() override;

  // The waxup the buttons cut; null when the reconstruction has none.
  xMeshLabel* GetWaxup() const { return waxup; }
  QAbstractButton* GetToolButton(int toolId) const;
  const xObject* GetToolBag(int toolId) const;

 private:
  xMeshLabel* waxup = nullptr;
  std::unique_ptr<xToolButtons> toolButtons;
};
