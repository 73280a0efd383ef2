// The browser build's side of app/session_platform.h: the stores, the event log and the
// scheduled notifications in the page's localStorage, and reachability from the browser.
#include <chrono>
#include <deque>
#include <nlohmann/json.hpp>

#include "app/session_platform.h"
#include "platform/outside/local/local_reachability.h"
#include "platform/engine/log.h"
#include "platform/engine/services/services.h"
#include "platform/backends/web/web_reachability.h"
#include "platform/backends/web/web_storage.h"

namespace App {
namespace {

// Reads a JSON array kept under `key`; empty when there is none or it cannot be read (then it
// is left as it is until the next write replaces it, which the log says).
nlohmann::json ReadList(const std::string& key) {
  std::optional<std::string> text = Engine::WebStorage::Get(key);
  if (!text) return nlohmann::json::array();
  nlohmann::json list = nlohmann::json::parse(*text, nullptr, false);
  if (list.is_array()) return list;
  Engine::Log::Warning("The page's " + key + " could not be read; it starts afresh");
  return nlohmann::json::array();
}

// The page's event log: the newest kKept records as one JSON array in localStorage (a phone's
// storage is small; the desktop's file keeps everything).
class WebEventLog : public Engine::EventLog {
 public:
  static constexpr const char* kKey = "spireleap/events";
  static constexpr size_t kKept = 500;

  WebEventLog() : open_(Engine::WebStorage::Available()) {
    if (!open_) return;
    for (auto& record : ReadList(kKey)) records_.push_back(record);
  }
  bool isOpen() const override { return open_; }
  void Append(const std::string& source, const std::string& name, const std::string& detail) override {
    if (!open_) return;
    records_.push_back({{"time", Engine::EventTime()}, {"source", source}, {"name", name}, {"detail", detail}});
    while (records_.size() > kKept) records_.pop_front();
    nlohmann::json list = nlohmann::json::array();
    for (auto& r : records_) list.push_back(r);
    if (!Engine::WebStorage::Set(kKey, list.dump()) && !refused_) {
      Engine::Log::Warning("Event log: this browser refuses to keep more records");
      refused_ = true;
    }
  }

 private:
  bool open_;
  bool refused_ = false;
  std::deque<nlohmann::json> records_;
};

// Scheduled notifications, kept in localStorage for the page to show. Nothing pops up (a
// page cannot schedule a notification for when it is closed), as on the desktop.
class WebNotifications : public Engine::LocalNotifications {
 public:
  static constexpr const char* kKey = "spireleap/notifications";

  void Initialize(const std::vector<Engine::NotificationChannel>& channels) override {
    for (const auto& c : channels) Engine::Log::Debug("Notification channel " + c.id + " (" + c.name + ")");
  }
  void CancelAll() override { Engine::WebStorage::Remove(kKey); }
  std::optional<Engine::LocalNotification> Create() override { return Engine::LocalNotification{}; }
  std::shared_ptr<Engine::ScheduledNotification> Schedule(const Engine::LocalNotification& n) override {
    nlohmann::json list = ReadList(kKey);
    int id = 1;
    for (auto& entry : list) id = std::max(id, entry.value("id", 0) + 1);
    list.push_back({{"id", id},
                    {"title", n.title},
                    {"body", n.body},
                    {"delivery", n.deliveryTime.time_since_epoch().count()},
                    {"smallIcon", n.smallIcon},
                    {"largeIcon", n.largeIcon}});
    if (!Engine::WebStorage::Set(kKey, list.dump())) Engine::Log::Warning("Notification could not be kept: " + n.title);
    return std::make_shared<Engine::ScheduledNotification>(Engine::ScheduledNotification{id, n, false});
  }
};

}  // namespace

std::string OpenSessionStores(Engine::World& world) {
  Engine::OpenWebStores(world);
  return "";
}

// A page's storage belongs to its page: there is no folder to take.
std::shared_ptr<void> TakeSessionFolder(Engine::World&, std::string&) { return nullptr; }

bool SessionSaves(Engine::World& world) {
  auto* save = dynamic_cast<Engine::WebStore*>(&world.prefs());
  return save && save->saving();
}

std::shared_ptr<Engine::EventLog> OpenSessionEventLog(Engine::World&) { return std::make_shared<WebEventLog>(); }

std::shared_ptr<Engine::LocalNotifications> OpenSessionNotifications(Engine::World&) {
  return std::make_shared<WebNotifications>();
}

void InstallSessionReachability(Engine::World& world, bool forcedOffline) {
  Engine::ServicesOf(world).reachability = std::make_shared<Engine::WebReachability>(forcedOffline);
  Engine::ReachabilityPoll::Of(world).Refresh(world);
}

}  // namespace App
