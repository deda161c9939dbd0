#pragma once
// QVTKWidgetCAD: the Qt widget in which every CAD view draws.  Frame cache, deferred render and
// the frame copy come from QVTKCachedFrameWidget; what this widget adds:
//  - every mouse press, release, double click and move is announced (mouseEvent) and then handed
//    to the window's interactor; every other event reaches the interactor before Qt's handling;
//  - the window takes the widget's size when attached and multisampling from the surface format;
//  - no render window is attached at construction: the CAD view attaches its own;
//  - the meta-object the CAD code and the views rely on: the mouse and cache signals, the cache
//    and render slots (by index: 0-2 signals, 3-10 slots) and the three cache properties.
//
// @warning GUI thread only; VTK's callbacks arrive synchronously inside the window's Render.

#include "QVTKCachedFrameWidget.h"

class QMouseEvent;

class QVTKWidgetCAD : public QVTKCachedFrameWidget {
  Q_OBJECT
  Q_PROPERTY(bool automaticImageCacheEnabled READ isAutomaticImageCacheEnabled WRITE setAutomaticImageCacheEnabled)
  Q_PROPERTY(double maxRenderRateForImageCache READ maxRenderRateForImageCache WRITE setMaxRenderRateForImageCache)
  Q_PROPERTY(bool deferRenderInPaintEvent READ deferRenderInPaintEvent WRITE setDeferRenderInPaintEvent)

 public:
  explicit QVTKWidgetCAD(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags(),
                         const QSurfaceFormat& format = QSurfaceFormat::defaultFormat());
  ~QVTKWidgetCAD() override;

 signals:
  void mouseEvent(QMouseEvent* event);
  // The cached image was dropped (only when there was one); a fresh frame became the cache.
  void cachedImageDirty();
  void cachedImageClean();

 public slots:
  void markCachedImageAsDirty() { QVTKCachedFrameWidget::markCachedImageAsDirty(); }
  void saveImageToCache() { QVTKCachedFrameWidget::saveImageToCache(); }

 protected slots:
  void deferRender() override { QVTKCachedFrameWidget::deferRender(); }
  void doDeferredRender() override { QVTKCachedFrameWidget::doDeferredRender(); }
  bool event(QEvent* e) override;
  void cleanupContext() override { QVTKCachedFrameWidget::cleanupContext(); }

 public slots:
  void Start() { QVTKCachedFrameWidget::Start(); }
  void End() { QVTKCachedFrameWidget::End(); }

 protected:
  void initializeGL() override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void mouseDoubleClickEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void WindowAttached(vtkGenericOpenGLRenderWindow* window) override;
  void CachedImageDropped() override { emit cachedImageDirty(); }
  void CachedImageSaved() override { emit cachedImageClean(); }

 private:
  void ToInteractor(QEvent* e);
  void AnnounceMouse(QMouseEvent* e);
};
