#include "QVTKWidgetCAD.h"

#include <QVTKInteractor.h>
#include <QVTKRenderWindowAdapter.h>

#include <QMouseEvent>
#include <QMoveEvent>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QPointer>
#include <QScopedValueRollback>

#include <vtkCommand.h>
#include <vtkGenericOpenGLRenderWindow.h>
#include <vtkObjectFactory.h>
#include <vtkOpenGLState.h>
#include <vtkRenderer.h>
#include <vtkRendererCollection.h>

// The window's render start and frame events, for a widget that may be gone already.
class QVTKWidgetCADObserver : public vtkCommand {
 public:
  static QVTKWidgetCADObserver* New();
  vtkTypeMacro(QVTKWidgetCADObserver, vtkCommand)

  void SetWidget(QVTKWidgetCAD* w) { widget = w; }
  void Execute(vtkObject*, unsigned long eventId, void*) override {
    if (!widget) return;
    if (eventId == vtkCommand::StartEvent) widget->Start();
    if (eventId == vtkCommand::WindowFrameEvent) widget->FrameRendered();
  }

 private:
  QVTKWidgetCADObserver() = default;
  QPointer<QVTKWidgetCAD> widget;
};

vtkStandardNewMacro(QVTKWidgetCADObserver);

namespace {

constexpr unsigned long kWindowEvents[] = {vtkCommand::StartEvent, vtkCommand::WindowFrameEvent};

bool InSelectionPass(vtkRenderWindow* window) {
  vtkRendererCollection* renderers = window->GetRenderers();
  vtkCollectionSimpleIterator it;
  renderers->InitTraversal(it);
  while (vtkRenderer* renderer = renderers->GetNextRenderer(it))
    if (renderer->GetSelector()) return true;
  return false;
}

}  // namespace

QVTKWidgetCAD::QVTKWidgetCAD(QWidget* parent, Qt::WindowFlags flags, const QSurfaceFormat& format)
    : QVTKOpenGLNativeWidget(static_cast<vtkGenericOpenGLRenderWindow*>(nullptr), parent, flags),
      observer(vtkSmartPointer<QVTKWidgetCADObserver>::New()) {
  observer->SetWidget(this);
  setFormat(format);
  setFocusPolicy(Qt::StrongFocus);
  setAttribute(Qt::WA_NoSystemBackground, false);
  setUpdateBehavior(QOpenGLWidget::PartialUpdate);
  setMouseTracking(true);
  deferredRenderTimer.setInterval(0);
  deferredRenderTimer.setSingleShot(true);
  connect(&deferredRenderTimer, &QTimer::timeout, this, &QVTKWidgetCAD::doDeferredRender);
}

QVTKWidgetCAD::~QVTKWidgetCAD() {
  SetRenderWindow(nullptr);
  observer->SetWidget(nullptr);
}

void QVTKWidgetCAD::SetRenderWindow(vtkGenericOpenGLRenderWindow* window) {
  if (window == RenderWindow.GetPointer()) return;
  if (RenderWindow) {
    for (unsigned long id : kWindowEvents) RenderWindow->RemoveObservers(id, observer);
    RenderWindow->SetMapped(0);
  }
  markCachedImageAsDirty();
  // VTK's widget releases the old window's resources and gives a window without interactor a
  // QVTKInteractor; the CAD view installs its own interactor style.
  setRenderWindow(window);
  if (!window) return;
  window->SetMapped(1);
  window->SetSize(width(), height());
  window->SetPosition(x(), y());
  if (vtkRenderWindowInteractor* interactor = window->GetInteractor()) interactor->SetSize(width(), height());
  for (unsigned long id : kWindowEvents) window->AddObserver(id, observer);
}

vtkGenericOpenGLRenderWindow* QVTKWidgetCAD::GetRenderWindow() const { return RenderWindow; }

QVTKInteractor* QVTKWidgetCAD::GetInteractor() const {
  return RenderWindow ? QVTKInteractor::SafeDownCast(RenderWindow->GetInteractor()) : nullptr;
}

// ---- events --------------------------------------------------------------------------------------

void QVTKWidgetCAD::ToInteractor(QEvent* e) {
  if (RenderWindowAdapter && RenderWindow && RenderWindow->GetInteractor()) RenderWindowAdapter->handleEvent(e);
}

bool QVTKWidgetCAD::event(QEvent* e) {
  switch (e->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
      // The mouse handlers announce these and hand them on.
      break;
    default:
      ToInteractor(e);
      break;
  }
  // Not VTK's widget's event: it would hand the event to VTK a second time.
  return QOpenGLWidget::event(e);
}

void QVTKWidgetCAD::AnnounceMouse(QMouseEvent* e) {
  emit mouseEvent(e);
  ToInteractor(e);
}

void QVTKWidgetCAD::mousePressEvent(QMouseEvent* e) { AnnounceMouse(e); }
void QVTKWidgetCAD::mouseReleaseEvent(QMouseEvent* e) { AnnounceMouse(e); }
void QVTKWidgetCAD::mouseDoubleClickEvent(QMouseEvent* e) { AnnounceMouse(e); }
void QVTKWidgetCAD::mouseMoveEvent(QMouseEvent* e) { AnnounceMouse(e); }

void QVTKWidgetCAD::moveEvent(QMoveEvent* e) {
  QVTKOpenGLNativeWidget::moveEvent(e);
  if (RenderWindow) RenderWindow->SetPosition(x(), y());
}

// ---- OpenGL --------------------------------------------------------------------------------------

void QVTKWidgetCAD::initializeGL() {
  if (RenderWindow) {
    const QSurfaceFormat fmt = format();
    RenderWindow->SetStereoCapableWindow(fmt.stereo() ? 1 : 0);
    RenderWindow->SetMultiSamples(fmt.samples() > 0 ? fmt.samples() : 0);
    RenderWindow->SetStencilCapable(fmt.stencilBufferSize() > 0 ? 1 : 0);
  }
  QVTKOpenGLNativeWidget::initializeGL();
  markCachedImageAsDirty();
}

void QVTKWidgetCAD::resizeGL(int w, int h) {
  QVTKOpenGLNativeWidget::resizeGL(w, h);
  markCachedImageAsDirty();
}

void QVTKWidgetCAD::ShowLastFrame() {
  if (RenderWindow->GetNeverRendered()) {
    QOpenGLFunctions* f = context()->functions();
    f->glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    f->glClear(GL_COLOR_BUFFER_BIT);
    return;
  }
  makeCurrent();
  vtkOpenGLState* state = RenderWindow->GetState();
  state->Reset();
  state->Push();
  RenderWindowAdapter->blit(defaultFramebufferObject(), GL_COLOR_ATTACHMENT0,
                            QRect(QPoint(0, 0), size() * devicePixelRatioF()));
  state->Pop();
}

bool QVTKWidgetCAD::paintCachedImage() {
  if (!cached || !RenderWindow || !RenderWindowAdapter) return false;
  ShowLastFrame();
  return true;
}

void QVTKWidgetCAD::paintGL() {
  const QScopedValueRollback<bool> inside(inPaintGL, true);
  if (!RenderWindow || !RenderWindowAdapter) {
    QVTKOpenGLNativeWidget::paintGL();
    return;
  }
  if (paintCachedImage()) return;
  if (frameWaiting) {
    frameWaiting = false;
    ShowLastFrame();
    return;
  }
  if (deferInPaint) {
    deferRender();
    ShowLastFrame();
    return;
  }
  RenderWindowAdapter->resize(width(), height());
  QVTKOpenGLNativeWidget::paintGL();
}

void QVTKWidgetCAD::cleanupContext() {
  deferredRenderTimer.stop();
  markCachedImageAsDirty();
  QVTKOpenGLNativeWidget::cleanupContext();
}

// ---- rendering -----------------------------------------------------------------------------------

void QVTKWidgetCAD::deferRender() { deferredRenderTimer.start(); }

void QVTKWidgetCAD::doDeferredRender() {
  if (RenderWindow)
    if (vtkRenderWindowInteractor* interactor = RenderWindow->GetInteractor()) interactor->Render();
  deferredRenderTimer.stop();
}

void QVTKWidgetCAD::Start() {
  if (!RenderWindow || !RenderWindowAdapter) return;
  makeCurrent();
  RenderWindow->OpenGLInitState();
}

void QVTKWidgetCAD::FrameRendered() {
  if (!RenderWindow) return;
  if (!inPaintGL) {
    frameWaiting = true;
    update();
  }
  if (InSelectionPass(RenderWindow)) return;
  deferredRenderTimer.stop();
  if (automaticCache && RenderWindow->GetDesiredUpdateRate() < maxCacheRate && RenderWindow->GetSwapBuffers() &&
      RenderWindow->GetMultiSamples() == 0) {
    cached = true;
    emit cachedImageClean();
  }
}

// ---- frame cache ---------------------------------------------------------------------------------

void QVTKWidgetCAD::markCachedImageAsDirty() {
  frameWaiting = false;
  if (!cached) return;
  cached = false;
  emit cachedImageDirty();
}

void QVTKWidgetCAD::saveImageToCache() {
  if (!RenderWindow || RenderWindow->GetMultiSamples() != 0) return;
  // The window keeps its last frame in its display frame buffer: that frame is the cache.
  cached = true;
  emit cachedImageClean();
}

void QVTKWidgetCAD::setAutomaticImageCacheEnabled(bool on) {
  if (on == automaticCache) return;
  automaticCache = on;
  if (!on) markCachedImageAsDirty();
}
