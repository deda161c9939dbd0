#pragma once
// The progress splash shown while a series or project loads: the program's splash picture with a
// message and a progress bar drawn over its lower edge.  SetProgress and SetMessage store the value
// or text, raise the splash and repaint it at once, so it stays current inside long calls that do
// not return to the event loop.
//
// The splash stays on top of every other window.  A message box raised while it shows (a warning
// of the volume set-up, an error of the loader) would open behind it and the program would look
// hung, so the splash steps aside: it hides as soon as any dialog shows, and comes back with the
// next progress once no modal dialog is open any more.  Finish closes it for good (the loader
// calls it when the planner's window shows); no later progress shows it again.

#include <QSplashScreen>
#include <QString>

class TProgressSplash : public QSplashScreen {
  Q_OBJECT
 public:
  // The text is the initial message (the main body passes an empty one).
  explicit TProgressSplash(const QString& text = QString());
  ~TProgressSplash() override;

  // Percent, clamped to 0..100.
  void SetProgress(double percent);
  void SetMessage(const QString& text);

  double Progress() const { return progress_; }
  QString Message() const { return text_; }
  // Hidden because a dialog showed, and not yet back.
  bool IsSteppedAside() const { return steppedAside_; }
  bool IsFinished() const { return finished_; }

  bool eventFilter(QObject* watched, QEvent* event) override;

 public slots:
  // The loader's progress: a message (kept when empty) and a percentage.
  void setValueSlot(QString text, double value);
  // Closes the splash; it does not come back.
  void Finish();

 protected:
  void drawContents(QPainter* painter) override;

 private:
  void Refresh();

  QString text_;
  double progress_ = 0;
  bool steppedAside_ = false;
  bool finished_ = false;
};
