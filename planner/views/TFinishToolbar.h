#pragma once
// TFinishToolbar: the floating bar a pane shows while a polygon or a panoramic curve is drawn:
// a label naming what is being drawn ("Finish Polygon", "Finish Curve"), a "Finish" button that
// ends the drawing and a "Cancel" button that drops it.  The pane places the bar at the lower
// right of its view from the finish button's geometry and connects the two signals.
//
// @warning GUI thread only.
//
// @sa TPresenterWindow::ShowFinishToolbar

#include "TToolbar.h"

class QLabel;
class QToolButton;

class TFinishToolbar : public TToolbar {
  Q_OBJECT

 public:
  explicit TFinishToolbar(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
  ~TFinishToolbar() override;

  // The label's text and the cancel button's text.
  void SetTexts(const QString& text, const QString& cancelText);
  QString GetText() const;
  QToolButton* GetFinishButton() const { return finishButton; }
  QToolButton* GetCancelButton() const { return cancelButton; }

 signals:
  // The finish button was clicked.
  void clicked();
  // The cancel button was clicked.
  void cancelled();

 private:
  QLabel* label = nullptr;
  QToolButton* finishButton = nullptr;
  QToolButton* cancelButton = nullptr;
};
