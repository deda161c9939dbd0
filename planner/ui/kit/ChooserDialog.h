#pragma once
// The program's modal choice dialog: the parent is dimmed by a child layer, a dark band runs
// across its middle, and a frameless, translucent 620 x 300 box with a title and up to four large
// kit buttons stands over the band.  A button press closes the dialog first and then runs the
// button's action, once; the close button and Escape only close it.  A later entry for a position
// already taken replaces the earlier one's action.  Both layers go when the dialog closes.
//
// @warning GUI thread only; runs a nested event loop.
//
// @sa VLImportExporForm, ShowConfirmDialog

#include <QList>
#include <QString>

#include <functional>
#include <vector>

class QDialog;
class QWidget;

// One button of the chooser: its text, the picture beside it, its position (0 upper left,
// 1 upper right, 2 lower left, 3 lower right) and what a press does.
struct ChooserButton {
  QString text;
  QString iconPath;
  int position = 0;
  std::function<void()> callback;
};

// One offered choice: its text, the full path of its picture, its position (0 upper left,
// 1 upper right, 2 lower left, 3 lower right; others are skipped) and what choosing it does.
struct ChooserEntry {
  QString text;
  QString iconPath;
  int position = 0;
  std::function<void()> action;
};

// Shows the dialog over the parent with the title and the entries; with two entries the lower row
// is hidden, a button no entry names keeps "..." and does nothing.  Returns when the dialog has
// closed, after the chosen entry's action (if any) has run.
void ShowChooserDialog(QWidget* parent, QString title, std::vector<ChooserEntry> entries);

// The same for the older list of buttons.
// Shows the dialog over the parent (no layers without a parent) with the text as its title and
// the buttons on their positions; with two buttons the lower row is hidden.  Returns when the
// dialog has closed.
void ShowChooserDialog(QWidget* parent, const QString& text, const QList<ChooserButton>& buttons);

namespace vl::kit {

// Called with the dialog once it is built, just before it runs (tests press its buttons from
// here); an empty hook removes it.
void SetChooserDialogHook(std::function<void(QDialog*)> hook);

// The styles of the two layers.
QString ChooserDimStyle();
QString ChooserBandStyle();
// The band's height.
constexpr int kChooserBandHeight = 296;

}  // namespace vl::kit
