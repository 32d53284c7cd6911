# Moc runs again when a globbed folder gains or loses a file. An existing
# build folder would otherwise miss a new Q_OBJECT header or a new
# "#include \"x.moc\"" source: moc's dependency list only names files it
# has already seen. A changed list removes moc's timestamp, which makes the
# build run it.
function(quira_track_sources target)
  set(_list "${CMAKE_CURRENT_BINARY_DIR}/${target}_sources.txt")
  string(REPLACE ";" "\n" _content "${ARGN}\n")
  set(_old "")
  if(EXISTS "${_list}")
    file(READ "${_list}" _old)
  endif()
  if(NOT _old STREQUAL _content)
    file(WRITE "${_list}" "${_content}")
    file(REMOVE "${CMAKE_CURRENT_BINARY_DIR}/${target}_autogen/timestamp")
  endif()
endfunction()

# One static library per subsystem. Sources are picked up from the folder
# (widgets under ui/ go into a separate <name>_ui library), so adding a file
# never means editing a list. The engine library must not link QtWidgets,
# not even through QtPrintSupport; the test "widget_rule" holds it. The
# printer classes, which need QtPrintSupport, sit under print/ and form a
# <name>_print library that only the <name>_ui library links.
#
#   quira_subsystem(core DEPS platform QT Core Gui UI_DEPS platform_ui)
#   quira_subsystem(platform DEPS ... PRINT_DEPS SomeLibrary::SomeLibrary)
function(quira_subsystem name)
  cmake_parse_arguments(ARG "" "" "DEPS;UI_DEPS;QT;PRINT_DEPS" ${ARGN})
  file(GLOB_RECURSE _all CONFIGURE_DEPENDS
       "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp" "${CMAKE_CURRENT_SOURCE_DIR}/*.h")
  set(_engine "")
  set(_ui "")
  set(_print "")
  foreach(f IN LISTS _all)
    file(RELATIVE_PATH rel "${CMAKE_CURRENT_SOURCE_DIR}" "${f}")
    if(rel MATCHES "^modules/")
      # Loadable modules of their own (quira_module).
    elseif(rel MATCHES "^ui/")
      list(APPEND _ui "${f}")
    elseif(rel MATCHES "^print/")
      list(APPEND _print "${f}")
    else()
      list(APPEND _engine "${f}")
    endif()
  endforeach()
  set(_qt Qt6::Core Qt6::Gui)
  foreach(q IN LISTS ARG_QT)
    list(APPEND _qt Qt6::${q})
  endforeach()

  add_library(${name} STATIC ${_engine} "${PROJECT_SOURCE_DIR}/cmake/empty.cpp")
  target_include_directories(${name} PUBLIC "${PROJECT_SOURCE_DIR}")
  target_link_libraries(${name} PUBLIC ${ARG_DEPS} ${_qt})
  quira_track_sources(${name} ${_engine})

  set_property(GLOBAL APPEND PROPERTY QUIRA_ENGINE_LIBRARIES ${name})

  set(_print_lib "")
  if(_print)
    add_library(${name}_print STATIC ${_print})
    target_link_libraries(${name}_print PUBLIC ${name} ${ARG_PRINT_DEPS} Qt6::PrintSupport)
    quira_track_sources(${name}_print ${_print})
    # Linked in whole: its sources register themselves with the engine
    # (the default printer), which no caller names.
    set(_print_lib "$<LINK_LIBRARY:WHOLE_ARCHIVE,${name}_print>")
  endif()

  add_library(${name}_ui STATIC ${_ui} "${PROJECT_SOURCE_DIR}/cmake/empty.cpp")
  target_link_libraries(${name}_ui PUBLIC ${name} ${_print_lib} ${ARG_UI_DEPS} Qt6::Widgets)
  quira_track_sources(${name}_ui ${_ui})
endfunction()

# A module the program loads when a feature is first used, so that the
# feature's libraries stay out of the start (platform/Modules.h): built into
# <build>/modules, before the subsystem that loads it.
#
#   quira_module(quira_http SUBSYSTEM platform SOURCE modules/HttpModule.cpp LIBS Qt6::Network)
function(quira_module name)
  cmake_parse_arguments(ARG "" "SUBSYSTEM;SOURCE" "LIBS" ${ARGN})
  add_library(${name} MODULE "${ARG_SOURCE}")
  target_include_directories(${name} PRIVATE "${PROJECT_SOURCE_DIR}")
  target_link_libraries(${name} PRIVATE Qt6::Core ${ARG_LIBS})
  set_target_properties(${name} PROPERTIES PREFIX "" LIBRARY_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/modules")
  add_dependencies(${ARG_SUBSYSTEM} ${name})
endfunction()

# One GoogleTest executable per subsystem; its ctest entry carries the
# subsystem's name as label (ctest -L core). TIMEOUT (seconds) is a few
# times the entry's run on two busy cores: a lookup or loop that turns
# quadratic fails the run instead of holding it.
function(quira_tests name)
  cmake_parse_arguments(ARG "" "TIMEOUT" "LIBS" ${ARGN})
  if(NOT ARG_TIMEOUT)
    message(FATAL_ERROR "quira_tests(${name}): give the entry a TIMEOUT")
  endif()
  file(GLOB_RECURSE _src CONFIGURE_DEPENDS
       "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp" "${CMAKE_CURRENT_SOURCE_DIR}/*.h")
  if(NOT _src)
    return()
  endif()
  add_executable(${name}_tests ${_src})
  quira_track_sources(${name}_tests ${_src})
  target_link_libraries(${name}_tests PRIVATE ${ARG_LIBS} test_support
                        GTest::gtest GTest::gmock Qt6::Test)
  target_compile_definitions(${name}_tests PRIVATE
    QUIRA_TEST_DATA="${PROJECT_SOURCE_DIR}/tests/data"
    QUIRA_TEST_OUT="${CMAKE_CURRENT_BINARY_DIR}")
  add_test(NAME ${name} COMMAND ${name}_tests)
  set_tests_properties(${name} PROPERTIES LABELS ${name} TIMEOUT ${ARG_TIMEOUT}
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LC_ALL=C.UTF-8")
endfunction()
