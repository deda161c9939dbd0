#pragma once
// xCrownShrink: the shrunk crown of one tooth.  The record keeps the shrink object (kind 6
// "Crown Shrink") and the shrunk crown object (kind 7 "Crown Shrinked"), -1 for none, and
// possibly a nested secondary shrink, which opens the overpress path.  Element "CrownShrink"
// ("ShrinkedId", "CrownShrinkId", an inner "CrownShrink").
//
// A shrink made by the workflow also holds its geometry, in world coordinates: the outer mesh
// (the crown surface, refined), the inner mesh (the bottom surface with the band that joins it to
// the crown's margin; none for a pontic) and its working label, a copy of the outer mesh on which
// the shrinking tools work, its margin protected.  The shrunk surface is the working mesh of the
// innermost nested shrink closed by that shrink's inner mesh; a pontic's is its crown surface.
// The record holds the geometry too when the shrink has some: "Maxilla", "Pontic",
// "Direction", "StitchingOffset", "MinimalThicknessId", then "OuterMesh", "InnerMesh" (not for
// a pontic), "WorkMesh" and "WorkProtection" (its per-point bytes) as records of the data file.
// A shrink without geometry (written so, or read from an older project) builds its surface from
// its shrink object.
//
// @warning GUI thread only (the working label is a scene object); BuildShrunkMesh of a shrink
// with geometry only reads it and may run in a progress job while the GUI thread waits.

#include "xSerialize.h"

#include <vtkSmartPointer.h>

#include <cstdint>
#include <memory>

class vtkPolyData;
class xMeshLabel;

class xCrownShrink : public xSerialize {
 public:
  // The loading form: ids -1, no geometry.
  xCrownShrink();
  // Keeps copies of both meshes; inner may be null (a pontic).
  xCrownShrink(vtkPolyData* outer, vtkPolyData* inner, bool maxilla, const float direction[3], bool pontic,
               float stitchingOffset);
  ~xCrownShrink() override;
  xCrownShrink(const xCrownShrink&) = delete;
  xCrownShrink& operator=(const xCrownShrink&) = delete;

  std::int32_t ShrinkedId = -1;
  std::int32_t CrownShrinkId = -1;
  // The crown bottom's minimal-thickness object (-1 for a pontic).
  std::int32_t MinimalThicknessId = -1;
  std::unique_ptr<xCrownShrink> Secondary;

  // Ready for post-processing: its shrunk crown exists, or the innermost shrink's working mesh
  // has triangles to build it from (the shrinking step may be left once every shrink is).
  virtual bool IsDone() const;

  bool IsPontic() const { return pontic; }
  bool IsMaxilla() const { return maxilla; }
  void GetDirection(float out[3]) const;
  float GetStitchingOffset() const { return stitchingOffset; }
  bool HasGeometry() const { return outerMesh != nullptr; }
  // Null for a shrink without geometry (inner also for a pontic).
  vtkPolyData* GetOuterMesh() const { return outerMesh; }
  vtkPolyData* GetInnerMesh() const { return innerMesh; }
  // The last shrink of the chain of secondaries (this one without any).
  const xCrownShrink& GetInnermost() const;

  // out = the shrunk surface of the innermost shrink (see above): its working mesh joined with
  // its inner mesh, a pontic's a copy of its crown surface.  A shrink without geometry gives the
  // world mesh of its shrink object; with neither, out stays as it was.
  void BuildShrunkMesh(vtkPolyData* out) const;
  // The innermost shrink's own working label, null when it has no geometry.
  virtual xMeshLabel* GetWorkLabel() const;
  // The document labels of CrownShrinkId and ShrinkedId, null when they do not resolve.
  xMeshLabel* GetCrownShrinkMesh() const;
  xMeshLabel* GetShrinkedMesh() const;

  QDomElement WriteData(QDomDocument& doc, QDomElement& parent, xSaveProject* project) override;
  bool ReadData(const QDomElement& element, xLoadProject* project) override;

 private:
  bool ReadMesh(const QDomElement& element, xLoadProject* project, vtkSmartPointer<vtkPolyData>& mesh) const;
  void MakeWorkLabel(vtkPolyData* mesh);

  vtkSmartPointer<vtkPolyData> outerMesh;
  vtkSmartPointer<vtkPolyData> innerMesh;
  std::unique_ptr<xMeshLabel> workLabel;
  float direction[3] = {0.f, 0.f, 1.f};
  bool maxilla = false;
  bool pontic = false;
  float stitchingOffset = 0.05f;
};
