#pragma once
// TViewToolbar: the least form of a 2D pane's view tool bars until the toolbar kit exists: the
// view toolbar above a plane or panoramic view and the narrow slice-slider toolbar at the pane's
// left edge.  The plane view's bar (the MPR toolbar) holds the stack export, which opens the
// stack-export dialog on the pane's current view; the others show nothing but their frame.
// Refresh() is what the pane's UpdateToolbars calls.
//
// @warning GUI thread only.
//
// @sa TPresenterWindow2D

#include <QWidget>

class TViewToolbar : public QWidget {
  Q_OBJECT

 public:
  // Which bar it stands in for.
  enum Kind { kPlaneView, kPanoramicView, kPlaneSlider, kPanoramicSlider };

  TViewToolbar(Kind kind, QWidget* pane);

  Kind GetKind() const { return kind; }
  bool IsSliderBar() const { return kind == kPlaneSlider || kind == kPanoramicSlider; }
  // Brings the bar up to date with its pane; counted, so that a caller can see it ran.
  virtual void Refresh();
  int GetRefreshCount() const { return refreshes; }
  // The plane view bar's stack export; null on the other bars.
  class QToolButton* StackExportButton() const { return stackExportButton; }

 private:
  Kind kind;
  int refreshes = 0;
  class QToolButton* stackExportButton = nullptr;
};
