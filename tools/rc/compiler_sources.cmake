# The resource compiler, relative to this folder: one list for the compiler library that the
# tool and its tests link and for the fuzz build.
set(VMR_RC_COMPILER_SOURCES
  lexer.cpp
  string_literal.cpp
  expression.cpp
  parser.cpp
  dialog_parser.cpp
  style_names.cpp
  image_files.cpp
  emit_cpp.cpp)
