#pragma once
// TPanoramicSink: what the panoramic curve of the planning objects asks of the provider of its
// panoramic view.
//
// The panoramic provider (TCPRProvider) reslices the curve it is handed.  The planning objects
// sit above the views and need only these few operations of it, so the provider implements this
// interface and the curve is given it together with its own view.  A curve without a sink keeps
// its input curve and draws it, but has no resampled curve.
//
// @sa TCPRProvider, TCurveSource

class TCurveSource;

class TPanoramicSink {
 public:
  virtual ~TPanoramicSink() = default;

  // Drops the input curve reference, clears the cached sampling and resets; called before the
  // curve is hidden or deleted.
  virtual void DetachInput() = 0;
  // Keeps a reference to the curve it reslices (owned by the caller).
  virtual void SetInputCurve(const TCurveSource* curve) = 0;
  // Rebuilds the resampled curve from the input curve and renders; fit 1 also zooms the view to
  // the new panoramic image.
  virtual void UpdateImage(int fit) = 0;
  // The densely resampled curve (owned by the sink); null while there is none.
  virtual const TCurveSource* GetResampledCurve() const = 0;
  // The panoramic image height in millimetres.
  virtual double GetImageHeightMm() const = 0;
  virtual void SetImageHeightMm(double height) = 0;
};
