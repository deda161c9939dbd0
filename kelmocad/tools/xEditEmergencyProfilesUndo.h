#pragma once
// xEditEmergencyProfilesUndo: one drag of the emergency profile editing tool: copies of every
// ring of one profile as the drag found them.  Undo and redo alike swap the copies with the
// profile's rings and let the tool show the exchanged points and rebuild the surface.  The
// record refers to its tool, which takes it out of the history when it closes.
//
// @warning GUI thread only.

#include "xUndoData.h"

#include <vtkSmartPointer.h>

#include <vector>

class vtkPoints;
class xEditEmergencyProfilesWidget;

class xEditEmergencyProfilesUndo : public xUndoData {
 public:
  // Copies the rings of the tool's profile `profileIndex` now.
  xEditEmergencyProfilesUndo(xEditEmergencyProfilesWidget* tool, int profileIndex);

  void Undo() override { Exchange(); }
  void Redo() override { Exchange(); }
  int GetProfileIndex() const { return profileIndex; }

 private:
  void Exchange();

  xEditEmergencyProfilesWidget* tool;
  int profileIndex;
  std::vector<vtkSmartPointer<vtkPoints>> rings;
};
