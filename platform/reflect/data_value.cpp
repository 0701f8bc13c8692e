// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#include "platform/reflect/data_value.h"

#include <limits>

#include <nlohmann/json.hpp>

#include "platform/scene/json_text.h"

namespace ml {
namespace {

// Gives typed, read-only access to a JSON value held behind an untyped pointer, reading a null
// pointer as JSON null. The queries and conversions go through that one step, so a missing value
// or one of the wrong kind gives false, zero or empty instead of throwing. At and Member step down
// the tree and extend the path even when nothing is found, so lookups can be chained and the path
// still tells where they led.
const nlohmann::json& J(const void* p) {
  static const nlohmann::json null;
  return p ? *static_cast<const nlohmann::json*>(p) : null;
}

}  // namespace

bool DataValue::IsNull() const { return J(json).is_null(); }
bool DataValue::IsBool() const { return J(json).is_boolean(); }
// Unsigned numbers count too, even those too large for long long.
bool DataValue::IsInteger() const { return J(json).is_number_integer(); }
bool DataValue::IsNumber() const { return J(json).is_number(); }
bool DataValue::IsString() const { return J(json).is_string(); }
bool DataValue::IsArray() const { return J(json).is_array(); }
bool DataValue::IsObject() const { return J(json).is_object(); }

bool DataValue::AsBool() const { return IsBool() && J(json).get<bool>(); }
long long DataValue::AsInteger() const {
  constexpr long long Most = std::numeric_limits<long long>::max();
  constexpr long long Least = std::numeric_limits<long long>::min();
  const auto& j = J(json);
  // Held at the ends, so that a range check after this refuses what does not fit
  // instead of seeing 18446744073709551615 as -1.
  if (j.is_number_unsigned()) {
    const auto u = j.get<unsigned long long>();
    return u > static_cast<unsigned long long>(Most) ? Most : static_cast<long long>(u);
  }
  if (j.is_number_integer()) return j.get<long long>();
  if (j.is_number()) {
    const double d = j.get<double>();
    // Negated so that NaN lands here and gives 0. The bounds lie just inside the range of long
    // long, keeping the cast below defined: 1e19 gives Most, -2.9 gives -2.
    if (!(d > -9.2e18)) return d != d ? 0 : Least;
    if (!(d < 9.2e18)) return Most;
    return static_cast<long long>(d);
  }
  return 0;
}
double DataValue::AsNumber() const { return IsNumber() ? J(json).get<double>() : 0.0; }
std::string DataValue::AsString() const { return IsString() ? J(json).get<std::string>() : std::string(); }

size_t DataValue::Size() const {
  const auto& j = J(json);
  // The library's size() is 1 for a string or number, hence the kind check.
  return j.is_array() || j.is_object() ? j.size() : 0;
}

DataValue DataValue::At(size_t index) const {
  const auto& j = J(json);
  if (!j.is_array() || index >= j.size()) return DataValue(nullptr, path + "/" + std::to_string(index));
  return DataValue(&j[index], path + "/" + std::to_string(index));
}

// True also for a key that holds null, which Member alone can't tell from an absent one.
bool DataValue::Has(const char* key) const {
  const auto& j = J(json);
  return j.is_object() && j.contains(key);
}

DataValue DataValue::Member(const char* key) const {
  const auto& j = J(json);
  std::string p = path + "/" + key;
  if (!j.is_object()) return DataValue(nullptr, p);
  auto it = j.find(key);
  return DataValue(it == j.end() ? nullptr : &*it, p);
}

std::string DataValue::Dump() const { return DumpJson(J(json)); }

std::string DataValue::KindName() const {
  const auto& j = J(json);
  if (j.is_null()) return "nothing";
  if (j.is_boolean()) return "a boolean";
  // Must come before is_number, which is true of integers as well.
  if (j.is_number_integer()) return "an integer";
  if (j.is_number()) return "a number";
  if (j.is_string()) return "a string";
  if (j.is_array()) return "an array";
  return "an object";
}

}  // namespace ml
