// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#pragma once

#include <cstddef>
#include <string>

namespace ml {

// A read-only view of one value of a parsed data file, with its JSON path for error
// messages. It wraps the parser's value so that headers need not include the parser.
class DataValue {
 public:
  DataValue(const void* json, std::string path) : json(json), path(std::move(path)) {}

  bool IsNull() const;
  bool IsBool() const;
  bool IsInteger() const;  // a number without a fraction
  bool IsNumber() const;
  bool IsString() const;
  bool IsArray() const;
  bool IsObject() const;

  bool AsBool() const;
  long long AsInteger() const;  // held at the ends of long long when it does not fit
  double AsNumber() const;
  std::string AsString() const;

  size_t Size() const;  // elements of an array, members of an object
  DataValue At(size_t index) const;
  bool Has(const char* key) const;
  DataValue Member(const char* key) const;  // a null view when absent
  std::string Dump() const;                  // compact JSON text
  // A short description of the value's kind for messages ("a string", "an array").
  std::string KindName() const;

  const std::string& Path() const { return path; }
  const void* Raw() const { return json; }

 private:
  const void* json;
  std::string path;
};

}  // namespace ml
