# The help file reader and its encoder with the helpers they use, relative to win16/: one
# list for the library's build (help_format's own files; base's come from win16_base) and for
# the fuzz build.
set(WIN16_HELP_FILE_SOURCES
  base/bounded_file.cpp
  base/quoted_text.cpp
  help_format/help_file.cpp)
