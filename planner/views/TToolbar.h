#pragma once
// TToolbar: the base of the small button bars that the view panes lay over their views (the 3D
// view's bar, its navigation column, the measurement bar of the overlay picture and the finish
// bar of polygons and curves).
//
// A bar is a row (or a column) of tool buttons on an opaque black ground.  A press on the bar's
// ground is taken by the bar, so it never reaches the view below.  The bar tells Qt it is opaque,
// so a frame of the view below (every step of a pan) does not paint the bar and its buttons
// again.  The pane asks each bar to bring itself up to date with its view (SyncWithView)
// whenever the view changed.
//
// TToolbar, TViewToolbar, T3DToolbar, T3DZapperToolbar, T2DMeasurementToolbar, TFinishToolbar:
// the panes' toolbars with the buttons the panes use. The slice and panoramic panes show their
// view bars when the pointer enters a view, and a right click opens their image tools
// (TImageToolbar, TMPRToolbar, TCPRToolbar: image tools, screen menu, capture, modes, thickness,
// series layouts and spacing, curve list, height, tilt); TViewToolbar stands in for the slider
// bars only; "Save W/L to Template" stores an X-ray mode's window as its template
// (TPresenter2D::StoreTemporaryContrast), "Show/Hide CPR curve" takes the current curve's line
// out of the views (TCPRCurve::SetShown); the panoramic export tool box answers "not available"
// (the report pictures' subsystem brings it). The navigation columns (TZapperToolbar,
// TMPRZapperToolbar, TCPRZapperToolbar, T3DZapperToolbar) are whole, on the settings dialog's
// switch (stored as MainSettings/ShowZappers, which the panes take when they are made; every
// layout change hides the columns again); their buttons are the bar's TToolbar list; the visible
// 3D pane's column keeps the thin-slab state while the slab is on (TZapperToolbar::SetThinSlab
// from TLayoutManager::SetThinSlabToolbarState), with no look of its own. T3DToolbar is on the
// image-toolbar base (image tools, full screen, capture, then scout, orientation with its
// pictures, manipulate) and has its measurement line; the edition's fly pictures and the layout
// manager's 3D slider placement are not built.
//
// @warning GUI thread only.
//
// @sa TPresenterWindow, T3DToolbar, T3DZapperToolbar, T2DMeasurementToolbar, TFinishToolbar

#include <QList>
#include <QString>
#include <QWidget>

class QBoxLayout;
class QToolButton;
class TButton;

class TToolbar : public QWidget {
  Q_OBJECT

 public:
  // Side of a button in pixels.
  static constexpr int kButtonSize = 26;

  explicit TToolbar(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags(),
                    Qt::Orientation orientation = Qt::Horizontal);
  ~TToolbar() override;

  // Brings the bar up to date with its view; nothing by default.
  virtual void SyncWithView() {}

  // The button with that text, null when the bar has none.
  QToolButton* FindButton(const QString& text) const;

  // Lays the listed kit buttons out at the end of the row in list order, each 26 x 26 with a
  // 26 x 26 icon, and hooks their pointer entry to the main window's info line.  A bar built in
  // steps calls it after each step; every call lays all listed buttons again, so the row keeps
  // the list order.  A bar that needs a wider button fixes its width after the call.
  virtual void LayoutButtons();
  const QList<TButton*>& GetButtons() const { return buttons; }

 protected:
  // A button with the text (also its tool tip) at the end of the row.
  QToolButton* AddButton(const QString& text, bool checkable = false);
  QBoxLayout* Layout() const { return box; }
  // Appends a kit button (a child of the bar) to the list; LayoutButtons places it.
  TButton* AppendButton(TButton* button);
  QList<TButton*>& ButtonList() { return buttons; }
  // The pointer entering the button shows its information in the main window's info line.
  void HookButtonInfo(TButton* button);
  // The widget joins the row at its end (leaving its old place), or leaves it.
  void AddToRowEnd(QWidget* widget);
  void RemoveFromRow(QWidget* widget);

  bool event(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;

 private:
  QBoxLayout* box = nullptr;
  QList<TButton*> buttons;
};
