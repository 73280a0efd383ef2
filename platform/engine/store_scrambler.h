// How a store's keys and values are kept at rest, whatever holds them (an SQLite file on a
// desktop, the browser's storage in a page): values as typed bytes, and in the obscured form
// keys hashed and value bytes scrambled with the store's own salt.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/engine/store.h"

namespace Engine {

// The type of a kept value, stored as is in both forms.
enum class ValueType : int { Int = 1, Bool = 2, Text = 3 };

using Salt = std::array<uint64_t, 2>;

// Keeps keys and values from sitting at rest as plain text. This is not encryption: it only
// stops a casual reader or hex editor from finding or tweaking a value.
class Scrambler {
 public:
  explicit Scrambler(Salt salt) : salt_(salt) {}

  // Keys are hashed one way; lookups hash the asked key the same way.
  std::string Key(const std::string& key) const;
  // XOR with a stream drawn from the stored key, the type and the salt; applying it twice
  // gives back the original bytes.
  void Apply(const std::string& storedKey, ValueType type, std::string& bytes) const;

 private:
  Salt salt_;
};

ValueType TypeOf(const MemoryStore::Value& v);
// Ints as four little-endian bytes, bools as one, text as it is.
std::string Encode(const MemoryStore::Value& v);
// False for bytes that cannot be a value of that type (a tampered or foreign entry).
bool Decode(ValueType type, const std::string& bytes, MemoryStore::Value& out);

Salt FreshSalt();
std::string SaltBytes(const Salt& salt);
// The salt from its 16 bytes (SaltBytes); `bytes` must hold at least that many.
Salt SaltFromBytes(const std::string& bytes);

}  // namespace Engine
