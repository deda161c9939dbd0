#pragma once
// xMarginLinesWidget: the active tool of the margin-line step of a crown-and-bridge
// reconstruction ("MarginLineIdx" 0 or 1) and of the marker step of a scan-abutment one
// ("MarginLineIdx" -1) (tool id 43).  A host (xMarginHostWidget): it shows the teeth's numbers and
// margins (or registered markers) and carries the margin-line editor or the marker registration.
// Labels sit on one plane across the arch, lifted 1.5 off the margin along the mean occlusal
// direction; pontic labels follow the library arch between their neighbours.
//
// @warning GUI thread only.

#include "xMarginHostWidget.h"

#include <functional>

class xMarginLine;

class xMarginLinesWidget : public xMarginHostWidget {
 public:
  explicit xMarginLinesWidget(xObject* params);

  int GetMarginLineIdx() const { return marginLineIdx; }

  // Called once the margin-line editor ended itself ("Finalize", or "Cancel" in its seed phase)
  // and was released: a step panel that drives the tool chooses the next tooth here.  While it
  // is set the tool does not walk on by itself.
  std::function<void()> onEditorDone;

  // "MarginLine" with "MarginLineDetection" starts the margin-line editor, which ends itself
  // (on the model of the line's tooth unless "ModelLabel" names one);
  // "MarkerRegistration" starts the marker registration, whose completion calls onEditFinished.
  void SetEditTool(xObject* params) override;
  void PlaceLabels() override;
  // Edits the tooth's line marginLineIdx (its marker at -1); a pontic, or null, only ends editing.
  void SelectTooth(xToothInfo* tooth) override;
  // A step panel that runs the marker fit itself (and tells the user when it fails): the marker
  // registration then only reports its picked points through onEditFinished.
  void SetPanelRegistersMarkers(bool on) { panelRegistersMarkers = on; }
  bool GetPanelRegistersMarkers() const { return panelRegistersMarkers; }

 protected:
  void UpdateMarginDisplay(xToothInfo& tooth, xViewWidget* view) override;

 private:
  bool NeedsEdit(const xToothInfo& tooth) const;
  // The tooth of the reconstruction that holds the line, or null.
  xToothInfo* FindToothOfLine(const xMarginLine* line) const;

  int marginLineIdx = 0;
  bool panelRegistersMarkers = false;
};
