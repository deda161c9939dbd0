#pragma once
// The state the main window gives the panels of its form before the first arrangement.  The form
// builds its 26 panels visible, in one column of pnlParent; the window floats them instead: the
// panels the arrangement places over the views leave the column hidden, and the wizard steps'
// panels start in the wizard bar's settings column, where the steps show and hide them.  The view
// host stretches over the height the window's other rows leave.

struct Ui_TfrmMainFormClass;

namespace vl::form {

void FloatFormPanels(Ui_TfrmMainFormClass& ui);

}  // namespace vl::form
