#pragma once
// xCrownShrink: the shrink of one crown or pontic of a crown and bridge reconstruction.  It keeps
// copies of the crown's outer surface (`Crown`), of its bottom (`CrownBottom`, empty for a pontic)
// and of its margin line (`BoundaryPoints`: the bottom's longest rim; for a pontic the crown's
// section at its centre height), and on Shrink moves the surface inward by the margin-graded depth
// of xBaseShrink into its result label.  The final shrunk crown (GetStitchedMesh) is the result
// joined to the bottom by a stitched band; a pontic's is the result alone.
//
// A shrink may hold one partial shrink (Secondary: a child shrink of a part of the crown, or of
// all of it), which may hold one in turn: the last of that chain is the innermost shrink, and the
// result queries answer for it.  A pillar carries a screw channel: the shrink unites a tube round
// it into the result.
//
// Element "CrownShrink": the base keys (xBaseShrink), the result label's "MeshLabel", "InsDir",
// "InsDirPer" (3 floats), "Pontic", "Maxilla" (1 byte), "MinimalThicknessId", "CrownShrinkId",
// "ScrewAccessId" (int32), "BoundaryPoints" (a line record), "CrownBottom" and "Crown" (mesh
// records; the meshes and the label only for a shrink with geometry), then a nested "CrownShrink"
// (the partial shrink) and a "Pillar".  Older records'
// "Direction", "OuterMesh" and "InnerMesh" still read; their working copies ("WorkMesh",
// "WorkProtection") are dropped: such a shrink is shrunk afresh.
//
// @warning GUI thread only for Shrink and CreatePartialShrink (they run their own progress jobs);
// GetStitchedMesh only reads the record and may run in a job while the GUI thread waits.

#include "xBaseShrink.h"
#include "xSerialize.h"

#include <vtkSmartPointer.h>

#include <cstdint>
#include <memory>
#include <vector>

class vtkPolyData;
class xMeshLabel;
class xPillar;
class xVisualObject;

class xCrownShrink : public xSerialize, public xBaseShrink {
 public:
  // The loading form: base defaults, empty meshes, ids -1.
  xCrownShrink();
  // Keeps copies (with normals) of both meshes; bottom may be null (a pontic).  The margin line
  // is the bottom's longest rim, a pontic's its section at the centre height.
  xCrownShrink(vtkPolyData* crown, vtkPolyData* bottom, bool maxilla, const float direction[3], bool pontic,
               float stitchingOffset);
  ~xCrownShrink() override;
  xCrownShrink(const xCrownShrink&) = delete;
  xCrownShrink& operator=(const xCrownShrink&) = delete;

  std::int32_t CrownShrinkId = -1;
  // The crown bottom's minimal-thickness object (-1 for none).
  std::int32_t MinimalThicknessId = -1;
  std::int32_t ScrewAccessId = -1;
  std::unique_ptr<xCrownShrink> Secondary;

  // The full shrink with these values: a pontic moved inward by the shrink value all round, a
  // crown by the margin-graded depth with its painted areas, its minimal-thickness object and its
  // screw-access tube.  False with a message for the user when nothing could be shrunk (the
  // result then stays as it was); a failed tube keeps the shrunk crown and says so.
  bool Shrink(float shrinkValue, float customShrinkValue, float tubeThickness, QString& message);
  // The shrunk surface of the map (its level 0, back in the crown's frame) trimmed 0.05 inside the
  // margin line along the insertion direction and lightened, its rim laid onto the crown
  // where it lies near it: into result.  False when the map has no level surface; true with result
  // left as it was when the margin line encloses no part of it.
  bool FinalizeShrink(vtkImageData* image, vtkTransform* transform, double level, vtkPolyData* result) const;

  // A crown's partial shrink is a copy of it painted on its own; a pontic's is the part inside the
  // drawn loop, with the rest as its bottom.  False, nothing changed, when the loop cuts nothing.
  bool CreatePartialShrink(vtkPolyData* loop);
  void RemovePartialShrink() { Secondary.reset(); }

  // Ready for post-processing: its shrunk crown exists or the innermost shrink has a result.  A
  // crown not shrunk yet is not done: the step that shrinks it is left only once the user has
  // shrunk it, with the values the panel shows.
  virtual bool IsDone() const;
  bool HasShrinkResult() const;
  bool HasScrewAccess() const;
  vtkPolyData* GetSourceMesh() const override { return crown; }
  int GetSourceObjectType() const override { return 6; }
  // The innermost shrink's result label and its mesh.
  xMeshLabel* GetShrinkResultLabel() const;
  vtkPolyData* GetShrinkResultMesh() const;
  // Empties the result of this shrink and of its partial shrinks.
  void ResetShrinkResult();
  // The innermost shrink of the first in the list that has a result: its values are the ones the
  // results were made with.  Null when no shrink of the list has one.
  static const xCrownShrink* FirstShrunk(const std::vector<xCrownShrink*>& shrinks);

  bool IsPontic() const { return pontic; }
  bool IsMaxilla() const { return maxilla; }
  void GetDirection(float out[3]) const;
  void GetDirectionPerpendicular(float out[3]) const;
  float GetStitchingOffset() const { return StitchingOffset; }
  bool HasGeometry() const;
  vtkPolyData* GetOuterMesh() const { return crown; }
  // Null for a pontic or a shrink without bottom.
  vtkPolyData* GetInnerMesh() const;
  vtkPolyData* GetBoundaryPoints() const { return boundaryPoints; }
  // The last shrink of the chain of partial shrinks (this one without any).
  const xCrownShrink& GetInnermost() const;
  xCrownShrink& GetInnermost();

  // out = the final shrunk crown of the innermost shrink: its result stitched to its bottom
  // (result with its holes beside the rim filled, bottom and band in one mesh), a pontic's result
  // alone.  A shrink not yet shrunk
  // gives its crown joined with its bottom; one without geometry the world mesh of its shrink
  // object; with neither, out stays as it was.
  void GetStitchedMesh(vtkPolyData* out) const;

  void SetPillar(std::shared_ptr<xPillar> value) { pillar = std::move(value); }
  xPillar* GetPillar() const { return pillar.get(); }
  // The pillar of the innermost shrink (its own without a partial shrink), and its holder.
  xPillar* GetRootPillar() const { return GetInnermost().pillar.get(); }
  std::shared_ptr<xPillar>& GetRootPillarSlot() { return GetInnermost().pillar; }
  void SetCrownShrinkId(int id) { CrownShrinkId = id; }
  void SetScrewAccessId(int id) { ScrewAccessId = id; }

  // The document labels of CrownShrinkId, ScrewAccessId and ShrinkedId, null when they do not
  // resolve.
  xMeshLabel* GetCrownShrinkMesh() const;
  xMeshLabel* GetScrewAccessMesh() const;
  xMeshLabel* GetShrinkedMesh() const;
  // Appends those that resolve, in that order.
  void AppendMeshes(std::vector<xVisualObject*>& objects) const;

  QDomElement WriteData(QDomDocument& doc, QDomElement& parent, xSaveProject* project) override;
  bool ReadData(const QDomElement& element, xLoadProject* project) override;

 private:
  bool ShrinkCrown(QString& message);
  void ShrinkPontic();
  bool CreateChildShrink(vtkPolyData* childCrown, vtkPolyData* bottom, vtkPolyData* boundary);
  void ComputeSectionCurve();
  void SetDirection(const float value[3]);
  // The rim of mesh that passes nearest to the margin line's first point.
  void MarginLoopOf(vtkPolyData* mesh, vtkPolyData* out) const;
  // surface and the bottom (with a stitched band between them when stitch) in one merged mesh.
  void CloseOnBottom(vtkPolyData* surface, bool stitch, vtkPolyData* out) const;
  // band := the band from the bottom's rim to the shrunk surface's, the surface's rim taken back
  // where the band would pass through it (surface changes then).
  void StitchToBottom(vtkPolyData* surface, vtkPolyData* band) const;

  vtkSmartPointer<vtkPolyData> boundaryPoints;
  vtkSmartPointer<vtkPolyData> crownBottom;
  vtkSmartPointer<vtkPolyData> crown;
  std::unique_ptr<xMeshLabel> resultLabel;
  std::shared_ptr<xPillar> pillar;
  float insDir[3] = {0.f, 0.f, 1.f};
  float insDirPer[3] = {1.f, 0.f, 0.f};
  bool maxilla = false;
  bool pontic = false;
};
