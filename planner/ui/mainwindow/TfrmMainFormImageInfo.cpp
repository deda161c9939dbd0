// "Show/Hide Image info": one switch for every 2D view's information overlay.
#include "TfrmMainForm.h"

#include "TRenderWindow.h"
#include "TWidget2D.h"

void TfrmMainForm::ShowImageInfo(bool checked) {
  if (TRenderWindow* window = GetRenderWindow()) window->RequestRender();
  TWidget2D::SetShowImageInfo(checked);
  RedrawAllViews();
}
