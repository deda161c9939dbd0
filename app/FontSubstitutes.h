#pragma once
// The user interface is designed on "Segoe UI" and "Arial", which Debian does not ship; the
// program maps them to the closest fonts the set-up installs (fonts-open-sans, fonts-liberation2),
// with the CJK faces of fonts-noto-cjk behind them for the characters those fonts lack.
// Call once after the application object exists, before any window is built.

void InstallFontSubstitutes();
