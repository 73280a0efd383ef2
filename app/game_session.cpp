#include "app/game_session.h"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <vector>

#include "app/session_platform.h"
#include "content/ads_content.h"
#include "content/boot_scene.h"
#include "content/game_scene.h"
#include "content/home_scene.h"
#include "content/notification_plan.h"
#include "content/sound_bank.h"
#include "feedback/notification_manager.h"
#include "feedback/sound_manager.h"
#include "platform/outside/local/local_analytics.h"
#include "platform/outside/local/desktop/local_notifications.h"
#include "platform/outside/local/local_store_review.h"
#include "platform/outside/local/local_vibrator.h"
#include "platform/engine/program_files.h"
#include "platform/engine/services/services.h"
#include "platform/engine/desktop/sqlite_store.h"
#include "screens/loading.h"

namespace App {

namespace {

// Its presence marks a content folder, and the same relative path is the shipped level file read
// by default.
constexpr const char* kContentMarker = "Data/LevelData.json";

bool HoldsContent(const std::filesystem::path& dir) {
  std::error_code ec;
  return std::filesystem::is_regular_file(dir / kContentMarker, ec);
}

}  // namespace

Engine::Result<std::string> FindContentDir() {
  // A folder named on purpose is the only one tried: falling back would hide the mistake.
  if (const char* dir = std::getenv("SPIRELEAP_CONTENT_DIR"); dir && *dir) {
    if (HoldsContent(dir)) return std::string(dir);
    return Engine::Fail(std::string("SPIRELEAP_CONTENT_DIR is ") + dir + ", which holds no " + kContentMarker);
  }
  const std::vector<std::filesystem::path> candidates = Engine::ContentFolderCandidates();
  std::string places;
  for (const std::filesystem::path& dir : candidates) {
    if (HoldsContent(dir)) return dir.string();
    places += (places.empty() ? "" : " nor in ") + dir.string();
  }
  // Appended piece by piece: g++ 12 takes a chain of + on temporaries here for an out-of-bounds
  // copy at -O2 (a false alarm).
  std::string error = "cannot find the game's content: ";
  if (places.empty())
    error += "the program cannot tell where it is installed";
  else
    error.append("there is no ").append(kContentMarker).append(" in ").append(places);
  error += "; set SPIRELEAP_CONTENT_DIR to the folder that holds Data/ and content/";
  return Engine::Fail(std::move(error));
}

Engine::Result<std::string> ShippedLevelFile() {
  Engine::Result<std::string> dir = FindContentDir();
  if (!dir) return dir;
  return *dir + "/" + kContentMarker;
}

Engine::Result<> PrepareDataFolder(const std::string& dir) {
  std::error_code ec, looked;
  std::filesystem::create_directories(dir, ec);
  const std::filesystem::file_status status = std::filesystem::status(dir, looked);
  if (!std::filesystem::is_directory(status)) {
    // A name too long, a loop of links, a parent that cannot be entered: the system's words.
    const bool there = std::filesystem::exists(status);
    return Engine::Fail("cannot use " + dir + " as the data folder: " +
                        (there ? std::string("it is not a folder") : (ec ? ec : looked).message()));
  }
  if (::access(dir.c_str(), W_OK | X_OK) != 0)
    return Engine::Fail("cannot use " + dir + " as the data folder: " + std::strerror(errno));
  // Each file the run keeps must be one the game may open: never a link, a pipe or a device,
  // nor a file with another name that another copy could be writing.
  for (const char* name : {Engine::kSaveFileName, Engine::kPlainPrefsFileName, Engine::LocalEventLog::kFileName,
                           Engine::LocalNotificationStore::kFileName}) {
    const std::string file = (std::filesystem::path(dir) / name).string();
    if (Engine::StoreFileCheck check = Engine::CheckStoreFile(file); check.fault != Engine::StoreFileCheck::None)
      return Engine::Fail("cannot use " + dir + " as the data folder: " + check.why);
  }
  for (const char* name : {Engine::kSaveFileName, Engine::kPlainPrefsFileName}) {
    const std::filesystem::path file = std::filesystem::path(dir) / name;
    if (!std::filesystem::exists(file, ec)) continue;
    if (!std::filesystem::is_regular_file(file, ec) || ::access(file.c_str(), R_OK | W_OK) != 0)
      return Engine::Fail("cannot use " + dir + " as the data folder: its " + name +
                          " is not a file the game can write");
  }
  return Engine::Ok();
}

GameSession::GameSession(SessionOptions options)
    : options_(std::move(options)), world_(std::make_unique<Engine::World>()) {
  Engine::World& w = *world_;
  w.app().version = SPIRELEAP_VERSION;
  if (Engine::Result<std::string> content = FindContentDir())
    w.app().contentPath = *content;
  else
    contentError_ = content.reason();
  w.app().dataPath = options_.dataDir.empty() ? Engine::DefaultDataPath() : options_.dataDir;
  // A run told to use another data folder keeps its cache there too and touches nothing else.
  w.app().cachePath = options_.dataDir.empty() ? Engine::DefaultCachePath() : options_.dataDir + "/cache";
  // Only a folder of the player's (theirs by default, or one named) keeps its writes through a
  // crash of the machine; scratch space removed at the end of the run need not wait for it.
  const bool scratch = options_.scratchData && !options_.dataDir.empty();
  w.app().dataDurability = !scratch                    ? Engine::Durability::Synced
                           : options_.dataInMemory ? Engine::Durability::InMemory
                                                   : Engine::Durability::Unsynced;
  w.random().Seed(options_.seed);
  if (options_.storesLater)
    folderLock_ = TakeSessionFolder(w, dataFolderInUse_);
  else
    OpenStores();
  levelsPath_ = options_.levelsFile;
  if (levelsPath_.empty() && contentError_.empty()) levelsPath_ = w.app().contentPath + "/" + kContentMarker;
}

GameSession::~GameSession() = default;

void GameSession::OpenStores() {
  // Boot calls this again, so a second call must do nothing.
  if (storesOpen_) return;
  storesOpen_ = true;
  // This replaces the answer given at construction, so a caller that opens the stores later has to
  // ask again after this step.
  dataFolderInUse_ = OpenSessionStores(*world_);
  // Released only now, so the folder is not left free between the early lock and the stores' own
  // hold on it.
  folderLock_.reset();
}

void GameSession::ShowLoadingScreen() {
  if (!loadingScreen_) loadingScreen_ = Content::BuildLoadingScreen(*world_);
}

Engine::Result<> GameSession::LoadLevels() {
  // The rigs come from the content folder whichever level file is played.
  if (!contentError_.empty()) return Engine::Fail(contentError_);
  try {
    std::shared_ptr<const Data::LevelFile> levels = Data::LevelFile::Open(levelsPath_);
    if (!options_.levelsWhenPlayed) levels->All();
    levels_ = std::move(levels);
  } catch (const std::exception& e) {
    return Engine::Fail(e.what());
  }
  return Engine::Ok();
}

std::string GameSession::MissingLevel(int number) const {
  const int count = levels_ ? static_cast<int>(levels_->size()) : 0;
  if (number > count && number <= kHighestLevel)
    return levelsPath_ + ": holds " + std::to_string(count) + " levels; there is no level " + std::to_string(number);
  if (number < kHighestLevel && number >= count)
    return levelsPath_ + ": level " + std::to_string(number) + " needs level " + std::to_string(number + 1) +
           " after it, but the file has " + std::to_string(count) + " levels";
  return {};
}

bool GameSession::SavesToDisk() {
  // A save that can only be read (read-only, a full disk) keeps the run's changes in memory.
  return SessionSaves(*world_);
}

void GameSession::BuildContent() {
  // board_ doubles as the mark that this step is done.
  if (board_) return;
  Engine::World& w = *world_;
  InstallSessionReachability(w, options_.offline);
  Engine::ServicesOf(w).vibrator = std::make_shared<Engine::LocalVibrator>();
  Engine::ServicesOf(w).notifications = OpenSessionNotifications(w);

  Engine::ServicesOf(w).storeReview = std::make_shared<Engine::LocalStoreReview>(w);
  const std::string serviceConfig = w.app().contentPath + "/Data/ServiceConfig.json";
  Content::InstallLocalAdServices(
      w, {OpenSessionEventLog(w), options_.remoteConfigFile, Content::ReadHouseAdSettings(serviceConfig)});
  // Comes after the services it may replace and before the board and scenes are built.
  if (options_.overrideServices) options_.overrideServices(w);

  board_ = std::make_shared<Content::BoardContent>(Content::BuildBoardContent(w));
  Content::RegisterHomeScene(w);
  Content::RegisterGameScene(w, board_, levels_);
}

void GameSession::Boot(bool bootBar) {
  OpenStores();
  BuildContent();
  Engine::World& w = *world_;
  const std::string serviceConfig = w.app().contentPath + "/Data/ServiceConfig.json";
  std::vector<Content::BootPart> parts = {
      [](Engine::World& world) {
        auto* sound = world.CreateObject("SoundManager")->AddComponent<Feedback::SoundManager>();
        Content::FillSoundManager(*sound);
      },
      Content::AdsBootPart(Services::ServiceConfig::Load(serviceConfig)),
      [](Engine::World& world) {
        world.BeginConstruction();
        auto* notifications =
            world.CreateObject("NotificationManager")->AddComponent<Feedback::NotificationManager>();
        notifications->notificationData = Content::NotificationPlan();
        world.EndConstruction();
      },
  };
  Content::BootObjects boot =
      Content::BuildBootScene(w, Content::BootSettings{}, parts, loadingScreen_ ? &*loadingScreen_ : nullptr);
  if (boot.loading) boot.loading->bootOnStart = bootBar;
}

Data::LevelLimits GameSession::Limits(bool bossLooks) const {
  Data::LevelLimits limits;
  limits.levelCount = 1;
  if (!board_) return limits;
  const Character::XalData& xal = board_->xalData;
  limits.enemyLooks = static_cast<int>(xal.ebAnimInfos.size());
  limits.enemyWeaponLooks = static_cast<int>(xal.enemyAnimData.size());
  limits.itemTemplates = static_cast<int>(xal.itemPrefab.size());
  limits.weaponTemplates = static_cast<int>(xal.weaponPrefab.size());
  limits.heroLooks = static_cast<int>(xal.playerAnimInfos.size());
  limits.floorAnchors = static_cast<int>(std::size(Content::kAnchorX));
  if (!bossLooks) return limits;
  // A boss look is one made for a boss that has the animations of a boss's defeat; only
  // those rigs are read for it, the others when a board first shows them.
  std::vector<int> looks;
  for (int look : board_->bossLooks) {
    // at throws on a look outside the table; a look with no data or lacking either animation is
    // left out of the list.
    const auto& data = xal.ebAnimInfos.at(static_cast<size_t>(look)).data;
    if (data && data->FindAnimation("up") && data->FindAnimation("run")) looks.push_back(look);
  }
  limits.bossLooks = looks;
  return limits;
}

}  // namespace App
