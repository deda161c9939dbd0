#pragma once
// TVLSelectToothWidget: the tooth chooser of the wizards.  An outer frame with an inner widget
// that hosts the jaw chart (TVLMaxillaMandible, built into GetInnerWidget by its owner).

#include <QWidget>

class QVBoxLayout;

class TVLSelectToothWidget : public QWidget {
  Q_OBJECT

 public:
  explicit TVLSelectToothWidget(QWidget* parent = nullptr);

  // The widget the jaw chart is built into; a child of this one.
  QWidget* GetInnerWidget() const { return innerWidget; }

 private:
  QWidget* innerWidget = nullptr;
};
