#pragma once
// xWaxupPieceJoiner: fits one tooth's waxup piece onto its crown bottom.  The part of the piece on
// the far side of the bottom loop's plane (against the insertion direction) goes, and the rim
// that leaves is pulled onto the bottom loop lifted by the stitching offset through the stitcher's
// cage (xWaxupStitcher::PullRimsOntoLoops), the piece around it following.  A piece that is already open keeps its own rim.
//
// The least form the waxup stitcher's per-tooth way needs: no stitched band is built, and the
// blend is not read.

class vtkPolyData;
class xMeshLabel;

class xWaxupPieceJoiner {
 public:
  // Neither label is owned; direction is the insertion direction (world, any length).  The jaw
  // flag puts the cage's guide ring at the piece's low end (upper jaw) or high end.
  xWaxupPieceJoiner(xMeshLabel* piece, xMeshLabel* bottom, const float direction[3], bool maxilla);

  // output := the piece fitted onto the bottom loop, with new normals.  False (output the piece
  // as it stands) when the bottom has no rim or the piece none over it.
  bool Join(vtkPolyData* output, float blend, float stitchingOffset, bool stitchBand) const;

  int RingPoints = 192;
  float Falloff = 3.0f;
  float Sigmoid = -0.2f;

 private:
  xMeshLabel* piece;
  xMeshLabel* bottom;
  float direction[3];
  bool maxilla;
};
