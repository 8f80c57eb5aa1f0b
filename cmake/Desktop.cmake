# The desktop window: SDL2, OpenGL 3.3 (loaded through SDL), Dear ImGui for the interface and
# stb for screenshots. Without SDL2 helixlab is built headless only.

# The parts of the window that need no SDL, GL or ImGui (interface layout, named looks, the
# icons' painters and the polygons sprites are drawn with, the lists of what is drawn, the
# synthesised clips, the sound mixer and the sight-line fade) are built in any case, and the tests link them.
set(HELIX_DESKTOP_CORE_SOURCES)
foreach(name UiLayout LookTable IconPainter SpriteMesh SceneLists ClipSynth AudioMixer TextLayout
             UiWidgets FontMetrics SightFade)
  list(APPEND HELIX_DESKTOP_CORE_SOURCES ${CMAKE_SOURCE_DIR}/app/desktop/${name}.cpp)
endforeach()
add_library(helix_desktop_core STATIC ${HELIX_DESKTOP_CORE_SOURCES})
target_link_libraries(helix_desktop_core PUBLIC helix_game)
# Text widths come from the font file through stb_truetype where stb is installed.
find_path(HELIX_STB_INCLUDE stb/stb_image_write.h)
find_library(HELIX_STB_LIB stb)
if(HELIX_STB_INCLUDE AND HELIX_STB_LIB)
  target_include_directories(helix_desktop_core SYSTEM PRIVATE ${HELIX_STB_INCLUDE})
  target_compile_definitions(helix_desktop_core PRIVATE HELIX_HAVE_STB_TRUETYPE=1)
  target_link_libraries(helix_desktop_core PRIVATE ${HELIX_STB_LIB})
endif()
list(REMOVE_ITEM HELIX_DESKTOP_SOURCES ${HELIX_DESKTOP_CORE_SOURCES})

function(helix_link_desktop_core_into_tests)
  if(TARGET helix_tests)
    target_link_libraries(helix_tests PRIVATE helix_desktop_core)
  endif()
endfunction()
# The test binary is declared after this file is read.
cmake_language(DEFER CALL helix_link_desktop_core_into_tests)

find_package(SDL2 QUIET)
find_path(HELIX_IMGUI_INCLUDE imgui.h PATH_SUFFIXES imgui)
find_library(HELIX_IMGUI_LIB imgui)

if(NOT SDL2_FOUND OR NOT HELIX_IMGUI_INCLUDE OR NOT HELIX_IMGUI_LIB OR NOT HELIX_STB_INCLUDE
   OR NOT HELIX_STB_LIB)
  message(STATUS "helixlab: SDL2, Dear ImGui or stb not found; building without the window")
  return()
endif()

add_library(helix_desktop STATIC ${HELIX_DESKTOP_SOURCES})
target_include_directories(helix_desktop SYSTEM PRIVATE ${HELIX_IMGUI_INCLUDE})
target_link_libraries(helix_desktop
  PUBLIC helix_headless helix_desktop_core
  PRIVATE ${HELIX_IMGUI_LIB} SDL2::SDL2 ${HELIX_STB_LIB} ${CMAKE_DL_LIBS})
target_compile_definitions(helixlab PRIVATE HELIX_DESKTOP=1)
target_link_libraries(helixlab PRIVATE helix_desktop)
