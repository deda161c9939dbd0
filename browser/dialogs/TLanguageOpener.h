#pragma once
// TLanguageOpener: the browser's small floating panel in which the user picks the interface
// language.  It lists "Languages/Supported" of options.ini (default the one row "English"),
// preselects "Languages/CurrentIndex" and, on Apply or a double click, stores the chosen index
// and says that the language changes at the next start; the translations themselves are loaded
// only when the program starts.  Only the index is stored: the lists "Languages/FilesOpener" and
// "Languages/FilesSystem" name the files of the same rows.  An index outside the list (lists of
// different lengths, or an index left from a longer list) preselects nothing, and Apply then
// stores nothing.
//
// The browser toolbar keeps a guarded pointer to the one open chooser; chooserClosed() tells it
// that the chooser is gone.  Show it with ShowToolBox; closing it destroys it with its frame.
//
// GUI thread only.

#include "TLanguageWidget.h"

#include <QPointer>

#include <functional>
#include <memory>

class Ui_languageSelectForm;

class TLanguageOpener : public TLanguageWidget {
  Q_OBJECT
 public:
  // `parent` is the browser window: the chooser is centred on it and the restart message is
  // shown over it.
  explicit TLanguageOpener(QWidget* parent);
  ~TLanguageOpener() override;

  // Where a chosen index goes; by default "Languages/CurrentIndex" of the global settings (the
  // browser window's languageSelectChanged stores the same key).
  std::function<void(int index)> storeLanguageIndex;

  Ui_languageSelectForm* Form() const { return form.get(); }
  int OpeningIndex() const { return openingIndex; }

 Q_SIGNALS:
  // A row was applied (after it was stored).
  void languageSelected(int index);
  // The chooser is closing or being destroyed.
  void chooserClosed();

 public slots:
  void languageChangedSlot();
  void closeWidget() override;

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  std::unique_ptr<Ui_languageSelectForm> form;
  int openingIndex = 0;
  QPointer<QWidget> browserWindow;
};
