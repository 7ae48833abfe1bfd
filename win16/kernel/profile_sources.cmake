# The profile store's text work on plain memory, relative to win16/: reading and editing
# WIN.INI's lines and the three profile calls over them. One list for the library's build
# and for the fuzz build, which puts the file itself in memory (kernel/profile_file.h).
set(WIN16_PROFILE_SOURCES
  kernel/dos_names.cpp
  kernel/profile_text.cpp
  kernel/profile.cpp)
