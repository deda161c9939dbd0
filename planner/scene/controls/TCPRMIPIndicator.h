#pragma once
// TCPRMIPIndicator: the slab of the panoramic view, shown in the axial views.  While the
// panoramic view is a slab, its two faces (the curve's samples moved by half the thickness either
// way across the panoramic surface) are drawn as dashed curves beside the curve, four segments
// drawn and four left out.  Dragging a face sets the panoramic slab thickness to twice the
// distance of the mouse point from the grabbed sample across the surface; while dragging the
// grabbed sample shows the slab's width and a label "Thickness =  12 mm".
//
// The face buffers follow the panoramic view's sample count, however long the curve gets.
//
// @sa TMIPIndicator, TCPRProvider, TControl3DCollection

#include "TControl3D.h"

#include <QPointer>

#include <array>
#include <vector>

class TCPRProvider;

class TCPRMIPIndicator : public TControl3D {
  Q_OBJECT

 public:
  static constexpr int kDragThickness = 15;

  TCPRMIPIndicator();
  ~TCPRMIPIndicator() override;

  // Kind 15, disabled, Qt blue, no panoramic view, empty faces.
  void Reset() override;
  // The base's panes, then the visible panoramic pane.
  void ConnectToViews() override;
  void Draw(TWidget2D* widget, TPresenterWindow* window = nullptr) override;
  // In an axial view with a panoramic view and an enabled panoramic curve: the first face sample
  // (the plus face first) within 8 pixels of the stored mouse position and near the view's slice
  // becomes the active point; 1, else -1.
  int FindPoint(const double pos[2], TWidget2D* widget) override;
  int MousePress(QMouseEvent* event, TWidget2D* widget) override;
  int MouseMove(QMouseEvent* event, TWidget2D* widget) override;
  int MouseUp(QMouseEvent* event, TWidget2D* widget) override;

  void DrawSender(TWidget2D* view);
  // The first registered panoramic pane's current view becomes the panoramic view; false.
  bool FindPanoramicView();
  void DrawPanoramicSlab(TWidget2D* panoramic, TWidget2D* view);
  // The faces of the panoramic view's slab, one entry per sample.
  void ComputeFaces(TWidget2D* panoramic);
  // The first samples of the face segments drawn for n samples: 0-3, 8-11, 16-19, ... while a
  // whole dash of four segments fits (none below 5 samples).
  static std::vector<int> DashedSegments(int n);
  // "Thickness = " and the thickness in whole millimetres, right-aligned in three characters.
  static QString ThicknessLabel(double thicknessMm);

  int GetSampleCount() const { return sampleCount; }
  const std::vector<std::array<double, 3>>& GetPlusFace() const { return plusFace; }
  const std::vector<std::array<double, 3>>& GetMinusFace() const { return minusFace; }
  TWidget2D* GetPanoramicView() const { return panoramicView; }

 private:
  TCPRProvider* Reslicer() const;

  QPointer<TWidget2D> panoramicView;
  std::vector<std::array<double, 3>> plusFace;
  std::vector<std::array<double, 3>> minusFace;
  int sampleCount = 0;
};
