#pragma once
// xAbutmentParametric: the parametric abutment placed on a tooth's crown bottom; the
// reconstructions keep one per tooth in their abutment maps.  Its shape stands on the bottom's
// insertion axis (the undercut direction of the bottom's created object): a closed cylinder
// (MakeCylinderMesh) from the lowest to the highest point of the bottom along the axis, about
// the axis through the bottom's centre, of the bottom's mean distance from the axis times the
// kind's radius factor.  The shape is the abutment's working mesh (world coordinates); its
// document object is a copy of the bottom's created object (else of its merged crown) under a
// new id, of the kind's object kind, carrying that mesh.
//
// The record keeps the id of its document object (-1 for none), and once it has a shape the
// merged crown's id, the insertion direction and the working mesh (a record of the data file);
// after loading it gets the crown bottom of its tooth.  Its kinds derive from it and write their
// own element ("AbutmentTelescopic", "AbutmentWaxup": "ObjectId", "MergedCrownId",
// "InsertDirection", "TempMesh", then "TubeThickness", a "Notch" when it has one, and the kind's
// own values).
//
// It may carry one notch (owned), and keeps the tube thickness of the abutment tools.  Its kinds
// take their own parameter records and regenerate the shape from them (Regenerate).
//
// @warning GUI thread only (it reads and makes document objects).

#include "xSerialize.h"

#include <QString>

#include <vtkSmartPointer.h>

#include <cstdint>
#include <memory>

class vtkPolyData;
class xAbutmentNotch;
class xCrownBottom;
class xMeshLabel;

class xAbutmentParametric : public xSerialize {
 public:
  // The loading form: no bottom, no object.
  xAbutmentParametric();
  // On the bottom (not owned, may be null), with the id of its document object (-1 for none)
  // and of the bottom's merged crown.
  xAbutmentParametric(xCrownBottom* bottom, int createdId, int mergedCrownId);
  ~xAbutmentParametric() override;
  xAbutmentParametric(const xAbutmentParametric&) = delete;
  xAbutmentParametric& operator=(const xAbutmentParametric&) = delete;

  int GetObjectId() const { return objectId; }
  void SetObjectId(int id) { objectId = id; }
  int GetMergedCrownId() const { return mergedCrownId; }
  xCrownBottom* GetCrownBottom() const { return crownBottom; }
  // Links the abutment to its tooth's bottom (null for none); not owned.
  void SetCrownBottom(xCrownBottom* bottom) { crownBottom = bottom; }
  virtual QString GetElementName() const { return QStringLiteral("AbutmentParametric"); }
  // The document kind of its object and the share of the bottom's radius its body takes.
  virtual int GetObjectKind() const { return 16; }
  virtual float GetRadiusFactor() const { return 1.0f; }

  // Builds the working mesh on the bottom's insertion axis; nothing without a bottom or while
  // the bottom's created object does not resolve (the working mesh is then dropped).
  void InitializeShape();
  // The working mesh exists and has points.
  bool HasTempMesh() const;
  vtkPolyData* GetTempMesh() const { return tempMesh; }
  // The insertion direction the shape stands on ((0, 0, 1) before InitializeShape).
  void GetInsertDirection(float out[3]) const;
  // A new mesh object (not in the document) carrying the working mesh; null without a working
  // mesh or when the bottom has neither a created nor a merged crown object.
  std::shared_ptr<xMeshLabel> CreateMeshObject() const;
  // The abutment's document object; null when it does not resolve.
  xMeshLabel* GetAbutmentMesh() const;
  // When the document object exists: its mesh becomes the working mesh again, and only the
  // points within 1e-4 of the bottom surface are protected.
  void FinishMesh();

  // Builds the working mesh again and, when the document object exists, gives it that mesh.
  virtual void Regenerate();

  float GetTubeThickness() const { return tubeThickness; }
  void SetTubeThickness(float value) { tubeThickness = value; }

  // The notch, null when none.  SetNotch takes it over and deletes the previous one; RemoveNotch
  // deletes it (its undo records go with it).
  xAbutmentNotch* GetNotch() const { return notch.get(); }
  void SetNotch(std::unique_ptr<xAbutmentNotch> value);
  void RemoveNotch();
  // The centre of the bounds of the document object's world mesh; false (out untouched) without
  // the object.
  bool GetMeshCenter(double out[3]) const;

  QDomElement WriteData(QDomDocument& doc, QDomElement& parent, xSaveProject* project) override;
  bool ReadData(const QDomElement& element, xLoadProject* project) override;

 private:
  bool ReadNotch(const QDomElement& element);

  std::int32_t objectId = -1;
  std::int32_t mergedCrownId = -1;
  xCrownBottom* crownBottom = nullptr;
  vtkSmartPointer<vtkPolyData> tempMesh;
  float insertDirection[3] = {0.f, 0.f, 1.f};
  float tubeThickness = 0.2f;
  std::unique_ptr<xAbutmentNotch> notch;
};
