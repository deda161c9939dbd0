#pragma once
// The panoramic layouts' two tool panels as the main window takes them: the panoramic curve
// shape panel (TCPRToolBox, a dock widget on the right, hidden until shown) and the guide-marker
// navigation panel (TSorbNavi, inside a hidden dock widget of its own).  Both are children of the
// window and act on its collections.

class TCPRToolBox;
class TSorbNavi;
class TfrmMainForm;

// Makes both panels once (a second call finds them and does nothing).  Call after the window's
// collections exist.
void AttachCPRPanels(TfrmMainForm& window);

// The attached panels; null before AttachCPRPanels.
TCPRToolBox* FindCPRToolBox(const TfrmMainForm& window);
TSorbNavi* FindGuideMarkerPanel(const TfrmMainForm& window);
