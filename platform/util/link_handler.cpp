// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#include "platform/util/link_handler.h"

#include "platform/log/log.h"

namespace ml {

bool LinkHandler::IsAllowed(const std::string& url) {
  const bool http = url.rfind("http://", 0) == 0;
  const bool https = url.rfind("https://", 0) == 0;
  if (!http && !https) return false;
  if (url.size() <= (https ? 8u : 7u)) return false;
  for (unsigned char c : url)
    if (c < 0x21 || c == 0x7f) return false;  // no spaces or control characters
  return true;
}

bool LinkHandler::Open(const std::string& url) {
  if (!IsAllowed(url)) {
    Log::Warning("refused to open \"" + url + "\": only http and https addresses are opened");
    return false;
  }
  if (!opener) {
    Log::Warning("could not open \"" + url + "\": this build has no way to open web addresses");
    return false;
  }
  if (!opener(url)) {
    Log::Warning("could not open \"" + url + "\"");
    return false;
  }
  lastOpened = url;
  Log::Info("open url: " + url);
  return true;
}

}  // namespace ml
