#pragma once
// x2DSliceIndicators: the overlay of the MPR and dental-curve views: two coloured lines across
// the view where the other slice planes cut it, and up to eight hotspots the user grabs: a small
// sphere at each line end (0 to 3: ends of line 0, then of line 1) and a picture 50 pixels inside
// each end (4 to 7).  The view supplies the geometry (UpdateIndicators) and the meaning of a drag
// (OnHotspotPress, OnHotspotDrag); this class owns the VTK pipelines, the colours, the hit test
// and the highlight.  The cursor widget (xCursorWidget) drives hover and drag.
//
// Lines, spheres and pictures stay hidden until the view has placed them.
//
// Line colours: the unit vector of the line's colour axis as RGB (0 red, 1 green, 2 blue), by
// view kind: 1 and 5 -> (0, 2), 2 -> (1, 0), 3 -> (2, 1), other kinds (4) -> (0, 0).
//
// @warning GUI thread only.

#include <vtkActor.h>
#include <vtkActor2D.h>
#include <vtkImageData.h>
#include <vtkSmartPointer.h>

#include <array>
#include <vector>

class vtkTexture;
class vtkLineSource;
class vtkPolyDataMapper;
class vtkPolyDataMapper2D;
class vtkProp;
class vtkSphereSource;

class x2DSliceIndicators {
 public:
  explicit x2DSliceIndicators(int viewKind);
  virtual ~x2DSliceIndicators();
  x2DSliceIndicators(const x2DSliceIndicators&) = delete;
  x2DSliceIndicators& operator=(const x2DSliceIndicators&) = delete;

  // A drag of the hotspot from one picked world position to the next.
  virtual void OnHotspotDrag(int hotspot, const double from[3], const double to[3]) = 0;
  virtual void OnHotspotPress(int hotspot, const double point[3]) { (void)hotspot, (void)point; }
  virtual void UpdateIndicators() = 0;

  // The nearest hotspot in range of the display pixel into `hotspot` (-1 when none); ties keep
  // the lower index.
  bool HitTest(double x, double y, int& hotspot) const;
  void ResetHighlight();
  void Highlight(int hotspot);
  // Display position of line end j (z is set to 0); PlaceLine then uses it.
  void SetLineEnd(int j, const double display[3]);
  // Puts line i (0 or 1) on lineEnds[2i], lineEnds[2i + 1] and its pictures 50 pixels inside.
  void PlaceLine(int i);
  void DisablePictures();
  bool ArePicturesEnabled() const { return picturesEnabled; }

  // Sphere hotspot j at a world point, scaled by `scale` (its source has radius 1).
  void PlaceSphere(int j, const double world[3], double scale);
  // Every prop in the order the views add them to their overlay renderer: the two lines, then
  // for each hotspot 0 to 3 its sphere, white picture and tinted picture.
  std::vector<vtkProp*> GetProps() const;
  void GetLineColor(int i, double rgb[3]) const;
  int GetLineAxis(int i) const { return lineAxes[size_t(i)]; }
  double GetSphereSize() const { return sphereSize; }
  double GetPictureHalfSize() const { return pictureHalfSize; }
  vtkImageData* GetTintedPicture(int i) const { return tintedPictures[size_t(i)]; }
  vtkActor* GetSphereActor(int j) const { return sphereActors[size_t(j)]; }
  vtkActor2D* GetLineActor(int i) const { return lineActors[size_t(i)]; }
  vtkActor2D* GetTintedActor(int j) const { return tintedActors[size_t(j)]; }
  vtkActor2D* GetPictureActor(int j) const { return pictureActors[size_t(j)]; }
  const double* GetLineEnd(int j) const { return lineEnds[size_t(j)].data(); }
  const double* GetPicturePosition(int j) const { return picturePositions[size_t(j)].data(); }

 private:
  // Display positions of the line ends (2i and 2i + 1 for line i), z = 0.
  std::array<std::array<double, 3>, 4> lineEnds{};
  std::array<vtkSmartPointer<vtkPolyDataMapper2D>, 2> lineMappers;
  std::array<vtkSmartPointer<vtkActor2D>, 2> lineActors;
  std::array<vtkSmartPointer<vtkLineSource>, 2> lineSources;
  vtkSmartPointer<vtkSphereSource> sphereSource;
  std::array<vtkSmartPointer<vtkActor>, 4> sphereActors;
  std::array<vtkSmartPointer<vtkPolyDataMapper>, 4> sphereMappers;
  double pictureHalfSize = 0.0;
  vtkSmartPointer<vtkImageData> picture;
  std::array<vtkSmartPointer<vtkImageData>, 2> tintedPictures;
  // The pictures are textured squares: each texture goes to the graphics card once, not with
  // every frame as an image mapper's picture does.
  vtkSmartPointer<vtkPolyDataMapper2D> pictureSquare;
  vtkSmartPointer<vtkTexture> pictureTexture;
  std::array<vtkSmartPointer<vtkTexture>, 2> tintedTextures;
  std::array<vtkSmartPointer<vtkActor2D>, 4> pictureActors;
  std::array<vtkSmartPointer<vtkActor2D>, 4> tintedActors;
  double pictureInset = 50.0;
  double sphereSize = 20.0;
  std::array<std::array<double, 3>, 4> picturePositions{};
  double highlightColor[3] = {1, 1, 1};
  std::array<int, 2> lineAxes{0, 0};
  bool picturesEnabled = true;
};
