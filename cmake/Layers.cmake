# The sources of each layer, listed once for both builds: the desktop trees (CMakeLists.txt) and
# the page (platform/backends/web/CMakeLists.txt) take them from here. A layer is its folders;
# what only a desktop build has (the SQLite stores, the data-folder lock and the window module's
# loader in the engine, the event log and the notification store of the local stand-ins) is in a
# desktop/ folder of its layer, a list of its own. SPIRELEAP_ROOT is the source tree's root.

function(spireleap_sources out)
  set(globs)
  foreach(folder ${ARGN})
    list(APPEND globs ${SPIRELEAP_ROOT}/${folder}/*.cpp)
  endforeach()
  file(GLOB sources CONFIGURE_DEPENDS ${globs})
  set(${out} ${sources} PARENT_SCOPE)
endfunction()

# The engine: objects and scenes, time, tweens, animation, input, the UI toolkit, the audio
# model, the stores and the service interfaces.
spireleap_sources(SPIRELEAP_ENGINE_SOURCES platform/engine platform/engine/ui platform/engine/services)
spireleap_sources(SPIRELEAP_ENGINE_DESKTOP_SOURCES platform/engine/desktop)
# The backends.
spireleap_sources(SPIRELEAP_HEADLESS_SOURCES platform/backends/headless)
spireleap_sources(SPIRELEAP_SDL_SOURCES platform/backends/sdl)
spireleap_sources(SPIRELEAP_WEB_SOURCES platform/backends/web)
# The outside services as they run on this machine, and the scriptable fakes the tests drive.
spireleap_sources(SPIRELEAP_LOCAL_SOURCES platform/outside/local)
spireleap_sources(SPIRELEAP_LOCAL_DESKTOP_SOURCES platform/outside/local/desktop)
spireleap_sources(SPIRELEAP_FAKES_SOURCES platform/outside/fakes)
# The game: every subsystem.
spireleap_sources(SPIRELEAP_GAME_SOURCES core board characters screens mine feedback services)
# What an editor would have made: the scenes, templates, drawings and texts of the game and of
# the local stand-ins.
spireleap_sources(SPIRELEAP_CONTENT_SOURCES content)
# The level generator and the difficulty curve.
spireleap_sources(SPIRELEAP_TOOLS_SOURCES tools)
# The session that starts the game as the app does, shared by the program and the page; the
# command line's sub-commands around it; the page's entry point and session platform.
set(SPIRELEAP_SESSION_SOURCES ${SPIRELEAP_ROOT}/app/game_session.cpp)
spireleap_sources(SPIRELEAP_CLI_SOURCES app)
list(REMOVE_ITEM SPIRELEAP_CLI_SOURCES ${SPIRELEAP_ROOT}/app/main.cpp ${SPIRELEAP_SESSION_SOURCES})
spireleap_sources(SPIRELEAP_PAGE_SOURCES app/web)

# The headers nearly every unit includes, parsed once per library instead of once per unit.
# nlohmann-json is not one of them: only the files that read or write JSON include it.
set(SPIRELEAP_COMMON_HEADERS <algorithm> <cmath> <cstdint> <functional> <map> <memory> <optional> <string>
  <string_view> <unordered_map> <utility> <vector>)
