#pragma once
// TThreeDWidget: the floating 3D-settings panel of the 3D view: a row of buttons (the volume
// templates and the scout buttons, put there by the layout manager) at the lower right of the free
// part of the view.
//
// So far the least panel: the button row and its placing.

#include <QWidget>

class TThreeDWidget : public QWidget {
  Q_OBJECT

 public:
  explicit TThreeDWidget(QWidget* parent = nullptr);

  // The container of the button row (buttons are appended to its horizontal layout).
  QWidget* GetButtonRow() const { return buttonRow; }
  void AddButton(QWidget* button);
  // Sizes itself to its buttons and sits at the bottom of the area of width x height, its right
  // edge sx(10) left of the orientation buttons' place (which starts sx(250) from the right).
  void PlaceFor(double width, double height);

 private:
  QWidget* buttonRow = nullptr;
};
