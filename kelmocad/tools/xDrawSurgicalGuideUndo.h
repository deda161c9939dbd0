#pragma once
// xDrawSurgicalGuideUndo: a snapshot of the guide drawing tool's contour (its target, closed flag,
// points and tube polyline).  Undo and redo are the same exchange of the snapshot with the tool's
// current contour, so applying it twice gives the state back.  The tool also keeps one of these
// as the contour that survives it for the next tool on the same volume; that volume is known by
// its document entry, not by its address, which a later volume (of another module run) may reuse.
//
// @warning GUI thread only.

#include "xUndoData.h"

#include <vtkSmartPointer.h>

#include <memory>

class vtkPoints;
class vtkPolyData;
class xDrawSurgicalGuideWidget;
class xVisualObject;
class xVolumeLabel;

class xDrawSurgicalGuideUndo : public xUndoData {
 public:
  // Copies the tool's current contour.
  explicit xDrawSurgicalGuideUndo(xDrawSurgicalGuideWidget* tool);
  // A contour of those points (copied) on `volume`, with no tool and no tube yet: the tool that
  // takes it draws the tube from the points.
  xDrawSurgicalGuideUndo(xVolumeLabel* volume, vtkPoints* contour, bool closed);
  ~xDrawSurgicalGuideUndo() override;

  void Undo() override { Swap(); }
  void Redo() override { Swap(); }
  // Exchanges the snapshot with the tool's contour.
  void Swap();

  xDrawSurgicalGuideWidget* GetTool() const { return tool; }
  void SetTool(xDrawSurgicalGuideWidget* owner) { tool = owner; }
  xVolumeLabel* GetTarget() const { return target; }
  // Whether `volume` is the very volume the snapshot was made on, still alive: false for null,
  // for another volume and for one that merely sits where the freed target sat.
  bool IsMadeOn(const xVolumeLabel* volume) const;
  // The snapshot stands for `volume` from now on (its document entry, when it has one).
  void MoveTo(xVolumeLabel* volume);
  bool IsClosed() const { return closed; }
  vtkPoints* GetPoints() const;

 private:
  xDrawSurgicalGuideWidget* tool;
  xVolumeLabel* target;
  // The document's entry of the target at construction (empty when it was in no document).
  std::weak_ptr<const xVisualObject> madeOn;
  bool closed;
  vtkSmartPointer<vtkPoints> points;
  vtkSmartPointer<vtkPolyData> tube;
};
