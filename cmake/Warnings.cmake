# Every line in this tree is ours, so we build it free of warnings; they turn into errors
# only where we ask (scripts/test.sh and CI), so that a newer compiler's new warning never
# breaks the build of someone who only wants the program.
option(VMR_WERROR "Treat compiler warnings as errors" OFF)
add_compile_options(-Wall -Wextra -Wno-missing-field-initializers)
if(VMR_WERROR)
  add_compile_options(-Werror)
endif()

# GCC 12 at -O3 warns inside char_traits.h that a string built as "literal" + std::string
# may overlap itself (-Wrestrict, GCC bug 105329): a false positive in the library's own
# insert. Only the files that trip it lose the warning, and only under GCC.
function(vmr_no_restrict_false_positive)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    set_property(SOURCE ${ARGN} APPEND PROPERTY COMPILE_OPTIONS -Wno-restrict)
  endif()
endfunction()
