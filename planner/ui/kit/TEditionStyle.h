#pragma once
// The edition style flags of the dialog buttons.  The main toolbar holds them (read from the
// settings at its construction) and installs itself here as the provider while it lives; the kit
// asks through this interface, so it needs nothing of the planner.  With no provider installed
// (the study browser, tests, the planner before its toolbar exists) no flag is set: the look of
// the standard edition.
//
// GUI thread only.
//
// @sa TStyleDialog

#include <QString>

class TEditionStyleProvider {
 public:
  virtual ~TEditionStyleProvider() = default;
  // The first flag: light gradient buttons with black text.  It wins over the second.
  virtual bool LightGradientButtons() const = 0;
  // The second flag: white buttons with black text.
  virtual bool WhiteButtons() const = 0;
  // The planner's data folder, ending in "/": where the dialogs' window icon "icon.png" lies.
  // The per-user data folder unless the provider knows better.
  virtual QString DataFolder() const;
};

// Installs the provider (null for none) and returns the one it replaces.
TEditionStyleProvider* SetEditionStyleProvider(TEditionStyleProvider* provider);
// Uninstalls the provider if it is the installed one (a provider's destructor calls this).
void ClearEditionStyleProvider(const TEditionStyleProvider* provider);
TEditionStyleProvider* EditionStyleProvider();
// The installed provider's data folder, else the per-user data folder; always ending in "/".
QString EditionDataFolder();
