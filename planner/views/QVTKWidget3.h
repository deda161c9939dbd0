#pragma once
// QVTKWidget3: the Qt widget in which every planner 3D view draws.  It is a
// QVTKOpenGLNativeWidget: VTK renders its vtkGenericOpenGLRenderWindow into an off-screen frame
// buffer, and each paint copies the last finished frame into the widget.
//
// What this widget adds to VTK's widget:
//  - Mouse presses and wheel events are never handed to the VTK interactor: the 3D view
//    (TWidget3D) handles them itself.  Key, move, release and enter/leave events reach VTK.
//    Entering or leaving the widget takes the keyboard focus.
//  - The image cache: after a frame rendered at a desired update rate below
//    maxRenderRateForImageCache (and without multisampling) a repaint only shows that frame
//    again (expose, overlapping tool bars) instead of asking VTK for a new render.  Resizes,
//    a window change, a context loss or markCachedImageAsDirty drop it.
//  - The deferred render: with deferRenderInPaintEvent on, a paint that needs a new frame shows
//    the previous one and asks for the render on the next event-loop turn; all requests of one
//    turn (deferRender) become one VTK render, and any render that finishes first cancels it.
//
// The widget starts with a window of its own; the view's TRenderWindow renders into it
// (TRenderWindow::SetVTKRenderWindow(widget->GetRenderWindow())).  A window attached without
// interactor gets a QVTKInteractor with a trackball-camera style.
//
// @warning GUI thread only; VTK's callbacks arrive synchronously inside the window's Render.
//
// @sa TRenderWindow

#include <QVTKOpenGLNativeWidget.h>

#include <QSurfaceFormat>
#include <QTimer>

#include <vtkSmartPointer.h>

class QMouseEvent;
class QVTKWidget3Observer;
class vtkGenericOpenGLRenderWindow;

class QVTKWidget3 : public QVTKOpenGLNativeWidget {
  Q_OBJECT
  Q_PROPERTY(bool automaticImageCacheEnabled READ isAutomaticImageCacheEnabled WRITE
                 setAutomaticImageCacheEnabled)
  Q_PROPERTY(double maxRenderRateForImageCache READ maxRenderRateForImageCache WRITE
                 setMaxRenderRateForImageCache)
  Q_PROPERTY(bool deferRenderInPaintEvent READ deferRenderInPaintEvent WRITE
                 setDeferRenderInPaintEvent)

 public:
  static constexpr double kDefaultMaxRenderRateForImageCache = 16.0;

  // Callers pass QSurfaceFormat::defaultFormat(), which the program sets to VTK's format.
  explicit QVTKWidget3(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags(),
                       const QSurfaceFormat& format = QSurfaceFormat::defaultFormat());
  ~QVTKWidget3() override;

  // Shows `window` (null detaches).  Attaching the current window again does nothing; the old
  // window loses its graphics resources and every observer of this widget.
  void SetRenderWindow(vtkGenericOpenGLRenderWindow* window);
  virtual vtkGenericOpenGLRenderWindow* GetRenderWindow() const;
  // The window's interactor when it is a QVTKInteractor, else null.
  virtual QVTKInteractor* GetInteractor() const;

  virtual void setAutomaticImageCacheEnabled(bool on);
  virtual bool isAutomaticImageCacheEnabled() const;
  virtual void setMaxRenderRateForImageCache(double rate);
  virtual double maxRenderRateForImageCache() const;
  virtual void setDeferRenderInPaintEvent(bool on);
  virtual bool deferRenderInPaintEvent() const;

  // Whether a repaint can show the last frame without a new render.
  bool hasCachedImage() const { return cachedImageValid; }
  // Whether a deferred render is waiting for the event loop.
  bool isRenderDeferred() const { return deferredRenderTimer.isActive(); }

  // The window presented a frame (called by the window's observer).
  void Frame();

 Q_SIGNALS:
  void cachedImageDirty();
  void cachedImageClean();
  // Kept for the views that connect to it; this widget never emits it.
  void mouseEvent(QMouseEvent* event);

 public Q_SLOTS:
  // Drops the cached image; cachedImageDirty only if there was one.
  void markCachedImageAsDirty();
  // Keeps the last finished frame for the next repaints (not from a multisampled window).
  void saveImageToCache();
  // Renders on the next event-loop turn; requests of one turn merge into one render.
  virtual void deferRender();
  virtual void doDeferredRender();
  bool event(QEvent* e) override;
  // The render window starts a render: the widget's context becomes current and VTK's view of
  // the OpenGL state is reset.
  void Start();
  void End();

 protected Q_SLOTS:
  void cleanupContext() override;

 protected:
  void moveEvent(QMoveEvent* e) override;
  void initializeGL() override;
  void resizeGL(int w, int h) override;
  void paintGL() override;
  // Shows the cached frame; false when there is none.
  virtual bool paintCachedImage();

 private:
  // Copies the window's last finished frame into the widget's frame buffer.
  void BlitLastFrame();
  // Whether the window's last frame is one VTK presents (double buffering with swapping off
  // renders into a buffer that is not meant to be shown).
  bool IsFramePresented() const;

  bool cachedImageValid = false;
  bool automaticImageCache = true;
  double maxRenderRateForCache = kDefaultMaxRenderRateForImageCache;
  bool deferRenderInPaint = false;
  QTimer deferredRenderTimer;
  bool inPaint = false;
  // A frame rendered outside paintGL waits for the repaint that shows it.
  bool frameWaiting = false;
  vtkSmartPointer<QVTKWidget3Observer> observer;
};
