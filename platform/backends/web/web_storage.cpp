#include "platform/backends/web/web_storage.h"

#include <emscripten/emscripten.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>

#include "platform/engine/log.h"
#include "platform/engine/world.h"

// 0: no storage at all; 1: what is stored can be read, but nothing more is taken (the
// storage is full, or the browser keeps it read-only); 2: it can be read and written.
EM_JS(int, spireleap_storage_state, (), {
  try {
    if (!window.localStorage) return 0;
    localStorage.length;
  } catch (e) {
    return 0;
  }
  try {
    var probe = 'spireleap/.probe';
    localStorage.setItem(probe, '1');
    localStorage.removeItem(probe);
    return 2;
  } catch (e) {
    return 1;
  }
});

// A line along the top of the page that says why progress is not being saved ('' hides it).
EM_JS(void, spireleap_storage_notice, (const char* text), {
  var line = UTF8ToString(text), notice = document.getElementById('spireleap-notice');
  if (!notice && !line) return;
  if (!notice) {
    notice = document.createElement('div');
    notice.id = 'spireleap-notice';
    notice.setAttribute('role', 'status');
    notice.style.cssText = 'position:fixed;left:0;right:0;top:0;z-index:10;padding:6px 10px;' +
                           'background:rgba(20,20,28,0.85);color:#f0e0a0;font:14px Spireleap,sans-serif;' +
                           'text-align:center;pointer-events:none';
    document.body.appendChild(notice);
  }
  notice.textContent = line;
  notice.hidden = !line;
});

// One tab at a time writes the save: the first to open takes a lock of the browser's for as
// long as it is open. Until the lock's answer comes (at once, after this turn), and for good
// in a tab that did not get it, changes are kept in memory only. A browser without locks
// lets the tab write.
EM_JS(void, spireleap_storage_claim, (), {
  if (Module.spireleapTab) return;
  Module.spireleapTab = 'waiting';
  var ours = function () {
    Module.spireleapTab = 'ours';
    _spireleap_storage_ours();
  };
  if (!navigator.locks || !navigator.locks.request) {
    ours();
    return;
  }
  navigator.locks.request('spireleap-save', {ifAvailable: true}, function (lock) {
    if (!lock) {
      Module.spireleapTab = 'other';
      _spireleap_storage_elsewhere();
      return;
    }
    ours();
    return new Promise(function () {});
  }).catch(function () { ours(); });
});

// 0 while the lock's answer is awaited, 1 when this tab writes the save, 2 when another does.
EM_JS(int, spireleap_storage_tab, (), {
  return Module.spireleapTab === 'ours' ? 1 : Module.spireleapTab === 'other' ? 2 : 0;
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
    for (var i = 0; i < localStorage.length; ++i) {
      var k = localStorage.key(i);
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

std::string Taken(char* text) {
  std::string out = text ? text : "";
  std::free(text);
  return out;
}

}  // namespace

namespace WebStorage {

bool Available() { return spireleap_storage_state() != 0; }

std::optional<std::string> Get(const std::string& key) {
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
  while (start < all.size()) {
    size_t end = all.find('\n', start);
    if (end == std::string::npos) end = all.size();
    keys.push_back(all.substr(start, end - start));
    start = end + 1;
  }
  return keys;
}

}  // namespace WebStorage

namespace {

// The stores of this page, told when the tab gets (or does not get) the save to itself.
std::vector<WebStore*>& OpenStores() {
  static std::vector<WebStore*> stores;
  return stores;
}

constexpr const char* kNotSavedNotice =
    "Progress is not being saved: this browser keeps no more for the page (its storage is full or turned off).";
constexpr const char* kOtherTabNotice =
    "The game is open in another tab: what you play here is not saved. Close the other tab and reload this one.";

}  // namespace

std::string ToHex(const std::string& bytes) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  out.reserve(bytes.size() * 2);
  for (unsigned char c : bytes) {
    out += kHex[c >> 4];
    out += kHex[c & 0xF];
  }
  return out;
}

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

WebStore::WebStore(std::string name, bool obscured)
    : name_(std::move(name)), prefix_("spireleap/" + name_ + "/"), obscured_(obscured) {
  Load();
  OpenStores().push_back(this);
}

WebStore::~WebStore() {
  auto& stores = OpenStores();
  stores.erase(std::remove(stores.begin(), stores.end(), this), stores.end());
}

void WebStore::NotSaving(const std::string& why) {
  reportedUnsaved_ = true;
  Log::Warning("Saved " + name_ + ": " + why);
}

void WebStore::Load() {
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
  if (obscured_) scrambler_ = std::make_unique<Scrambler>(SaltFromBytes(salt));
  int unreadable = 0;
  for (const std::string& k : keys) {
    std::string stored = k.substr(prefix_.size());
    if (stored.empty() || stored[0] == '#') continue;
    std::optional<std::string> entry = WebStorage::Get(k);
    std::string bytes;
    Value value;
    bool ok = entry && entry->size() >= 1 && (*entry)[0] >= '1' && (*entry)[0] <= '3' &&
              FromHex(entry->substr(1), bytes);
    if (ok) {
      auto type = static_cast<ValueType>((*entry)[0] - '0');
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

bool WebStore::Write(const std::string& storedKey, const std::optional<Value>& value) {
  // Only the tab that has the save to itself writes it.
  if (spireleap_storage_tab() != 1) return false;
  if (!value) {
    WebStorage::Remove(prefix_ + storedKey);
    return true;
  }
  ValueType type = TypeOf(*value);
  std::string bytes = Encode(*value);
  if (scrambler_) scrambler_->Apply(storedKey, type, bytes);
  return WebStorage::Set(prefix_ + storedKey, std::string(1, static_cast<char>('0' + static_cast<int>(type))) +
                                                  ToHex(bytes));
}

void WebStore::Change(const std::string& key, std::optional<Value> value) {
  const std::string stored = StoredKey(key);
  if (value)
    values_[stored] = *value;
  else
    values_.erase(stored);
  unsaved_[stored] = value;
  // What waits from earlier refusals goes in with this write.
  for (auto it = unsaved_.begin(); it != unsaved_.end();) {
    if (!Write(it->first, it->second)) break;
    it = unsaved_.erase(it);
  }
  // While the tab waits for the save to be its own nothing is refused yet: no word of it.
  if (!unsaved_.empty() && !reportedUnsaved_ && spireleap_storage_tab() == 1) {
    Log::Warning("This browser refuses to keep more of the game's " + name_ +
                 " (storage full or turned off); this run's progress is kept until the page closes");
    spireleap_storage_notice(kNotSavedNotice);
    reportedUnsaved_ = true;
  }
  if (unsaved_.empty() && reportedUnsaved_) {
    reportedUnsaved_ = false;
    spireleap_storage_notice("");
  }
}

void WebStore::Flush() {
  for (auto it = unsaved_.begin(); it != unsaved_.end();) {
    if (!Write(it->first, it->second)) return;
    it = unsaved_.erase(it);
  }
}

void OpenWebStores(World& world) {
  const int state = spireleap_storage_state();
  if (state == 0) {
    Log::Warning("This browser keeps no storage for the page; progress lasts until it closes");
    spireleap_storage_notice(kNotSavedNotice);
    world.setPrefs(std::make_unique<MemoryStore>(), std::make_unique<MemoryStore>());
    return;
  }
  // Storage that only reads (full, or kept read-only) still holds the saved game: it is played
  // from, and what changes is kept until the page closes.
  auto save = std::make_unique<WebStore>("save", true);
  auto prefs = std::make_unique<WebStore>("prefs", false);
  if (state == 1) {
    const std::string why = "this browser keeps no more for the page (storage full or turned off); playing on from "
                            "what it holds, with this run's progress kept until the page closes";
    save->NotSaving(why);
    prefs->NotSaving(why);
    spireleap_storage_notice(kNotSavedNotice);
  }
  world.setPrefs(std::move(save), std::move(prefs));
  spireleap_storage_claim();
}

}  // namespace Engine

extern "C" {

// The tab has the save to itself: what was kept while it waited goes in now.
EMSCRIPTEN_KEEPALIVE void spireleap_storage_ours() {
  for (Engine::WebStore* store : Engine::OpenStores()) store->Flush();
}

// Another tab has it: this one plays on, saving nothing, and says so.
EMSCRIPTEN_KEEPALIVE void spireleap_storage_elsewhere() {
  Engine::Log::Warning("The game is open in another tab of this browser; this tab saves nothing");
  spireleap_storage_notice(Engine::kOtherTabNotice);
  for (Engine::WebStore* store : Engine::OpenStores()) store->NotSaving("the game is open in another tab");
}

}  // extern "C"

namespace Engine {

}  // namespace Engine
