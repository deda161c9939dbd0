#pragma once
// The progress splash shown while a series or project loads: the program's splash picture with a
// message and a progress bar drawn over its lower edge.  SetProgress and SetMessage store the value
// or text, raise the splash and repaint it at once, so it stays current inside long calls that do
// not return to the event loop.

#include <QSplashScreen>
#include <QString>

class TProgressSplash : public QSplashScreen {
  Q_OBJECT
 public:
  // The text is the initial message (the main body passes an empty one).
  explicit TProgressSplash(const QString& text = QString());

  // Percent, clamped to 0..100.
  void SetProgress(double percent);
  void SetMessage(const QString& text);

  double Progress() const { return progress_; }
  QString Message() const { return text_; }

 public slots:
  // The loader's progress: a message (kept when empty) and a percentage.
  void setValueSlot(QString text, double value);

 protected:
  void drawContents(QPainter* painter) override;

 private:
  void Refresh();

  QString text_;
  double progress_ = 0;
};
