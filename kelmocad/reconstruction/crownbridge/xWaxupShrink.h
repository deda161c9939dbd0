#pragma once
// xWaxupShrink: the shrink of a waxup reconstruction's merged waxup.  CreateShrink moves the
// waxup (the mesh label WaxupId) inward by the margin-graded depth of xBaseShrink towards its
// crown bottoms into the work mesh label "Temp": the waxup is extruded 0.5 beyond its margin
// loops against the summed insertion direction of the bottoms, its shrink map taken at level 0,
// each bottom's minimal-thickness body united into the map, the result lightened back to the
// waxup's triangle count and cut at each margin loop ("Cut Profile(i/m)"), with a screw-access
// tube round each pillar (the tubes join the shrunk waxup closed onto the bottoms, as the
// booleans need closed bodies).  CreateWaxupStitch closes the shrunk waxup onto the bottoms (the
// waxup stitcher's cut at the bottoms; a result closed with its tubes already is taken as it is),
// takes the pillars' channels out and gives the result as a new
// kind 8 "Bridge Merged" label (not yet in the document).
//
// Element "WaxupShrink": the base keys (xBaseShrink), "WaxupId" (int32), then the work mesh's
// "MeshLabel" while it holds the shrunk waxup.  A record without it (written before the work mesh
// was kept) reads with an empty work mesh: that shrink is shrunk afresh.  The bottoms and the
// pillars are not saved: the owner hands them again after loading.
//
// @warning GUI thread only: both operations run their steps behind progress dialogs.

#include "xBaseShrink.h"
#include "xSerialize.h"

#include <QString>

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

class vtkPolyData;
class xMeshLabel;
class xPillar;
class xReconstructionBottom;

class xWaxupShrink : public xSerialize, public xBaseShrink {
 public:
  using Bottoms = std::map<int, xReconstructionBottom*>;
  using Pillars = std::map<int, xPillar*>;

  // The loading form: no bottoms, no pillars, WaxupId -1.
  xWaxupShrink();
  // The shrink areas get one entry per point of the waxup when the label exists.
  xWaxupShrink(const Bottoms& bottoms, int waxupId, float stitchingOffset);
  ~xWaxupShrink() override;
  xWaxupShrink(const xWaxupShrink&) = delete;
  xWaxupShrink& operator=(const xWaxupShrink&) = delete;

  std::int32_t WaxupId = -1;

  void SetBottoms(Bottoms value) { bottoms = std::move(value); }
  void SetPillars(Pillars value) { pillars = std::move(value); }
  const Bottoms& GetBottoms() const { return bottoms; }

  // The shrunk waxup into the work mesh with these values (stored first).  False with a message
  // for the user, the work mesh as it was, without a waxup label, without bottoms (they give the
  // shrink its direction), or when no shrunk surface could be made.
  bool CreateShrink(float shrinkValue, float customShrinkValue, float tubeThickness, QString& message);
  // The shrunk waxup closed onto the bottoms as a new kind 8 label; null without a waxup label, a
  // document or a shrunk waxup.  CrossingTeeth then holds the teeth whose crown it left crossing
  // itself at their bottoms, for the caller to tell.
  std::shared_ptr<xMeshLabel> CreateWaxupStitch();
  std::vector<int> CrossingTeeth;

  bool HasScrewAccess() const { return !pillars.empty(); }
  bool HasWorkMesh() const;
  // The work mesh label ("Temp") that holds the shrunk waxup; it always exists.
  xMeshLabel* GetWorkMesh() const { return workLabel.get(); }
  void ResetWorkMesh();
  // The waxup label, its mesh and its transform; null when the label does not exist.
  xMeshLabel* GetWaxupLabel() const;
  vtkPolyData* GetSourceMesh() const override;
  int GetSourceObjectType() const override { return 76; }

  QDomElement WriteData(QDomDocument& doc, QDomElement& parent, xSaveProject* project) override;
  bool ReadData(const QDomElement& element, xLoadProject* project) override;

 private:
  // One margin loop per bottom: of the work mesh's rims, the one nearest the bottom's rim.
  void MarginLoops(vtkPolyData* work, vtkPolyData* out) const;

  Bottoms bottoms;
  Pillars pillars;
  std::unique_ptr<xMeshLabel> workLabel;
};
