#pragma once
// TStackedWidget: a vertical list of collapsible pages, each under a one-line title with an arrow.
// Clicking the title or its arrow collapses or expands the page; several pages may be open at
// once, but the last open page cannot be collapsed.  The first page added (also after
// ClearPages) starts open with the down arrow, every later one closed with the right arrow.  A
// page added without its title shows no title; unless it is the first, the user cannot open it.
//
// updateHeight() is emitted once for every page added and every click that changes a page, so
// the owner (the object-group panel) can fit its frame.
//
// White text on a transparent background; GUI thread only.  Pages and titles are children of
// the content panel.

#include <QList>
#include <QString>
#include <QWidget>

class QLabel;
class QVBoxLayout;

class TStackedWidget : public QWidget {
  Q_OBJECT
 public:
  explicit TStackedWidget(QWidget* parent = nullptr);
  ~TStackedWidget() override;

  void AddPage(const QString& title, QWidget* page, bool showTitle);
  // Deletes every page, then every title, last first; emits nothing.
  void ClearPages();

  int GetPageCount() const { return static_cast<int>(pages.size()); }
  QWidget* GetPage(int index) const { return pages.value(index); }
  QWidget* GetTitle(int index) const { return titles.value(index); }

 signals:
  void updateHeight();

 public slots:
  // The title or arrow that sent the click opens or closes its page.
  void pageTitleClicked();

 private:
  void BuildForm();
  // Opens or closes the page of the label (a title or arrow label).
  void ToggleFrom(QObject* label);

  QWidget* contentPnl = nullptr;
  QVBoxLayout* contentLayout = nullptr;
  QList<QWidget*> pages;
  QList<QWidget*> titles;
};
