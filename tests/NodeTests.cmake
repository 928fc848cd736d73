# The unit tests compiled with emcc and run under node (the web build): the same sources as the
# desktop's pellion_tests, less those that start programs, open sockets or make hard links,
# which node's file system and a page have no way to do (NodeTestFilter.txt lists them).
set(GOOGLETEST_SOURCE /usr/src/googletest)
if(NOT EXISTS ${GOOGLETEST_SOURCE}/googletest/src/gtest-all.cc)
  message(FATAL_ERROR "googletest's sources missing: apt-get install libgtest-dev libgmock-dev")
endif()
add_library(node_gtest STATIC ${GOOGLETEST_SOURCE}/googletest/src/gtest-all.cc
            ${GOOGLETEST_SOURCE}/googlemock/src/gmock-all.cc
            ${GOOGLETEST_SOURCE}/googlemock/src/gmock_main.cc)
target_include_directories(node_gtest SYSTEM PUBLIC
  ${GOOGLETEST_SOURCE}/googletest/include ${GOOGLETEST_SOURCE}/googlemock/include)
target_include_directories(node_gtest PRIVATE ${GOOGLETEST_SOURCE}/googletest
                           ${GOOGLETEST_SOURCE}/googlemock)
target_compile_options(node_gtest PRIVATE -w)

file(GLOB_RECURSE TEST_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
# Left out: the window's tests; the fuzz programs' mains; the end-to-end tests, which start the
# program; the desktop's link opener (it starts a program) and form post (a local socket server).
list(FILTER TEST_SOURCES EXCLUDE REGEX
  "/tests/(platform/sdl|fuzz/targets|e2e)/|/tests/platform/services/(LinkOpener|FormPost)Test.cpp$")
add_executable(pellion_node_tests ${TEST_SOURCES})
target_link_libraries(pellion_node_tests PRIVATE pellion_app pellion_pace_players
                      pellion_reliability node_gtest)
target_compile_definitions(pellion_node_tests PRIVATE PELLION_BINARY="")
string(REPLACE ";" "," PELLION_LAYER_LIST "${PELLION_LAYERS}")
set_property(SOURCE LayerOrderTest.cpp APPEND PROPERTY COMPILE_DEFINITIONS
  PELLION_SOURCE_TREE="${CMAKE_SOURCE_DIR}" PELLION_LAYERS="${PELLION_LAYER_LIST}")
set_property(SOURCE fuzz/CorpusReplayTest.cpp APPEND PROPERTY COMPILE_DEFINITIONS
  PELLION_FUZZ_CORPUS="${CMAKE_CURRENT_SOURCE_DIR}/fuzz/corpus")
add_node_program(pellion_node_tests)

# Tests inside the files above that node cannot run, by what they need:
#  threads (the page has none; the worker interface is tested without them elsewhere),
#  a child process killed mid-save, a FIFO or hard links planted at a save's names, and the
#  C library's zone rules read from TZ (the page takes its zone from the browser), a shell (a
#  full disk mounted in a namespace, a game killed), and the recorded hashes of the shipped
#  sounds (one, OrbitWarmup, differs in the last bits of a few samples: the page's libc rounds
#  sinf otherwise; inaudible).
set(NODE_EXCLUDED
  FullDiskTest.*
  GameKill.*
  Scenarios/GameKillTest.*
  EngineDataTest.ShippedSoundsAreTheSamplesTheyWere
  AppServicesTest.*
  EventTest.ConcurrentSubscribersAreAllKept
  MainLoopQueueTest.WorkFromAnotherThread*
  MainLoopQueueTest.WorkPostedDuringUpdateWaitsForTheNextFramesDrain
  AdServiceTest.ShowingsRaiseTheirEventsOnTheWorkerInTheirOrder
  SaveFileWorkerTest.ACommitRenamesNothingUntilTheLastCommitsFolderFlushIsDone
  SaveFileCrashTest.*
  SaveFileTest.PlantedLinksAtTemporaryNamesAreNeverWrittenThrough
  SaveFileTest.AFifoAtASaveNameIsPassedOverAtOnce
  DateTimeZoneTest.*)
list(JOIN NODE_EXCLUDED ":" node_filter)
add_test(NAME UnitTestsUnderNode COMMAND ${CMAKE_BINARY_DIR}/node/pellion_node_tests
         --gtest_filter=-${node_filter})
