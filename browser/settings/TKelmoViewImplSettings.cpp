// The browser window's side of the settings panel: the panel is made on first use and the
// window's slots hand over to it.

#include "TKelmoViewImpl.h"

#include "TBrowserSettingsPanel.h"

TBrowserSettingsPanel* TKelmoViewImpl::SettingsPanel() {
  if (!settingsPanel_) settingsPanel_ = new TBrowserSettingsPanel(*this);
  return settingsPanel_;
}

void TKelmoViewImpl::RunStartupBackupCheck() { SettingsPanel()->RunStartupBackupCheck(); }

void TKelmoViewImpl::showSettings() { SettingsPanel()->showSettings(); }

void TKelmoViewImpl::languageSelectChanged(int index) { SettingsPanel()->languageSelectChanged(index); }
