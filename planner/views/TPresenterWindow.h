#pragma once
// TPresenterWindow: a view pane of the planner's layouts, holding its 2D view widgets side by
// side (one for an axial pane, a row for a cross-section series).
//
// The pane owns its widgets (as Qt children).  Its current widget is the one at the current
// index; with no index current, GetWidget2D() falls back to the middle widget while
// GetActiveWidget2D() gives none.  3D panes derive from it and answer GetImageType() from their
// 3D presenter.
//
// @sa TWidget2D

#include <QWidget>

#include <memory>
#include <vector>

class QHBoxLayout;
class TPresenter2D;
class TWidget2D;

class TPresenterWindow : public QWidget {
  Q_OBJECT

 public:
  explicit TPresenterWindow(QWidget* parent = nullptr);
  ~TPresenterWindow() override;

  // Adds a 2D widget on the presenter at the end of the row and returns it (owned by the pane).
  TWidget2D* AddWidget2D(std::unique_ptr<TPresenter2D> presenter);
  int GetWidget2DCount() const { return static_cast<int>(widgets.size()); }
  // The widget at the index; null outside the row.
  TWidget2D* GetWidget2DAt(int index) const;
  // -1 for none; an index outside the row counts as none.
  void SetCurrentIndex(int index);
  int GetCurrentIndex() const { return currentIndex; }
  // The current widget, else the middle one; null for a pane without 2D widgets.
  TWidget2D* GetWidget2D() const;
  // The current widget, else null.
  TWidget2D* GetActiveWidget2D() const;

  // The pane's image type: its 3D presenter's when it has one (3D panes), else that of its
  // current 2D widget, else 0.
  virtual int GetImageType() const;
  // Redraws the given widget with the mode; with mode 0 or no widget every widget that has a
  // presenter.  Then refreshes the pane.  The value is kept for 3D panes.
  virtual void Render(int mode, TWidget2D* widget, int value);
  // Every 2D widget whose provider is not panoramic updates its presenter and renders.
  virtual void RenderFullQuality();
  // Passes the flag to the presenter of each 2D widget.
  virtual void SetLowResolution(bool on);
  // Asks every 2D widget to redraw.
  void UpdateWidgets();

 private:
  QHBoxLayout* layout = nullptr;
  std::vector<TWidget2D*> widgets;
  int currentIndex = -1;
};
