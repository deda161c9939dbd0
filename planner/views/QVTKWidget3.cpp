#include "QVTKWidget3.h"

#include <QVTKInteractor.h>
#include <QVTKRenderWindowAdapter.h>

#include <QEvent>
#include <QMoveEvent>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QPointer>
#include <QRect>
#include <QScopedValueRollback>

#include <vtkCommand.h>
#include <vtkGenericOpenGLRenderWindow.h>
#include <vtkNew.h>
#include <vtkObjectFactory.h>
#include <vtkOpenGLState.h>
#include <vtkRenderer.h>
#include <vtkRendererCollection.h>

// The render window's events that concern the widget: a render starts, ends, or presents its
// frame.  Making the context current and telling whether it is current are answered by VTK's
// own adapter of the base widget.  The observer outlives nothing: once the widget is gone it
// ignores every event.
class QVTKWidget3Observer : public vtkCommand {
 public:
  static QVTKWidget3Observer* New();
  vtkTypeMacro(QVTKWidget3Observer, vtkCommand)

  void SetWidget(QVTKWidget3* w) { widget = w; }

  void Execute(vtkObject*, unsigned long eventId, void*) override {
    if (!widget) return;
    switch (eventId) {
      case vtkCommand::StartEvent:
        widget->Start();
        break;
      case vtkCommand::EndEvent:
        widget->End();
        break;
      case vtkCommand::WindowFrameEvent:
        widget->Frame();
        break;
      default:
        break;
    }
  }

 private:
  QVTKWidget3Observer() = default;
  QPointer<QVTKWidget3> widget;
};

vtkStandardNewMacro(QVTKWidget3Observer);

namespace {

constexpr unsigned long kObservedEvents[] = {vtkCommand::StartEvent, vtkCommand::EndEvent,
                                             vtkCommand::WindowFrameEvent};

}  // namespace

QVTKWidget3::QVTKWidget3(QWidget* parent, Qt::WindowFlags flags, const QSurfaceFormat& format)
    : QVTKOpenGLNativeWidget(static_cast<vtkGenericOpenGLRenderWindow*>(nullptr), parent, flags),
      observer(vtkSmartPointer<QVTKWidget3Observer>::New()) {
  setFormat(format);
  observer->SetWidget(this);
  setFocusPolicy(Qt::StrongFocus);
  setAttribute(Qt::WA_NoSystemBackground, false);
  // Every paint copies the whole frame, so Qt need not clear the buffer first.
  setUpdateBehavior(QOpenGLWidget::PartialUpdate);
  setMouseTracking(true);
  deferredRenderTimer.setSingleShot(true);
  deferredRenderTimer.setInterval(0);
  connect(&deferredRenderTimer, &QTimer::timeout, this, &QVTKWidget3::doDeferredRender);
  automaticImageCache = true;

  vtkNew<vtkGenericOpenGLRenderWindow> window;
  SetRenderWindow(window);
}

QVTKWidget3::~QVTKWidget3() {
  deferredRenderTimer.stop();
  observer->SetWidget(nullptr);
  if (RenderWindow) {
    for (unsigned long id : kObservedEvents) RenderWindow->RemoveObservers(id, observer);
  }
  // The base class releases the window's graphics resources with the context.
}

void QVTKWidget3::SetRenderWindow(vtkGenericOpenGLRenderWindow* window) {
  if (window == RenderWindow.GetPointer()) return;
  if (RenderWindow) {
    for (unsigned long id : kObservedEvents) RenderWindow->RemoveObservers(id, observer);
    RenderWindow->SetMapped(0);
  }
  deferredRenderTimer.stop();
  markCachedImageAsDirty();
  // Releases the old window's graphics resources; gives a window without interactor a
  // QVTKInteractor with a trackball-camera style; sets up the new one at once when the widget
  // already has its context.
  setRenderWindow(window);
  if (!window) return;
  window->SetMapped(1);
  window->SetPosition(x(), y());
  for (unsigned long id : kObservedEvents) window->AddObserver(id, observer);
}

vtkGenericOpenGLRenderWindow* QVTKWidget3::GetRenderWindow() const { return RenderWindow; }

QVTKInteractor* QVTKWidget3::GetInteractor() const {
  return RenderWindow ? QVTKInteractor::SafeDownCast(RenderWindow->GetInteractor()) : nullptr;
}

// ---- events ----------------------------------------------------------------------------------

bool QVTKWidget3::event(QEvent* e) {
  switch (e->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::Wheel:
      // The 3D view handles presses and the wheel itself; VTK never sees them.
      return QOpenGLWidget::event(e);
    case QEvent::Enter:
      setFocus(Qt::OtherFocusReason);
      update();
      break;
    case QEvent::Leave:
      update();
      setFocus(Qt::OtherFocusReason);
      break;
    default:
      break;
  }
  if (RenderWindowAdapter && RenderWindow && RenderWindow->GetInteractor()) {
    RenderWindowAdapter->handleEvent(e);
  }
  // Not QVTKOpenGLNativeWidget::event: it would hand the event to VTK a second time.
  return QOpenGLWidget::event(e);
}

void QVTKWidget3::moveEvent(QMoveEvent* e) {
  QVTKOpenGLNativeWidget::moveEvent(e);
  if (RenderWindow) RenderWindow->SetPosition(x(), y());
}

// ---- OpenGL ----------------------------------------------------------------------------------

void QVTKWidget3::initializeGL() {
  if (RenderWindow) {
    const QSurfaceFormat fmt = format();
    RenderWindow->SetStereoCapableWindow(fmt.stereo() ? 1 : 0);
    RenderWindow->SetStencilCapable(fmt.stencilBufferSize() > 0 ? 1 : 0);
  }
  // Creates VTK's adapter for the new context, which initialises the window's context and
  // connects the context's destruction to cleanupContext.
  QVTKOpenGLNativeWidget::initializeGL();
  markCachedImageAsDirty();
}

void QVTKWidget3::resizeGL(int w, int h) {
  QVTKOpenGLNativeWidget::resizeGL(w, h);
  // The window itself follows through the base class's `resized` signal.
  markCachedImageAsDirty();
}

void QVTKWidget3::paintGL() {
  const QScopedValueRollback<bool> rollback(inPaint, true);
  if (!RenderWindow || !RenderWindowAdapter) {
    // Nothing to show: the base class clears the widget.
    QVTKOpenGLNativeWidget::paintGL();
    return;
  }
  if (paintCachedImage()) {
    frameWaiting = false;
    return;
  }
  if (frameWaiting) {
    // A render outside paint asked for this repaint; its frame is current.
    frameWaiting = false;
    BlitLastFrame();
    return;
  }
  if (deferRenderInPaint) {
    // The previous frame stays on screen until the deferred render presents the new one.
    deferRender();
    BlitLastFrame();
    return;
  }
  // VTK's adapter renders in its paint when it takes the shown frame for stale, which a size
  // update tells it; rendering through it keeps the frame from asking for another repaint.
  RenderWindowAdapter->resize(width(), height());
  QVTKOpenGLNativeWidget::paintGL();
}

void QVTKWidget3::BlitLastFrame() {
  if (RenderWindow->GetNeverRendered()) {
    // No frame yet (a deferred first render): the widget stays black until it comes.
    QOpenGLFunctions* f = context()->functions();
    f->glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    f->glClear(GL_COLOR_BUFFER_BIT);
    return;
  }
  // Rendering may have made another context current (progress bars of other widgets).
  makeCurrent();
  vtkOpenGLState* state = RenderWindow->GetState();
  state->Reset();
  state->Push();
  const QSize deviceSize = size() * devicePixelRatioF();
  RenderWindowAdapter->blit(defaultFramebufferObject(), GL_COLOR_ATTACHMENT0,
                            QRect(QPoint(0, 0), deviceSize));
  state->Pop();
}

bool QVTKWidget3::paintCachedImage() {
  if (!cachedImageValid || !RenderWindow || !RenderWindowAdapter) return false;
  BlitLastFrame();
  return true;
}

bool QVTKWidget3::IsFramePresented() const {
  return RenderWindow && !(RenderWindow->GetDoubleBuffer() && !RenderWindow->GetSwapBuffers());
}

void QVTKWidget3::cleanupContext() {
  deferredRenderTimer.stop();
  markCachedImageAsDirty();
  // Releases the window's graphics resources with VTK's adapter.
  QVTKOpenGLNativeWidget::cleanupContext();
}

// ---- rendering -------------------------------------------------------------------------------

void QVTKWidget3::deferRender() { deferredRenderTimer.start(); }

void QVTKWidget3::doDeferredRender() {
  if (RenderWindow) {
    if (vtkRenderWindowInteractor* interactor = RenderWindow->GetInteractor()) {
      interactor->Render();
    }
  }
  deferredRenderTimer.stop();
}

void QVTKWidget3::Start() {
  if (!RenderWindow || !RenderWindowAdapter) return;
  // VTK copies a frame to the buffer this widget shows only when the window swaps buffers.  A
  // window without double buffering has no back buffer to hold a frame back in: it shows every
  // frame, so it swaps.
  if (!RenderWindow->GetDoubleBuffer() && !RenderWindow->GetSwapBuffers()) {
    RenderWindow->SetSwapBuffers(1);
  }
  makeCurrent();
  RenderWindow->OpenGLInitState();
}

void QVTKWidget3::End() {}

void QVTKWidget3::Frame() {
  if (!RenderWindow) return;
  const bool presented = IsFramePresented();
  // VTK's adapter schedules the repaint of a frame rendered outside paint; that repaint only
  // needs to show the frame.
  if (!inPaint && presented) {
    frameWaiting = true;
    update();
  }
  // A selection render draws ids, not a picture.
  vtkRendererCollection* renderers = RenderWindow->GetRenderers();
  vtkCollectionSimpleIterator it;
  renderers->InitTraversal(it);
  while (vtkRenderer* renderer = renderers->GetNextRenderer(it)) {
    if (renderer->GetSelector()) return;
  }
  // This frame answers a deferred request too.
  deferredRenderTimer.stop();
  if (automaticImageCache && presented &&
      RenderWindow->GetDesiredUpdateRate() < maxRenderRateForCache) {
    saveImageToCache();
  }
}

// ---- image cache -----------------------------------------------------------------------------

void QVTKWidget3::markCachedImageAsDirty() {
  // The shown frame is stale: the next paint renders.
  frameWaiting = false;
  if (!cachedImageValid) return;
  cachedImageValid = false;
  Q_EMIT cachedImageDirty();
}

void QVTKWidget3::saveImageToCache() {
  if (!RenderWindow || RenderWindow->GetMultiSamples() != 0) return;
  // The window keeps its last finished frame in its display frame buffer: that frame is the
  // cached image, and a repaint copies it instead of rendering.
  cachedImageValid = true;
  Q_EMIT cachedImageClean();
}

void QVTKWidget3::setAutomaticImageCacheEnabled(bool on) {
  if (on == automaticImageCache) return;
  automaticImageCache = on;
  if (!on) markCachedImageAsDirty();
}

bool QVTKWidget3::isAutomaticImageCacheEnabled() const { return automaticImageCache; }

void QVTKWidget3::setMaxRenderRateForImageCache(double rate) { maxRenderRateForCache = rate; }

double QVTKWidget3::maxRenderRateForImageCache() const { return maxRenderRateForCache; }

void QVTKWidget3::setDeferRenderInPaintEvent(bool on) { deferRenderInPaint = on; }

bool QVTKWidget3::deferRenderInPaintEvent() const { return deferRenderInPaint; }
