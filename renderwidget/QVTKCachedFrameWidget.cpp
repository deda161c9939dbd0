#include "QVTKCachedFrameWidget.h"

#include <QVTKInteractor.h>
#include <QVTKRenderWindowAdapter.h>

#include <QMoveEvent>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QPointer>
#include <QRect>
#include <QScopedValueRollback>

#include <vtkCommand.h>
#include <vtkGenericOpenGLRenderWindow.h>
#include <vtkObjectFactory.h>
#include <vtkOpenGLState.h>
#include <vtkRenderer.h>
#include <vtkRendererCollection.h>

// The render window's events that concern the widget: a render starts, ends, or presents its
// frame.  Once the widget is gone the observer ignores every event.
class QVTKCachedFrameObserver : public vtkCommand {
 public:
  static QVTKCachedFrameObserver* New();
  vtkTypeMacro(QVTKCachedFrameObserver, vtkCommand)

  void SetWidget(QVTKCachedFrameWidget* w) { widget = w; }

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
  QVTKCachedFrameObserver() = default;
  QPointer<QVTKCachedFrameWidget> widget;
};

vtkStandardNewMacro(QVTKCachedFrameObserver);

namespace {

constexpr unsigned long kObservedEvents[] = {vtkCommand::StartEvent, vtkCommand::EndEvent,
                                             vtkCommand::WindowFrameEvent};

bool InSelectionPass(vtkRenderWindow* window) {
  vtkRendererCollection* renderers = window->GetRenderers();
  vtkCollectionSimpleIterator it;
  renderers->InitTraversal(it);
  while (vtkRenderer* renderer = renderers->GetNextRenderer(it))
    if (renderer->GetSelector()) return true;
  return false;
}

}  // namespace

QVTKCachedFrameWidget::QVTKCachedFrameWidget(QWidget* parent, Qt::WindowFlags flags, const QSurfaceFormat& format)
    : QVTKOpenGLNativeWidget(static_cast<vtkGenericOpenGLRenderWindow*>(nullptr), parent, flags),
      observer(vtkSmartPointer<QVTKCachedFrameObserver>::New()) {
  setFormat(format);
  observer->SetWidget(this);
  setFocusPolicy(Qt::StrongFocus);
  setAttribute(Qt::WA_NoSystemBackground, false);
  // Every paint copies the whole frame, so Qt need not clear the buffer first.
  setUpdateBehavior(QOpenGLWidget::PartialUpdate);
  setMouseTracking(true);
  deferredRenderTimer.setSingleShot(true);
  deferredRenderTimer.setInterval(0);
  connect(&deferredRenderTimer, &QTimer::timeout, this, &QVTKCachedFrameWidget::doDeferredRender);
}

QVTKCachedFrameWidget::~QVTKCachedFrameWidget() {
  deferredRenderTimer.stop();
  observer->SetWidget(nullptr);
  Observe(false);
  // The base class releases the window's graphics resources with the context.
}

void QVTKCachedFrameWidget::Observe(bool on) {
  if (!RenderWindow) return;
  for (unsigned long id : kObservedEvents) {
    if (on)
      RenderWindow->AddObserver(id, observer);
    else
      RenderWindow->RemoveObservers(id, observer);
  }
}

void QVTKCachedFrameWidget::SetRenderWindow(vtkGenericOpenGLRenderWindow* window) {
  if (window == RenderWindow.GetPointer()) return;
  if (RenderWindow) {
    Observe(false);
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
  Observe(true);
  WindowAttached(window);
}

vtkGenericOpenGLRenderWindow* QVTKCachedFrameWidget::GetRenderWindow() const { return RenderWindow; }

QVTKInteractor* QVTKCachedFrameWidget::GetInteractor() const {
  return RenderWindow ? QVTKInteractor::SafeDownCast(RenderWindow->GetInteractor()) : nullptr;
}

void QVTKCachedFrameWidget::moveEvent(QMoveEvent* e) {
  QVTKOpenGLNativeWidget::moveEvent(e);
  if (RenderWindow) RenderWindow->SetPosition(x(), y());
}

// ---- OpenGL ----------------------------------------------------------------------------------

void QVTKCachedFrameWidget::initializeGL() {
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

void QVTKCachedFrameWidget::resizeGL(int w, int h) {
  QVTKOpenGLNativeWidget::resizeGL(w, h);
  // The window itself follows through the base class's `resized` signal.
  markCachedImageAsDirty();
}

void QVTKCachedFrameWidget::paintGL() {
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

void QVTKCachedFrameWidget::BlitLastFrame() {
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
  RenderWindowAdapter->blit(defaultFramebufferObject(), GL_COLOR_ATTACHMENT0, QRect(QPoint(0, 0), deviceSize));
  state->Pop();
}

bool QVTKCachedFrameWidget::paintCachedImage() {
  if (!cachedImageValid || !RenderWindow || !RenderWindowAdapter) return false;
  BlitLastFrame();
  return true;
}

bool QVTKCachedFrameWidget::IsFramePresented() const {
  return RenderWindow && !(RenderWindow->GetDoubleBuffer() && !RenderWindow->GetSwapBuffers());
}

void QVTKCachedFrameWidget::cleanupContext() {
  deferredRenderTimer.stop();
  markCachedImageAsDirty();
  // Releases the window's graphics resources with VTK's adapter.
  QVTKOpenGLNativeWidget::cleanupContext();
}

// ---- rendering -------------------------------------------------------------------------------

void QVTKCachedFrameWidget::deferRender() { deferredRenderTimer.start(); }

void QVTKCachedFrameWidget::doDeferredRender() {
  if (RenderWindow)
    if (vtkRenderWindowInteractor* interactor = RenderWindow->GetInteractor()) interactor->Render();
  deferredRenderTimer.stop();
}

void QVTKCachedFrameWidget::Start() {
  if (!RenderWindow || !RenderWindowAdapter) return;
  // VTK copies a frame to the buffer this widget shows only when the window swaps buffers.  A
  // window without double buffering has no back buffer to hold a frame back in: it shows every
  // frame, so it swaps.
  if (!RenderWindow->GetDoubleBuffer() && !RenderWindow->GetSwapBuffers()) RenderWindow->SetSwapBuffers(1);
  makeCurrent();
  RenderWindow->OpenGLInitState();
}

void QVTKCachedFrameWidget::Frame() {
  if (!RenderWindow) return;
  const bool presented = IsFramePresented();
  // VTK's adapter schedules the repaint of a frame rendered outside paint; that repaint only
  // needs to show the frame.
  if (!inPaint && presented) {
    frameWaiting = true;
    update();
  }
  // A selection render draws ids, not a picture.
  if (InSelectionPass(RenderWindow)) return;
  // This frame answers a deferred request too.
  deferredRenderTimer.stop();
  if (automaticImageCache && presented && RenderWindow->GetDesiredUpdateRate() < maxRenderRateForCache)
    saveImageToCache();
}

// ---- frame cache -----------------------------------------------------------------------------

void QVTKCachedFrameWidget::markCachedImageAsDirty() {
  // The shown frame is stale: the next paint renders.
  frameWaiting = false;
  if (!cachedImageValid) return;
  cachedImageValid = false;
  CachedImageDropped();
}

void QVTKCachedFrameWidget::saveImageToCache() {
  if (!RenderWindow || RenderWindow->GetMultiSamples() != 0) return;
  // The window keeps its last finished frame in its display frame buffer: that frame is the
  // cached image, and a repaint copies it instead of rendering.
  cachedImageValid = true;
  CachedImageSaved();
}

void QVTKCachedFrameWidget::setAutomaticImageCacheEnabled(bool on) {
  if (on == automaticImageCache) return;
  automaticImageCache = on;
  if (!on) markCachedImageAsDirty();
}
