#pragma once
// TProgressSplash: the small progress window shown while files load and save (a series or project
// opening, a project being written, the database being copied).  A grey 400 x 45 card: a bold
// title line at the top, under it a bar filled to the progress in the bar colour, and over the
// bar the message, or the progress as "37%" while there is no message.
//
// SetProgress stores the value, raises the splash and repaints it at once, so it stays current
// inside long calls that do not return to the event loop; SetTitle and SetMessage only store
// their text, which the next progress shows.
//
// The splash stays on top of every other window.  A message box raised while it shows (a warning
// of the volume set-up, an error of the loader) would open behind it and the program would look
// hung, so the splash steps aside: it hides as soon as any dialog shows, and comes back with the
// next progress once no modal dialog is open any more.  Finish closes it for good (the loader
// calls it when the planner's window shows); no later progress shows it again.
//
// GUI thread only; the owner shows, updates and deletes it.

#include <QColor>
#include <QSplashScreen>
#include <QString>

class TProgressSplash : public QSplashScreen {
  Q_OBJECT
 public:
  static constexpr int kWidth = 400;
  static constexpr int kHeight = 45;
  // Height of the title line; the bar starts two pixels below it, under the separating line.
  static constexpr int kTitleHeight = 20;
  static constexpr int kBarTop = 22;

  // The title is the top line's text.  Progress 0, no message, a blue bar.
  explicit TProgressSplash(const QString& title = QString());
  ~TProgressSplash() override;

  // Raises the splash and stores the title; no repaint.
  void SetTitle(const QString& text);
  // Stores the message shown on the bar; no repaint.
  void SetMessage(const QString& text);
  // Stores the percentage, raises the splash and repaints it at once.  The bar never runs
  // outside the card, whatever the value.
  void SetProgress(int percent);

  int Progress() const { return progress; }
  QString Title() const { return title; }
  QString Message() const { return message; }
  QColor BarColor() const { return barColor; }
  void SetBarColor(const QColor& color) { barColor = color; }

  // Width of the filled bar for a progress on a card of the given width: trunc(width / 100 x
  // progress), kept within 0..width.
  static int BarWidth(int cardWidth, int percent);

  // Hidden because a dialog showed, and not yet back.
  bool IsSteppedAside() const { return steppedAside_; }
  bool IsFinished() const { return finished_; }

  bool eventFilter(QObject* watched, QEvent* event) override;

 public slots:
  // The loader's progress.  The text of the signal is not shown: the title becomes "Loading
  // files..." and the progress the value rounded down.
  void setValueSlot(QString title, double value);
  // Closes the splash; it does not come back.
  void Finish();

 protected:
  void drawContents(QPainter* painter) override;

 private:
  // Raises and repaints, unless finished or still waiting behind a dialog.
  void Refresh();
  void RaiseUnlessAside();

  int progress = 0;
  QString title;
  QColor barColor = Qt::blue;
  QString message;

  bool steppedAside_ = false;
  bool finished_ = false;
};
