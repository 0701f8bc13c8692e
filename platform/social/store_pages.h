// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#pragma once

namespace ml {

// The store pages the main menu opens through the system's link handler: the
// game's own page (rate us) and the developers' page (more games). These are the
// app's settings for them; change them here for a release.
struct StorePages {
  static constexpr const char* RateUs = "https://apps.example.com/mainline";
  static constexpr const char* MoreGames = "https://apps.example.com/developer/mainline-developers";
};

}  // namespace ml
