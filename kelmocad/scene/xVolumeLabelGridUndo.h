#pragma once
// xVolumeLabelGridUndo: takes back an edit that may have changed a volume label's grid (its
// dimensions or origin) as well as its values.  Made before the edit, it keeps copies of the
// volume and the mask; undo and redo exchange them with the label's and extract the surface
// again.  The label must outlive the record.

#include "xUndoData.h"

#include <vtkSmartPointer.h>

class vtkImageData;
class xVolumeLabel;

class xVolumeLabelGridUndo : public xUndoData {
 public:
  explicit xVolumeLabelGridUndo(xVolumeLabel* label);
  ~xVolumeLabelGridUndo() override;
  void Undo() override;
  void Redo() override { Undo(); }
  // The stored images' size in kibibytes.
  int GetCost() const override;

 private:
  xVolumeLabel* label;
  vtkSmartPointer<vtkImageData> volume;
  vtkSmartPointer<vtkImageData> mask;
};
