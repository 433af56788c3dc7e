# Warnings for our own targets only; third-party headers are system includes, so with
# DUSTLINE_WERROR a warning in our code fails the build and their headers stay quiet.
function(dustline_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic)
  if(DUSTLINE_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(${target} PRIVATE -Wshadow=local)
    # g++ 12 at -O3 reports overlapping copies and overflows inside inlined std::string and
    # std::vector code that is sound; the sanitizer build checks those accesses for real.
    if(CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
      target_compile_options(${target} PRIVATE -Wno-restrict -Wno-stringop-overflow)
    endif()
  endif()
endfunction()

# One static library per module, sources globbed from its folder.
function(dustline_module name dir)
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.cpp)
  if(NOT srcs)
    # A module still being written has no sources yet; keep the target so links stay stable.
    set(srcs ${PROJECT_SOURCE_DIR}/cmake/empty.cpp)
  endif()
  add_library(${name} STATIC ${srcs})
  dustline_warnings(${name})
endfunction()
