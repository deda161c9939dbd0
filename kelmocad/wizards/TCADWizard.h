#pragma once
// TCADWizard: the panel of one CAD workflow wizard, shown at the side of the CAD views while its
// layout is up.  The planner's main window makes one of each wizard at start-up, all children of
// the panel parent, and keeps them hidden; the window arrangement shows the one of the current
// layout.
//
// Built so far: the panel with the wizard's title.  The wizard's pages, its reconstruction and
// the page steps come with the CAD workflows; until then the page steps apply nothing.
//
// Each wizard carries its page code, the layout it belongs to: 35 for the project set-up, 36 to
// 52 for the others, in the order of the wizards below.
//
// TCADWizard, TToolWidget and the eighteen CAD workflow wizards (TProjectSetupWizard to
// TInlayOnlayWizard): hidden panels with their title and page code, made by the main window's
// wizard panels and shown by the CAD layouts; their page steps apply nothing.
//
// @warning GUI thread only.
//
// @sa TToolWidget

#include <QString>
#include <QWidget>

class QLabel;

class TCADWizard : public QWidget {
  Q_OBJECT

 public:
  // Builds the panel as a hidden child of `parent`; `className` names the object and is the
  // translation context of `title`.  Without `activeToolPanel` the page does not show the active
  // tool's controls under its title (it shows them itself).
  TCADWizard(QWidget* parent, int pageCode, const char* className, const char* title, bool activeToolPanel = true);
  ~TCADWizard() override;

  int GetPageCode() const { return pageCode; }
  QLabel* GetTitleLabel() const { return titleLabel; }

  // The page steps of the wizard: each answers whether it applied and, when it did, the page
  // code that follows in `page`.  Without a reconstruction nothing applies.
  virtual bool Start(int& page);
  virtual bool Next(int& page, int argument);
  virtual bool Back(int& page);

 private:
  int pageCode = 0;
  QLabel* titleLabel = nullptr;
};
