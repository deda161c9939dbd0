#pragma once
// QVTKWidgetCAD: the Qt widget in which every CAD view draws.  Frame cache, deferred render and
// the frame copy come from QVTKCachedFrameWidget; what this widget adds:
//  - every mouse press, release, double click and move is announced (mouseEvent) and then handed
//    to the window's interactor; every other event reaches the interactor before Qt's handling;
//  - the window takes the widget's size when attached and multisampling from the surface format;
//  - no render window is attached at construction: the CAD view attaches its own.
//
// @warning GUI thread only; VTK's callbacks arrive synchronously inside the window's Render.

#include "QVTKCachedFrameWidget.h"

class QVTKWidgetCAD : public QVTKCachedFrameWidget {
  Q_OBJECT

 public:
  explicit QVTKWidgetCAD(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags(),
                         const QSurfaceFormat& format = QSurfaceFormat::defaultFormat());
  ~QVTKWidgetCAD() override;

 public slots:
  bool event(QEvent* e) override;

 protected:
  void initializeGL() override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void mouseDoubleClickEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void WindowAttached(vtkGenericOpenGLRenderWindow* window) override;

 private:
  void ToInteractor(QEvent* e);
  void AnnounceMouse(QMouseEvent* e);
};
