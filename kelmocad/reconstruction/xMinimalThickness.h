#pragma once
// xMinimalThickness: the surface a given material thickness outside the bottom of a crown or
// support part, fading to the bottom itself at the margin.  Bottoms build it when the minimal
// thickness is to be anticipated; the reconstruction keeps the result as a mesh object.
//
// Compute weights the bottom by its geodesic distance from the margin (1 on the margin, 0 from
// the taper distance on), takes the level at the thickness of a signed distance map in the
// insertion frame whose distances grow by the weight times the thickness (so that the level
// meets the bottom at the margin), and cuts the shell inside the margin loop.
//
// Threads: one record, one thread.  Compute runs its finishing cut behind the modal progress
// dialog when called on the GUI thread and straight away on any other.

#include <vtkSmartPointer.h>

class vtkPolyData;

class xMinimalThickness {
 public:
  // bottom (copied, may be null) in the world, with the insertion direction.
  xMinimalThickness(vtkPolyData* bottom, bool maxilla, const float direction[3]);
  ~xMinimalThickness();
  xMinimalThickness(const xMinimalThickness&) = delete;
  xMinimalThickness& operator=(const xMinimalThickness&) = delete;

  // Fills the result for thickness t.  Nothing without a CAD document or a bottom; a thickness
  // whose level is empty leaves the result empty.
  void Compute(float thickness);

  vtkPolyData* GetResult() const { return result; }
  vtkPolyData* GetMargin() const { return margin; }
  const float* GetReference() const { return reference; }
  float GetTaperDistance() const { return taperDistance; }

  // The weights of Compute's first step ("Weights", one per bottom point, then the thickness):
  // 1 - d / taper within the taper distance d of the margin, else 0.
  void ComputeWeights(vtkPolyData* mesh, float thickness) const;

 private:
  float direction[3];
  float reference[3];
  const float decimationRatio = 0.5f;
  const int distanceMapResolution = 150;
  bool maxilla;
  const float taperDistance = 0.5f;
  vtkSmartPointer<vtkPolyData> result;
  vtkSmartPointer<vtkPolyData> margin;
  vtkSmartPointer<vtkPolyData> bottom;
};
