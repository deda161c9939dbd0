/*
 * Gives a view client its do-nothing defaults: the event handlers return false, so an event goes
 * on to the next client, and the overlay and report hooks are empty. The widgets list holds
 * QPointers, which turn null when a view is destroyed, so the destructor and Widgets() both skip
 * null entries.
 */
#include "TWidget2DClient.h"

#include "TWidget2D.h"

TWidget2DClient::~TWidget2DClient() {
  // The derived part is already destroyed here, so a handler called on this client from
  // ForgetClient would reach the defaults below.
  for (const QPointer<TWidget2D>& widget : widgets)
    if (widget) widget->ForgetClient(this);
}

bool TWidget2DClient::MousePress(TWidget2D* /*widget*/, QMouseEvent* /*event*/) { return false; }
bool TWidget2DClient::MouseMove(TWidget2D* /*widget*/, QMouseEvent* /*event*/) { return false; }
bool TWidget2DClient::MouseRelease(TWidget2D* /*widget*/, QMouseEvent* /*event*/) { return false; }
bool TWidget2DClient::MouseDoubleClick(TWidget2D* /*widget*/, QMouseEvent* /*event*/) { return false; }
bool TWidget2DClient::MouseWheel(TWidget2D* /*widget*/, QWheelEvent* /*event*/) { return false; }
bool TWidget2DClient::KeyPress(TWidget2D* /*widget*/, QKeyEvent* /*event*/) { return false; }
void TWidget2DClient::DrawOverlays(TWidget2D* /*widget*/) {}
void TWidget2DClient::SaveReportObjects(TWidget2D* /*widget*/, CXml* /*store*/, const QString& /*objectPrefix*/,
                                        int /*index*/) {}

std::vector<TWidget2D*> TWidget2DClient::Widgets() const {
  std::vector<TWidget2D*> live;
  for (const QPointer<TWidget2D>& widget : widgets)
    if (widget) live.push_back(widget.data());
  return live;
}
