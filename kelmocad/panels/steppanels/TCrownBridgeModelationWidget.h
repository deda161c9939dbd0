#pragma once
// TCrownBridgeModelationWidget: the step panel of the modelation ("Modelation", "Bar Modelation")
// and, in freeform mode, of the steps grouped under "Freeform".  It starts no tool when shown:
// twelve checkable buttons start theirs through a tool-button set (a click on the running tool's
// button ends it), each with a bag it keeps for the panel's life:
//   - the sculpting tools 8, 10-13 on the reconstruction's freeform objects
//     ("FreeformVisualObjects");
//   - the cuts 50-53 and the area selections 46-48 on the reconstruction ("Reconstruction"), with
//     their caption ("Label"); the occlusal, approximal and pontic cuts also learn whether the
//     areas were defined on a waxup ("AreaDefined": kinds 3, 6, 7, 9, 10, 15, 18, 19, and for the
//     approximal and pontic cuts also inlay/onlay, 20).
// Below them: the crown merge at the preservation index (the slider's 0-100 as 0-1), the shell
// thickness and margin of a shell reconstruction, and the buttons that leave the step:
// "Finish Work" (freeform mode: back to the project set-up, layout 35; else branch 2) and
// "Proceed With Connectors", "Proceed With Shrink", "Proceed With Overpress" (branch 1).
//
// A custom abutment reconstruction holding abutment shrinks also gets "Shrinking Abutments" (71)
// and "Movement Constraints" (73) on it, at the panel's end.
// A merge first ends the panel's running tool.  Every show (and every merge) re-reads which
// controls the reconstruction's step offers.  With a reconstruction of another family the
// crown-and-bridge controls stay hidden or disabled; without any the bags name none, so the
// factory refuses the cut and area tools.  The abutments button
// follows its predicate only: no kind of this panel offers that branch yet.
//
// @warning GUI thread only; the reconstruction must outlive the panel.

#include "TSingleToolStepWidget.h"

#include <memory>

class QAbstractButton;
class QFrame;
class TVLButton;
class TVLSettingsSlider;
class xCrownBridgeReconstruction;
class xShellReconstruction;
class xToolButtons;

class TCrownBridgeModelationWidget : public TSingleToolStepWidget {
  Q_OBJECT

 public:
  TCrownBridgeModelationWidget(xReconstruction* reconstruction, bool freeform, QWidget* parent = nullptr);
  ~TCrownBridgeModelationWidget() override;

  bool IsFreeform() const { return freeform; }
  QAbstractButton* GetConnectorsButton() const;
  QAbstractButton* GetOverpressButton() const;
  QAbstractButton* GetFinishWorkButton() const;
  const xToolButtons& GetToolButtons() const { return *toolButtons; }

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void BuildForm();
  void BuildToolButtons();
  void SetUpSliders();
  void Connect();
  // Visibility, enablement and slider values from the reconstruction.
  void Refresh();
  void Merge();

  xReconstruction* reconstruction = nullptr;
  xCrownBridgeReconstruction* crownBridge = nullptr;
  xShellReconstruction* shell = nullptr;
  bool freeform = false;
  int kind = -1;

  TVLButton* btnFinishWork = nullptr;
  TVLButton* btnProceedWithConnectors = nullptr;
  TVLButton* btnProceedWithAbutments = nullptr;
  TVLButton* btnProceedWithShrink = nullptr;
  TVLButton* btnProceedWithOverpress = nullptr;
  QFrame* frmMerge = nullptr;
  TVLSettingsSlider* sbPreservationIndex = nullptr;
  TVLButton* btnMerge = nullptr;
  TVLButton* btnSmooth = nullptr;
  TVLButton* btnFill = nullptr;
  TVLButton* btnAdd = nullptr;
  TVLButton* btnRemove = nullptr;
  TVLButton* btnLocalGeometryTransform = nullptr;
  TVLButton* btnOcclusalArea = nullptr;
  TVLButton* btnApproximalArea = nullptr;
  TVLButton* btnPonticArea = nullptr;
  TVLButton* btnCutPonticIntersections = nullptr;
  TVLButton* btnOcclusalIntersections = nullptr;
  TVLButton* btnApproximalIntersections = nullptr;
  TVLButton* btnInterdentalIntersections = nullptr;
  QFrame* frmShell = nullptr;
  QFrame* frmBtnShell = nullptr;
  TVLSettingsSlider* sbThickness = nullptr;
  TVLSettingsSlider* sbMargin = nullptr;
  // Declared last: it goes first, before the buttons it watches.
  std::unique_ptr<xToolButtons> toolButtons;
  // "Shrinking Abutments" and "Movement Constraints" of a custom abutment reconstruction.
  std::unique_ptr<xToolButtons> shrinkButtons;
};
