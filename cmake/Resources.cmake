# vmr_add_resources(TARGET SCRIPT SYMBOL name [SEARCH_DIRS dir...] [DEPENDS file...])
# Compiles a resource script with vmr_rc into C++ source of constant tables and adds it to
# TARGET; the table is `extern const ResourceTable <name>`. Picture files named in the script
# are looked up beside it and then in SEARCH_DIRS; DEPENDS lists files it reads (artwork,
# included headers) so that the build redoes it when they change.
function(vmr_add_resources target script)
  cmake_parse_arguments(R "" "SYMBOL" "SEARCH_DIRS;DEPENDS" ${ARGN})
  if(NOT R_SYMBOL)
    message(FATAL_ERROR "vmr_add_resources(${target} ${script}): SYMBOL is required")
  endif()
  get_filename_component(script_path ${script} ABSOLUTE)
  get_filename_component(stem ${script} NAME_WE)
  set(output ${CMAKE_CURRENT_BINARY_DIR}/${stem}_resources.cpp)
  set(search_args)
  foreach(dir IN LISTS R_SEARCH_DIRS)
    list(APPEND search_args -I ${dir})
  endforeach()
  add_custom_command(
    OUTPUT ${output}
    COMMAND vmr_rc --symbol ${R_SYMBOL} ${search_args} -o ${output} ${script_path}
    DEPENDS vmr_rc ${script_path} ${R_DEPENDS}
    COMMENT "Compiling resources ${script}"
    VERBATIM)
  target_sources(${target} PRIVATE ${output})
endfunction()
