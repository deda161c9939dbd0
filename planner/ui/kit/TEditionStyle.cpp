/*
 * Keeps one process-wide pointer to a provider it does not own; the functions install, clear and
 * read it, and fall back to AppDataFolder() while it is null.
 */
#include "TEditionStyle.h"

#include "DataFolder.h"

namespace {

TEditionStyleProvider* g_provider = nullptr;

}  // namespace

QString TEditionStyleProvider::DataFolder() const { return AppDataFolder(); }

TEditionStyleProvider* SetEditionStyleProvider(TEditionStyleProvider* provider) {
  TEditionStyleProvider* previous = g_provider;
  g_provider = provider;
  return previous;
}

void ClearEditionStyleProvider(const TEditionStyleProvider* provider) {
  // The comparison keeps a provider destroyed late from uninstalling its successor.
  if (g_provider == provider) g_provider = nullptr;
}

TEditionStyleProvider* EditionStyleProvider() { return g_provider; }

QString EditionDataFolder() {
  QString folder = g_provider ? g_provider->DataFolder() : AppDataFolder();
  // A provider's override may leave out the final slash.
  if (!folder.endsWith('/')) folder += '/';
  return folder;
}
