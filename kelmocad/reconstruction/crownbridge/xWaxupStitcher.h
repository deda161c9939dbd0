#pragma once
// xWaxupStitcher: the transient worker that turns a designed waxup (one mesh label, one piece per
// tooth or one piece for the whole work) into a crown surface closed onto a reconstruction's
// bottoms.  The caller builds it for one operation, runs Merge or CutAtBottoms and drops it; it
// never adds objects to the document: the result goes into the mesh the caller passes.
//
// Everything a bottom contributes is keyed by its tooth id (the bottom map's key), so that a
// bottom without a label, which no measuring step looks at, cannot shift another bottom's flags
// or tables onto the wrong hole.  The geometry runs in world millimetres.
//
// @warning One operation per object; GUI thread or one progress job's worker thread.

#include <vtkSmartPointer.h>
#include <vtkType.h>

#include <array>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

class vtkFloatArray;
class vtkIdList;
class vtkPoints;
class vtkPolyData;
class xMeshLabel;
class xReconstructionBottom;
class xToothInfo;

class xWaxupStitcher {
 public:
  using Bottoms = std::map<int, xReconstructionBottom*>;
  using Point = std::array<float, 3>;

  // Per measured bottom, by tooth id: the waxup point its axis hits, the loop's equivalent
  // radius (measured twice, as the two passes of the measure take it) and its plug.
  struct BottomEntry {
    vtkIdType hitId = -1;
    float radius1 = 0;
    float radius2 = 0;
    int ringCount = 0;
    vtkSmartPointer<vtkPoints> ring;  // the plug's ring as built, before decimation reorders it
    vtkSmartPointer<vtkPolyData> plug;
  };
  struct HoleEntry {
    vtkIdType pointId = -1;
    float radius = 0;
  };

  // Stores the label and a copy of the map (the caller's stays as it is); callbacks stay empty.
  xWaxupStitcher(xMeshLabel* waxupLabel, const Bottoms& bottoms);
  ~xWaxupStitcher();
  xWaxupStitcher(const xWaxupStitcher&) = delete;
  xWaxupStitcher& operator=(const xWaxupStitcher&) = delete;

  // The waxup merge, each way ending with SmoothSeam: on abutments the waxup pulled onto the
  // bottoms as it is; one piece per tooth: each piece opened over the bottoms under it and
  // stitched (a piece over no bottom kept as it is); otherwise the whole waxup, loose fragments
  // dropped, opened and stitched.  `mesh` receives the result; preservationIndex is not read.
  void Merge(vtkPolyData* mesh, float preservationIndex, float stitchingOffset, bool onAbutments);
  // The waxup closed onto its bottoms without a rebuild: each bottom's surface joined by a band
  // to the waxup's rim (the plain way).  With anticipateMinimalThickness each stitched bottom's
  // minimal-thickness body is then united with the closed crown; a union that fails leaves the
  // crown without that thickness and goes to MinimalThicknessFailures.  An empty map leaves the
  // waxup's world mesh.  When the first bottom is a shell bottom the waxup becomes a shell on the
  // abutments instead.
  void CutAtBottoms(vtkPolyData* mesh, bool anticipateMinimalThickness);
  // One connected piece per planned tooth, each within 10 mm of a tooth centre; false without a
  // teeth callback or when the counts differ.
  bool IsSplitPerTooth();
  // SeamIds := the mesh points nearest to its boundary loops; a mesh without a boundary clears
  // them (ids of an earlier mesh would name unrelated points of this one).
  void RecordBoundaryIds(vtkPolyData* mesh);

  // Opening the waxup at the bottoms, in Merge's order.
  void MeasureBottoms(vtkPolyData* mesh);
  // The loop shifted by s along n, started at the point nearest to e and run counter-clockwise
  // about n, resampled to k points (ring out); the ring pushed out by b and along n by a, fanned
  // (facing -n), decimated and its rim extruded by h along n in 20 rings (plug out).
  void BuildBottomPlug(vtkPoints* loop, float s, const float n[3], const float e[3], int k, float b, float a,
                       float h, vtkPoints* ringOut, vtkPolyData* plugOut) const;
  void LimitHoleRadii(vtkPolyData* mesh);
  void SmoothAroundBottoms(vtkPolyData* mesh);
  void OpenBottoms(vtkPolyData* mesh);
  void StitchLoopsToBottoms(vtkPolyData* mesh);
  void SmoothSeam(vtkPolyData* mesh) const;
  // The whole waxup made one closed surface: the waxup's world mesh, loose fragments dropped
  // (DropFragments), the emergence-profile flags filled; an open waxup is rebuilt by Poisson from
  // its oriented points and, under each bottom without profile, a cone of points closing the
  // opening, then reduced to its largest region and decimated.  A failed rebuild keeps the mesh
  // as it was (logged).
  void ReconstructWaxupSurface(vtkPolyData* mesh);
  // Regions of at most 5 % of the mesh's area go; when one that stays is closed only the largest
  // region remains.  True when a closed region stayed.
  static bool DropFragments(vtkPolyData* mesh);
  // The Poisson octree refines a node only while enough samples fall in it, so a waxup whose
  // points lie sparser than the finest cell rebuilds no finer than those points: the surface is
  // split linearly (its shape unchanged) until its mean edge is below the finest cell of a
  // rebuild at this depth and scale (or 0.2 mm), in at most three passes and to at most 120,000
  // points.
  static void DensifySamples(vtkPolyData* mesh, int depth, float scale);
  // The open rims relaxed before a rebuild: per connected region with a rim, its longest loop
  // smoothed along the surface (a band of 1 mm, 10 passes) on a temporary label over the mesh.
  // The mesh becomes the smoothed one, with new point normals.
  void SmoothWaxupBoundary(vtkPolyData* mesh) const;
  // After the stitch: every rim closed by a fan, the whole repaired (holes filled, degenerate and
  // self-crossing triangles mended, the main shell kept), then each fan's centre and the cells
  // around it taken out again so the rims stay open for the bottoms.  A repair that fails keeps
  // the mesh as it was (logged).
  void RepairWithClosedHoles(vtkPolyData* mesh) const;

  // The per-tooth ways, over Pieces keyed by tooth id.  Each tooth of TeethCallback takes the
  // nearest region not taken by a tooth before it (a region is never lost to a shared nearest);
  // a tooth whose bottom has a created object gets its piece joined to that bottom
  // (the crown merge's xCrownMarginStitcher: blend 0.5, band StitchingOffset, no band stitched);
  // any other tooth keeps its region as it stands, and so does a piece the joiner cannot open.
  // Regions no tooth takes stay too, under keys below every tooth id.
  void PairPiecesWithBottoms(vtkPolyData* mesh);
  // Every implant-site tooth's piece rebuilt by Poisson (scale 1.6) and trimmed against the
  // pieces of the teeth before and after it in the teeth order.
  void RebuildImplantPieces();
  // piece minus a closed prism over the neighbour's rim (pushed out and along d by 0.05, as
  // high as half the neighbour's height in z).  A failed boolean leaves the piece (logged).
  void TrimAgainstNeighbour(vtkPolyData* piece, vtkPolyData* neighbour, const float d[3]) const;
  // Each tooth's nearest region not taken before, rebuilt by Poisson (scale 1.6), into Pieces;
  // regions no tooth takes stay as they are, as in PairPiecesWithBottoms.
  void RebuildPieces(vtkPolyData* mesh);
  // Neighbouring pieces that overlap cut apart, each later piece minus the one before it; then
  // the mesh becomes all pieces appended and Pieces is emptied.  No pieces leave the mesh.
  void SeparatePieces(vtkPolyData* mesh);

  // The bottom's label: its emergence profile's object, else its created object; null without.
  static xMeshLabel* GetBottomLabel(const xReconstructionBottom& bottom);
  // Its rim (closed order, the first point not repeated), centroid, and loop normal turned to the
  // side of its label's undercut direction d; false without label or rim.
  static bool GetBottomLoop(const xReconstructionBottom& bottom, vtkPoints* loop, float centre[3], float axis[3],
                            float d[3]);

  std::function<std::vector<const xToothInfo*>()> TeethCallback;
  std::function<std::vector<Point>()> ToothCentresCallback;
  Bottoms BottomMap;
  xMeshLabel* WaxupLabel = nullptr;
  int RingSamples = 160;
  float StitchingOffset = 0.05f;
  float StitchFalloff = 3.0f;
  // How far a waxup rim's points may lie from a bottom's loop for the rim to be joined onto the
  // loop's points (JoinRimOnBorder) rather than by a band: the bend leaves them on the ring's
  // chords of the margin, a few thousandths off it.
  static constexpr double RimOnLoopTolerance = 0.01;
  float AverageEdgeLength = 0;
  float MeanBottomRadius = 0;
  float SmoothingStrength = 0.3f;
  int PoissonDepth = 12;
  int PoissonKernelDepth = 6;
  float PoissonScale = 1.3f;
  float DecimationReduction = 0.75f;
  int SeamSmoothingPasses = 10;
  float SigmoidShape = -0.2f;
  float BottomOffset = 0.3f;
  vtkSmartPointer<vtkIdList> SeamIds;
  std::map<int, BottomEntry> BottomTable;
  std::map<int, HoleEntry> HoleTable;
  // 1 when the tooth's bottom has no emergence profile, 0 when it has one; every bottom of the map.
  std::map<int, int> NoProfileFlags;
  // One mesh per tooth id on the per-tooth ways; emptied by SeparatePieces.
  std::map<int, vtkSmartPointer<vtkPolyData>> Pieces;
  // By tooth id, why a bottom's minimal thickness could not be added by the last CutAtBottoms:
  // the caller tells the user once the job is done.
  std::map<int, std::string> MinimalThicknessFailures;
  // By tooth id, the bottoms the last Merge or CutAtBottoms left out, as the user is told it: the
  // waxup is not opened over them or not joined to them, so that tooth has no crown of its own.
  std::map<int, std::string> LeftOutBottoms;
  // The teeth whose crown the last CutAtBottoms left crossing itself where the waxup meets their
  // bottoms (the closed crown could not be freed there), in tooth-id order: the caller tells the
  // user, as every later cut of that crown (screw channels, minimal thickness) fails on it.
  std::vector<int> CrossingTeeth;
  // The waxup's pieces the last Merge dropped by making one surface of the whole waxup and keeping
  // its largest region (a waxup of separate crowns that is not split per tooth); 0 otherwise.
  int DroppedPieces = 0;
  // Why the last CutAtBottoms on shell bottoms left the waxup as it was, as the user is told it;
  // empty when it made the shell or took the other way.
  std::string ShellFailure;

 private:
  // Each loop's rim (the mesh's rim nearest to it) pulled onto the loop through a cage of rings
  // from the rim to a guide ring at the occlusal end of bounds (the waxup's box, 1 inside in x
  // and y; its low end for the upper jaw), the mesh following through mean-value coordinates
  // with the sigmoid fall-off over falloff (+ extra) along the surface.  Should the cage refuse,
  // the rims are moved by the fall-off alone (logged).  False when no loop found a rim.
  static bool PullRimsOntoLoops(vtkPolyData* mesh, const std::vector<vtkSmartPointer<vtkPoints>>& loops,
                                const std::vector<std::array<float, 3>>& directions, const double bounds[6],
                                bool maxilla, int samples, float falloff, float extra, float sigmoid);
  // The rim of the mesh nearest to the loop b's centre matched point by point onto b (one
  // winding about d, started nearest to b's first point, by arc length): the rim's mesh ids and
  // their shifts are appended.  False when the mesh has no rim.
  static bool MatchRimToLoop(vtkPolyData* mesh, vtkPoints* b, const float c[3], const float d[3],
                             std::vector<vtkIdType>& rimIds, std::vector<std::array<double, 3>>& shifts);
  // The rim points moved by their shifts, the mesh around them following with a weight that falls
  // through the sigmoid from 1 at the rim to 0 at edge distance falloff.
  static void DeformRimsOntoLoops(vtkPolyData* mesh, const std::vector<vtkIdType>& rimIds,
                                  const std::vector<std::array<double, 3>>& shifts, float falloff, float sigmoid);

  void FillProfileFlags();
  // The oriented points of the rebuild: the mesh's, and ten rings per bottom loop point that close
  // each opening under a bottom without profile.
  void AddClosingCones(vtkPolyData* mesh, vtkPoints* points, vtkFloatArray* normals) const;
  // Measure, open and stitch one closed waxup (or piece), the seam recorded.
  void OpenAndStitch(vtkPolyData* mesh);
  // CutAtBottoms when the first bottom is a shell bottom: the waxup hollowed to a shell over all
  // abutments and cut clear of them.
  void CutAtShellBottoms(vtkPolyData* mesh);
  // The closed crown of the plain way freed of the folds where its rims meet the bottoms' walls;
  // false, the crown as it was, when it could not be freed.
  static bool RepairMarginFolds(vtkPolyData* mesh);
  // The per-tooth merge: pieces joined or rebuilt, cut apart, stitched when their bottoms have
  // emergence profiles.
  void MergePerTooth(vtkPolyData* mesh);
  // A Poisson surface through the mesh's oriented points at the given scale, its largest region
  // decimated into out; false (logged) when the rebuild gives nothing.  Given the mean edge of the
  // surface the points came from, the decimation stops at that resolution (none at all when the
  // rebuild is already as coarse), so a rebuild is never coarser than its source.
  bool Rebuild(vtkPolyData* mesh, float scale, vtkPolyData* out, double sourceEdge = 0) const;
  // The tooth ids of TeethCallback in its order, each with the centre ToothCentresCallback gives it.
  std::vector<std::pair<int, Point>> TeethWithCentres() const;
  // Set once MeasureBottoms ran: the stitch then joins only the bottoms it opened the waxup for.
  bool measuredBottoms = false;
};
