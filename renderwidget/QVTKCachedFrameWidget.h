#pragma once
// QVTKCachedFrameWidget: the base of the Qt widgets VTK views draw in, a QVTKOpenGLNativeWidget
// hosting a vtkGenericOpenGLRenderWindow.  VTK renders into an off-screen frame buffer and each
// paint copies the last finished frame into the widget.  What this base adds to VTK's widget:
//  - the frame cache: after a frame rendered at a desired update rate below
//    maxRenderRateForImageCache (and without multisampling), or after saveImageToCache, a repaint
//    only shows that frame again (expose, overlapping tool bars) instead of asking VTK for a new
//    render.  A resize, a window change, a context loss or markCachedImageAsDirty drop it.
//    Frames of hardware selection passes are never kept.
//  - the deferred render: all requests of one event-loop turn (deferRender) become one VTK
//    render, and any render that finishes first cancels it; with deferRenderInPaintEvent on, a
//    paint that needs a new frame shows the previous one and asks for the render that way.
//  - a frame rendered outside paintGL asks for one repaint that only shows it.
//
// How events reach the interactor is each subclass's own (event()); this base hands nothing on.
//
// The base has no meta-object of its own: each widget built on it declares its signals, slots
// and properties itself (on top of QVTKOpenGLNativeWidget's), and this base tells it through the
// CachedImageDropped / CachedImageSaved hooks when to emit cachedImageDirty / cachedImageClean.
//
// @warning GUI thread only; VTK's callbacks arrive synchronously inside the window's Render.

#include <QVTKOpenGLNativeWidget.h>

#include <QSurfaceFormat>
#include <QTimer>

#include <vtkSmartPointer.h>

class QVTKCachedFrameObserver;
class QVTKInteractor;
class vtkGenericOpenGLRenderWindow;

class QVTKCachedFrameWidget : public QVTKOpenGLNativeWidget {
 public:
  static constexpr double kDefaultMaxRenderRateForImageCache = 16.0;

  // No window is attached here: subclasses attach their own.
  explicit QVTKCachedFrameWidget(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags(),
                                 const QSurfaceFormat& format = QSurfaceFormat::defaultFormat());
  ~QVTKCachedFrameWidget() override;

  // Shows `window` (null detaches).  Attaching the current window again does nothing; the old
  // window loses its graphics resources and this widget's observers.  VTK's widget gives a window
  // without interactor a QVTKInteractor.
  void SetRenderWindow(vtkGenericOpenGLRenderWindow* window);
  virtual vtkGenericOpenGLRenderWindow* GetRenderWindow() const;
  // The window's interactor when it is a QVTKInteractor, else null.
  virtual QVTKInteractor* GetInteractor() const;

  virtual void setAutomaticImageCacheEnabled(bool on);
  virtual bool isAutomaticImageCacheEnabled() const { return automaticImageCache; }
  virtual void setMaxRenderRateForImageCache(double rate) { maxRenderRateForCache = rate; }
  virtual double maxRenderRateForImageCache() const { return maxRenderRateForCache; }
  virtual void setDeferRenderInPaintEvent(bool on) { deferRenderInPaint = on; }
  virtual bool deferRenderInPaintEvent() const { return deferRenderInPaint; }

  // Whether a repaint can show the last frame without a new render.
  bool hasCachedImage() const { return cachedImageValid; }
  // Whether a deferred render is waiting for the event loop.
  bool isRenderDeferred() const { return deferredRenderTimer.isActive(); }

  // The window presented a frame (called by the window's observer).
  void Frame();

  // Drops the cached image; CachedImageDropped only if there was one.
  void markCachedImageAsDirty();
  // Keeps the last finished frame for the next repaints (not from a multisampled window), then
  // CachedImageSaved.
  void saveImageToCache();
  // Renders on the next event-loop turn; requests of one turn merge into one render.
  virtual void deferRender();
  virtual void doDeferredRender();
  // The render window starts a render: the widget's context becomes current and VTK's view of
  // the OpenGL state is reset.
  void Start();
  void End() {}

 protected:
  void cleanupContext() override;
  void moveEvent(QMoveEvent* e) override;
  void initializeGL() override;
  void resizeGL(int w, int h) override;
  void paintGL() override;
  // Shows the cached frame; false when there is none.
  virtual bool paintCachedImage();
  // A window was just attached (not called for null).
  virtual void WindowAttached(vtkGenericOpenGLRenderWindow*) {}
  // A cached image was dropped; a fresh frame was kept as the cached image.
  virtual void CachedImageDropped() {}
  virtual void CachedImageSaved() {}

 private:
  // Copies the window's last finished frame into the widget's frame buffer.
  void BlitLastFrame();
  // Whether the window's last frame is one VTK presents (double buffering with swapping off
  // renders into a buffer that is not meant to be shown).
  bool IsFramePresented() const;
  void Observe(bool on);

  bool cachedImageValid = false;
  bool automaticImageCache = true;
  double maxRenderRateForCache = kDefaultMaxRenderRateForImageCache;
  bool deferRenderInPaint = false;
  bool inPaint = false;
  // A frame rendered outside paint waits for the repaint that shows it.
  bool frameWaiting = false;
  QTimer deferredRenderTimer;
  vtkSmartPointer<QVTKCachedFrameObserver> observer;
};
