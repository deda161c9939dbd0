#pragma once
// The context menu of the pick tool over an object of the 3D view: its entries depend on the CAD
// mode and run the document state's object commands on the command target.  In the
// reconstruction mode (3) "Toggle Transparency" and "Hide Object"; in the mesh-editing modes
// (6, 7, 9) "Wireframe", "Flat" and "Shading"; no entries in the others.
//
// @warning GUI thread only.

class QMenu;
class xDocumentState;

// Fills the menu with the mode's entries, connected to the state's commands; false when the mode
// has none (the menu stays empty).
bool FillObjectMenu(QMenu& menu, int mode, xDocumentState* state);
