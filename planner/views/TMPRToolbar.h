#pragma once
// TMPRToolbar: the bar over the axial, coronal and sagittal panes.  On the image toolbar's
// buttons it adds
//  - "Reset MPR Angles" (the active coordinate system turns back square to the volume);
//  - the series layout ("1x1" to "5x1": parallel sections in a grid, through the layout
//    manager) and, while a series shows, the spacing between its sections ("Sp:");
//  - the visualization mode (MPR, raysum, MIP, MIN, scout, the four X-ray templates) and the
//    slab thickness ("Th:"), chosen from a list built from the volume or typed in.
// The image-tools menu (the right click on the image) offers "Add Stack To Report" (the stack
// export dialog of the pane's view), "Reset MPR Angles" and "Zoom: Best Fit".  Each bar owns its
// pane's "Cross Section Options" dialog, made on its first opening, so every pane keeps its own
// stack values; the bar's stack slots act on that dialog.
//
// Thickness and spacing are shown and listed in millimetres; the panes take model units.  A
// thickness or mode chosen on a plane pane is applied to the visible axial and sagittal panes
// too; on a panoramic pane only to that pane.
//
// The bar is 263 pixels wide over a single view and 334 with the spacing button over a series.
// In a pane narrower than that (the implant layout's column of slides) the text buttons move to
// a second row under the icons, so no caption is cut by the pane's edge.
//
// @warning GUI thread only.
//
// @sa TImageToolbar, TCPRToolbar, TCrossSectionSeries, TStackExportDialog

#include "TImageToolbar.h"

#include <QPointer>

#include <vector>

class QAction;
class QActionGroup;
class TRawData;
class TStackExportDialog;
class TPresenterWindow2D;
class TWidget2D;

class TMPRToolbar : public TImageToolbar {
  Q_OBJECT

 public:
  // Fixed widths of the bar over a single view and over a series.
  static constexpr int kSingleWidth = 263;
  static constexpr int kSeriesWidth = 334;

  explicit TMPRToolbar(QWidget* pane = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
  ~TMPRToolbar() override;

  // The choice of slab thicknesses (mm) for slices `step` apart within `extent`: the odd
  // multiples 1, 3, 5, 7, 9, 19, 33, 51, 73, 99, 129 of the step that stay below a quarter of the
  // extent, then a quarter, a half and all of the extent.  Empty when either is not positive.
  static std::vector<double> ThicknessList(double step, double extent);
  // The series of a layout entry's data: 0 1x1, 1 1x3, 2 3x1, 3 3x3, 4 5x1, 5 1x5, 6 5x5.
  static bool SeriesOfLayout(int data, int& first, int& second);

  void SyncWithView() override;
  // Fills the thickness list (and the thinnest as the thickness while none is set).
  virtual void BuildThicknessList(double step, double extent);

  const std::vector<double>& GetThicknessList() const { return thicknessList; }
  const std::vector<double>& GetSpacingList() const { return spacingList; }
  double GetThickness() const { return thickness; }
  double GetSpacing() const { return spacing; }
  int GetProjectionStartIndex() const { return projectionStart; }

  TButton* GetResetButton() const { return resetButton; }
  TButton* GetLayoutButton() const { return layoutButton; }
  TButton* GetModeButton() const { return modeButton; }
  TButton* GetThicknessButton() const { return thicknessButton; }
  TButton* GetSpacingButton() const { return spacingButton; }
  QMenu* GetLayoutMenu() const { return layoutMenu; }
  QMenu* GetModeMenu() const { return modeMenu; }
  QMenu* GetThicknessMenu() const { return thicknessMenu; }
  QMenu* GetSpacingMenu() const { return spacingMenu; }
  QActionGroup* GetModeGroup() const { return modeGroup; }
  QActionGroup* GetLayoutGroup() const { return layoutGroup; }
  // The pane's stack export dialog; null until it was first opened.
  TStackExportDialog* GetStackDialog() const;
  // Shows the pane's stack export dialog on `view` (one of the pane's plane views), making it
  // through the view services on the first call; false when there is none to show.
  bool ShowStackExport(TWidget2D* view);

 signals:
  void hideButtons();

 public slots:
  void openStackExportDlg();
  void closeStackExportDlg();
  void openReportClicked();
  void exportStackToXML();
  void stackRangeStateChanged(int state);
  void stackRangeSliderChanged(int value);
  void thicknessSpinBoxChanged(double millimetres);
  void FitView1_1();
  void FitViewToImage();
  void ResetViewClick();
  void layoutChange(QAction* action);
  void MPRChange(QAction* action);
  void MPRTemplateSave(QAction* action);
  void thicknessChange(QAction* action);
  void spacingChange(QAction* action);
  void thicknessClick();
  void spacingClick();
  void layoutButtonClick();
  void visualizationModeButtonClick();

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  // Follows the pane's width (FitToPane).
  bool eventFilter(QObject* watched, QEvent* event) override;

  TPresenterWindow2D* Pane2D() const;
  TWidget2D* CurrentView() const;
  // The pane, and on a plane pane also the visible axial and sagittal panes.
  std::vector<TPresenterWindow2D*> TargetPanes() const;
  // The thickness range (step, extent, mm) of the current view; false without one.
  bool ThicknessRange(double& step, double& extent) const;
  // The volume the current view slices; null without a view or volume.
  TRawData* SlicedVolume() const;
  double MmToModel(double mm) const;
  double ModelToMm(double model) const;

  std::vector<double> thicknessList;
  int projectionStart = 1;
  double thickness = 0;

  TButton* resetButton = nullptr;
  TButton* layoutButton = nullptr;
  TButton* modeButton = nullptr;
  TButton* thicknessButton = nullptr;
  TButton* spacingButton = nullptr;
  QMenu* layoutMenu = nullptr;
  QMenu* modeMenu = nullptr;
  QMenu* thicknessMenu = nullptr;
  QMenu* spacingMenu = nullptr;
  QActionGroup* layoutGroup = nullptr;
  QActionGroup* modeGroup = nullptr;
  QActionGroup* thicknessGroup = nullptr;
  QActionGroup* spacingGroup = nullptr;

 private:
  // One row where the pane holds the bar's width; otherwise the shown text buttons (layout, mode,
  // thickness, spacing) in a second row under the icons.
  void FitToPane();

  std::vector<double> spacingList;
  double spacing = 0;
  bool twoRows_ = false;
  // Deleted with the bar, so it goes with the pane; guarded, as its parent window may go first.
  QPointer<TStackExportDialog> stackDialog;
};

// The millimetre text of the bars: the value with `decimals` decimals right-aligned in at least 3
// characters, then " mm".
QString ToolbarMillimetres(double value, int decimals);
