#pragma once
// TScrollVLLabel: the label of the browser's preview image.  Ctrl + mouse wheel turns into slice
// steps (wheelMoved(+1) or wheelMoved(-1) per event); the wheel event itself is left unaccepted so
// that it still reaches the parent widgets (the preview's scroll area keeps scrolling).

#include <QLabel>

class TScrollVLLabel : public QLabel {
  Q_OBJECT
 public:
  explicit TScrollVLLabel(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());

 signals:
  void wheelMoved(int step);

 protected:
  void wheelEvent(QWheelEvent* event) override;
};
