# The help file reader and its encoder, relative to win16/: one list for the library's
# build and for the fuzz build.
set(WIN16_HELP_FILE_SOURCES
  kernel/bounded_file.cpp
  kernel/quoted_text.cpp
  user/help_file.cpp)
