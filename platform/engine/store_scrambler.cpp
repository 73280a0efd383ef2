/*
 * Turns typed values into bytes and back, and hides keys and bytes behind a salt. Apply undoes
 * itself only with the same stored key, type and salt, so scrambled bytes from Encode need that
 * same Apply before Decode can read them.
 */
#include "platform/engine/store_scrambler.h"

#include <random>

namespace Engine {
namespace {

uint64_t Mix(uint64_t z) {
  z += 0x9e3779b97f4a7c15ull;
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
  return z ^ (z >> 31);
}

// Each byte is folded into the running state, so order matters; the length goes in last.
uint64_t Hash(std::string_view bytes, uint64_t seed) {
  uint64_t h = Mix(seed);
  for (unsigned char c : bytes) h = Mix(h ^ c);
  return Mix(h ^ bytes.size());
}

}  // namespace

// Two hashes, one under each half of the salt, give 128 bits, written as 32 hex digits with the
// highest first.
std::string Scrambler::Key(const std::string& key) const {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  for (uint64_t h : {Hash(key, salt_[0]), Hash(key, salt_[1])})
    for (int shift = 60; shift >= 0; shift -= 4) out += kHex[(h >> shift) & 0xF];
  return out;
}

void Scrambler::Apply(const std::string& storedKey, ValueType type, std::string& bytes) const {
  uint64_t state = Hash(storedKey, salt_[0] ^ Mix(salt_[1] + static_cast<uint64_t>(type)));
  for (size_t i = 0; i < bytes.size(); i += 8) {
    state += 0x9e3779b97f4a7c15ull;
    // One mixed word covers eight bytes, lowest byte first; a tail shorter than eight uses only
    // part of its word.
    uint64_t word = Mix(state);
    for (size_t j = i; j < i + 8 && j < bytes.size(); ++j, word >>= 8)
      bytes[j] = static_cast<char>(static_cast<unsigned char>(bytes[j]) ^ (word & 0xFF));
  }
}

ValueType TypeOf(const MemoryStore::Value& v) {
  if (std::holds_alternative<int>(v)) return ValueType::Int;
  if (std::holds_alternative<bool>(v)) return ValueType::Bool;
  return ValueType::Text;
}

std::string Encode(const MemoryStore::Value& v) {
  if (auto* i = std::get_if<int>(&v)) {
    auto u = static_cast<uint32_t>(*i);
    // 258 becomes the bytes 2, 1, 0, 0, whatever the machine's own byte order.
    return {static_cast<char>(u & 0xFF), static_cast<char>((u >> 8) & 0xFF), static_cast<char>((u >> 16) & 0xFF),
            static_cast<char>((u >> 24) & 0xFF)};
  }
  if (auto* b = std::get_if<bool>(&v)) return std::string(1, *b ? '\1' : '\0');
  return std::get<std::string>(v);
}

bool Decode(ValueType type, const std::string& bytes, MemoryStore::Value& out) {
  switch (type) {
    case ValueType::Int: {
      if (bytes.size() != 4) return false;
      uint32_t u = 0;
      // Starts at the highest byte; the unsigned cast keeps bytes from 128 up from sign-extending
      // over the others.
      for (int i = 3; i >= 0; --i) u = (u << 8) | static_cast<unsigned char>(bytes[i]);
      out = static_cast<int>(u);
      return true;
    }
    case ValueType::Bool:
      if (bytes.size() != 1) return false;
      out = bytes[0] != 0;
      return true;
    case ValueType::Text:
      out = bytes;
      return true;
  }
  return false;
}

Salt FreshSalt() {
  std::random_device device;
  // The device yields 32 bits at a time, so two draws fill one half of the salt.
  auto draw = [&] { return (static_cast<uint64_t>(device()) << 32) ^ device(); };
  return {draw(), draw()};
}

std::string SaltBytes(const Salt& salt) {
  std::string out;
  for (uint64_t part : salt)
    for (int i = 0; i < 8; ++i) out += static_cast<char>((part >> (8 * i)) & 0xFF);
  return out;
}

Salt SaltFromBytes(const std::string& bytes) {
  Salt salt{0, 0};
  for (int p = 0; p < 2; ++p)
    for (int i = 7; i >= 0; --i) salt[p] = (salt[p] << 8) | static_cast<unsigned char>(bytes[p * 8 + i]);
  return salt;
}

}  // namespace Engine
