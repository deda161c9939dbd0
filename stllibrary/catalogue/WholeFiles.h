#pragma once
// Whole-file helpers of the catalogue readers: sub-folders of a folder, joined paths, readable
// files, whole-file reading and writing.  Every path is UTF-8; an empty path names no file, so
// every operation on it fails as on a missing file.

#include <string>
#include <vector>

// Names of the folder's sub-folders ("." and ".." left out), in the order the file system lists
// them; empty when the folder text is empty or the folder cannot be read.
std::vector<std::string> ListSubfolders(const std::string& folder);
// The parts joined with "/" between neighbours; an empty list gives an empty text.
std::string JoinPath(const std::vector<std::string>& parts);
// True when the file can be opened for reading.
bool FileExists(const std::string& path);
// All bytes of the file; empty when it cannot be opened.
std::string ReadWholeFile(const std::string& path);
// Creates or empties the file and writes the bytes; callers check the file afterwards.
void WriteWholeFile(const std::string& path, const std::string& bytes);
