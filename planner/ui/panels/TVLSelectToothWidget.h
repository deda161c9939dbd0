#pragma once
// TVLSelectToothWidget: the tooth chooser of the wizards.  An outer frame with an inner widget
// that hosts the jaw chart (TVLMaxillaMandible, built into GetInnerWidget by its owner) and, below
// it, a button bar with the button that takes a tooth name off an implant ("Remove").  The owner
// connects the remove button; the tooth-numbering step takes the bar out of the frame and hides it.

#include <QWidget>

class QPushButton;
class QVBoxLayout;

class TVLSelectToothWidget : public QWidget {
  Q_OBJECT

 public:
  explicit TVLSelectToothWidget(QWidget* parent = nullptr);

  // The widget the jaw chart is built into; a child of this one.
  QWidget* GetInnerWidget() const { return innerWidget; }
  // The bar below the chart and its remove button.
  QWidget* GetButtonBar() const { return buttonBar; }
  QPushButton* GetRemoveButton() const { return removeButton; }

 private:
  QWidget* innerWidget = nullptr;
  QWidget* buttonBar = nullptr;
  QPushButton* removeButton = nullptr;
};
