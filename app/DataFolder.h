#pragma once
// The per-user data folder and the application folder that holds options.ini.

#include <QString>

// The per-user data folder, always ending in "/": the user's data location + "/KelmoView40/".
// When the environment variable VARNOLITH_DATA_DIR is set (tests, portable runs) that folder
// + "/" is used instead.  Computed on every call; the folder is not created here.
QString AppDataFolder();

// Stores the folder that holds options.ini (callers pass a folder ending in "/") and sets the
// default modality to "CT".
void SetApplicationFolder(const QString& folder);

// The folder last given to SetApplicationFolder; empty before the first call.
QString ApplicationFolder();

// The modality under which the 3D view looks for its rendering templates; empty before the
// first SetApplicationFolder.
QString DefaultModality();
