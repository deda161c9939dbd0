#pragma once
// xToothNumberLabel: the tooth-number label the per-tooth tools draw over the 3D view: the tooth's
// two-digit FDI name in 24 pt bold, centred, without shadow, placed in display coordinates at the
// projected anchor point lowered by half the font size.  The tool calls Place again on every
// active-camera change, since the label does not follow the camera by itself.
//
// @warning GUI thread only.

#include <vtkNew.h>

class vtkRenderer;
class vtkTextActor;

class xToothNumberLabel {
 public:
  static constexpr int kFontSize = 24;

  xToothNumberLabel();
  ~xToothNumberLabel();
  xToothNumberLabel(const xToothNumberLabel&) = delete;
  xToothNumberLabel& operator=(const xToothNumberLabel&) = delete;

  // The FDI number (11-48); shown with two digits.
  void SetTooth(int fdi);
  void SetAnchor(const double world[3]);
  const double* GetAnchor() const { return anchor; }
  void SetVisible(bool visible);
  bool IsVisible() const;
  // Projects the anchor through the renderer's camera; nothing without a renderer.
  void Place(vtkRenderer* renderer);
  vtkTextActor* GetActor() const;

 private:
  vtkNew<vtkTextActor> actor;
  double anchor[3] = {0.0, 0.0, 0.0};
};
