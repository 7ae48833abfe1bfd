# Every layer of win16 spells its headers from win16/ ("gdi/surface.h", "user/window.h"), and
# only targets given that layer's include root can spell them. A root is a folder of the build
# tree holding one link, named as the layer's folder, to that folder: so a GDI source can
# include "gdi/surface.h" and a host cannot, and the compiler says so.

# vmr_layer_root(target folder [PUBLIC])
# Gives `target` the root of win16/<folder> (folder may be nested: host/headless). PUBLIC
# hands the root on to the targets that link it: for a layer whose headers are its contract
# with the layer above (base, help_format, session).
function(vmr_layer_root target folder)
  cmake_parse_arguments(L "PUBLIC" "" "" ${ARGN})
  set(root ${CMAKE_BINARY_DIR}/layer_roots/${target})
  get_filename_component(parent ${root}/${folder} DIRECTORY)
  file(MAKE_DIRECTORY ${parent})
  file(CREATE_LINK ${PROJECT_SOURCE_DIR}/win16/${folder} ${root}/${folder} SYMBOLIC)
  if(L_PUBLIC)
    target_include_directories(${target} PUBLIC ${root})
  else()
    target_include_directories(${target} PRIVATE ${root})
  endif()
  set_property(TARGET ${target} PROPERTY VMR_LAYER_ROOT ${root})
endfunction()

# vmr_layer_testing(target)
# <target>_testing: what a test links to reach the layer's own headers. Only tests link it;
# everything else sees a layer through its public headers.
function(vmr_layer_testing target)
  get_property(root TARGET ${target} PROPERTY VMR_LAYER_ROOT)
  add_library(${target}_testing INTERFACE)
  target_include_directories(${target}_testing INTERFACE ${root})
  target_link_libraries(${target}_testing INTERFACE win16)
endfunction()
