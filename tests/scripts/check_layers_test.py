"""Cases for scripts/check_layers.py, each a small tree of a few files."""

import os
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts"))
import check_layers  # noqa: E402

# (what, {path: text}, the faults expected, each found by a piece of its line; [] for none)
CASES = [
    ("downward includes pass",
     {"board/tower.cpp": '#include "board/tower.h"\n#include "core/level_data.h"\n#include "platform/engine/world.h"\n'
                         '#include "feedback/sound.h"\n#include <vector>\n#include <nlohmann/json.hpp>\n',
      "board/tower.h": "", "screens/ui.cpp": '#include "characters/player.h"\n#include "mine/panel_mine.h"\n'},
     []),
    ("a new upward include fails naming file, line and rule",
     {"core/level_data.cpp": '#include <string>\n#include "screens/ui.h"\n'},
     ['core/level_data.cpp:2: includes "screens/ui.h" of screens (screens, mine): core (core) may include engine']),
    ("a listed crossing passes",
     {"board/tower.cpp": '#include "screens/tutorial.h"\n',
      "scripts/layer_exceptions.txt": "board/tower.cpp -> screens/tutorial.h: the tower drives the hand\n"},
     []),
    ("a listed crossing that is gone fails",
     {"board/tower.cpp": '#include "core/game_data.h"\n',
      "scripts/layer_exceptions.txt": "# a comment\n\nboard/tower.cpp -> screens/tutorial.h: the tower drives the hand\n"},
     ["scripts/layer_exceptions.txt:3: board/tower.cpp -> screens/tutorial.h is no longer a crossing"]),
    ("a listed include the layers allow fails",
     {"board/tower.cpp": '#include "core/game_data.h"\n',
      "scripts/layer_exceptions.txt": "board/tower.cpp -> core/game_data.h: not needed\n"},
     ["scripts/layer_exceptions.txt:1: board/tower.cpp -> core/game_data.h is no longer a crossing"]),
    ("an exception without a reason fails",
     {"board/tower.cpp": '#include "screens/tutorial.h"\n',
      "scripts/layer_exceptions.txt": "board/tower.cpp -> screens/tutorial.h\n"},
     ["scripts/layer_exceptions.txt:1: expected 'FILE -> HEADER: reason'",
      'board/tower.cpp:1: includes "screens/tutorial.h"']),
    ("the game includes no backend",
     {"characters/player.cpp": '#include "platform/backends/sdl/sdl_canvas.h"\n#include "platform/backends/headless/headless_runner.h"\n'},
     ['characters/player.cpp:1: includes "platform/backends/sdl/sdl_canvas.h" of sdl',
      'characters/player.cpp:2: includes "platform/backends/headless/headless_runner.h" of headless']),
    ("a backend includes no game header",
     {"platform/backends/sdl/sdl_canvas.cpp": '#include "platform/engine/ui/label.h"\n#include "screens/ui.h"\n'},
     ['platform/backends/sdl/sdl_canvas.cpp:2: includes "screens/ui.h" of screens']),
    ("the engine includes neither stand-ins nor fakes",
     {"platform/engine/world.cpp": '#include "platform/outside/local/local_ads.h"\n#include "platform/outside/fakes/fake_services.h"\n'
                            '#include "platform/engine/services/services.h"\n'},
     ['platform/engine/world.cpp:1: includes "platform/outside/local/local_ads.h" of local',
      'platform/engine/world.cpp:2: includes "platform/outside/fakes/fake_services.h" of fakes']),
    ("outside libraries only where allowed",
     {"platform/engine/render.cpp": "#include <SDL.h>\n#include <sqlite3.h>\n",
      "platform/backends/sdl/sdl_audio.cpp": "#include <SDL_mixer.h>\n#include <sqlite3.h>\n",
      "screens/ui.cpp": "#include <gtest/gtest.h>\n"},
     ["platform/engine/render.cpp:1: includes <SDL.h>: engine (platform/engine) may not use SDL2",
      "platform/backends/sdl/sdl_audio.cpp:2: includes <sqlite3.h>: sdl (platform/backends/sdl) may not use SQLite",
      "screens/ui.cpp:1: includes <gtest/gtest.h>"]),
    ("the program never includes the window backend",
     {"app/play_command.cpp": '#include "platform/outside/local/local_ads.h"\n#include "platform/backends/sdl/sdl_runner.h"\n'},
     ['app/play_command.cpp:2: includes "platform/backends/sdl/sdl_runner.h" of sdl']),
    ("a file in a folder of no layer fails",
     {"events/game_events.h": "#pragma once\n"},
     ["events/game_events.h:1: the folder events is in no layer"]),
    ("a class declared ahead counts as an include of the layer defining it",
     {"characters/game_manager.h": "namespace Character {\nenum class Portal { From, To };\n"
                                   "class GameManager : public Base {\n  class Inner;\n};\n}\n",
      "board/floor.h": "#pragma once\nnamespace Character {\nclass GameManager;\n}\nnamespace Item {\n"
                       "class Floor {\n  Character::GameManager* manager;\n};\n}\n"},
     ["board/floor.h:3: declares Character::GameManager of characters (characters): board (board) may include"]),
    ("declarations pass downward and for what the tree does not define",
     {"board/floor.h": "namespace Item {\nclass Floor {};\n}\n",
      "screens/ui.h": "namespace Item {\nclass Floor;\n}\nnamespace Engine {\nclass Font;\n}\n"},
     []),
    ("declarations in comments, in a class or a function are none; braces in strings are no scope",
     {"core/level_data.h": '// namespace Data { class Tutorial; }\n'
                           'const char* k = "{";\nconst char* r = R"x(" { ")x";\n'
                           "namespace Data {\nchar c = '{';\nclass Level {\n  friend class Controller::Tutorial;\n"
                           "  class Tutorial;\n};\nvoid F() { struct Tutorial; }\n}\n"
                           "namespace Controller {\nclass Tutorial;\n}\n",
      "screens/tutorial.h": "namespace Controller {\nclass Tutorial {};\n}\nnamespace Data {\nclass Tutorial {};\n}\n"},
     ["core/level_data.h:13: declares Controller::Tutorial of screens (screens, mine): core (core) may include",
      "screens/tutorial.h:5: defines Data::Tutorial in namespace Data: the classes of screens are in Controller"]),
    ("a listed declaration passes",
     {"characters/game_manager.h": "namespace Character {\nclass GameManager {};\n}\n",
      "board/floor.h": "namespace Character {\nclass GameManager;\n}\n",
      "scripts/layer_exceptions.txt": "board/floor.h -> Character::GameManager: the floor registers itself\n"},
     []),
    ("each folder defines its classes in its own namespaces, nested ones included",
     {"mine/mine_slot.h": "namespace Item {\nclass MineSlot {};\n}\nnamespace Mines {\nclass MineItem {};\n}\n",
      "board/floor.h": "namespace Item {\nclass Floor {};\n}\nclass Loose {};\n",
      "platform/backends/web/web_store.h": "namespace Engine::Web {\nclass WebStore {};\n}\n",
      "tests/mine/mine_fixture.h": "class MineFixture {};\nnamespace Item {\nclass Helper {};\n}\n"},
     ["mine/mine_slot.h:2: defines Item::MineSlot in namespace Item: the classes of mine are in Mines",
      "board/floor.h:4: defines Loose in no namespace: the classes of board are in Item"]),
    ("a namespace opened as A::B is closed by one brace",
     {"platform/engine/routine.h": "namespace Engine::coro {\nusing std::suspend_always;\n}\n"
                                   "namespace Engine::coro {\n}\nnamespace Engine {\nclass Routine {};\n}\n",
      "core/yield.h": "namespace Engine::coro {\n}\nnamespace Core {\nclass Yield {};\n}\n",
      "board/floor.h": "namespace Core {\nclass Yield;\n}\nnamespace Engine {\nclass Routine;\n}\n"},
     []),
    ("tests include everything, their support beside them, and the libraries",
     {"tests/app/sim_test.cpp": '#include "support/temp_dir.h"\n#include "core/level_builder.h"\n'
                                '#include "platform/backends/sdl/sdl_canvas.h"\n#include <gtest/gtest.h>\n#include <SDL.h>\n',
      "tests/support/temp_dir.h": "", "tests/app/core/level_builder.h": ""},
     []),
]


def make_tree(root, files):
    for path, text in files.items():
        full = os.path.join(root, path)
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full, "w", encoding="utf-8") as f:
            f.write(text)


class CheckLayersTest(unittest.TestCase):
    def test_cases(self):
        for what, files, expected in CASES:
            with self.subTest(what), tempfile.TemporaryDirectory() as root:
                make_tree(root, files)
                problems, _, _, _ = check_layers.check(root)
                for piece in expected:
                    self.assertTrue(any(piece in p for p in problems), f"no fault with '{piece}' in {problems}")
                self.assertEqual(len(problems), len(expected), problems)


if __name__ == "__main__":
    unittest.main()
