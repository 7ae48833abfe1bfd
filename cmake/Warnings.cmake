# Every line in this tree is ours, so we build it free of warnings; they turn into errors
# only where we ask (scripts/test.sh and CI), so that a newer compiler's new warning never
# breaks the build of someone who only wants the program.
option(VMR_WERROR "Treat compiler warnings as errors" OFF)
add_compile_options(-Wall -Wextra -Wno-missing-field-initializers)
if(VMR_WERROR)
  add_compile_options(-Werror)
endif()

# GCC 12 at -O3 (the Release build) warns inside char_traits.h that a string built as
# "literal" + std::string may overlap itself (-Wrestrict, GCC bug 105329): a false positive in
# the library's own insert that any file building such a string can trip. GCC 13 no longer
# gives it, so only GCC 12 and older lose the warning, and only in the -O3 build.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  add_compile_options($<$<CONFIG:Release>:-Wno-restrict>)
endif()
