#include "TPresenterWindow.h"

#include "T2DProvider.h"
#include "TPresenter2D.h"
#include "TWidget2D.h"

#include <QHBoxLayout>

TPresenterWindow::TPresenterWindow(QWidget* parent) : QWidget(parent), layout(new QHBoxLayout(this)) {
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(1);
}

TPresenterWindow::~TPresenterWindow() = default;

TWidget2D* TPresenterWindow::AddWidget2D(std::unique_ptr<TPresenter2D> presenter) {
  auto* widget = new TWidget2D(this);
  layout->addWidget(widget);
  widgets.push_back(widget);
  widget->SetPresenter(std::move(presenter));
  return widget;
}

TWidget2D* TPresenterWindow::GetWidget2DAt(int index) const {
  if (index < 0 || index >= GetWidget2DCount()) return nullptr;
  return widgets[static_cast<size_t>(index)];
}

void TPresenterWindow::SetCurrentIndex(int index) {
  currentIndex = (index >= 0 && index < GetWidget2DCount()) ? index : -1;
}

TWidget2D* TPresenterWindow::GetWidget2D() const {
  if (TWidget2D* active = GetActiveWidget2D()) return active;
  if (widgets.empty()) return nullptr;
  return widgets[widgets.size() / 2];
}

TWidget2D* TPresenterWindow::GetActiveWidget2D() const { return GetWidget2DAt(currentIndex); }

int TPresenterWindow::GetImageType() const {
  const TWidget2D* widget = GetWidget2D();
  return widget ? widget->GetImageType() : 0;
}

void TPresenterWindow::Render(int mode, TWidget2D* widget, int /*value*/) {
  if (widget && mode != 0) {
    widget->Draw(mode);
  } else {
    for (TWidget2D* w : widgets)
      if (w->GetPresenter()) w->Draw(mode);
  }
  update();
}

void TPresenterWindow::RenderFullQuality() {
  for (TWidget2D* widget : widgets) {
    TPresenter2D* presenter = widget->GetPresenter();
    if (!presenter || presenter->GetProvider()->GetImageType() == CPR) continue;
    presenter->UpdateProvider();
    presenter->Render();
    widget->Draw(0);
  }
}

void TPresenterWindow::SetLowResolution(bool on) {
  for (TWidget2D* widget : widgets)
    if (TPresenter2D* presenter = widget->GetPresenter()) presenter->SetLowResolution(on);
}

void TPresenterWindow::UpdateWidgets() {
  for (TWidget2D* widget : widgets) widget->Draw(0);
}
