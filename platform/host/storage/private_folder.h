// The user's own folders for the program: the XDG base folders, and a folder made 0700 and
// checked to be this user's and not a link before anything is kept in it.
#pragma once

#include <string>

namespace platform::posix {

// The base folder an XDG variable names (used only when it is an absolute path), or the
// fallback under the home folder (for example ".local/state"); "" when there is no home.
std::string xdgBase(const char* variable, const char* underHome);

// Opens the folder at path, making it and any missing parents 0700. It must be a folder of
// this user and not a link; one that others may enter is closed to them. -1 with *problem set
// to one short sentence otherwise.
int openPrivateFolder(const std::string& path, std::string* problem);

}  // namespace platform::posix
