#pragma once
// xShellBottom: the per-tooth bottom of a shell reconstruction.  A shell is a crown of one wall
// thickness seated on an abutment: Build takes the tooth's merged crown (the shell's outer
// surface), hollows it to the shell thickness, lets the abutment stand where it reaches into the
// wall, cuts the shell clear of the abutment grown by the shell margin and writes the closed shell
// back into the merged crown's object, its fit surface protected against later edits.
//
// It keeps the id of the abutment's document object and a copy of the abutment mesh (world
// millimetres).  The thickness and the margin are its owner's (xShellReconstruction), pushed in
// with SetShellParameters before anything is built.
//
// Every volume here is closed so that the booleans can decide inside from outside: the inner wall
// is the closed hollow under the outer surface, the abutment body and its grown copy are closed
// along the insertion direction to the end of their distance maps.
//
// Element "ShellBottom": the base keys (xReconstructionBottom: ids, "StitchingOffset",
// "DecimateBeforeMilling", the two merge meshes, the emergence profile when there is one),
// "BottomLabelId" (int32) and "BottomMesh" (a data-file record).
//
// @warning GUI thread only (the booleans and offsets run behind modal progress dialogs).

#include "xReconstructionBottom.h"

#include <vtkSmartPointer.h>

#include <cstdint>
#include <memory>
#include <string>

class vtkPolyData;
class xMeshLabel;
class xPillar;
class xToothInfo;

class xShellBottom : public xReconstructionBottom {
 public:
  // BottomLabelId = the abutment object's id, BottomMesh = a copy of its mesh (world).
  xShellBottom(std::int32_t abutmentId, vtkPolyData* abutmentMesh, xToothInfo* tooth);
  // The reading form: no abutment, an empty BottomMesh.
  explicit xShellBottom(xToothInfo* tooth);
  ~xShellBottom() override;
  xShellBottom(const xShellBottom&) = delete;
  xShellBottom& operator=(const xShellBottom&) = delete;

  std::int32_t BottomLabelId = -1;
  vtkSmartPointer<vtkPolyData> BottomMesh;

  void SetShellParameters(float thickness, float margin);
  bool HasShellParameters() const { return parametersSet; }
  float GetShellThickness() const { return shellThickness; }
  float GetShellMargin() const { return shellMargin; }
  // Tuning of both distance maps (cells along the longest side); tests use finer grids.
  void SetDistanceMapResolution(int cells) { distanceMapResolution = cells; }
  xToothInfo* GetToothInfo() const { return tooth; }

  // The abutment's document object; null when BottomLabelId names none.
  xMeshLabel* GetAbutmentLabel() const;

  // The merged crown made a closed shell on the abutment (the base's merge: its flags do not
  // matter here).  The crown's mesh as it was before the first build is kept in CrownMergedMesh
  // for the step back; a later build keeps that copy.  A failed boolean leaves the crown as it
  // was and tells the user.  False without the abutment, the merged crown, the shell values or
  // when a boolean failed.
  bool Build();
  bool Merge(bool anticipate, bool booleanMerge, bool removeBoundary) override;
  // out := the abutment grown by the shell margin, closed; out untouched for a margin of 0 or
  // without the abutment.
  void ExtrudeAbutment(vtkPolyData* out) const;
  // out := the closed hollow ShellThickness under the crown's outer surface (its rim carried on
  // along -direction), resolution cells along its longest side; work receives the crown's world
  // mesh.  False when nothing came out (no crown, no thickness).
  bool ExtrudeShell(const xMeshLabel* crown, vtkPolyData* work, vtkPolyData* out, const float direction[3],
                    int resolution) const;
  // out := the inner wall closed against the abutment: the hollow united with the abutment's
  // body, so that the shell follows the abutment where it reaches into the wall.  out untouched
  // without the abutment; false when the boolean failed (out then holds the wall unchanged,
  // message, when given, the boolean's text).
  bool BuildBottomPieces(vtkPolyData* innerWall, vtkPolyData* out, std::string* message = nullptr) const;

  // A copy of BottomMesh.
  void GetBottomWorldMesh(vtkPolyData* out) const;
  // A shell stands on its abutment: no pillar.
  std::shared_ptr<xPillar> CreatePillar() const { return nullptr; }
  bool IsUpperJaw() const;
  QDomElement WriteToothDescription(QDomDocument& doc, QDomElement& tooth) const;

  QDomElement WriteData(QDomDocument& doc, QDomElement& parent, xSaveProject* project) override;
  bool ReadData(const QDomElement& element, xLoadProject* project) override;

  // The shell body of a crown's outer surface: its open rims closed by flat fans just below them
  // along the insertion direction, minus the closed inner wall.  result keeps the outer surface;
  // false (result a copy of the closed body) when the boolean failed, message then its text.
  static bool HollowOut(vtkPolyData* outer, vtkPolyData* innerWall, const float direction[3], vtkPolyData* result,
                        std::string* message);

 private:
  xToothInfo* tooth = nullptr;
  bool parametersSet = false;
  float shellThickness = 0.0f;
  float shellMargin = 0.0f;
  int distanceMapResolution = 150;
  float decimationRatio = 0.5f;
  float extrusionLength = 1.0f;
  int extrusionSteps = 5;
};
