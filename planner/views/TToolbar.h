#pragma once
// TToolbar: the base of the small button bars that the view panes lay over their views (the 3D
// view's bar, its navigation column, the measurement bar of the overlay picture and the finish
// bar of polygons and curves).
//
// A bar is a row (or a column) of tool buttons on an opaque black ground.  A press on the bar's
// ground is taken by the bar, so it never reaches the view below.  The pane asks each bar to
// bring itself up to date with its view (SyncWithView) whenever the view changed.
//
// @warning GUI thread only.
//
// @sa TPresenterWindow, T3DToolbar, T3DZapperToolbar, T2DMeasurementToolbar, TFinishToolbar

#include <QString>
#include <QWidget>

class QBoxLayout;
class QToolButton;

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

 protected:
  // A button with the text (also its tool tip) at the end of the row.
  QToolButton* AddButton(const QString& text, bool checkable = false);
  QBoxLayout* Layout() const { return box; }

  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;

 private:
  QBoxLayout* box = nullptr;
};
