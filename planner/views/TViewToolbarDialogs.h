#pragma once
// The questions the panes' view toolbars ask (a file to save, a number) go through replaceable
// functions, as message boxes go through the message sink, so tests and scripted runs answer
// them without a modal dialog.  An empty function means the real dialog.
//
// @warning GUI thread only.

#include <QString>

#include <functional>

class QWidget;

struct TViewToolbarDialogs {
  // The save-file dialog: caption, proposed file, filter list; `selected` is the filter passed in
  // and receives the one chosen.  An empty answer when cancelled.
  std::function<QString(QWidget* parent, const QString& caption, const QString& proposed,
                        const QString& filters, QString* selected)>
      askSaveFile;
  // The number input: title, label, value, minimum, maximum, decimals; ok false when cancelled.
  std::function<double(QWidget* parent, const QString& title, const QString& label, double value,
                       double minimum, double maximum, int decimals, bool* ok)>
      askNumber;
};

// Installs the functions and returns the ones replaced.
TViewToolbarDialogs SetViewToolbarDialogs(TViewToolbarDialogs dialogs);

QString AskToolbarSaveFile(QWidget* parent, const QString& caption, const QString& proposed,
                           const QString& filters, QString* selected);
double AskToolbarNumber(QWidget* parent, const QString& title, const QString& label, double value,
                        double minimum, double maximum, int decimals, bool* ok);
