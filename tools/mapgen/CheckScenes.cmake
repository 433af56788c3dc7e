# Regenerates every map description into a scratch folder and compares the result with the
# committed scene of the same name. Run by the mapgen_check test:
#   cmake -DMAPGEN=<mapgen> -DMAPS=<assets/maps> -DSCENES=<assets/scenes> -DOUT=<scratch> -P CheckScenes.cmake
file(GLOB maps "${MAPS}/*.json")
if(NOT maps)
  message(FATAL_ERROR "no map descriptions in ${MAPS}")
endif()
file(REMOVE_RECURSE "${OUT}")
file(MAKE_DIRECTORY "${OUT}")
execute_process(COMMAND "${MAPGEN}" --out "${OUT}" ${maps} RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "mapgen failed on the descriptions in ${MAPS}")
endif()
set(stale)
foreach(map ${maps})
  get_filename_component(name "${map}" NAME)
  execute_process(COMMAND "${CMAKE_COMMAND}" -E compare_files "${OUT}/${name}" "${SCENES}/${name}"
                  RESULT_VARIABLE differs)
  if(NOT differs EQUAL 0)
    list(APPEND stale "${name}")
  endif()
endforeach()
if(stale)
  message(FATAL_ERROR "scenes that differ from what mapgen writes now: ${stale}\n"
                      "Regenerate them with: mapgen --out assets/scenes assets/maps/*.json")
endif()
message(STATUS "every map scene matches its description")
