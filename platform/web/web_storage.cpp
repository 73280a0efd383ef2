/*
 * Bridges C++ to the browser's localStorage through small JavaScript functions and builds the
 * preference stores on top of them. A store reads its entries into values_ when it is constructed,
 * so later reads are answered from memory. A change goes into values_ and unsaved_ first and
 * leaves unsaved_ once the browser has taken it. Load has to settle the form marker and the salt
 * before it decodes an entry, since stored keys and bytes depend on the scrambler made from that
 * salt.
 */
#include "platform/web/web_storage.h"

#include <emscripten/emscripten.h>

#include <cstdlib>
#include <ctime>

#include "platform/log.h"
#include "platform/world.h"

EM_JS(int, spireleap_storage_available, (), {
  try {
    // A real write is tried, since storage that is full or turned off may only throw once it is
    // used. The probe key lies outside the prefixes of both stores, so Load does not see it.
    var probe = 'spireleap/.probe';
    localStorage.setItem(probe, '1');
    localStorage.removeItem(probe);
    return 1;
  } catch (e) {
    return 0;
  }
});

// A copy of the value in the heap (freed by the caller), or 0 when there is none.
EM_JS(char*, spireleap_storage_get, (const char* key), {
  var value;
  try { value = localStorage.getItem(UTF8ToString(key)); } catch (e) { return 0; }
  if (value === null) return 0;
  var size = lengthBytesUTF8(value) + 1;
  var out = _malloc(size);
  stringToUTF8(value, out, size);
  return out;
});

EM_JS(int, spireleap_storage_set, (const char* key, const char* value), {
  try {
    localStorage.setItem(UTF8ToString(key), UTF8ToString(value));
    return 1;
  } catch (e) {
    return 0;
  }
});

EM_JS(void, spireleap_storage_remove, (const char* key), {
  try { localStorage.removeItem(UTF8ToString(key)); } catch (e) {}
});

// The keys under a prefix, one a line, in the heap (freed by the caller).
EM_JS(char*, spireleap_storage_keys, (const char* prefix), {
  var p = UTF8ToString(prefix), keys = [];
  try {
    // The names are all collected before the caller changes anything, because removing an entry
    // can shift the indexes that key(i) goes by.
    for (var i = 0; i < localStorage.length; ++i) {
      var k = localStorage.key(i);
      // Searching backwards from index 0 can match only at the very start, so this is a prefix
      // test that does not scan the rest of the key.
      if (k !== null && k.lastIndexOf(p, 0) === 0) keys.push(k);
    }
  } catch (e) {}
  var text = keys.join('\n');
  var size = lengthBytesUTF8(text) + 1;
  var out = _malloc(size);
  stringToUTF8(text, out, size);
  return out;
});

namespace Engine {
namespace {

constexpr const char* kSaltEntry = "#salt";
constexpr const char* kFormEntry = "#form";

// Takes over a heap string from the JavaScript side: copies it, then frees it. Null becomes an
// empty string, and free accepts null.
std::string Taken(char* text) {
  std::string out = text ? text : "";
  std::free(text);
  return out;
}

}  // namespace

namespace WebStorage {

bool Available() { return spireleap_storage_available() != 0; }

std::optional<std::string> Get(const std::string& key) {
  // Null means no such key or a refused read. A stored empty value comes back as a one-byte
  // buffer, so the two stay apart.
  char* value = spireleap_storage_get(key.c_str());
  if (!value) return std::nullopt;
  return Taken(value);
}

bool Set(const std::string& key, const std::string& value) {
  return spireleap_storage_set(key.c_str(), value.c_str()) != 0;
}

void Remove(const std::string& key) { spireleap_storage_remove(key.c_str()); }

std::vector<std::string> KeysWith(const std::string& prefix) {
  std::string all = Taken(spireleap_storage_keys(prefix.c_str()));
  std::vector<std::string> keys;
  size_t start = 0;
  // With "a\nb" the first pass takes [0, 1) and moves start to 2, the second finds no newline and
  // takes [2, 3), and start 4 ends the loop. Empty text gives no keys.
  while (start < all.size()) {
    size_t end = all.find('\n', start);
    if (end == std::string::npos) end = all.size();
    keys.push_back(all.substr(start, end - start));
    start = end + 1;
  }
  return keys;
}

}  // namespace WebStorage

std::string ToHex(const std::string& bytes) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  out.reserve(bytes.size() * 2);
  // The unsigned type matters: 0xE9 in a signed char would shift to a negative index. Here it
  // gives 14 and 9, so "e9".
  for (unsigned char c : bytes) {
    out += kHex[c >> 4];
    out += kHex[c & 0xF];
  }
  return out;
}

// Accepts lower-case digits only, as ToHex writes them. An odd length returns before bytes is
// touched, while a bad digit leaves the pairs decoded so far in it, so the result counts only on
// true.
bool FromHex(const std::string& hex, std::string& bytes) {
  if (hex.size() % 2) return false;
  auto digit = [](char c) {
    return c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
  };
  bytes.clear();
  for (size_t i = 0; i < hex.size(); i += 2) {
    int hi = digit(hex[i]), lo = digit(hex[i + 1]);
    if (hi < 0 || lo < 0) return false;
    bytes += static_cast<char>(hi << 4 | lo);
  }
  return true;
}

// prefix_ is built from the member name_, not from the parameter, which has been moved from; this
// relies on name_ being declared first.
WebStore::WebStore(std::string name, bool obscured)
    : name_(std::move(name)), prefix_("spireleap/" + name_ + "/"), obscured_(obscured) {
  Load();
}

void WebStore::Load() {
  // The list includes the #form and #salt entries, so a store that holds no values yet still
  // counts as existing.
  std::vector<std::string> keys = WebStorage::KeysWith(prefix_);
  const std::string form = obscured_ ? "obscured" : "plain";
  std::optional<std::string> storedForm = WebStorage::Get(prefix_ + kFormEntry);
  std::string salt;
  bool saltOk = !obscured_;
  if (obscured_)
    if (auto hex = WebStorage::Get(prefix_ + kSaltEntry); hex && FromHex(*hex, salt) && salt.size() == 16)
      saltOk = true;
  bool foreign = storedForm && *storedForm != form;
  if (!keys.empty() && (foreign || !storedForm || !saltOk)) {
    // What is there cannot be read as this store: kept aside whole, never dropped.
    const std::string aside = "spireleap/" + name_ + ".damaged-" +
                              std::to_string(static_cast<long long>(std::time(nullptr))) +
                              "/";
    // An entry is removed only after its copy was accepted. The new prefix, such as
    // spireleap/save.damaged-123/, does not begin with spireleap/save/, so a later load does not
    // pick the copies up.
    for (const std::string& k : keys) {
      std::optional<std::string> v = WebStorage::Get(k);
      if (v && WebStorage::Set(aside + k.substr(prefix_.size()), *v)) WebStorage::Remove(k);
    }
    Log::Warning("Saved " + name_ + " in this browser could not be read (" +
                 (foreign ? "written as a " + *storedForm + " store" : std::string("its key is missing")) +
                 "); it is kept aside under " + aside + " and the game starts afresh");
    keys.clear();
  }
  if (keys.empty()) {
    WebStorage::Set(prefix_ + kFormEntry, form);
    if (obscured_) {
      salt = SaltBytes(FreshSalt());
      WebStorage::Set(prefix_ + kSaltEntry, ToHex(salt));
    }
  }
  // By now salt holds either the 16 stored bytes or the fresh ones. Another salt would turn the
  // same keys into other stored names, so it has to stay the same between runs.
  if (obscured_) scrambler_ = std::make_unique<Scrambler>(SaltFromBytes(salt));
  int unreadable = 0;
  for (const std::string& k : keys) {
    std::string stored = k.substr(prefix_.size());
    if (stored.empty() || stored[0] == '#') continue;
    std::optional<std::string> entry = WebStorage::Get(k);
    std::string bytes;
    Value value;
    // An entry is one type digit from 1 to 3 followed by hex: "20a" is type 2 with the single byte
    // 0x0A. The range check guards the cast to ValueType below.
    bool ok = entry && entry->size() >= 1 && (*entry)[0] >= '1' && (*entry)[0] <= '3' &&
              FromHex(entry->substr(1), bytes);
    if (ok) {
      auto type = static_cast<ValueType>((*entry)[0] - '0');
      // Write calls Apply with the same stored key and type, so this second call has to undo the
      // first.
      if (scrambler_) scrambler_->Apply(stored, type, bytes);
      ok = Decode(type, bytes, value);
    }
    if (ok)
      values_[stored] = value;
    else
      ++unreadable;
  }
  if (unreadable)
    Log::Warning("Saved " + name_ + ": " + std::to_string(unreadable) +
                 " entries could not be read and are left as they are");
}

std::string WebStore::StoredKey(const std::string& key) const { return scrambler_ ? scrambler_->Key(key) : key; }

// A key held with another type gives the default: GetInt on a stored string returns d, though
// HasKey is true for it.
template <class T>
T WebStore::Get(const std::string& key, const T& d) const {
  auto it = values_.find(StoredKey(key));
  if (it == values_.end()) return d;
  if (auto* v = std::get_if<T>(&it->second)) return *v;
  return d;
}

int WebStore::GetInt(const std::string& key, int d) { return Get<int>(key, d); }
bool WebStore::GetBool(const std::string& key, bool d) { return Get<bool>(key, d); }
std::string WebStore::GetString(const std::string& key, const std::string& d) { return Get<std::string>(key, d); }
bool WebStore::HasKey(const std::string& key) { return values_.count(StoredKey(key)) > 0; }

// An empty value stands for a deletion, which counts as done whatever the browser answers.
bool WebStore::Write(const std::string& storedKey, const std::optional<Value>& value) {
  if (!value) {
    WebStorage::Remove(prefix_ + storedKey);
    return true;
  }
  ValueType type = TypeOf(*value);
  std::string bytes = Encode(*value);
  if (scrambler_) scrambler_->Apply(storedKey, type, bytes);
  // Hex keeps arbitrary bytes, zeros included, intact through c_str() and the UTF-8 conversion.
  return WebStorage::Set(prefix_ + storedKey, std::string(1, static_cast<char>('0' + static_cast<int>(type))) +
                                                  ToHex(bytes));
}

void WebStore::Change(const std::string& key, std::optional<Value> value) {
  const std::string stored = StoredKey(key);
  if (value)
    values_[stored] = *value;
  else
    values_.erase(stored);
  // There is one waiting change per stored key, so a key set twice while writes are refused is
  // retried with its last value only, and a deletion replaces a waiting set.
  unsaved_[stored] = value;
  // What waits from earlier refusals goes in with this write.
  for (auto it = unsaved_.begin(); it != unsaved_.end();) {
    if (!Write(it->first, it->second)) break;
    it = unsaved_.erase(it);
  }
  // One warning covers a whole spell of refusals; the flag clears below once nothing waits.
  if (!unsaved_.empty() && !reportedUnsaved_) {
    Log::Warning("This browser refuses to keep more of the game's " + name_ +
                 " (storage full or turned off); this run's progress is kept until the page closes");
    reportedUnsaved_ = true;
  }
  if (unsaved_.empty()) reportedUnsaved_ = false;
}

void WebStore::Flush() {
  for (auto it = unsaved_.begin(); it != unsaved_.end();) {
    if (!Write(it->first, it->second)) return;
    it = unsaved_.erase(it);
  }
}

void OpenWebStores(World& world) {
  if (!WebStorage::Available()) {
    Log::Warning("This browser keeps no storage for the page; progress lasts until it closes");
    world.setPrefs(std::make_unique<MemoryStore>(), std::make_unique<MemoryStore>());
    return;
  }
  world.setPrefs(std::make_unique<WebStore>("save", true), std::make_unique<WebStore>("prefs", false));
}

}  // namespace Engine
