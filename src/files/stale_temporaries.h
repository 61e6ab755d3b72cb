// New versions of files are written under hidden names (".ventax-" and six characters) beside
// the file they replace, and each is locked (flock) by the run that writes it until it takes
// its place or is removed. A run killed outright (SIGKILL, a power cut) leaves its new file
// behind; the next run that replaces a file in that directory removes such leftovers.
#pragma once

#include <string>

#include "files/file_system.h"

namespace ventax::files {

inline constexpr const char* temporary_prefix = ".ventax-";
// A leftover must be at least this old: a run that has just created its file may not have
// locked it yet.
inline constexpr int stale_after_seconds = 10;

// True for a name of the form the new versions get: ".ventax-" and six characters.
bool is_temporary_name(const std::string& name);

// Removes from `directory` ("" for the current one, else ending in '/'), listed through the
// file system, the leftover new files
// that belong to this user, are ordinary files, are older than stale_after_seconds and are not
// locked by a live run. Returns how many were removed. Failures are ignored.
int remove_stale_temporaries(FileSystem& file_system, const std::string& directory);

}  // namespace ventax::files
