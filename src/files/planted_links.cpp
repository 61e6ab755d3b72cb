/*
 * Resolves a path part by part, putting each symbolic link's target in front of the remaining
 * parts, and refuses links that planted_link judges foreign. The resolved prefix never holds a
 * link, so go_up can remove '..' as text. The number of links followed is capped at 40. The walk
 * stops at the first part lstat can't see and appends the rest unchanged.
 */
#include "files/planted_links.h"

#include <unistd.h>

#include <cerrno>
#include <climits>
#include <deque>
#include <vector>

namespace ventax::files {

namespace {

constexpr int link_limit = 40;

void push_parts(std::deque<std::string>& parts, const std::string& path) {
  std::deque<std::string> front;
  std::size_t start = 0;
  // The loop runs once past the last slash so that the final part is taken, and empty parts are
  // skipped: "a//b/" gives a and b.
  while (start <= path.size()) {
    const std::size_t end = std::min(path.find('/', start), path.size());
    if (end > start) front.push_back(path.substr(start, end - start));
    start = end + 1;
  }
  // The new parts go before the remaining ones, so a link's target is walked before whatever
  // followed the link.
  parts.insert(parts.begin(), front.begin(), front.end());
}

std::string joined(const std::string& directory, const std::string& name) {
  if (directory.empty()) return name;
  return directory.back() == '/' ? directory + name : directory + "/" + name;
}

// `resolved` holds no links, so ".." can be taken off it by its text.
void go_up(std::string& resolved) {
  if (resolved == "/") return;
  const std::size_t slash = resolved.rfind('/');
  const std::string last = slash == std::string::npos ? resolved : resolved.substr(slash + 1);
  // An empty path, or one already ending in "..", can't be shortened, so another ".." is appended:
  // ".." becomes "../..".
  if (resolved.empty() || last == "..") {
    resolved = joined(resolved, "..");
  } else if (slash == std::string::npos) {
    resolved.clear();
  } else {
    // The leading slash is kept when the parent is the root: "/a" becomes "/", while "/a/b"
    // becomes "/a".
    resolved.erase(slash == 0 ? 1 : slash);
  }
}

}  // namespace

bool planted_link(const struct stat& link, const std::string& directory) {
  struct stat parent {};
  // A directory that can't be examined is treated as shared, so the link is refused.
  if (::stat(directory.empty() ? "." : directory.c_str(), &parent) != 0) return true;
  const bool shared = (parent.st_mode & (S_ISVTX | S_IWOTH)) != 0;
  return shared && link.st_uid != ::geteuid() && link.st_uid != parent.st_uid;
}

Status resolve_links(std::string& path) {
  if (path.empty()) return {};
  std::deque<std::string> parts;
  push_parts(parts, path);
  std::string resolved(path[0] == '/' ? 1 : 0, '/');
  int links = 0;
  while (!parts.empty()) {
    const std::string name = std::move(parts.front());
    parts.pop_front();
    if (name == ".") continue;
    if (name == "..") {
      go_up(resolved);
      continue;
    }
    const std::string candidate = joined(resolved, name);
    struct stat status {};
    if (::lstat(candidate.c_str(), &status) != 0) {
      resolved = candidate;
      for (const std::string& rest : parts) resolved = joined(resolved, rest);
      break;
    }
    if (!S_ISLNK(status.st_mode)) {
      resolved = candidate;
      continue;
    }
    if (planted_link(status, resolved)) return Status::reading(Status::Refusal::foreign_link);
    if (++links > link_limit) return Status::reading(ELOOP);
    std::vector<char> buffer(
        static_cast<std::size_t>(status.st_size > 0 ? status.st_size : PATH_MAX) + 1);
    const ssize_t length = ::readlink(candidate.c_str(), buffer.data(), buffer.size());
    if (length < 0) return Status::reading(errno);
    if (static_cast<std::size_t>(length) >= buffer.size()) return Status::reading(ENAMETOOLONG);
    const std::string target(buffer.data(), static_cast<std::size_t>(length));
    // An absolute target restarts from the root; a relative one continues from the link's
    // directory.
    if (!target.empty() && target[0] == '/') resolved.assign(1, '/');
    push_parts(parts, target);
  }
  // A path that ended in '/' names a directory; keep that for the open to tell.
  if (!path.empty() && path.back() == '/' && !resolved.empty() && resolved.back() != '/')
    resolved += '/';
  path = resolved.empty() ? "." : resolved;
  return {};
}

}  // namespace ventax::files
