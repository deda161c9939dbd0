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

#include <array>
#include <functional>
#include <map>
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
  // to the waxup's rim (the plain way).  With anticipateMinimalThickness each bottom's
  // minimal-thickness body is united first.  An empty map leaves the waxup's world mesh.  When
  // the first bottom is a shell bottom the waxup becomes a shell on the abutments instead.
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

 private:
  void FillProfileFlags();
  // The oriented points of the rebuild: the mesh's, and ten rings per bottom loop point that close
  // each opening under a bottom without profile.
  void AddClosingCones(vtkPolyData* mesh, vtkPoints* points, vtkFloatArray* normals) const;
  // Measure, open and stitch one closed waxup (or piece), the seam recorded.
  void OpenAndStitch(vtkPolyData* mesh);
  // CutAtBottoms when the first bottom is a shell bottom: the waxup hollowed to a shell over all
  // abutments and cut clear of them.
  void CutAtShellBottoms(vtkPolyData* mesh);
  // Set once MeasureBottoms ran: the stitch then joins only the bottoms it opened the waxup for.
  bool measuredBottoms = false;
};
