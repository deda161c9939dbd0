#pragma once
// TRenderCapture: marks a render window as capturing (TRenderWindow::SetCapturing) for its
// lifetime, for the report's pictures, and gives the window its earlier mark back however the
// pictures end.  A null window is allowed and marks nothing.
//
// @warning GUI thread only; the window must outlive the mark.

#include "TRenderWindow.h"

class TRenderCapture {
 public:
  explicit TRenderCapture(TRenderWindow* window)
      : window(window), previous(window && window->IsCapturing()) {
    if (window) window->SetCapturing(true);
  }
  ~TRenderCapture() {
    if (window) window->SetCapturing(previous);
  }
  TRenderCapture(const TRenderCapture&) = delete;
  TRenderCapture& operator=(const TRenderCapture&) = delete;

 private:
  TRenderWindow* window;
  bool previous;
};
