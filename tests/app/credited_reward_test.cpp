// A win reward left pending when the app closed on the win panel is paid at the next start,
// and the home screen says so: once, for a few seconds, with the coins it paid.
#include <gtest/gtest.h>

#include <string>

#include "app/simulator.h"
#include "core/game_data.h"
#include "screens/home.h"
#include "support/temp_dir.h"
#include "support/succeeds.h"

namespace {

using Data::GameData;

struct Session {
  std::unique_ptr<App::GameSession> session;
  std::unique_ptr<App::Simulator> sim;
};

Session StartAt(const std::string& dataDir) {
  App::SessionOptions options;
  options.dataDir = dataDir;
  options.levelsFile = SPIRELEAP_SOURCE_DIR "/Data/LevelData.json";
  Session run;
  run.session = std::make_unique<App::GameSession>(options);
  std::string error;
  EXPECT_TRUE(Succeeds(run.session->LoadLevels()));
  run.session->Boot(false);
  run.sim = std::make_unique<App::Simulator>(*run.session);
  return run;
}

// The notice's text when it is shown, else empty.
std::string Notice(Engine::World& world) {
  Controller::Home* home = Controller::Home::In(world);
  if (!home || !home->creditNotice || !home->creditNotice->gameObject().activeInHierarchy()) return "";
  return home->creditNotice->Text();
}

TEST(CreditedReward, TheHomeScreenSaysWhatWasPaidOnceAndForAWhile) {
  TestSupport::TempDir dir("spireleap-credited");
  {
    Session first = StartAt(dir.File("data"));
    GameData::Of(first.session->world()).SetCoin(40);
    GameData::Of(first.session->world()).SetTempCoin(100);  // closed on the win panel
  }
  {
    Session second = StartAt(dir.File("data"));
    second.sim->StartHome();
    EXPECT_EQ(GameData::Of(second.session->world()).Coin(), 140);
    EXPECT_EQ(Notice(second.session->world()), "+100 coins from your last win");
    second.sim->Wait(Controller::Home::kCreditNoticeSeconds + 1);
    EXPECT_EQ(Notice(second.session->world()), "");
    // Back home from a level: nothing more was paid, nothing is said.
    ASSERT_EQ(second.sim->Start(3), "ready");
    second.sim->StartHome();
    EXPECT_EQ(Notice(second.session->world()), "");
  }
  {
    Session third = StartAt(dir.File("data"));
    third.sim->StartHome();
    EXPECT_EQ(GameData::Of(third.session->world()).Coin(), 140);
    EXPECT_EQ(Notice(third.session->world()), "");
  }
}

}  // namespace
