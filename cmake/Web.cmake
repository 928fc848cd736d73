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
  # The content as the page gets it: the json files, and the two fonts cut down to the
  # characters a player may see or type (Latin, Greek, Cyrillic, punctuation, currency, arrows,
  # maths, shapes and symbols) without hinting, which the atlas never reads: 1.47 MB of fonts
  # become 0.4 MB, and the first visit stays under 1.2 MB gzipped. Without Debian's
  # python3-fonttools the whole fonts go in.
  set(stage ${CMAKE_BINARY_DIR}/web-content)
  file(GLOB CONTENT_JSON CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/content/*.json)
  execute_process(COMMAND /usr/bin/python3 -c "import fontTools" RESULT_VARIABLE no_fonttools
                  OUTPUT_QUIET ERROR_QUIET)
  if(no_fonttools)
    message(WARNING "python3-fonttools missing: the page carries the whole fonts")
  endif()
  set(staged ${stage}/json.stamp)
  add_custom_command(OUTPUT ${stage}/json.stamp
    COMMAND ${CMAKE_COMMAND} -E make_directory ${stage}/fonts
    COMMAND ${CMAKE_COMMAND} -E copy ${CONTENT_JSON} ${stage}
    COMMAND ${CMAKE_COMMAND} -E touch ${stage}/json.stamp
    DEPENDS ${CONTENT_JSON})
  foreach(font DejaVuSans DejaVuSans-Bold)
    set(in ${CMAKE_SOURCE_DIR}/content/fonts/${font}.ttf)
    set(out ${stage}/fonts/${font}.ttf)
    if(no_fonttools)
      add_custom_command(OUTPUT ${out} COMMAND ${CMAKE_COMMAND} -E copy ${in} ${out}
        DEPENDS ${in} ${stage}/json.stamp)
    else()
      add_custom_command(OUTPUT ${out}
        COMMAND /usr/bin/python3 -m fontTools.subset ${in} --output-file=${out} --no-hinting
          "--layout-features=*"
          "--unicodes=U+0020-007E,U+00A0-024F,U+0370-03FF,U+0400-045F,U+2000-206F,U+20A0-20BF,U+2100-215F,U+2190-21FF,U+2200-22FF,U+25A0-25FF,U+2600-26FF,U+2700-27BF"
        DEPENDS ${in} ${stage}/json.stamp
        COMMENT "Font ${font} for the page")
    endif()
    list(APPEND staged ${out})
  endforeach()
  add_custom_target(pellion_web_content DEPENDS ${staged})
  add_dependencies(pellion_web pellion_web_content)
  set_property(TARGET pellion_web APPEND PROPERTY LINK_DEPENDS ${staged})

  target_link_options(pellion_web PRIVATE
    -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2 -sALLOW_MEMORY_GROWTH=1
    -sENVIRONMENT=web -sFETCH=1 -lidbfs.js -lopenal -sMODULARIZE=0
    -sEXPORTED_FUNCTIONS=_main,_pellion_web_start,_pellion_web_hidden,_pellion_web_text,_pellion_web_key,_pellion_web_heap_used
    -sEXPORTED_RUNTIME_METHODS=ccall,FS
    "--preload-file=${stage}@/content" "--exclude-file=*.stamp"
    "--pre-js=${CMAKE_SOURCE_DIR}/platform/web/save-folder.js"
    "--pre-js=${CMAKE_SOURCE_DIR}/platform/web/keyboard.js")
  set_property(TARGET pellion_web APPEND PROPERTY LINK_DEPENDS
    ${CMAKE_SOURCE_DIR}/platform/web/save-folder.js ${CMAKE_SOURCE_DIR}/platform/web/keyboard.js)
  # Our own page (emcc's -o x.html cannot be made here): copied beside the program, again
  # whenever one of its files changes.
  file(GLOB PAGE_FILES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/platform/web/page/*)
  set(copied)
  foreach(f ${PAGE_FILES} ${CMAKE_SOURCE_DIR}/content/fonts/LICENSE-DejaVu.txt)
    get_filename_component(name ${f} NAME)
    add_custom_command(OUTPUT ${page}/${name} COMMAND ${CMAKE_COMMAND} -E copy ${f} ${page}/${name}
      DEPENDS ${f})
    list(APPEND copied ${page}/${name})
  endforeach()
  add_custom_target(pellion_web_page ALL DEPENDS ${copied})
endfunction()

# A program for node on the real file system (the headless protocol, the unit tests): no page,
# no SDL; stdin, stdout and files as the desktop program has them. Compiled synchronously, so
# node's own fetch never sees the .wasm path. A launcher beside it runs it as the desktop
# program is run.
function(add_node_program target)
  # The outside services the game sets up under emscripten (app/ServiceSetup.cpp).
  target_sources(${target} PRIVATE ${CMAKE_SOURCE_DIR}/platform/web/WebServices.cpp)
  target_link_options(${target} PRIVATE -sENVIRONMENT=node -sNODERAWFS=1 -sALLOW_MEMORY_GROWTH=1
    -sEXIT_RUNTIME=1 -sWASM_ASYNC_COMPILATION=0 -sFETCH=1)
  set(dir ${CMAKE_BINARY_DIR}/node)
  get_target_property(name ${target} OUTPUT_NAME)
  if(NOT name)
    set(name ${target})
  endif()
  set_target_properties(${target} PROPERTIES SUFFIX .js RUNTIME_OUTPUT_DIRECTORY ${dir})
  file(CONFIGURE OUTPUT ${dir}/${name} CONTENT
"#!/bin/sh\nexec node \"\$(dirname \"\$0\")/${name}.js\" \"\$@\"\n")
  file(CHMOD ${dir}/${name} PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ
       GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
endfunction()
