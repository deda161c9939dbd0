#pragma once
// Copies a file to a new path that only its owner may read and write from the moment it exists
// (patients' images never lie open to other users, not even during the copy).  An existing
// target is never replaced; a copy that fails half-way is removed.

#include <QString>

enum class PrivateCopyResult { Copied, TargetExists, Failed };

PrivateCopyResult CopyFileOwnerOnly(const QString& source, const QString& target);
