#pragma once
// TToolBox: the dock shell of the planner's larger tool panels (panoramic curve, bone removal,
// series export, path tracker).  A QDockWidget for the left and right dock areas that starts
// floating, is added to the right dock area of the main window given as parent, and deletes
// itself when closed.  The panel builds its controls on the content widget.
//
// ShowAtStoredPosition moves the dock to the position stored under its window title
// ("<title>/Left", "<title>/Top" in the global settings) when there is one, then shows it.
//
// GUI thread only.
//
// @sa TVLToolBoxWidget

#include <QDockWidget>

class TToolBox : public QDockWidget {
  Q_OBJECT
 public:
  // A parent that is a QMainWindow gets the dock in its right dock area.
  explicit TToolBox(QWidget* parent = nullptr);
  ~TToolBox() override;

  void ShowAtStoredPosition();
  QWidget* GetContent() const { return content; }

 protected:
  void closeEvent(QCloseEvent* event) override;

  QWidget* content = nullptr;
};
