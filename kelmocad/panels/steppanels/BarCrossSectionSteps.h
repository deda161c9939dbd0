#pragma once
// What the bar construction panel and its two cross-section dialogs share: a section handed to
// the bar as one undoable step "Bar Construction" (the bar's control points and sections as they
// were, owned by the bar, views rendered after undo or redo), the bar shown again, and the
// messages they word through the document's message callback.
//
// @warning GUI thread only.

#include <QMessageBox>
#include <QString>

class xIBar;
class xParametricCrossSection;

namespace vl::cad {

// Records the bar as it is now, then puts `section` at `index` (or, with `toAll`, at every control
// point), shows the rebuilt bar in the bar construction tool when it runs, renders and notifies
// the scene.  An index outside the bar's control points changes nothing and records nothing.
bool ApplyBarCrossSection(xIBar& bar, int index, const xParametricCrossSection& section, bool toAll);

// The document's message box: `question` asks (Yes/No) and returns the answer; without a document
// or callback nothing is shown and the answer is No.
QMessageBox::StandardButton TellUser(const QString& text, const QString& title, bool question = false);

// The two cross-section dialogs' face: the reconstruction dialogs' sheet with grey-rimmed tool
// buttons (orange when checked, dimmed when disabled).
QString CrossSectionDialogStyleSheet();

}  // namespace vl::cad
