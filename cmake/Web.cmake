# The page's build with Debian's emscripten 3.1.6 (cmake --preset web). Its ports (SDL2, zlib,
# freetype) would need a download, so the page uses the browser's own WebGL 2, IndexedDB,
# fetch and OpenAL through emscripten's libraries, and the header-only libraries from Debian.

# A folder of links to the header-only libraries: any -I/-isystem /usr/include would bring in
# glibc's headers in place of the page's libc.
set(PELLION_WEB_HEADERS ${CMAKE_BINARY_DIR}/web-headers)
file(MAKE_DIRECTORY ${PELLION_WEB_HEADERS})
foreach(entry glm nlohmann stb/stb_truetype.h stb/stb_image_write.h stb/stb_rect_pack.h)
  get_filename_component(name ${entry} NAME)
  if(EXISTS /usr/include/${entry} AND NOT EXISTS ${PELLION_WEB_HEADERS}/${name})
    file(CREATE_LINK /usr/include/${entry} ${PELLION_WEB_HEADERS}/${name} SYMBOLIC)
  endif()
endforeach()
foreach(needed glm nlohmann stb_truetype.h)
  if(NOT EXISTS ${PELLION_WEB_HEADERS}/${needed})
    message(FATAL_ERROR "${needed} missing: apt-get install libglm-dev nlohmann-json3-dev libstb-dev")
  endif()
endforeach()

add_library(glm::glm INTERFACE IMPORTED)
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
add_library(Threads::Threads INTERFACE IMPORTED)
add_library(CURL::libcurl INTERFACE IMPORTED)
set_target_properties(glm::glm nlohmann_json::nlohmann_json PROPERTIES
  INTERFACE_INCLUDE_DIRECTORIES ${PELLION_WEB_HEADERS})

# libc++ 13's missing pieces (coroutines under std, floating charconv, atomic<shared_ptr>)
# come before its own headers.
include_directories(BEFORE SYSTEM ${CMAKE_SOURCE_DIR}/platform/web/compat)
# clang's warnings that g++ does not give are not errors here: the game folders compile as they are.
add_compile_options(-fexceptions -Wno-unknown-warning-option
                    -Wno-deprecated-experimental-coroutine -Wno-unused-const-variable
                    -Wno-unused-private-field)
add_link_options(-fexceptions)

function(add_web_page)
  file(GLOB WEB_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/platform/web/*.cpp)
  add_executable(pellion_web app/WebMain.cpp ${GL_SOURCES} ${WEB_SOURCES})
  target_include_directories(pellion_web PRIVATE ${PELLION_WEB_HEADERS})
  target_link_libraries(pellion_web PRIVATE pellion_app)
  set(page ${CMAKE_BINARY_DIR}/page)
  set_target_properties(pellion_web PROPERTIES OUTPUT_NAME pellion SUFFIX .js
    RUNTIME_OUTPUT_DIRECTORY ${page})
  target_link_options(pellion_web PRIVATE
    -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2 -sALLOW_MEMORY_GROWTH=1
    -sENVIRONMENT=web -sFETCH=1 -lidbfs.js -lopenal -sMODULARIZE=0
    -sEXPORTED_FUNCTIONS=_main,_pellion_web_start,_pellion_web_hidden
    -sEXPORTED_RUNTIME_METHODS=ccall,FS
    "--preload-file=${CMAKE_SOURCE_DIR}/content@/content"
    "--exclude-file=*.txt"
    "--pre-js=${CMAKE_SOURCE_DIR}/platform/web/save-folder.js")
  set_property(TARGET pellion_web APPEND PROPERTY LINK_DEPENDS
    ${CMAKE_SOURCE_DIR}/platform/web/save-folder.js)
  # Our own page (emcc's -o x.html cannot be made here): copied beside the program.
  file(GLOB PAGE_FILES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/platform/web/page/*)
  add_custom_command(TARGET pellion_web POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E copy ${PAGE_FILES} ${page}
    COMMENT "Page files into ${page}")
endfunction()
