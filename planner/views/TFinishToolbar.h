#pragma once
// TFinishToolbar: the one-button bar a pane shows at the lower right of its view while a polygon
// or a panoramic curve is drawn.  The green framed button ends the drawing; its text and tool tip
// name what it finishes ("Finish Polygon", "Finish Curve").  A small picture button beside it drops
// the drawing (its tool tip is the cancel text; it shows no text), since nothing else in the pane
// cancels a polygon once it is started.
//
// @warning GUI thread only.
//
// @sa TPresenterWindow::ShowFinishToolbar

#include "TToolbar.h"

class TButton;

class TFinishToolbar : public TToolbar {
  Q_OBJECT

 public:
  static constexpr int kButtonWidth = 120;

  explicit TFinishToolbar(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
  ~TFinishToolbar() override;

  // The finish button's text and tool tip become `text`; the cancel text is only the cancel
  // button's tool tip, never shown on the bar.
  void SetTexts(const QString& text, const QString& cancelText);
  QString GetText() const;
  TButton* GetFinishButton() const { return finishButton; }
  TButton* GetCancelButton() const { return cancelButton; }

 signals:
  // The finish button was clicked.
  void clicked();
  // The cancel button was clicked.
  void cancelled();

 public slots:
  void CancelAction() {}
  void FinishAction() {}

 private:
  TButton* finishButton = nullptr;
  TButton* cancelButton = nullptr;
};
