#pragma once
// Small file and folder operations shared by the whole program.

#include <QString>

// Removes the folder with its files and sub-folders, as far as it can; reports nothing.
// Hidden entries are left in place (and with them their folders).  Symbolic links are never
// followed: a link is removed as a link, whatever it points at, so a link inside a temporary
// folder can never make this delete files outside it.  A folder path that is itself a link
// removes only the link.
void RemoveDirectoryTree(const QString& folder);

// Deletes the file; no result.
void DeleteFileByName(const QString& path);

// Creates the folder and any missing parents; every folder created here is owner-only (0700),
// because the data folders hold patients' files.  Answers whether the folder exists afterwards.
bool CreatePrivateFolder(const QString& folder);

// The path with every run of slashes made one slash (a folder joined to a name that starts with
// one, or a folder given with a trailing slash).
QString SingleSlashes(QString path);
