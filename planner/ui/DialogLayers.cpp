/*
 * Puts up both layers as shown and raised children of the window, cover first so that the band
 * ends up above it, and hides them again before their owning pointers delete them.
 */
#include "DialogLayers.h"

#include <QWidget>

namespace {

std::unique_ptr<QWidget> Layer(QWidget* window, const QRect& geometry, const QString& style) {
  auto layer = std::make_unique<QWidget>(window);
  layer->setAttribute(Qt::WA_StyledBackground);
  layer->setStyleSheet(style);
  layer->setGeometry(geometry);
  layer->show();
  layer->raise();
  return layer;
}

}  // namespace

DialogLayers::DialogLayers(QWidget* window, int bandTop, int bandHeight, const QString& coverStyle,
                           const QString& bandStyle) {
  // Without a window both pointers stay null, which the destructor checks for.
  if (!window) return;
  cover_ = Layer(window, window->rect(), coverStyle);
  band_ = Layer(window, QRect(0, bandTop, window->width(), bandHeight), bandStyle);
}

DialogLayers::~DialogLayers() {
  for (QWidget* layer : {band_.get(), cover_.get()})
    if (layer) layer->hide();
}
