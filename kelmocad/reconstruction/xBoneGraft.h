#pragma once
// xBoneGraft: one bone graft of the bone segmentation workflow: the bone volume label it is built
// on (BaseId), the graft object it produced (GraftId), the outline of its region on the bone
// and the shell's values.  Stored as one "BoneGraft" element with "BaseId", "GraftId", "Offset",
// "MaxThickness", "PerimeterThickness", "Smoothness", "BoneType" (one value each) and "Contour"
// (the offset of a points record); unknown elements are descended into.
//
// The shell itself (CreateGraft) needs the staged volume generation from meshes, which this
// program does not have yet: it answers null, and the workflow's graft steps wait for a result.
//
// @warning GUI thread only.

#include "xSerialize.h"

#include <vtkSmartPointer.h>

#include <memory>

class vtkPoints;
class xVisualObject;
class xVolumeLabel;

class xBoneGraft : public xSerialize {
 public:
  xBoneGraft();
  ~xBoneGraft() override;

  int GetBaseId() const { return baseId; }
  void SetBaseId(int id) { baseId = id; }
  int GetGraftId() const { return graftId; }
  void SetGraftId(int id) { graftId = id; }
  vtkPoints* GetContour() const { return contour; }

  // The document's volume labels with those ids, or null.
  xVolumeLabel* GetBaseObject() const;
  xVolumeLabel* GetGraftObject() const;
  // The graft shell over the base object; null without base object (and for now always).
  std::shared_ptr<xVisualObject> CreateGraft();

  bool ReadData(const QDomElement& element, xLoadProject* project) override;
  QDomElement WriteData(QDomDocument& document, QDomElement& parent, xSaveProject* project) override;

  float offset = 0.1f;
  float maxThickness = 3.0f;
  float perimeterThickness = 2.0f;
  float smoothness = 3.0f;
  int boneType = -1;

 private:
  int baseId = -1;
  int graftId = -1;
  vtkSmartPointer<vtkPoints> contour;
};
