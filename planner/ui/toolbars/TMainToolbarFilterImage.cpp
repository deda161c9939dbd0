// The main toolbar's "Filter Image" entry: the window's image filter dialog.

#include "TMainToolbar.h"

#include "TMainWindowVolumeToolHost.h"
#include "TfrmMainForm.h"

void TMainToolbar::ShowFilterImageDialog(bool /*checked*/) {
  if (TfrmMainForm* window = MainWindow()) RunFilterImageDialog(*window);
}
