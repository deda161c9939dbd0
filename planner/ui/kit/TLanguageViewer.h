#pragma once
// TLanguageViewer: the planner's floating language chooser.  It lists "Languages/Supported" of
// the global settings (default the one row "English"), preselects "Languages/CurrentIndex" and,
// on Apply or a double click, stores the chosen row and tells the user that the language changes
// at the next start; the translations are loaded only when the planner starts.  A stored index
// outside the list (negative, or left from a longer list) preselects nothing, and Apply then
// stores nothing.  Cancel closes without writing.
//
// The mode toolbar keeps a guarded pointer to the one open chooser; chooserClosed() tells it
// that the chooser is gone (closed, closeWidget or destroyed).  Show it with ShowToolBox;
// closing it destroys it with its frame.
//
// GUI thread only.

#include "TLanguageWidget.h"

#include <QPointer>

#include <memory>

class QTranslator;
class Ui_languageSelectForm;

class TLanguageViewer : public TLanguageWidget {
  Q_OBJECT
 public:
  // `parent` is the main window: the chooser is centred on it and the restart message is shown
  // over it.
  explicit TLanguageViewer(QWidget* parent);
  ~TLanguageViewer() override;

  Ui_languageSelectForm* Form() const { return form.get(); }
  int StartIndex() const { return startIndex; }

 Q_SIGNALS:
  // The chooser is closing or being destroyed.
  void chooserClosed();

 private slots:
  void languageChangedSlot();

 public slots:
  void closeWidget() override;

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  std::unique_ptr<Ui_languageSelectForm> form;
  // Owned by the application; only a precondition of storing a choice.
  QPointer<QTranslator> translatorSystem;
  QPointer<QTranslator> translatorPlanner;
  int startIndex = 0;
  QPointer<QWidget> mainWindow;
};
