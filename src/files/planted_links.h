// Links another user may have planted to turn a read or a write elsewhere.
#pragma once

#include <sys/stat.h>

#include <string>

#include "files/file_system.h"

namespace ventax::files {

// True when a link (as lstat tells it) in `directory` ("" for the current one) must not be
// followed: the directory is one that others may write to (sticky or writable by all) and the
// link belongs neither to the user nor to the directory's owner, the rule the kernel applies
// to protected links.
bool planted_link(const struct stat& link, const std::string& directory);

// Replaces every link met on the way along `path`, in any of its parts, by what it points to,
// so that the result names the same file through no link. Refuses (Refusal::foreign_link) as soon
// as a link is planted; ELOOP after 40 links. A part that can't be looked at (missing, no access)
// ends the walk there with the rest kept as given: opening the result then tells why.
Status resolve_links(std::string& path);

}  // namespace ventax::files
