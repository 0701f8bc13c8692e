// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#include "platform/backend/glfw/desktop_link_opener.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstring>

#include "platform/log/log.h"

extern char** environ;

namespace ml {

DesktopLinkOpener::~DesktopLinkOpener() { Reap(); }

bool DesktopLinkOpener::Open(const std::string& url) {
  // argv for the child: the program and the address, nothing else; posix_spawnp
  // reports a program it cannot start (not on PATH) as an error here.
  std::string name = program;
  std::string address = url;
  char* argv[] = {name.data(), address.data(), nullptr};
  pid_t pid = 0;
  const int error = posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ);
  if (error != 0) {
    Log::Warning("could not start \"" + program + "\" to open \"" + url + "\": " + std::strerror(error) +
                 (error == ENOENT ? " (install xdg-utils)" : ""));
    return false;
  }
  running.push_back({pid, url});
  return true;
}

void DesktopLinkOpener::Reap() {
  for (size_t i = 0; i < running.size();) {
    int status = 0;
    const pid_t done = waitpid(running[i].pid, &status, WNOHANG);
    if (done == 0) {
      ++i;
      continue;
    }
    if (done < 0)
      Log::Warning("lost track of \"" + program + "\" opening \"" + running[i].url + "\": " + std::strerror(errno));
    else if (WIFEXITED(status) && WEXITSTATUS(status) != 0)
      Log::Warning("\"" + program + "\" could not open \"" + running[i].url + "\" (exit status " +
                   std::to_string(WEXITSTATUS(status)) + ")");
    else if (WIFSIGNALED(status))
      Log::Warning("\"" + program + "\" was stopped by signal " + std::to_string(WTERMSIG(status)) +
                   " while opening \"" + running[i].url + "\"");
    running.erase(running.begin() + static_cast<long>(i));
  }
}

}  // namespace ml
