#pragma once
// xBoneGraftWidget: the bone graft tool (tool id 80, "Reconstruction" a bone segmentation
// workflow).  The user outlines, on the current graft's base bone, the region the graft covers
// (an embedded xCurveWidget, closing off, scale 5, loaded from the graft's stored contour), sets
// the graft's offset, thicknesses and smoothness and presses "Create Graft": the outline goes
// into the graft record and the workflow builds the graft (added with undo).  The tool opens
// with the outline started when the graft has its bone and no result yet, and in the made state
// when the result exists.  "Delete Graft" removes the built graft and starts an outline again
// from the stored contour.  "Reset Region" clears the outline.  A graft built before (or tried:
// the record keeps the values of every "Create Graft") opens with its own values and jaw in the
// panel, so going back to it or reopening the project shows what it was built with; a new graft
// starts at the defaults with Maxilla from the active jaw.
//
// Two states: outlining (values enabled, "Reset Region" and "Create Graft" shown) and graft made
// (values disabled, only "Delete Graft" shown, no outline).  "Create Graft" with fewer than three
// points (or no outline, when the bone has no surface) says so and builds nothing.
// A click beside the bone adds no outline point; the panel's hint line says so until the next
// click lands on the bone, so a missed point is never lost without a word.
// The flags change through their setters' signals, so the panel follows without a rebuild.  An
// undo or redo of "Create Graft" or "Delete Graft" brings the matching state back: the outline
// when the graft is gone, the graft (taken by the record again) when it returns.
//
// @warning GUI thread only.

#include "IxInputModeEvents.h"
#include "xBoneGraftParams.h"
#include "xWidget.h"

#include <QObject>

#include <memory>

class xBoneGraft;
class xBoneSegmentationReconstruction;
class xCurveWidget;
class xObject;

class xBoneGraftWidget : public xWidget, public IxUndoManagerEvent {
 public:
  explicit xBoneGraftWidget(xObject* params);
  ~xBoneGraftWidget() override;

  // Shown by the tool panel as a group without header.
  QString GetTitle() const override { return QObject::tr("Append"); }
  ParameterList GetParameterObjects() const override;

  xBoneGraftParams* GetParams() const { return boneGraftParams.get(); }
  xCurveWidget* GetContour() const { return contour.get(); }
  xBoneSegmentationReconstruction* GetReconstruction() const { return reconstruction; }

  // A new outline on the current graft's base bone, from the graft's stored contour, when the
  // graft has its base and no result yet; otherwise the outline stays as it is.
  void StartContour();
  // "Create Graft": with three or more outline points, stores them in the graft record and
  // builds the graft; the outline goes once the graft exists (a failed build keeps it).  Fewer
  // points show "At least three contour points have to be defined!".
  void CreateGraft();
  // "Delete Graft": the built graft leaves the document, and a new outline starts.
  void DeleteGraft();
  // The enable and visible flags of the three states.
  void UpdateParamStates();

  bool OnMouseMove(int x, int y, int previousX, int previousY, int modifiers, xViewWidget* view,
                   xWidgetHit* hit) override;
  bool OnLeftButtonDown(int x, int y, int modifiers, xViewWidget* view) override;
  void OnViewEvent(xViewWidget* view, int code) override;

  void OnUndoChange(IxUndoManagerEvent* sender) override;
  void OnAddUndo(IxUndoManagerEvent* sender) override { (void)sender; }

 protected:
  std::vector<std::shared_ptr<xWidget>> GetSubTools() const override;

 private:
  xBoneGraft* CurrentGraft() const;
  bool IsGraftMade() const;
  void UpdateViews() const;
  // The current graft's stored values into the panel, when the record holds them.
  void ShowGraftValues();
  // The panel's hint line (empty: none), rebuilt when it changes.
  void ShowHint(const QString& text);

  std::unique_ptr<xBoneGraftParams> boneGraftParams = std::make_unique<xBoneGraftParams>();
  std::shared_ptr<xCurveWidget> contour;
  xBoneSegmentationReconstruction* reconstruction = nullptr;
  // The graft's existence the flags were last set for, to see what an undo changed.
  bool shownMade = false;
  // The id of the graft last made here, which an undo of "Delete Graft" brings back.
  int lastGraftId = -1;
  // Set while the tool itself builds or removes a graft.
  bool changing = false;
};
