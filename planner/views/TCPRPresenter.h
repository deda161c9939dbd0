#pragma once
// TCPRPresenter: the presenter of the panoramic view, on a TCPRProvider (the image resliced along
// the dental arch).  The view is green when it shows the panoramic image (type 4) and red
// otherwise; everything else is the base presenter's.
//
// @sa TPresenter2D, TCPRProvider, TMPRPresenter

#include "TPresenter2D.h"

class TCPRProvider;

class TCPRPresenter : public TPresenter2D {
 public:
  // The provider takes the planner's global volume; the volume passed is the presenter's own.
  TCPRPresenter(int imageType, TRawData* volume);
  ~TCPRPresenter() override;

  void SetImageType(int type) override;
  // Replaces the provider by a new one (zoom and preview zoom back to 1).
  void Init() override;
  void SaveImage(CXml* store, const QString& prefix) override;
  // Resamples the panorama even when its inputs look unchanged (voxels edited in place); a plain
  // Render resamples only when they changed.  The current column stays.
  void UpdateProvider() override;

  TCPRProvider* GetCPRProvider() const;
};
