#pragma once
// xBoneGraft: one bone graft of the bone segmentation workflow: the bone volume label it is built
// on (BaseId), the graft object it produced (GraftId), the outline of its region on the bone
// and the shell's values.  Stored as one "BoneGraft" element with "BaseId", "GraftId", "Offset",
// "MaxThickness", "PerimeterThickness", "Smoothness", "BoneType" (one value each) and "Contour"
// (the offset of a points record); unknown elements are descended into.
//
// CreateGraft builds the shell over the base: a cleaned, halved copy of the base's surface in
// the world becomes a temporary mesh label (upper jaw for BoneType 1), the contour its closed
// list of nearest points, and the volume generation from meshes makes the graft on it with the
// graft's settings (kind 87, "Bone Graft", the first strip alone, the denture's profile
// smoothing, the insertion direction read off the contour).  The shell is then kept the offset
// off the whole base and off every other bone of the base's kind in the document (the opposing
// jaw, a sinus wall; xGraftBoneClearance), and the loose crumbs that clip leaves are dropped
// (xGraftCrumbs), so the graft is one body.  What the clip leaves under a tenth of the outline's
// area times the thinner thickness is slivers, not a shell over the outline: no graft then (nor
// when it leaves nothing), with the reason.  Refused before anything is built: an outline that
// encloses no area seen along the side it faces (clicks along a line), and one whose region faces
// more than 120 degrees away from the side BoneType builds the shell on (up for the lower jaw,
// down for the upper), with a pointer to the Maxilla box.  CreateGraft changes neither the ids
// nor the contour; the caller adds the object and sets GraftId.
//
// @warning GUI thread only.

#include "xSerialize.h"
#include "xVolumeFromMeshParams.h"

#include <QString>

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
  // The record's shell values (Offset, the thicknesses, Smoothness, BoneType) as generation
  // parameters, the rest at their defaults.
  xVolumeFromMeshParams GetGraftParameters() const;
  // The graft shell over the base object with the given values, which the record keeps; null
  // without base object or when the generation makes nothing (its reason in message, when given;
  // empty without base object).
  std::shared_ptr<xVisualObject> CreateGraft(const xVolumeFromMeshParams& parameters, QString* message = nullptr);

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
