# The session script's parser, relative to win16/: one list for the library's build and
# for the fuzz build.
set(WIN16_SCRIPT_PARSER_SOURCES
  host/headless/keys.cpp
  host/headless/script_parser.cpp
  kernel/quoted_text.cpp)
