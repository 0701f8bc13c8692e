// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#pragma once

#include <string>
#include <vector>

namespace ml {

// What a content check found: one line per problem, "file: json path or object
// path: what is wrong", in the order the files were checked, and how much was checked.
struct ValidationReport {
  std::vector<std::string> problems;
  int scenes = 0;     // scene files of the build list that were looked at
  int templates = 0;  // template files that were looked at
  bool Clean() const { return problems.empty(); }
  // "no problems in ..." or "N problems in M files ..."; the last line of the output.
  std::string Summary() const;
};

// Checks the assets folder `assetsDir` without running anything: the build list,
// the train catalogue, every scene of the build list and every template under
// templates/ (and any train template outside it) are built from their files,
// reporting what the loader finds (malformed data, unknown types, fields,
// operations, references and assets), and the built objects are checked for what
// the game relies on in its scenes: the roster size, the per-level arrays of the
// level setup and their paths, "Traffic" colliders, passenger stops, story panels
// and the gameplay music. Sets up an engine of its own on the folder (its store
// in memory, so no saved progress is touched); the built objects are never handed
// to it, so no hook runs.
ValidationReport ValidateAssets(const std::string& assetsDir);

}  // namespace ml
