# The help compiler's source parser, relative to this folder: one list for the compiler
# library and for the fuzz build.
set(VMR_HELPC_COMPILER_SOURCES
  help_source.cpp)
