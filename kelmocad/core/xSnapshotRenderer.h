#pragma once
// xSnapshotRenderer: draws a set of props into the process-wide hidden render window from one of
// the six orientation presets (parallel projection, the props' box fitted with a 10 % margin) and
// returns the picture.  Small requests are drawn at least 250 pixels wide, keeping the aspect.
// The hidden window is made on first use and kept until the program ends.
//
// @warning GUI thread only; snapshot renderers are used one at a time.

#include <vtkSmartPointer.h>

#include <QColor>

#include <functional>

class QImage;
class vtkProp;
class vtkRenderer;

class xSnapshotRenderer {
 public:
  using BoundsProvider = std::function<void(double bounds[6])>;

  xSnapshotRenderer(int width, int height, const QColor& background);
  ~xSnapshotRenderer();
  xSnapshotRenderer(const xSnapshotRenderer&) = delete;
  xSnapshotRenderer& operator=(const xSnapshotRenderer&) = delete;

  void AddProp(vtkProp* prop);
  // The box to fit instead of the visible props' bounds.
  void SetBoundsProvider(BoundsProvider provider) { boundsProvider = std::move(provider); }
  void Render(QImage& image, int viewType, double zoom);
  int GetWidth() const { return width; }
  int GetHeight() const { return height; }
  // The renderer the props are drawn by (2D overlays map their coordinates through it).
  vtkRenderer* GetRenderer() const;

  // The size a request is drawn at: below 250 on either side (with a height) 250 wide.
  static void ChooseSize(int& width, int& height);

 private:
  BoundsProvider boundsProvider;
  vtkSmartPointer<vtkRenderer> renderer;
  int width;
  int height;
};
