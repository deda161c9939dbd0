#pragma once
// TCreateTrayWidget: the tray panel of the tray wizard (layout 33): two checkable drawing buttons
// (the tray's outline and its handle) and a reset.  So far without the tray settings themselves.

#include <QWidget>

class QToolButton;

class TCreateTrayWidget : public QWidget {
  Q_OBJECT

 public:
  explicit TCreateTrayWidget(QWidget* parent = nullptr);

  // Hands the panel's tray settings to the CAD tool; nothing to hand over yet.
  void ApplyTraySettings() {}
  QToolButton* GetDrawButton(int index) const { return index == 0 ? drawButton : index == 1 ? drawHandleButton : nullptr; }
  QToolButton* GetResetButton() const { return resetButton; }
  // Whether one of the two drawing buttons is checked.
  bool IsDrawing() const;

 private:
  QToolButton* drawButton = nullptr;
  QToolButton* drawHandleButton = nullptr;
  QToolButton* resetButton = nullptr;
};
