#pragma once
// QVTKWidget3: the Qt widget in which every planner 3D view draws.  Frame cache, deferred render
// and the frame copy come from QVTKCachedFrameWidget; what this widget adds:
//  - Mouse presses and wheel events are never handed to the VTK interactor: the 3D view
//    (TWidget3D) handles them itself.  Key, move, release and enter/leave events reach VTK.
//    Entering or leaving the widget takes the keyboard focus.
//  - The widget starts with a window of its own; the view's TRenderWindow renders into it
//    (TRenderWindow::SetVTKRenderWindow(widget->GetRenderWindow())).  A window attached without
//    interactor gets a QVTKInteractor with a trackball-camera style.
//  - mouseEvent is kept for the views that connect to it; this widget never emits it.
//  - its meta-object carries the cache signals, the cache and render slots and the three cache
//    properties (the base has none of its own).
//
// @warning GUI thread only; VTK's callbacks arrive synchronously inside the window's Render.
//
// @sa TRenderWindow

#include "QVTKCachedFrameWidget.h"

class QMouseEvent;

class QVTKWidget3 : public QVTKCachedFrameWidget {
  Q_OBJECT
  Q_PROPERTY(bool automaticImageCacheEnabled READ isAutomaticImageCacheEnabled WRITE setAutomaticImageCacheEnabled)
  Q_PROPERTY(double maxRenderRateForImageCache READ maxRenderRateForImageCache WRITE setMaxRenderRateForImageCache)
  Q_PROPERTY(bool deferRenderInPaintEvent READ deferRenderInPaintEvent WRITE setDeferRenderInPaintEvent)

 public:
  // Callers pass QSurfaceFormat::defaultFormat(), which the program sets to VTK's format.
  explicit QVTKWidget3(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags(),
                       const QSurfaceFormat& format = QSurfaceFormat::defaultFormat());

 Q_SIGNALS:
  void cachedImageDirty();
  void cachedImageClean();
  void mouseEvent(QMouseEvent* event);

 public Q_SLOTS:
  void markCachedImageAsDirty() { QVTKCachedFrameWidget::markCachedImageAsDirty(); }
  void saveImageToCache() { QVTKCachedFrameWidget::saveImageToCache(); }
  void deferRender() override { QVTKCachedFrameWidget::deferRender(); }
  void doDeferredRender() override { QVTKCachedFrameWidget::doDeferredRender(); }
  bool event(QEvent* e) override;
  void cleanupContext() override { QVTKCachedFrameWidget::cleanupContext(); }
  void Start() { QVTKCachedFrameWidget::Start(); }
  void End() { QVTKCachedFrameWidget::End(); }

 protected:
  void CachedImageDropped() override { Q_EMIT cachedImageDirty(); }
  void CachedImageSaved() override { Q_EMIT cachedImageClean(); }
};
