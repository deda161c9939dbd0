#pragma once
// TVLToolBoxWidget: the shell of the planner's small floating tool panels (ruler, object groups,
// sculpting, background colour, volume options, language choosers).  The tool box shows its
// content inside a TVLStyleDialog frame, which it creates itself and sits in; the placement,
// sizing and show operations act on that frame.
//
// Lifetime: the frame owns the tool box.  The frame deletes itself, and the tool box with it,
// when it is closed, accepted or rejected, unless SetKeepContent was called: then closing only
// hides it and ShowToolBox shows it again.  Destroying the tool box directly leaves the frame to
// its own parent.
//
// Placement: ShowToolBox centres the frame on the parent given to the constructor for every
// coordinate of -1 (not clamped: a tool box larger than its parent gets a negative position).
// A modal frame is run with exec(), so ShowToolBox returns when it is done; note that a frame
// deleted on close is gone, with this tool box, by then.
//
// Subclasses call, in their constructors, the base constructor, their own set-up, SetTitle with
// their translated title, then SetFrameResizable(false) unless they keep the resizable frame.
//
// GUI thread only.
//
// @sa TVLStyleDialog, TLanguageWidget

#include "TVLStyleDialog.h"

#include <QPointer>
#include <QRect>
#include <QString>
#include <QWidget>

class TVLToolBoxWidget : public QWidget {
  Q_OBJECT
 public:
  explicit TVLToolBoxWidget(QWidget* parent = nullptr);
  ~TVLToolBoxWidget() override;

  // Stores the title and shows it in the frame's title bar.
  void SetTitle(const QString& text);
  QString GetTitle() const { return title; }

  // Places the frame at (x, y) in the parent's coordinates with the size and shows it; -1 for x
  // or y centres the frame on the parent along that axis.  Without a parent the frame is a window
  // and -1 centres it on the primary screen.
  virtual void ShowToolBox(int width, int height, int x, int y);

  // The centred position of a box of the given size on a parent of the given size: each half is
  // truncated on its own (1001 and 241 give 500 - 120 = 380); not clamped.
  static int CentredCoordinate(int parentExtent, int extent);
  // The frame's rectangle after SetFrameGeometry's arguments (-1 keeps that value).
  static QRect ChangedGeometry(const QRect& current, int width, int height, int x, int y);

  void GetFrameGeometry(int& width, int& height, int& x, int& y) const;
  void GetFrameSize(int& width, int& height) const;
  void SetFrameGeometry(int width, int height, int x, int y);
  void SetFrameResizable(bool resizable);
  // Keeps the frame when it closes (only hides it); with keep set it also hands the tool box
  // back, without parent, when the frame is destroyed.
  void SetKeepContent(bool keep);
  void SetMinimizeButtonVisible(bool visible);

  TVLStyleDialog* GetFrame() const { return frame; }
  bool IsAccepted() const { return accepted; }

 public slots:
  // Base: clears the accepted flag; subclasses end their tool here.
  virtual void closeWidget();
  void acceptDialog();
  void rejectDialog();

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  QPointer<TVLStyleDialog> frame;
  bool accepted = false;
  // The widget the frame is centred on (the parent given to the constructor).
  QPointer<QWidget> placementParent;
  QString title = "Not set";
};
