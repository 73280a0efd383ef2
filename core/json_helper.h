// Reads records by field name from JSON documents shaped {"Items": [...]}. Anything
// malformed fails with a JsonFormatError that names its place and the offending value.
#pragma once

#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace Core {

class JsonFormatError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A value of a document together with where it sits ("level 3, enemies[2].Dame"). The place
// is spelled out only for a message: a member or element knows the field it came from (which
// must outlive it, as the fields of one reading do) and its own name or index.
class JsonField {
 public:
  // `item` marks an element of the top-level list, whose members read as "level 3, Level".
  JsonField(const nlohmann::json& value, std::string where, bool item = false)
      : value_(value), where_(std::move(where)), item_(item) {}

  const nlohmann::json& value() const { return value_; }

  // The member `name` of this object; fails when this is no object or the member is absent.
  JsonField Member(const char* name) const {
    if (!value_.is_object()) Fail("expected an object, found " + Shown(value_));
    auto it = value_.find(name);
    if (it == value_.end()) Fail(std::string("missing field \"") + name + "\"");
    return JsonField(*it, this, name, 0);
  }
  JsonField Element(size_t index) const { return JsonField(value_[index], this, nullptr, index); }

  // Where the value sits, as messages name it.
  std::string Where() const {
    if (!parent_) return where_;
    std::string outer = parent_->Where();
    if (!name_) return outer + "[" + std::to_string(index_) + "]";
    return outer.empty() ? name_ : outer + (parent_->item_ ? ", " : ".") + name_;
  }

  // Reads the member `name` into `out` (through ReadJson for its type).
  template <class T>
  void Read(const char* name, T& out) const;

  [[noreturn]] void Fail(const std::string& problem) const {
    const std::string where = Where();
    throw JsonFormatError(where.empty() ? problem : where + ": " + problem);
  }

  // A short rendering of a value for messages. Only the beginning is ever turned into text,
  // so a value of millions of elements costs no more than a small one.
  static std::string Shown(const nlohmann::json& value) {
    constexpr size_t kLongest = 60;
    std::string text;
    Excerpt(value, text, kLongest);
    if (text.size() > kLongest) text = text.substr(0, kLongest) + "...";
    return text;
  }

 private:
  // Appends the JSON text of `value` until `out` is longer than `budget`. Each nesting adds a
  // character before it goes deeper, so the recursion ends within `budget` levels.
  static void Excerpt(const nlohmann::json& value, std::string& out, size_t budget) {
    if (value.is_array() || value.is_object()) {
      const bool array = value.is_array();
      out += array ? '[' : '{';
      bool first = true;
      for (auto it = value.begin(); it != value.end(); ++it) {
        if (out.size() > budget) return;
        if (!first) out += ',';
        first = false;
        if (!array)
          out += nlohmann::json(it.key()).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + ':';
        Excerpt(*it, out, budget);
      }
      out += array ? ']' : '}';
    } else if (value.is_string() && value.get_ref<const std::string&>().size() > budget) {
      nlohmann::json cut = value.get_ref<const std::string&>().substr(0, budget);
      out += cut.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    } else {
      out += value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    }
  }

  JsonField(const nlohmann::json& value, const JsonField* parent, const char* name, size_t index)
      : value_(value), item_(false), parent_(parent), name_(name), index_(index) {}

  const nlohmann::json& value_;
  std::string where_;  // of a field made with one; otherwise from the parent
  bool item_;
  const JsonField* parent_ = nullptr;
  const char* name_ = nullptr;  // a member's name; none for an element
  size_t index_ = 0;            // an element's index
};

inline void ReadJson(const JsonField& field, int& out) {
  const nlohmann::json& v = field.value();
  if (!v.is_number_integer()) field.Fail("expected a whole number, found " + JsonField::Shown(v));
  bool fits = v.is_number_unsigned() ? v.get<std::uint64_t>() <= static_cast<std::uint64_t>(INT32_MAX)
                                     : v.get<std::int64_t>() >= INT32_MIN && v.get<std::int64_t>() <= INT32_MAX;
  if (!fits) field.Fail("the number " + JsonField::Shown(v) + " is outside the 32-bit range");
  out = v.get<int>();
}

inline void ReadJson(const JsonField& field, std::string& out) {
  if (!field.value().is_string()) field.Fail("expected a text, found " + JsonField::Shown(field.value()));
  out = field.value().get<std::string>();
}

template <class T>
void ReadJson(const JsonField& field, std::vector<T>& out) {
  if (!field.value().is_array()) field.Fail("expected a list, found " + JsonField::Shown(field.value()));
  std::vector<T> items(field.value().size());
  for (size_t i = 0; i < items.size(); ++i) ReadJson(field.Element(i), items[i]);
  out = std::move(items);
}

template <class T>
void JsonField::Read(const char* name, T& out) const {
  ReadJson(Member(name), out);
}

// The top-level record of a list document.
template <class T>
struct Wrapper {
  std::vector<T> Items;
};

class JsonHelper {
 public:
  // Lists and objects nested deeper than this are refused while the text is read: no record
  // needs a tenth of it, and a document of nothing but brackets must not take the stack.
  static constexpr int kDeepest = 64;

  // The "Items" list of the document, of at most `mostItems` elements. An element type may
  // name its elements for messages with a static JsonItemName(index); otherwise they read
  // "Items[index]".
  template <class T>
  static std::vector<T> FromJson(const std::string& json, size_t mostItems = SIZE_MAX) {
    nlohmann::json document;
    try {
      // The parser that can watch the nesting is markedly slower; it is needed only where a
      // list or object opens too deep, and then it finds whichever fault comes first.
      if (OpensDeeperThan(json, kDeepest))
        document = nlohmann::json::parse(json, RefuseDeepNesting);
      else
        document = nlohmann::json::parse(json);
    } catch (const nlohmann::json::exception& e) {
      // A syntax error, and also a number too large for any type (1e999), which the
      // parser reports as out of range rather than as a parse error.
      throw JsonFormatError(std::string("not valid JSON: ") + e.what());
    }
    JsonField root(document, "");
    if (!document.is_object())
      root.Fail("expected an object with an \"Items\" list, found " + JsonField::Shown(document));
    JsonField items = root.Member("Items");
    if (!items.value().is_array()) items.Fail("expected a list, found " + JsonField::Shown(items.value()));
    if (items.value().size() > mostItems)
      items.Fail("holds " + std::to_string(items.value().size()) + " elements; at most " + std::to_string(mostItems) +
                 " are read");
    Wrapper<T> wrapper;
    wrapper.Items.resize(items.value().size());
    for (size_t i = 0; i < wrapper.Items.size(); ++i)
      ReadJson(JsonField(items.value()[i], ItemName<T>(i), true), wrapper.Items[i]);
    return std::move(wrapper.Items);
  }

 private:
  // Whether a list or object opens inside `deepest` others, outside strings. Up to the first
  // fault of a text this counts as the parser does, so where this says no, the parser's
  // callback below would never refuse.
  static bool OpensDeeperThan(const std::string& text, int deepest) {
    int depth = 0;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
      const char c = text[i];
      if (inString) {
        if (c == '\\')
          ++i;
        else if (c == '"')
          inString = false;
      } else if (c == '"') {
        inString = true;
      } else if (c == '[' || c == '{') {
        if (depth >= deepest) return true;
        ++depth;
      } else if ((c == ']' || c == '}') && depth > 0) {
        --depth;
      }
    }
    return false;
  }

  // The parser's callback sees every list and object as it opens, with the number of those
  // around it; the error ends the reading there.
  static bool RefuseDeepNesting(int depth, nlohmann::json::parse_event_t event, nlohmann::json&) {
    if ((event == nlohmann::json::parse_event_t::object_start || event == nlohmann::json::parse_event_t::array_start) &&
        depth >= kDeepest)
      throw JsonFormatError("not valid JSON: lists and objects are nested deeper than " + std::to_string(kDeepest) +
                            " levels");
    return true;
  }

  template <class T>
  static std::string ItemName(size_t index) {
    if constexpr (requires { T::JsonItemName(index); })
      return T::JsonItemName(index);
    else
      return "Items[" + std::to_string(index) + "]";
  }
};

}  // namespace Core
