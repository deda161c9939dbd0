#pragma once
// TCreateTrayWidget: the tray panel of the tray wizard (layout 33): two checkable drawing buttons
// (the tray's outline and its handle) and a reset.  Its stored tray settings (group
// "MainSettings") go to the CAD tool property table, so the tray tools start from them; the
// sliders that show and store them are not built yet.

#include <QWidget>

class QToolButton;

class TCreateTrayWidget : public QWidget {
  Q_OBJECT

 public:
  explicit TCreateTrayWidget(QWidget* parent = nullptr);

  // Pushes the four stored tray settings into the CAD tool properties 20 to 23 (value, range and
  // step) before a tray tool starts; nothing while the CAD module is not running.
  void ApplyTraySettings();
  // Drawing button 0 (the outline) or 1 (the handle); null for another index.
  QToolButton* GetDrawButton(int index) const {
    return index == 0 ? drawButton : index == 1 ? drawHandleButton : nullptr;
  }
  QToolButton* GetResetButton() const { return resetButton; }
  // Whether one of the two drawing buttons is checked.
  bool IsDrawing() const;

 private:
  QToolButton* drawButton = nullptr;
  QToolButton* drawHandleButton = nullptr;
  QToolButton* resetButton = nullptr;
};
