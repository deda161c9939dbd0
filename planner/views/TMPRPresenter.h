#pragma once
// TMPRPresenter: the presenter of the plane views (axial, coronal, sagittal, the oblique cross
// sections and the picture of the 3D view), on a TMPRProvider.
//
// SetImageType puts the provider's plane through its current origin for the three standard views
// and the 3D picture (axial plane, capture mode), gives the view its colour (axial red, coronal
// green, sagittal blue) and renders; any other type only stores the type, because cross-section
// planes are set from outside (the panoramic frame).
//
// In the slab and capture modes the provider renders an image that matches the widget pixel for
// pixel; PrepareProvider tells it the part of the volume the widget shows (SetRenderCamera with
// the height of the view in model units and the model point under the widget centre).
//
// @sa TPresenter2D, TMPRProvider, TCPRPresenter

#include "TPresenter2D.h"

class TMPRProvider;

class TMPRPresenter : public TPresenter2D {
 public:
  TMPRPresenter(int imageType, TRawData* volume);
  ~TMPRPresenter() override;

  void SetImageType(int type) override;
  // Replaces the provider by a new one on the same volume (zoom and preview zoom back to 1).
  void Init() override;
  void PrepareProvider() override;
  void SaveImage(CXml* store, const QString& prefix) override;

  TMPRProvider* GetMPRProvider() const;

 private:
  TRawData* planeVolume = nullptr;
};
