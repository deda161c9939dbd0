#pragma once
// TBrushPoly: the sculpting brush.  Instead of drawing an outline the user paints the area to cut
// over the 3D view with a round brush (dabs of the tool box's brush size) and erases parts of it
// again with Shift held.  The painted area then selects the screen pixels of the cut exactly as
// the inside of a sculpting polygon does (IsInside), so the cut (TPolygon::CutVolume) serves both.
//
// Two surfaces of the view's size are painted alike: the canvas, in the item's colour and
// antialiased, which is what the user sees, and the coverage, opaque wherever a dab fully covers
// a pixel.  UpdateMask turns the coverage into the inside mask: a pixel counts as painted when it
// is fully covered, so the antialiased rim of a dab is not cut, whatever colour the brush shows
// (selected, or any colour chosen).  Erasing clears both surfaces under the dab.
//
// The brush has no points (FindPoint answers -1) and no state keys of its own.  Created on the
// first left press in the 3D view (mode 23, which paints the first dab), it paints in mode 13;
// finishing builds the inside mask and leaves the cut pending (mode 27), where a left press cuts.
//
// @sa TPolygon, TItem2DCollection

#include <QImage>
#include <QPixmap>

#include <memory>
#include <vector>

#include "TPolygon.h"

class TBrushPoly : public TPolygon {
  Q_OBJECT

 public:
  static constexpr double kDefaultDiameter = 30.0;

  TBrushPoly();
  ~TBrushPoly() override;

  // No canvas, no mask, not erasing, diameter 30, then the TPolygon reset (kind _POLYGON).
  void Reset() override;
  // The canvas, unscaled at the view's top left, when the view shows the item.
  void Draw(TWidget2D* widget, TPresenterWindow* window = nullptr) override;
  int FindPoint(const double pos[2], TWidget2D* widget) override;
  // Mode 0 and drawing 0, then the cut pending (mode 27), sculptingFinish, UpdateMask, a refresh.
  void FinishDrawing() override;
  int MousePress(QMouseEvent* event, TWidget2D* widget) override;
  int MouseMove(QMouseEvent* event, TWidget2D* widget) override;
  int MouseUp(QMouseEvent* event, TWidget2D* widget) override;
  // The brush has no outline: UpdateMask.
  void UpdatePolygons() override;
  // The inside mask at column x, row y (truncated); positions off the canvas are not inside.  The
  // inverted flag plays no part.  Thread-safe: reads only.
  bool IsInside(double x, double y) const override;

  // One dab of the brush diameter centred on (x, y) view pixels: painted in the item colour, or
  // erased when erasing.  Nothing without a canvas.
  void Dab(double x, double y);
  // Rebuilds the inside mask from the coverage; nothing without a canvas.
  void UpdateMask();
  // Makes the canvas and the coverage of that size, both transparent, when there is none yet.
  void EnsureCanvas(const QSize& size);

  void SetErasing(bool on) { erase = on ? 1 : 0; }
  int IsErasing() const { return erase; }
  void SetBrushDiameter(double value) { brushDiameter = value; }
  double GetBrushDiameter() const { return brushDiameter; }
  const QPixmap* GetCanvas() const { return canvas.get(); }
  const QImage& GetCoverage() const { return coverage; }
  int GetMaskWidth() const { return maskWidth; }
  int GetMaskHeight() const { return maskHeight; }

 private:
  std::unique_ptr<QPixmap> canvas;
  // Opaque where a dab fully covers the pixel, apart from the colour shown.
  QImage coverage;
  std::vector<unsigned char> insideMask;
  int maskWidth = 0;
  int maskHeight = 0;
  double brushDiameter = kDefaultDiameter;
  int erase = 0;
};
