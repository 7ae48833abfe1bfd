# The headless script's parser, relative to win16/: one list for the library's build
# (the headless host's own files; base's come from win16_base) and for the fuzz build.
set(WIN16_SCRIPT_PARSER_SOURCES
  host/headless/keys.cpp
  host/headless/script_parser.cpp
  base/quoted_text.cpp)
