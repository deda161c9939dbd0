#pragma once
// TPresenterWindow: a view pane of the planner's layouts.  A 2D pane (TPresenterWindow2D) holds
// one 2D view widget or a grid of them (a cross-section series); a 3D pane (TPresenterWindow3D)
// holds the 3D view and can lay a 2D widget over it (a picture of the 3D view for reports and
// sculpting).
//
// Widget slots: entries 0 .. 30 are the 2D widgets in grid order, then the overlay widget (at
// widgetCount + 1 while it is shown); entry 31 is the 3D view.  The widgets, toolbars and the
// orientation cube are Qt children of the pane; the pane only forgets its pointers.
//
// The layout manager and the main window talk to any pane through the virtual interface below;
// the base answers "nothing" where a pane kind has nothing to do.
//
// Until the layout manager exists, the main window also fills panes with AddWidget2D (a row of
// views side by side) and marks the view the user works in with SetCurrentIndex.
//
// TPresenterWindow, TPresenterWindow2D, TPresenterWindow3D: the view panes: grid, overlay
// picture, finish toolbar, bookmarks, cross sections; the layout manager makes the layouts'
// panes (the main window still its cross-section pane), and report pictures go into a store the
// caller hands over.
//
// @warning GUI thread only.
//
// @sa TPresenterWindow2D, TPresenterWindow3D, TWidget2D

#include <QColor>
#include <QRect>
#include <QString>
#include <QWidget>

#include <array>
#include <memory>
#include <vector>

class CXml;
class QImage;
class TCubeIndicator;
class TFinishToolbar;
class TPresenter2D;
class TRawData;
class TWidget2D;

// A pane bookmark: the grid it was taken with and the central view's origin.  The origin is not
// stored, so a loaded record has none (hasPoint false) and going to it keeps the views' places.
struct TPaneBookmark {
  int id = 0;
  int columns = 1;
  int rows = 1;
  double point[3] = {0.0, 0.0, 0.0};  // not stored
  bool hasPoint = false;
};

class TPresenterWindow : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kSlotCount = 32;
  static constexpr int k3DSlot = 31;
  static constexpr int kMaxGridWidgets = 30;
  static constexpr int kSideToolbarWidth = 26;

  explicit TPresenterWindow(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
  ~TPresenterWindow() override;

  // ---- the pane interface -----------------------------------------------------------------------
  virtual void UpdateToolbars();
  virtual void GoToBookmark(int /*id*/) {}
  virtual void AddBookmark(int /*id*/) {}
  virtual void DeleteBookmark(int /*id*/) {}
  virtual void SaveState(CXml* /*store*/, const QString& /*prefix*/) {}
  virtual void LoadState(CXml* /*store*/, const QString& /*prefix*/) {}
  // Builds the pane's widgets and toolbars for the image type; true on success.
  virtual bool InitPane(int imageType, TRawData* volume);
  virtual void SetInteractive(int /*mode*/) {}
  virtual void ShowOverlayWidget();
  virtual void HideOverlayWidget() {}
  virtual void SetMeasurementMode(int /*mode*/) {}
  virtual void HideToolbars();
  // kind 4: the polygon's finish toolbar, 9: the panoramic curve's; 0 removes any.
  virtual void ShowFinishToolbar(int kind, bool show);
  virtual QWidget* GetCentralWidget() const;
  virtual QWidget* GetWidget3D() const { return widgets[k3DSlot]; }
  virtual QWidget* GetActiveWidget() const;
  virtual QWidget* GetWidget(int index) const;
  virtual bool IsCentralWidget(QWidget* widget) const { return widget && widget == GetCentralWidget(); }
  virtual int IndexOfWidget(QWidget* widget) const;
  virtual void UpdateViews(int /*mode*/, TWidget2D* /*widget*/) {}
  virtual void SetCurrentPoint(const double* /*point*/) {}
  // The plane origin and normal of the grid's middle widget; zero without one.
  virtual void GetCentralOrigin(double out[3]) const;
  virtual void GetCentralNormal(double out[3]) const;
  virtual void RefreshViews() {}
  virtual void CenterOnCurrentPoint(bool /*force*/) {}
  virtual void PanViews(double /*dx*/, double /*dy*/) {}
  virtual void FitViews() {}
  virtual void SetPlane(const double* origin, const double* xAxis, const double* yAxis, const double* normal);
  virtual void FollowCurrentPoint() {}
  virtual void RotateViews(double /*angle*/, const double* /*axis*/) {}
  virtual void ResetZoom() {}
  virtual void CreateCrossSections(int /*columns*/, int /*rows*/) {}
  virtual void ClearCrossSections() {}
  virtual int GetWidgetCount() const { return widgetCount; }
  virtual bool HasSeveralWidgets() const { return widgetCount > 1; }
  virtual void PropagateImageType();
  // Columns "x" rows, for example "3x2".
  virtual QString GetGridText() const;
  // The central widget's report images and objects into the report store (SetReportStore)
  // under prefix + "IMAGES::" and prefix + "OBJECTS::"; nothing without a store.
  virtual void SaveReportImages(const QString& prefix);
  // Writes the pane's picture to the file; the base has none to write (false).
  virtual bool ExportImage(const QString& /*fileName*/) { return false; }
  virtual void ZoomStep(int out);
  virtual void PanStep(int vertical, int steps);
  virtual void RotateStep(int steps);
  // The pane's picture into `image` (which it returns); null when the pane cannot capture.
  virtual QImage* CaptureImage(QImage* image);
  virtual void LayoutWidgets();
  virtual void ResizePane(int width, int height);

  // ---- non-virtual --------------------------------------------------------------------------------
  // The 3D widget's image type when the pane has one; else that of the central 2D widget's
  // presenter; else 0.
  int GetImageType() const;
  QRect GetContentRect() const;
  int GetLeftMargin() const;
  QColor GetPaneColour() const { return paneColour; }
  void SetPaneColour(const QColor& colour);
  // Writes prefix + "STATEID", "COLUMNS", "ROWS"; reads them back into `record` (its point
  // becomes zero; a missing key keeps the record's value).  LoadPaneBookmark is true when all
  // three keys were read; nothing happens without a store.
  static void SavePaneBookmark(CXml* store, const QString& prefix, const TPaneBookmark& record);
  static bool LoadPaneBookmark(CXml* store, const QString& prefix, TPaneBookmark& record);
  // The report data store the panes write their report pictures into (not owned; null: none).
  // The report code sets it while a report is saved.
  void SetReportStore(CXml* store) { reportStore = store; }
  CXml* GetReportStore() const { return reportStore; }
  void SetSideToolbarEnabled(bool on) { sideToolbarEnabled = on; }
  // The settings dialog's navigation-bar switch; RebuildZapperToolbars then makes or drops the
  // pane's navigation column.
  void SetShowZappers(bool show) { sideToolbarEnabled = show; }
  bool GetShowZappers() const { return sideToolbarEnabled; }
  virtual void RebuildZapperToolbars() {}
  // The navigation column; null while the switch is off.
  QWidget* GetZapperWidget() const { return sideToolbar; }
  bool HasOverlayWidget() const { return activeIndex != -1; }
  // Puts the 3D widget's orientation cube out of sight.
  void ParkCubeIndicator();
  int GetColumns() const { return columns; }
  int GetRows() const { return rows; }
  int GetFinishKind() const { return finishKind; }
  TFinishToolbar* GetFinishToolbar() const { return finishToolbar; }
  TCubeIndicator* GetCubeIndicator() const { return cubeIndicator; }
  const std::vector<std::unique_ptr<TPaneBookmark>>& GetBookmarks() const { return bookmarks; }

  // ---- the main window's row of views (until the layout manager builds panes) -----------------------
  // Adds a 2D widget on the presenter at the end of the row (one more column) and returns it.
  TWidget2D* AddWidget2D(std::unique_ptr<TPresenter2D> presenter);
  int GetWidget2DCount() const { return widgetCount > 0 && widgets[0] ? widgetCount : 0; }
  // The grid widget at the index; null outside the grid.
  TWidget2D* GetWidget2DAt(int index) const;
  // The view the user works in: -1 for none; an index outside the grid counts as none.
  void SetCurrentIndex(int index);
  int GetCurrentIndex() const { return currentIndex; }
  // The overlay picture while one is shown, else the current view, else the central one; null
  // for a pane without 2D widgets.
  TWidget2D* GetWidget2D() const;
  // The current view, else null.
  TWidget2D* GetActiveWidget2D() const;
  // Redraws the given widget with the mode; with mode 0 or no widget every widget that has a
  // presenter.  Then refreshes the pane.
  virtual void Render(int mode, TWidget2D* widget, int value);
  // Every 2D widget whose provider is not panoramic updates its presenter and renders.
  virtual void RenderFullQuality();
  virtual void SetLowResolution(bool on);
  void UpdateWidgets();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

  std::vector<std::unique_ptr<TPaneBookmark>> bookmarks;
  QWidget* topToolbar = nullptr;
  QWidget* sideToolbar = nullptr;
  TFinishToolbar* finishToolbar = nullptr;
  std::array<QWidget*, kSlotCount> widgets{};
  int columns = 1;
  int rows = 1;
  int activeIndex = -1;
  int widgetCount = 1;
  bool sideToolbarEnabled = false;
  int toolbarsHidden = 0;
  TCubeIndicator* cubeIndicator = nullptr;
  QColor paneColour = QColor(255, 0, 0, 255);
  int finishKind = 0;
  // The view the user works in (the main window's row); -1 none.
  int currentIndex = -1;
  CXml* reportStore = nullptr;
};
