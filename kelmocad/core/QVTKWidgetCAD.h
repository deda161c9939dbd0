#pragma once
// QVTKWidgetCAD: the Qt widget in which every CAD view draws, a QVTKOpenGLNativeWidget hosting a
// vtkGenericOpenGLRenderWindow.  Against VTK's widget it adds:
//  - every mouse press, release, double click and move is announced (mouseEvent) and then handed
//    to the window's interactor; every other event reaches the interactor before Qt's handling;
//  - the deferred render: requests of one event-loop turn (deferRender) become one render;
//  - the frame cache: a kept frame (saveImageToCache, or automatically after a frame rendered
//    at a low desired update rate without multisampling) is shown again by a repaint instead of
//    a new render; a resize, a new window, a lost context or markCachedImageAsDirty drop it.
//    Frames of hardware selection passes are never kept.
//
// No render window is attached at construction: the CAD view attaches its own.
//
// @warning GUI thread only; VTK's callbacks arrive synchronously inside the window's Render.

#include <QVTKOpenGLNativeWidget.h>

#include <QSurfaceFormat>
#include <QTimer>

#include <vtkSmartPointer.h>

class QMouseEvent;
class QVTKInteractor;
class QVTKWidgetCADObserver;
class vtkGenericOpenGLRenderWindow;

class QVTKWidgetCAD : public QVTKOpenGLNativeWidget {
  Q_OBJECT
  Q_PROPERTY(bool automaticImageCacheEnabled READ isAutomaticImageCacheEnabled WRITE setAutomaticImageCacheEnabled)
  Q_PROPERTY(double maxRenderRateForImageCache READ maxRenderRateForImageCache WRITE setMaxRenderRateForImageCache)
  Q_PROPERTY(bool deferRenderInPaintEvent READ deferRenderInPaintEvent WRITE setDeferRenderInPaintEvent)

 public:
  explicit QVTKWidgetCAD(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags(),
                         const QSurfaceFormat& format = QSurfaceFormat::defaultFormat());
  ~QVTKWidgetCAD() override;

  // Attaching the attached window again does nothing; null detaches.
  void SetRenderWindow(vtkGenericOpenGLRenderWindow* window);
  virtual vtkGenericOpenGLRenderWindow* GetRenderWindow() const;
  virtual QVTKInteractor* GetInteractor() const;
  virtual void setAutomaticImageCacheEnabled(bool on);
  virtual bool isAutomaticImageCacheEnabled() const { return automaticCache; }
  virtual void setMaxRenderRateForImageCache(double rate) { maxCacheRate = rate; }
  virtual double maxRenderRateForImageCache() const { return maxCacheRate; }
  virtual void setDeferRenderInPaintEvent(bool on) { deferInPaint = on; }
  virtual bool deferRenderInPaintEvent() const { return deferInPaint; }
  bool hasCachedImage() const { return cached; }
  bool isRenderDeferred() const { return deferredRenderTimer.isActive(); }

  // Called by the window's observer after every VTK render.
  void FrameRendered();

 signals:
  void mouseEvent(QMouseEvent* event);
  void cachedImageDirty();
  void cachedImageClean();

 public slots:
  void markCachedImageAsDirty();
  void saveImageToCache();
  virtual void deferRender();
  virtual void doDeferredRender();
  bool event(QEvent* e) override;
  void Start();
  void End() {}

 protected slots:
  void cleanupContext() override;

 protected:
  void initializeGL() override;
  void resizeGL(int w, int h) override;
  void paintGL() override;
  void moveEvent(QMoveEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void mouseDoubleClickEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  virtual bool paintCachedImage();

 private:
  void ToInteractor(QEvent* e);
  void AnnounceMouse(QMouseEvent* e);
  void ShowLastFrame();

  bool cached = false;
  bool automaticCache = true;
  double maxCacheRate = 16.0;
  bool deferInPaint = false;
  bool inPaintGL = false;
  bool frameWaiting = false;
  QTimer deferredRenderTimer;
  vtkSmartPointer<QVTKWidgetCADObserver> observer;
};
