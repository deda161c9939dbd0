#pragma once
// TZapperToolbar: the narrow navigation column in a view pane's upper left corner.  Picture
// buttons step the pane's view (zoom in and out, pan up, down, left and right, roll left and
// right) through the pane's ZoomStep, PanStep and RotateStep; the 2D columns add a slice slider
// under the buttons, the 3D column orbit, fly and volume buttons.
//
// The column is: an optional top gap (26 x 27, ShowGap), the buttons in list order that are not
// taken out, then the slider while it is in the column.  The column is rebuilt from that state
// whenever a part comes or goes, so the order never drifts.
//
// @warning GUI thread only.
//
// @sa TMPRZapperToolbar, TCPRZapperToolbar, T3DZapperToolbar, TPresenterWindow::ZoomStep

#include "TToolbar.h"

#include <QList>
#include <QSet>

class TAnimSlider;
class TButton;
class TPresenterWindow;

class TZapperToolbar : public TToolbar {
  Q_OBJECT

 public:
  static constexpr int kGapHeight = 27;

  explicit TZapperToolbar(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
  ~TZapperToolbar() override;

  // true: the top gap heads the column; false: it goes.  The bar is shown either way.
  virtual void ShowGap(bool show);
  // The slider goes under the buttons and shows.
  void AddSlider();
  // The slider leaves the column and hides; with destroy it is deleted for good.
  void RemoveSlider(bool destroy);
  // Range 0 .. extent (signals blocked); returns the position for the caller's silent value.
  double SetSliderRange(double position, double extent);

  const QList<TButton*>& GetNavButtons() const { return navButtons; }
  // The listed button with that tool tip; null when there is none.
  TButton* GetNavButton(const QString& toolTip) const;
  TAnimSlider* GetSlider() const { return slider; }
  QWidget* GetGap() const { return gap; }
  bool IsInColumn(const QWidget* widget) const;
  // The column's thin-slab state, switched with the 3D view's thin slab.  The column only keeps
  // it: nothing in the column looks different while a slab is on.
  void SetThinSlab(bool on) { thinSlab = on; }
  bool IsThinSlab() const { return thinSlab; }

 public slots:
  void ShowOtherButtons() {}
  void CheckState(bool /*state*/) {}
  void ZoomInPress();
  void ZoomOutPress();
  void UpPress();
  void DownPress();
  void LeftPress();
  void RightPress();
  void RotateLeftPress();
  void RotateRightPress();

 protected:
  // A picture button ("/../Resources/..." beside the program) at the end of the list.
  TButton* AppendNavButton(const QString& icon, const QString& toolTip);
  // Deletes the listed button.
  void DeleteNavButton(TButton* button);
  // Every listed button 26 x 26 with a 26 x 26 icon, the column rebuilt.
  void LayoutNavButtons();
  // Takes the button out of the column (hidden) or puts it back (shown).
  void SetInColumn(TButton* button, bool in);
  void SetRepeat(int first, int last, int delay, int interval);
  TPresenterWindow* Pane() const;
  void paintEvent(QPaintEvent* event) override;

  // The bar's button list, which the column keeps in its order.
  QList<TButton*>& navButtons = ButtonList();

 private:
  void RebuildColumn();

  QWidget* gap = nullptr;
  bool gapInColumn = true;
  bool thinSlab = false;
  TAnimSlider* slider = nullptr;
  bool sliderInColumn = false;
  QSet<const TButton*> outOfColumn;
};

// The resource picture path beside the program's folder.
QString NavigationIconPath(const QString& relative);
